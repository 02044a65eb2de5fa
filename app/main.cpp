#include "Vesk3DApp.h"

int main(int argc, char** argv)
{
    CVesk3DApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    const int result = app.exec();
    app.ExitInstance();
    return result;
}
