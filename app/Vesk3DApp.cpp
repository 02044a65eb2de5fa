#include "Vesk3DApp.h"

#include "MainFrame.h"
#include "core/ProductEdition.h"

#include <clocale>

CVesk3DApp::CVesk3DApp(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt sets the user's locale; numbers in files and settings are always "C".
    std::setlocale(LC_NUMERIC, "C");
    setOrganizationName(QStringLiteral("Quelm ORSTAVEN"));
    setApplicationName(QString::fromUtf8(ProductTitle()));
    setApplicationVersion(QStringLiteral(VESK_VERSION));
}

CVesk3DApp::~CVesk3DApp() = default;

bool CVesk3DApp::InitInstance()
{
    m_mainFrame = std::make_unique<CMainFrame>();
    m_mainFrame->show();
    return true;
}
