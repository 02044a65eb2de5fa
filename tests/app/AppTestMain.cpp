// main() for the program's suites: one application object for the process,
// as in the program; each test starts and stops the main window itself.
#include "app/Vesk3DApp.h"
#include "tests/support/PinLoadedLibraries.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    CVesk3DApp app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const int result = RUN_ALL_TESTS();
    PinLoadedLibraries();
    return result;
}
