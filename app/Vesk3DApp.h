// The application object: product title, settings root, recent-file list,
// About and help, and the start-up and shutdown of the main window.
#pragma once

#include "RecentFileList.h"

#include <QApplication>
#include <memory>

class CMainFrame;
class CManagerMaterialLibrary;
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

    // Makes, shows and starts the main window; false ends the program.
    bool InitInstance();
    // After the event loop: writes the recent-file list and lets the main window go.
    void ExitInstance();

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

private:
    void LoadStdProfileSettings();
    void SaveStdProfileSettings() const;

    // The scene's managers, made in this order after the application and
    // destroyed in reverse: the object ids of the fixed objects follow it.
    std::unique_ptr<CVesk3DManagerPickObject> m_pickManager;
    std::unique_ptr<CManagerRenderingObject> m_renderingObjectManager;
    std::unique_ptr<CManagerMaterialLibrary> m_materialLibrary;
    std::unique_ptr<CManagerTemporaryObject> m_temporaryObjectManager;
    CRecentFileList m_recentFiles;
    std::unique_ptr<CMainFrame> m_mainFrame;
};
