#include "Vesk3DView.h"

#include "DialogPickObjectDecision.h"
#include "DialogRotateSlider.h"
#include "DialogViewForm.h"
#include "NcFileFilter.h"
#include "PickAnswerFirst.h"
#include "TimingReport.h"
#include "UserMessage.h"
#include "Vesk3DApp.h"
#include "VersionString.h"
#include "core/ProductEdition.h"
#include "platform/HeapReturn.h"
#include "scene/DrawingRoom.h"
#include "scene/GlDisplayList.h"
#include "scene/GlDriverScenes.h"
#include "scene/ManagerPickObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/PickObject.h"
#include "scene/RenderingObjectAxis.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/SettingsProfile.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Shown in the left-top and right-top corners: the keys and the mouse.
const char* const kKeyHelp =
    " F5　　　　 ：回転中心設定\n"
    " F6　　　　 ：描画中心設定\n"
    " F7　　　　 ：描画倍率設定\n"
    " F8　　　　 ：ビューアジャスト\n"
    " F9　　　　 ：要素上任意点ピック\n"
    " Alt +(数字)：ビュー状態保存\n"
    " Ctrl+(数字)：ビュー状態復元\n"
    " 十字キー　 ：回転\n"
    " テンキー　 ：パン\n"
    " PgUp/PgDn　：ズーム\n"
    " Ctrl+Z　　 ：上面図\n"
    " Alt+Z　　　：下面図\n"
    " Alt+Y　　  ：正面図\n"
    " Ctrl+Y　　 ：背面図\n"
    " Alt+X　　  ：左面図\n"
    " Ctrl+X　　 ：右面図\n";
const char* const kMouseHelp =
    " 左ボタンドラッグ　：回転\n"
    " 中ボタンドラッグ　：パン\n"
    " 右ボタンクリック　：コンテキストメニュー\n"
    " 右ボタンクリック　：ピック\n"
    " 左右ボタンドラッグ：パン\n"
    " マウスホイール　　：ズーム\n";

// The main axis is drawn and picked under this first selection name,
// whatever its object id.
constexpr GLuint kMainAxisSelectionName = 0;

// Re-asking for the first context is spaced, so waiting costs no CPU.
constexpr int kCommandLineRetryMs = 10;

constexpr int kClipPlaneCount = 6;

}  // namespace

CVesk3DView::CVesk3DView(QWidget* parent) : COpenGLUtilView(parent)
{
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (!std::exchange(m_returnHeapAfterSwap, false))
            return;
        const unsigned returns = HeapReturnCount();
        ReturnHeapInBackground();
        if (m_timing)
            m_timing->HeapReturnStarted(returns);
    });
    setFocusPolicy(Qt::StrongFocus);
    SetAutoText(COGLJTextField::TFP_LEFTTOP, QString::fromUtf8(kKeyHelp));
    SetAutoText(COGLJTextField::TFP_RIGHTTOP, QString::fromUtf8(kMouseHelp));
    SetAutoText(COGLJTextField::TFP_RIGHTBOTTOM, GetVersionString());
    m_answerFirst = new CPickAnswerFirst(this);
    // For frame and pick measurements (bench/).
    if (CTimingReport::IsWanted())
        m_timing = new CTimingReport(this, [this] { return !IsTreeEmpty(); });
}

CVesk3DView::~CVesk3DView() { OnDestroy(); }

bool CVesk3DView::OnCreate()
{
    CreateEmbeddedDialogs();
    // The pick manager outlives the view: OnDestroy takes these back.
    CVesk3DManagerPickObject* picks = CVesk3DManagerPickObject::GetInstance();
    picks->SetReportSink(this);
    picks->HideDecisionDialogHook = [this] {
        if (PickDecisionDialog)
            PickDecisionDialog->hide();
    };
    LoadPlugins();
    AppendNcCheckEntries();
    // The check entries exist now, so their reference values are read too.
    LoadSaveSettings(false);
    CManagerRenderingObject::GetInstance()->LoadSaveSettings(false);
    CManagerPickObject::GetInstance()->LoadSaveSettings(false);
    CManagerTemporaryObject::GetInstance()->LoadSaveSettings(false);
    m_created = true;
    return true;
}

