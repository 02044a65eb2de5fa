// The main menu's commands that act on the view itself: closing everything,
// fitting, the standard views, the stored view states, the drawing switches,
// the zoom centre, the shading and the capture to the clipboard.
#include "UserMessage.h"
#include "Vesk3DView.h"
#include "WaitCursorScope.h"
#include "scene/ManagerPickObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/TreeCtrlRenderingObject.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

namespace {

// A run of consecutive command ids with one handler, given the offset in the run.
struct ViewCommandRun {
    // Both ends belong to the run, and the handler gets id - first, so a run of one id always
    // passes 0.
    int first;
    int last;
    void (*run)(CVesk3DView& view, int offset);
};

// This id does not follow on from 32907 and 32908, so it has its own table entry and names the
// cursor mode outright instead of using an offset.
constexpr int kZoomCenterCursorId = 32910;
constexpr int kMovementRenderingId = 32857;
constexpr int kPickPointOnElementId = 32839;
constexpr int kViewFormDialogId = 32879;
constexpr int kRotateSliderDialogId = 32875;

// The runs do not overlap, so the order of entries does not affect the lookup. A run's length must
// match what its handler indexes: six ids for kStandardViews, ten for DrawingSwitch. Neither
// checks its index.
const ViewCommandRun kViewCommands[] = {
    {32814, 32814, [](CVesk3DView& v, int) { v.OnFileCloseAll(); }},
    {32844, 32844, [](CVesk3DView& v, int) { v.OnViewAdjust(); }},
    {32781, 32786, [](CVesk3DView& v, int i) { v.OnStandardView(i); }},
    {32861, 32870, [](CVesk3DView& v, int i) { v.OnSaveViewState(i); }},
    {32846, 32855, [](CVesk3DView& v, int i) { v.OnRestoreViewState(i); }},
    {32907, 32908, [](CVesk3DView& v, int i) { v.SetZoomCenterMode(i); }},
    {kZoomCenterCursorId, kZoomCenterCursorId,
     [](CVesk3DView& v, int) { v.SetZoomCenterMode(COpenGLTrackView::ZC_CURSOR); }},
    {32872, 32873,
     [](CVesk3DView& v, int i) {
         // Shading modes count from 1 here: 32872 sets mode 1 and 32873 sets mode 2.
         // CommandChecked reverses this with id - 32871, so the two must change together.
         CManagerRenderingObject::GetInstance()->SetShadingMode(i + 1);
         v.update();
     }},
    {kMovementRenderingId, kMovementRenderingId,
     [](CVesk3DView& v, int) {
         std::uint8_t& movement = CManagerRenderingObject::GetInstance()->MovementRendering;
         movement = movement ? 0 : 1;
         v.update();
     }},
    {32787, 32787, [](CVesk3DView& v, int) { v.OnCapture(); }},
    {32771, 32780, [](CVesk3DView& v, int i) { v.OnToggleDrawingSwitch(i); }},
    {kPickPointOnElementId, kPickPointOnElementId, [](CVesk3DView& v, int) { v.OnPickPointOnElement(); }},
    {kViewFormDialogId, kViewFormDialogId,
     [](CVesk3DView& v, int) { CVesk3DView::ToggleEmbeddedDialog(v.ViewFormDialog); }},
    {kRotateSliderDialogId, kRotateSliderDialogId,
     [](CVesk3DView& v, int) { CVesk3DView::ToggleEmbeddedDialog(v.RotateSliderDialog); }},
};

// Turns after the object matrix's reset, in order: angle in degrees, then the axis.
struct StandardViewTurn {
    float angle;
    float x, y, z;
};
struct StandardView {
    StandardViewTurn turns[2];
    // Only the first count entries of turns are applied; an entry left out of the initializer is
    // all zeros and must not be reached.
    int count;
};
constexpr StandardView kStandardViews[] = {
    {{{0, 0, 1, 0}}, 1},                    // top: looking down -Z, +Y up
    {{{-180, 0, 1, 0}}, 1},                 // bottom
    {{{-90, 1, 0, 0}}, 1},                  // front: +Z up
    {{{-90, 1, 0, 0}, {-180, 0, 1, 0}}, 2}, // back
    {{{-90, 1, 0, 0}, {90, 0, 1, 0}}, 2},   // left
    {{{-90, 1, 0, 0}, {-90, 0, 1, 0}}, 2},  // right
};

// Gives null for an id outside every run, which RunCommand takes as nothing to do.
const ViewCommandRun* FindViewCommand(int id)
{
    const auto* found = std::find_if(std::begin(kViewCommands), std::end(kViewCommands),
                                     [id](const ViewCommandRun& c) { return c.first <= id && id <= c.last; });
    return found == std::end(kViewCommands) ? nullptr : found;
}

}  // namespace

// The ids come out in table order, not in ascending order.
std::vector<int> CVesk3DView::ViewCommandIds()
{
    std::vector<int> ids;
    for (const ViewCommandRun& command : kViewCommands)
        for (int id = command.first; id <= command.last; ++id)
            ids.push_back(id);
    return ids;
}

// For example, 32783 falls in the run 32781 to 32786, so its offset is 2 and OnStandardView(2)
// turns to the front view.
void CVesk3DView::RunCommand(int id)
{
    if (const ViewCommandRun* command = FindViewCommand(id))
        command->run(*this, id - command->first);
}

