// main() for the program's suites: one application object for the process,
// as in the program; each test starts and stops the main window itself.
#include "app/Vesk3DApp.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <string>
#include <vector>

namespace {

// The GL driver is unloaded when the application closes its display; keeping
// every library mapped lets a leak report still name it, so its suppression
// applies.
void KeepLibrariesMapped()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    CVesk3DApp app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const int result = RUN_ALL_TESTS();
    KeepLibrariesMapped();
    return result;
}