void CVesk3DView::OnDestroy()
{
    if (!m_created || m_destroyed)
        return;
    m_destroyed = true;
    CVesk3DManagerPickObject* picks = CVesk3DManagerPickObject::GetInstance();
    picks->SetReportSink(nullptr);
    picks->HideDecisionDialogHook = nullptr;
    LoadSaveSettings(true);
    CManagerRenderingObject::GetInstance()->LoadSaveSettings(true);
    CManagerPickObject::GetInstance()->LoadSaveSettings(true);
    CManagerTemporaryObject::GetInstance()->LoadSaveSettings(true);
    m_plugins.UnloadPlugins();
    // The template outlives the modules: the entries made for them go with them.
    CManagerRenderingObject::GetInstance()->GetToolPathDefault()->GetCheckEntries().clear();
}

// The pick-decision, view-form and rotate-slider dialogs live in the view,
// hidden until shown; they are made here with their own dialogs.
void CVesk3DView::CreateEmbeddedDialogs()
{
    PickDecisionDialog = new CDialogPickObjectDecision(this);
    ViewFormDialog = new CDialogViewForm(*this);
    RotateSliderDialog = new CDialogRotateSlider(*this);
}

void CVesk3DView::ToggleEmbeddedDialog(QDialog* dialog)
{
    if (dialog)
        dialog->setVisible(!dialog->isVisible());
}

void CVesk3DView::LoadPlugins()
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("plugins"));
    m_plugins.LoadPlugins(QFile::encodeName(folder).toStdString(), ProductTitle());
}

void CVesk3DView::AppendNcCheckEntries()
{
    std::vector<NcCodeCheckEntry>& entries =
        CManagerRenderingObject::GetInstance()->GetToolPathDefault()->GetCheckEntries();
    for (const PluginNcCheckRecord& check : m_plugins.NcChecks()) {
        NcCodeCheckEntry entry;
        entry.CheckNcCode = check.CheckNcCode;
        entry.CheckName = check.name;
        entry.ReferenceValue = check.defaultReference;
        entry.ReferenceValueName = check.label;
        entries.push_back(std::move(entry));
    }
}

void CVesk3DView::LoadSaveSettings(bool save)
{
    COpenGLUtilView::LoadSaveSettings(save);
    LoadSaveViewSettings(save);
}

void CVesk3DView::LoadSaveViewSettings(bool save)
{
    CSettingsProfile profile(QStringLiteral("Vesk3DView"));
    if (save) {
        profile.WriteString(QStringLiteral("InitialDir"), InitialDir);
    } else {
        const QString dir = profile.GetString(QStringLiteral("InitialDir"));
        InitialDir = dir.isEmpty() ? InitialDir : dir;
    }
    profile.ExchangeFlag(save, QStringLiteral("CalcProjectionTerritorySpecifiedGridSize"),
                         CalcProjectionTerritorySpecifiedGridSize);
    profile.ExchangeInt(save, QStringLiteral("CalcProjectionTerritoryDivisionCount"),
                        CalcProjectionTerritoryDivisionCount);
    profile.ExchangeReal(save, QStringLiteral("CalcProjectionTerritoryGridSize"), CalcProjectionTerritoryGridSize);
    for (int i = 0; i < 3; ++i)
        profile.ExchangeInt(save, QStringLiteral("TrackingMode_MouseButton[%1]").arg(i), TrackingMode_MouseButton[i]);
    profile.ExchangeInt(save, QStringLiteral("SubAxisPos"), SubAxisPos);
    if (save) {
        profile.WriteString(QStringLiteral("NcFileFilter"), FormatNcFileFilter(NcExtensions));
    } else if (const QString filter = profile.GetString(QStringLiteral("NcFileFilter")); !filter.isEmpty()) {
        NcExtensions = ParseNcFileFilter(filter);
    }
    profile.ExchangeInt(save, QStringLiteral("AnyExtNcFile"), AnyExtNcFile);
    profile.ExchangeInt(save, QStringLiteral("ShowCodeListAfterImport"), ShowCodeListAfterImport);
}

void CVesk3DView::RenderScene()
{
    DrawObjects(DM_RENDER, CPickInformation(), nullptr);
    CManagerTemporaryObject::GetInstance()->Draw();
    CManagerPickObject* picks = CManagerPickObject::GetInstance();
    if (!picks->GetPicks().IsEmpty()) {
        glColor3ubv(picks->GetSelectedColor());
        glPointSize(picks->PointSize);
        glLineWidth(picks->LineWidth);
        picks->GetPicks().Draw();
    }
    if (const CPickObject* candidate = picks->GetCandidatePick()) {
        glColor3ubv(picks->GetHighlightedColor());
        glPointSize(picks->PointSize);
        glLineWidth(picks->LineWidth);
        candidate->Draw();
    }
    RenderScale();
    DrawSubAxis();
}

void CVesk3DView::RenderForPick() { DrawObjects(DM_SELECT, CPickInformation(), nullptr); }