// An empty result means the command carries no mark at all, as with closing, fitting or capture;
// false means a mark that is currently off. The literal ids repeat those of kViewCommands and must
// follow any change there.
std::optional<bool> CVesk3DView::CommandChecked(int id) const
{
    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    if (id == 32907 || id == 32908)
        return GetZoomCenterMode() == id - 32907;
    if (id == kZoomCenterCursorId)
        return GetZoomCenterMode() == ZC_CURSOR;
    if (id == 32872 || id == 32873)
        return manager->GetShadingMode() == id - 32871;
    if (id == kMovementRenderingId)
        return manager->MovementRendering != 0;
    if (id >= 32771 && id <= 32780)
        return DrawingSwitch(id - 32771) != 0;
    if (id == kPickPointOnElementId)
        return CManagerPickObject::GetInstance()->EnablePickPointOnElement != 0;
    // The pointer is tested first because it stays null until the dialog is made; until then the
    // command shows as unmarked.
    if (id == kViewFormDialogId)
        return ViewFormDialog && ViewFormDialog->isVisible();
    if (id == kRotateSliderDialogId)
        return RotateSliderDialog && RotateSliderDialog->isVisible();
    return std::nullopt;
}

void CVesk3DView::OnFileCloseAll()
{
    CWaitCursorScope wait;
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    if (manager->Tree)
        manager->Tree->DeleteAllItems();
    const TQvVector3f origin(0, 0, 0);
    SetRotationCenter(origin);
    TQvVector3f shown;
    // The rendering centre takes the transformed position of the origin, not the object
    // coordinates that the rotation centre takes.
    SetRenderingCenter(TransformPoint(shown, origin));
    update();
}

void CVesk3DView::OnViewAdjust()
{
    FitRenderingRate();
    SetRenderingCenterToObjects();
    // Only this result decides whether the user is told that there are no objects. On failure the
    // depth range is not fitted and no repaint is requested.
    if (!SetRotationCenterToObjects()) {
        ShowMessage(QStringLiteral("オブジェクトが存在しません。"), this);
        return;
    }
    FitDepthRange();
    update();
}

void CVesk3DView::OnStandardView(int view)
{
    // Starts from the matrix of a default-constructed condition, so the result does not depend on
    // how the scene was turned before. The temporary lives until the end of this statement, long
    // enough for the copy of its 16 elements.
    std::copy_n(ViewingCondition().objectMatrix, 16, m_camera.objectMatrix);
    const StandardView& standard = kStandardViews[view];
    for (int k = 0; k < standard.count; ++k) {
        const StandardViewTurn& turn = standard.turns[k];
        // The back view, for example, turns -90 degrees about X and then -180 about Y; turns about
        // different axes do not commute, so the table order matters.
        Rotate(turn.angle, turn.x, turn.y, turn.z);
    }
    // The rotation centre is shown in the middle of the window.
    TQvVector3f shown;
    // Done after the turns, so that the point is transformed with the new orientation.
    SetRenderingCenter(TransformPoint(shown, GetRotationCenter()));
    update();
}

void CVesk3DView::OnSaveViewState(int slot) { StoreViewState(slot, GetViewingCondition()); }

// Slots pair up by offset: what command 32861 + k stored, command 32846 + k brings back, for k
// from 0 to 9.
void CVesk3DView::OnRestoreViewState(int slot)
{
    SetViewingCondition(GetViewingConditionSlot(slot));
    update();
}

// The array is rebuilt on each call, but its pointers lead to the manager's own fields, so the
// returned reference stays valid after the array is gone. The order must follow the ids from
// 32771: 32776 gives index 5, the shape model's faces.
std::uint8_t& CVesk3DView::DrawingSwitch(int index)
{
    CManagerRenderingObject* m = CManagerRenderingObject::GetInstance();
    std::uint8_t* const switches[] = {
        &m->AxisRenderPoint,           &m->AxisRenderLine,           &m->AxisRenderLabel,
        &m->GeometricModelRenderPoint, &m->GeometricModelRenderLine, &m->GeometricModelRenderFace,
        &m->GeometricModelRenderLabel, &m->ToolPathRenderPoint,      &m->ToolPathRenderLine,
        &m->ToolPathRenderLabel,
    };
    return *switches[index];
}

void CVesk3DView::OnToggleDrawingSwitch(int index)
{
    std::uint8_t& drawn = DrawingSwitch(index);
    drawn = drawn ? 0 : 1;
    update();
}

void CVesk3DView::OnPickPointOnElement()
{
    CManagerPickObject* picks = CManagerPickObject::GetInstance();
    // The switch must flip before the mode is set again, since the filter is derived from it. The
    // inner SetPickMode(0) hands back the mode that was in force, and the outer call restores it.
    picks->EnablePickPointOnElement = picks->EnablePickPointOnElement ? 0 : 1;
    // Setting the current mode again derives its filter with the new switch.
    picks->SetPickMode(picks->SetPickMode(0));
    update();
}

QImage CVesk3DView::CaptureImage()
{
    // A view that cannot draw has nothing to give (and a grab would try a context).
    if (!IsOpenGLAvailable())
        return QImage();
    QImage image = grabFramebuffer();
    // The view clears with alpha 0: the picture is the colours alone, so the
    // alpha channel is ignored rather than applied.
    switch (image.format()) {
    // Reinterpreting relabels the pixels without touching their bytes, and needs a format of the
    // same depth and channel order, hence the two separate cases. It must come before the
    // conversion below, which would otherwise take the alpha of 0 into account for premultiplied
    // pixels and lose their colours.
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: image.reinterpretAsFormat(QImage::Format_RGB32); break;
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied: image.reinterpretAsFormat(QImage::Format_RGBX8888); break;
    default: break;
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

bool CVesk3DView::OnCapture()
{
    const QImage image = CaptureImage();
    // The image is null when OpenGL is unavailable or the grab gave nothing; testing it before
    // touching the clipboard keeps the previous contents.
    if (image.isNull())
        return false;
    QGuiApplication::clipboard()->setImage(image);
    return true;
}
