// The program's one view, the last link of the OpenGL view chain: it reads
// and writes every setting, paints the scene in its fixed order, fits the
// camera to the objects and opens the command-line files once it can draw.
#pragma once

#include "PluginHost.h"
#include "scene/OpenGLUtilView.h"
#include "scene/PickReportSink.h"

#include <QDialog>
#include <QImage>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CPickAnswerFirst;
class CTimingReport;
class CPickInformation;
class CPickObject;
class CQvModel;
class CRenderingObjectModel;
class QFileInfo;

class CVesk3DView : public COpenGLUtilView, public CPickReportSink {
    Q_OBJECT
public:
    // The tool dialogs the view keeps one pointer each for, in field order.
    enum ToolDialog {
        TD_EXPORT, TD_ROTATIONCENTER, TD_RENDERINGCENTER, TD_RENDERINGRATE, TD_TRANSLATE,
        TD_ROTATE, TD_ENLARGE, TD_DELETEFACET, TD_AVERAGEVERTEXNORMAL, TD_MINMAX, TD_VOLUME,
        TD_PROJECTIONAREA, TD_ISSOLID, TD_USERPLANECLIPPING, TD_TOOLMODEL, TD_LIGHTSETTING,
        TD_COUNT
    };
    // The private message that opens the command-line files (WM_APP+100).
    static constexpr int kOpenCommandLineMessage = 0x8064;
    // How long the command-line open waits for a first context before it
    // stops asking; the context's creation resumes it.
    static constexpr int kCommandLineWaitMs = 5000;

    explicit CVesk3DView(QWidget* parent = nullptr);
    ~CVesk3DView() override;

    // Embedded dialogs, plug-ins, the NC check entries, then every setting read.
    bool OnCreate();
    // Every setting written in the order it was read, then the plug-ins freed.
    void OnDestroy();

    void RenderScene() override;
    void RenderForPick() override;
    // Draws (DM_RENDER), selection-draws (DM_SELECT) or resolves (DM_RESOLVE)
    // the main axis, the tool model while its dialog is open, and the tree.
    void DrawObjects(int mode, const CPickInformation& hit, CPickObject* pick);
    void ApplyClipPlanes();
    void DrawSubAxis();
    // Where the corner axis's origin goes, in pixels from the window centre
    // (y up), for a corner of SubAxisPos; (0, 0) for a value outside 1..4.
    static QPointF SubAxisOffset(int subAxisPos, int width, int height, float length, float fontSize);

    // The diagonal of the checked objects' box, or -1 without one.
    double GetObjectsDiagonal();
    bool FitRenderingRate();
    bool SetRenderingCenterToObjects();
    bool SetRotationCenterToObjects();
    bool FitDepthRange();
    // The rendering rate that fits a box of `diagonal` into a client area.
    static float FittingRenderingRate(int width, int height, double diagonal, float minRate, float maxRate);

    // The chain's sections, then "Vesk3DView"; true saves.
    void LoadSaveSettings(bool save) override;
    void StoreViewState(int slot, const ViewingCondition& condition);

    // Opens a file through the model readers or as an NC program: 1 when it
    // was opened or the user cancelled (or a signal asked the program to end
    // while it loaded), 0 after a failure (already reported).
    // filterIndex: 0-2 ask the readers, 3 + j names the j-th listed reader,
    // 3 + (listed readers) the NC entry.
    int ImportFile(const QString& path, int filterIndex);
    // Writes the model's triangles through a writer chosen by the export
    // filter index: 1 when written or cancelled, 0 after a reported failure.
    int ExportModel(CRenderingObjectModel* model, const QString& path);
    static int ExportFilterIndex();
    static void SetExportFilterIndex(int index);
    // Every import road ends here: when the tree was empty before and holds
    // items now, fit the rate, then the rendering centre, then the rotation
    // centre; then the far clipping distance; then a repaint.
    void FinishImport(bool treeWasEmpty);
    bool IsTreeEmpty() const;
    // The import command: a multi-select file dialog.
    void OnFileImport();
    // Files dropped anywhere on the main window.
    void OnDropFiles(const QStringList& paths);
    // Queues the command-line open (the application does it once).
    void PostOpenCommandLine();

