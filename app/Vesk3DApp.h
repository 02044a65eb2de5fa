// The application object: product title, locale and the main window's life.
#pragma once

#include <QApplication>
#include <memory>

class CMainFrame;

class CVesk3DApp : public QApplication {
public:
    CVesk3DApp(int& argc, char** argv);
    ~CVesk3DApp() override;

    // Makes and shows the main window; false when it cannot be made.
    bool InitInstance();
    CMainFrame* MainFrame() const { return m_mainFrame.get(); }

private:
    std::unique_ptr<CMainFrame> m_mainFrame;
};