void CVesk3DView::DrawObjects(int mode, const CPickInformation& hit, CPickObject* pick)
{
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    if (mode == DM_RESOLVE) {
        if (hit.nameCount >= 2 && hit.names[0] == kMainAxisSelectionName && hit.names[1] == ROT_AXIS) {
            pick->SetRenderingObject(manager->GetMainAxis());
            pick->SetInformation(hit);
            return;
        }
    } else {
        glLoadName(kMainAxisSelectionName);
        manager->GetMainAxis()->Draw(mode, false);
    }
    // The tool model, like the main axis, is never clipped.
    if (ToolDialogSlot(TD_TOOLMODEL))
        manager->GetToolModel().Draw(mode, &hit, pick);
    if (mode != DM_RESOLVE)
        ApplyClipPlanes();
    if (manager->Tree)
        manager->Tree->DrawAll(mode, &hit, pick);
    if (mode != DM_RESOLVE)
        for (int k = 0; k < kClipPlaneCount; ++k)
            glDisable(GL_CLIP_PLANE0 + k);
}

void CVesk3DView::ApplyClipPlanes()
{
    for (int k = 0; k < kClipPlaneCount; ++k) {
        const bool dialogOpen = (k == 0 ? SectionDialogOpen : UserPlaneDialogOpen) != 0;
        const GLenum plane = GL_CLIP_PLANE0 + k;
        if (PlaneOn[k] && dialogOpen) {
            glClipPlane(plane, PlaneEquation[k]);
            glEnable(plane);
        } else {
            glDisable(plane);
        }
    }
}

QPointF CVesk3DView::SubAxisOffset(int subAxisPos, int width, int height, float length, float fontSize)
{
    const double margin = fontSize + length + 5;
    const double left = margin - width / 2.0;
    const double right = width / 2.0 - margin;
    const double top = height / 2.0 - margin;
    const double bottom = length + 5 - height / 2.0;  // no font part at the bottom
    switch (subAxisPos) {
    case 1: return {left, top};
    case 2: return {left, bottom};
    case 3: return {right, top};
    case 4: return {right, bottom};
    default: return {0, 0};
    }
}

void CVesk3DView::DrawSubAxis()
{
    if (SubAxisPos == 0)
        return;
    CRenderingObjectAxis* axis = CManagerRenderingObject::GetInstance()->GetSubAxis();
    const float length = axis->GetLength();
    const int w = GetClientWidth();
    const int h = GetClientHeight();
    const float nearClip = GetNearClip();
    const float* matrix = GetObjectMatrix();

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-w / 2.0, w / 2.0, -h / 2.0, h / 2.0, nearClip, nearClip + 2 * length + 10);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushAttrib(GL_ENABLE_BIT);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    // The small axis turns with the scene while the matrix's translation is cancelled.
    const QPointF offset = SubAxisOffset(SubAxisPos, w, h, length, axis->GetFontSize());
    glTranslated(offset.x() - matrix[12], offset.y() - matrix[13], -(length + nearClip + 5) - matrix[14]);
    glMultMatrixf(matrix);
    if (axis->GetFaceAlpha() > 0.9999f || axis->GetState() != ROS_NORMAL) {
        glPushMatrix();
        axis->DrawFaces(DM_RENDER, false);
        axis->DrawLines(DM_RENDER);
        axis->DrawPoints(DM_RENDER);
        axis->DrawLabel(DM_RENDER);
        glPopMatrix();
    }
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

bool CVesk3DView::GetObjectsBox(TQvVector3f& min, TQvVector3f& max)
{
    CTreeCtrlRenderingObject* tree = CManagerRenderingObject::GetInstance()->Tree;
    return tree && tree->GetBoundingBox(min, max);
}

