/*
 * Catches the file-size signal before the application is constructed and run.
 */
#include "FileSizeSignal.h"
#include "Vesk3DApp.h"

int main(int argc, char** argv)
{
    CatchFileSizeSignal();
    CVesk3DApp app(argc, argv);
    return app.Run();
}
