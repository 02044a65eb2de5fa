#include "Vesk3DApp.h"

#include "AboutDlg.h"
#include "MainFrame.h"
#include "SaveMessages.h"
#include "TerminationSignals.h"
#include "UserMessage.h"
#include "Vesk3DView.h"
#include "core/ManagerMaterialLibrary.h"
#include "core/ProductEdition.h"
#include "platform/HeapReturn.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/SettingsProfile.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QTimer>
#include <QUrl>
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRecentFileCount = 5;
const char* const kNoOpenGL = "OpenGLを開始できませんでした。\nビューには何も描画されません。";

// The faces the settings and the texts name are Windows faces; each is drawn
// with an installed face of the same kind (fixed or proportional pitch), the
// stored names staying as they are.
void MapJapaneseFaces()
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
}

}  // namespace

CVesk3DApp::CVesk3DApp(int& argc, char** argv)
    : QApplication(argc, argv),
      m_pickManager(std::make_unique<CVesk3DManagerPickObject>()),
      m_renderingObjectManager(std::make_unique<CManagerRenderingObject>()),
      m_materialLibrary(std::make_unique<CManagerMaterialLibrary>()),
      m_temporaryObjectManager(std::make_unique<CManagerTemporaryObject>()),
      m_recentFiles(kRecentFileCount)
{
    // Before any load: closes give the heap back (Vesk3DView.cpp).
    SetUpHeapForReturns();
    // Qt sets the user's locale; numbers in files and settings are always "C".
    std::setlocale(LC_NUMERIC, "C");
    setOrganizationName(QStringLiteral("Quelm ORSTAVEN"));
    setApplicationName(GetProductName());
    setApplicationVersion(QStringLiteral(VESK_VERSION));
    Q_INIT_RESOURCE(app);
    setWindowIcon(QIcon(QStringLiteral(":/app/Vesk3D.xpm")));
    MapJapaneseFaces();
    // Qt's own texts (file dialogs, standard buttons, edit menus) in Japanese,
    // like the rest of the program.
    if (m_qtTranslator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtTranslator);
}

CVesk3DApp::~CVesk3DApp() = default;

QString CVesk3DApp::GetProductName() { return QString::fromUtf8(ProductTitle()); }

CVesk3DApp* CVesk3DApp::Instance() { return qobject_cast<CVesk3DApp*>(QCoreApplication::instance()); }

bool CVesk3DApp::InitInstance()
{
    LoadStdProfileSettings();
    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->OnCreate()) {
        m_mainFrame.reset();
        return false;
    }
    m_mainFrame->show();
    // The view is the active view: its keys work before it is first clicked.
    m_mainFrame->GetActiveView()->setFocus(Qt::OtherFocusReason);
    // Said once the window is up: the empty view would explain nothing.
    if (!COpenGLBaseView::IsOpenGLAvailable())
        QTimer::singleShot(0, m_mainFrame.get(),
                           [this] { ShowMessage(QString::fromUtf8(kNoOpenGL), m_mainFrame.get()); });
    if (m_materialLibrary->Presets.empty())
        m_materialLibrary->CreatePresets();
    if (!CommandLineFiles().isEmpty())
        m_mainFrame->PostOpenCommandLine();
    // Over the shown window, from the event loop as the command-line files.
    QTimer::singleShot(0, m_mainFrame.get(), [frame = m_mainFrame.get()] { ReportUnfinishedSaves(frame); });
    m_terminationSignals = std::make_unique<CTerminationSignals>();
    connect(m_terminationSignals.get(), &CTerminationSignals::Received, m_mainFrame.get(),
            &CMainFrame::CloseOnRequest);
    return true;
}

void CVesk3DApp::ExitInstance()
{
    m_terminationSignals.reset();
    m_mainFrame.reset();
}

int CVesk3DApp::Run()
{
    if (!InitInstance())
        return 1;
    const int result = exec();
    // The program ends now: a further request to end it (a second SIGTERM)
    // must not kill it while it ends.
    IgnoreTerminationSignals();
    // Whatever ended the loop, the settings are written as the close writes them.
    m_mainFrame->DestroyWindow();
    // What is left is memory, the GL driver's threads and the connection to
    // the window system, all of which the system takes back with the process:
    // tearing them down one by one made most of the end's time (several tenths
    // of a second on a busy machine). Only a copied clipboard waits for the
    // orderly end, where it is handed to the desktop's clipboard keeper.
    if (!clipboard()->ownsClipboard()) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    ExitInstance();
    return result;
}

bool CVesk3DApp::event(QEvent* event)
{
    if (event->type() == QEvent::Quit && m_mainFrame && m_mainFrame->isVisible()) {
        m_mainFrame->CloseOnRequest();
        // A window that must first wait for a dialog to go quits the program
        // when it closes (the last window closed).
        if (m_mainFrame->isVisible()) {
            event->ignore();
            return true;
        }
    }
    return QApplication::event(event);
}

void CVesk3DApp::LoadStdProfileSettings()
{
    const CSettingsProfileBatch batch;
    m_recentFiles.ReadList(*CSettingsProfileBatch::Current());
}

void CVesk3DApp::SaveStdProfileSettings() const
{
    const CSettingsProfileBatch batch;  // joins the main window's when it closes
    m_recentFiles.WriteList(*CSettingsProfileBatch::Current());
}

QStringList CVesk3DApp::CommandLineFiles() const { return arguments().mid(1); }

void CVesk3DApp::OnAppAbout()
{
    CAboutDlg dialog(m_mainFrame.get());
    dialog.exec();
}

void CVesk3DApp::OnHelpContents()
{
    const QFileInfo program(applicationFilePath());
    const QString help = program.absoluteDir().filePath(program.completeBaseName() + QStringLiteral(".chm"));
    if (!QFileInfo::exists(help)) {
        ShowMessage(QStringLiteral("ヘルプファイルが見つかりませんでした。"), m_mainFrame.get());
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

void CVesk3DApp::OnOpenRecentFile(int index)
{
    CVesk3DView* view = m_mainFrame ? m_mainFrame->GetActiveView() : nullptr;
    if (!view || index < 0 || index >= m_recentFiles.Entries().size())
        return;
    const bool treeWasEmpty = view->IsTreeEmpty();
    // A copy: a successful import moves the entry to the front.
    const QString path = m_recentFiles.Entries()[index];
    if (!view->ImportFile(path, 0)) {
        m_recentFiles.Remove(m_recentFiles.Entries().indexOf(path));
        return;
    }
    view->FinishImport(treeWasEmpty);
}