    // The main menu's commands that the view runs itself, by command id.
    static std::vector<int> ViewCommandIds();
    void RunCommand(int id);
    // The mark of a view command (check or radio), or nullopt when it has none.
    std::optional<bool> CommandChecked(int id) const;
    // The main menu's commands that open a tool dialog, by command id.
    static std::vector<int> ToolDialogCommandIds();
    void RunToolDialogCommand(int id);
    // "工具モデル表示": the open tool-model dialog to the front; otherwise the
    // tool library, and after its "作成" the tool-model dialog.
    void OnToolModel();
    void OnFileCloseAll();
    void OnViewAdjust();
    // 0 to 5: top, bottom, front, back, left, right.
    void OnStandardView(int view);
    void OnSaveViewState(int slot);
    void OnRestoreViewState(int slot);
    // Switch 0 to 9: axis point, line, label; shape model point, line, face,
    // label; tool path point, line, label.
    static std::uint8_t& DrawingSwitch(int index);
    void OnToggleDrawingSwitch(int index);
    void OnPickPointOnElement();
    // The view's picture to the clipboard; false (clipboard untouched) when
    // there is no picture.
    bool OnCapture();
    // The view's last frame, opaque, 24 bits per pixel, top row first.
    QImage CaptureImage();

    const CPluginHost& Plugins() const { return m_plugins; }
    QDialog*& ToolDialogSlot(ToolDialog which) { return m_toolDialogs[which]; }

    // The settings of section "Vesk3DView", public as the option pages edit them.
    QString InitialDir;
    QStringList NcExtensions = {QStringLiteral(".nc"), QStringLiteral(".ncd")};  // each with its dot
    std::int32_t AnyExtNcFile = 0;
    std::int32_t ShowCodeListAfterImport = 0;
    std::uint8_t CalcProjectionTerritorySpecifiedGridSize = 0;
    std::int32_t CalcProjectionTerritoryDivisionCount = 1000;
    double CalcProjectionTerritoryGridSize = 0.1;
    std::int32_t TrackingMode_MouseButton[3] = {1, 2, 0};  // left, middle, right
    std::int32_t SubAxisPos = 3;  // 0 none, 1 top left, 2 bottom left, 3 top right, 4 bottom right