double CVesk3DView::GetObjectsDiagonal()
{
    TQvVector3f min, max;
    if (!GetObjectsBox(min, max))
        return -1;
    const double dx = double(max.x) - min.x;
    const double dy = double(max.y) - min.y;
    const double dz = double(max.z) - min.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float CVesk3DView::FittingRenderingRate(int width, int height, double diagonal, float minRate, float maxRate)
{
    double rate = std::min(width, height) / diagonal;
    if (rate > 1)
        rate = std::trunc(rate);
    return std::clamp(static_cast<float>(rate), minRate, maxRate);
}

bool CVesk3DView::FitRenderingRate()
{
    const double diagonal = GetObjectsDiagonal();
    if (diagonal <= 0)
        return false;
    SetRenderingRate(FittingRenderingRate(GetClientWidth(), GetClientHeight(), diagonal,
                                          GetRenderingRateMin(), GetRenderingRateMax()));
    return true;
}

bool CVesk3DView::SetRenderingCenterToObjects()
{
    TQvVector3f min, max;
    if (!GetObjectsBox(min, max))
        return false;
    const TQvVector3f center((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2);
    TQvVector3f shown;
    SetRenderingCenter(TransformPoint(shown, center));
    return true;
}

bool CVesk3DView::SetRotationCenterToObjects()
{
    TQvVector3f min, max;
    if (!GetObjectsBox(min, max))
        return false;
    SetRotationCenter(TQvVector3f((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2));
    return true;
}

bool CVesk3DView::FitDepthRange()
{
    const double diagonal = GetObjectsDiagonal();
    if (diagonal <= 0)
        return false;
    SetFarClip(static_cast<float>(GetNearClip() + 10 * diagonal));
    ReloadProjection();
    ReloadModelView();
    return true;
}

void CVesk3DView::StoreViewState(int slot, const ViewingCondition& condition)
{
    GetViewingConditionSlot(slot) = condition;
}

// Every file enters the scene here (the import road): the model readers,
// else an NC program; 1 for an opened file.
void CVesk3DView::PostOpenCommandLine()
{
    if (!m_commandLineWait.isValid())
        m_commandLineWait.start();
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kOpenCommandLineMessage)));
}

bool CVesk3DView::event(QEvent* event)
{
    switch (static_cast<int>(event->type())) {
    case kOpenCommandLineMessage:
        OnOpenCommandLine();
        return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        OnWindowActivation();
        return true;
    default:
        return COpenGLUtilView::event(event);
    }
}

void CVesk3DView::OnOpenCommandLine()
{
    CVesk3DApp* app = CVesk3DApp::Instance();
    // Without OpenGL the view never draws: nothing to wait for.
    if (!IsOpenGLAvailable()) {
        OpenCommandLineFiles();
        return;
    }
    if (!IsOpenGLReady()) {
        // Asked again, spaced, until the first context; after a while the
        // view stops asking and the context's creation asks again.
        if (m_commandLineWait.elapsed() < kCommandLineWaitMs)
            QTimer::singleShot(kCommandLineRetryMs, this, &CVesk3DView::PostOpenCommandLine);
        else
            m_commandLineStalled = true;
        return;
    }
    if (!app->ViewReady) {
        // One paint of the empty view happens before the files are read.
        app->ViewReady = true;
        m_openAfterPaint = true;
        update();
        return;
    }
    OpenCommandLineFiles();
}

void CVesk3DView::OpenCommandLineFiles()
{
    const bool treeWasEmpty = IsTreeEmpty();
    for (const QString& path : CVesk3DApp::Instance()->CommandLineFiles())
        ImportFile(path, 0);
    FinishImport(treeWasEmpty);
}

void CVesk3DView::initializeGL()
{
    COpenGLUtilView::initializeGL();
    if (m_commandLineStalled) {
        m_commandLineStalled = false;
        m_commandLineWait.start();
        PostOpenCommandLine();
    }
}

void CVesk3DView::PostDrawingsLeftOut()
{
    const QStringList names = CDrawingRoom::TakeLeftOut();
    if (names.isEmpty())
        return;
    // Told once the frame is done: a message box's own loop never runs
    // inside the paint.
    QTimer::singleShot(0, this, [this, names] {
        ShowMessage(QStringLiteral("描画失敗（メモリ不足）\r\n") + names.join(QStringLiteral("\r\n")),
                    window());
    });
}

void CVesk3DView::paintGL()
{
    // Objects were closed: their lists go first. When the heap's use fell by
    // the threshold (64 MiB: a 1M-line program leaves about 330 MiB in the
    // heap, a 10,000-line program or a 100,000-triangle model under 10), the
    // driver drops the bins of their frames too and the heap is given back
    // once this frame is on screen: its free memory taken here in a few ms,
    // its pages given back on a thread of its own, hundreds of ms for a few
    // GiB, while the heap serves this thread. A small close costs no frame:
    // the bins of what stays open stay for its next frame.
    if (IsOpenGLReady() && IsHeapReturnRequested()) {
        CGlDisplayList::DeleteDropped();
        if (TakeHeapReturnRequest() >= HeapReturnThreshold()) {
            CycleDriverScenes();
            m_returnHeapAfterSwap = true;
        }
    }
    COpenGLUtilView::paintGL();
    PostDrawingsLeftOut();
    if (m_openAfterPaint) {
        m_openAfterPaint = false;
        PostOpenCommandLine();
    }
}
