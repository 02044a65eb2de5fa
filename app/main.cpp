#include "Vesk3DApp.h"

int main(int argc, char** argv)
{
    CVesk3DApp app(argc, argv);
    return app.Run();
}
