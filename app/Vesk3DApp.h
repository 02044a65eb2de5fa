// The application object: product title, settings root, recent-file list,
// About and help, and the start-up and shutdown of the main window.
#pragma once

#include "RecentFileList.h"

#include <QApplication>
#include <QTranslator>
#include <memory>

class CMainFrame;
class CManagerMaterialLibrary;
class CTerminationSignals;
class CVesk3DManagerPickObject;
class CManagerRenderingObject;
class CManagerTemporaryObject;

class CVesk3DApp : public QApplication {
    Q_OBJECT
public:
    CVesk3DApp(int& argc, char** argv);
    ~CVesk3DApp() override;

    // The product title of this build; the settings are kept under it.
    static QString GetProductName();
    // The one application object, or nullptr outside the program.
    static CVesk3DApp* Instance();

    // Makes, shows and starts the main window; false ends the program. From
    // then on SIGTERM, SIGINT and SIGHUP end it (CMainFrame::CloseOnRequest).
    bool InitInstance();
    // After the event loop: lets the main window go (writing the settings if
    // its close has not) and gives the signals back their former handlers.
    void ExitInstance();
    // The program's life: InitInstance, the event loop until the window has
    // closed and written the settings, then the end of the process with the
    // loop's exit code, without tearing down what the system takes back
    // (ExitInstance and a return only while this program owns the
    // clipboard); 1 when the start failed.
    int Run();
    // Writes the recent-file list.
    void SaveStdProfileSettings() const;

    CMainFrame* MainFrame() const { return m_mainFrame.get(); }
    CRecentFileList& RecentFileList() { return m_recentFiles; }
    // The files named on the command line, in order (argv after the program).
    QStringList CommandLineFiles() const;

    // Set once the main view has found its OpenGL context for the command-line open.
    bool ViewReady = false;

public slots:
    void OnAppAbout();
    void OnHelpContents();
    // Recent file `index` (command 57616 + index); the import opens it.
    void OnOpenRecentFile(int index);

protected:
    // The session manager's end of the session arrives as a request to quit:
    // the main window closes first (CMainFrame::CloseOnRequest).
    bool event(QEvent* event) override;

private:
    void LoadStdProfileSettings();

    // The scene's managers, made in this order after the application and
    // destroyed in reverse: the object ids of the fixed objects follow it.
    std::unique_ptr<CVesk3DManagerPickObject> m_pickManager;
    std::unique_ptr<CManagerRenderingObject> m_renderingObjectManager;
    std::unique_ptr<CManagerMaterialLibrary> m_materialLibrary;
    std::unique_ptr<CManagerTemporaryObject> m_temporaryObjectManager;
    CRecentFileList m_recentFiles;
    QTranslator m_qtTranslator;  // Qt's own texts, installed when found
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CTerminationSignals> m_terminationSignals;  // while the window runs
};