    // Clipping: [0] the cross-section plane, [1]..[5] the user planes, each
    // (a, b, c, d) as glClipPlane takes it; a plane clips only while its
    // switch is on and its dialog is open.
    std::uint8_t SectionDialogOpen = 0;
    std::uint8_t UserPlaneDialogOpen = 0;
    std::uint8_t PlaneOn[6] = {};
    double PlaneEquation[6][4] = {
        {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
        {0.5773502691896257, 0.5773502691896257, 0.5773502691896257, 0}, {0, 0, 0, 0}};

    // The embedded view-form and rotate-slider dialogs: children of the view,
    // made with it and hidden until their commands show them.
    QDialog* ViewFormDialog = nullptr;
    QDialog* RotateSliderDialog = nullptr;
    // Shows an embedded dialog when it is hidden, hides it when it is shown.
    static void ToggleEmbeddedDialog(QDialog* dialog);

    // Report dialogs the pick manager writes into; not owned.
    QDialog* MeasureDialog = nullptr;
    QDialog* ElementPropertyDialog = nullptr;
    QDialog* CrossSectionDialog = nullptr;

    // The pick manager's way to the report dialogs and the code lists.
    bool IsReportDialogOpen(ReportDialog dialog) const override;
    void SetReportText(ReportDialog dialog, const QString& text) override;
    void SelectCodeRow(CRenderingObject* object, std::uint32_t index) override;

protected:
    bool event(QEvent* event) override;
    void initializeGL() override;
    void paintGL() override;

private:
    const PluginLoaderRecord* ChooseLoader(const QByteArray& path, int filterIndex) const;
    bool IsNcImport(const QFileInfo& file, int filterIndex) const;
    int ImportModel(const PluginLoaderRecord& loader, const QString& longPath, const QByteArray& path);
    // Puts the model and its shape models in the tree; false, with nothing
    // put in, when their drawings do not fit (CRenderingObject::ReserveDrawing).
    bool InsertModel(std::unique_ptr<CQvModel> model, const QString& name);
    int ImportNcProgram(const QString& longPath, const QByteArray& path);
    void OpenCodeListAfterImport();
    bool IsTreeMissing() const;
    // The writer for the export filter index and the name it writes (the
    // path, or with the writer's default extension when chosen by entry).
    const PluginWriterRecord* ChooseWriter(const QString& path, int filterIndex, QString& target) const;
    bool ConfirmReplace(const QString& target);

    void CreateEmbeddedDialogs();
    void LoadPlugins();
    void AppendNcCheckEntries();
    void LoadSaveViewSettings(bool save);
    void OnOpenCommandLine();
    void OpenCommandLineFiles();
    // Tells, after the frame, which objects' drawings did not fit in memory
    // and were left out of it (CDrawingRoom).
    void PostDrawingsLeftOut();
    bool GetObjectsBox(TQvVector3f& min, TQvVector3f& max);

    CPluginHost m_plugins;
    QDialog* m_toolDialogs[TD_COUNT] = {};  // not owned; each dialog clears its own
    bool m_created = false;
    bool m_destroyed = false;
    // The command-line open: waiting for the first context since this timer
    // started; once stalled it waits for initializeGL; after ViewReady the
    // next paint lets the files open.
    QElapsedTimer m_commandLineWait;
    bool m_commandLineStalled = false;
    bool m_openAfterPaint = false;
    // A paint freed the storage of closed objects: the heap goes back to the
    // system once that frame is swapped.
    bool m_returnHeapAfterSwap = false;
    // Timings on the error output for measurements; null unless asked for.
    CTimingReport* m_timing = nullptr;
    // Orders a pick's answer before the view's repaint; a child of the view.
    CPickAnswerFirst* m_answerFirst = nullptr;

    // The hand on the scene: buttons, wheel, moves, double clicks, keys, the
    // context menu and the choice among the hits of a right click.
public:
    // Set by a left or middle press or release, a wheel turn and a move while
    // tracking; cleared by a right press. A right release picks or opens the
    // context menu only while it is clear.
    bool MouseMoved = false;
    // The embedded pick-decision dialog; not owned, null until it exists.
    QDialog* PickDecisionDialog = nullptr;

    // Positions are client device pixels with y down; a button press names
    // the other button when it is held too.
    void OnLButtonDown(bool rightHeld, int x, int y);
    void OnMButtonDown(int x, int y);
    void OnRButtonDown(bool leftHeld, int x, int y);
    void OnButtonUp();
    void OnRButtonUp(int x, int y, const QPoint& globalPos);
    void OnMouseMove(int x, int y);
    // delta: the signed wheel distance, 120 a notch.
    void OnMouseWheel(int delta, int x, int y);
    void OnLButtonDblClk(int x, int y);
    // key: a Qt key; keypad: the key came from the numeric keypad. False for
    // a key the view does not use.
    bool OnKeyDown(int key, bool keypad);
    void OnContextMenu(const QPoint& globalPos);

    void ProcessPickHits(std::vector<CPickInformation>& hits, int x, int y) override;
    // Nearer first; at equal depth whole objects before elements, elements by
    // kind, whole objects by id.
    static bool ComparePickInformation(const CPickInformation& a, const CPickInformation& b);
    // Adds the whole-object records of model and tool-path elements, keeps the
    // records `filter` admits, sorts them and drops the duplicates.
    static void ReduceHits(std::vector<CPickInformation>& hits, int filter);
    // Attaches the point of the picked element under the window point (y up):
    // 1 when one was attached.
    int MakePointOnElementDisplay(CPickObject* pick, int x, int y);
    // Moves the decision dialog's candidate `steps` places on (negative:
    // back), wrapping around, and highlights it; false without candidates.
    bool StepCandidate(int steps);
    // Asks for the view's repaint after a pick, once the pick's answer (an
    // open report's text, the decision dialog) is on the screen.
    void UpdateAfterPickAnswer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void StartTracking(int button, int x, int y);
    void ConfirmToolDialogByMiddleButton();
    std::unique_ptr<CPickObject> ResolveHit(const CPickInformation& hit);
    void DecideAmongHits(std::vector<CPickInformation>& hits, int x, int y);
    bool IsDecisionDialogVisible() const;
    // After a mouse event with the buttons `held`: the view's repaints for
    // the focus and the activation wait while the right button is down and
    // its release may still pick.
    void NoteWhetherPickMayFollow(Qt::MouseButtons held);
    // The window was activated or deactivated.
    void OnWindowActivation();

    // Wheel distance not yet turned into a candidate step: below one notch (120).
    int m_candidateWheel = 0;
};
