// The main view's mouse, wheel and keys, its context menu, and the choice
// among the hits of a right click. Qt grabs the mouse while a button is held,
// so a tracking mode needs no capture of its own.
#include "MainFrame.h"
#include "PickAnswerFirst.h"
#include "Vesk3DView.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/PickObject.h"
#include "scene/RenderingObject.h"
#include "scene/RenderingObjectModel.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace {

using PM = CVesk3DManagerPickObject::PickMode;

CVesk3DManagerPickObject* PickManager() { return CVesk3DManagerPickObject::GetInstance(); }

// The filter bits a record stands for: the object type of a whole object,
// the element kind of an element, nothing without names.
int KindBits(const CPickInformation& hit)
{
    if (hit.nameCount == 0)
        return 0;
    return static_cast<int>(hit.nameCount <= 2 ? hit.names[1] : hit.names[2]);
}

bool IsElementKind(std::uint32_t kind) { return kind == PEK_POINT || kind == PEK_LINE || kind == PEK_FACE; }

// Each element of a shape model or a tool path may also be taken as its
// whole object.
void AddWholeObjectHits(std::vector<CPickInformation>& hits)
{
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const CPickInformation& hit = hits[i];
        if ((hit.names[1] != ROT_GEOMETRICMODEL && hit.names[1] != ROT_TOOLPATH) || hit.nameCount <= 2
            || !IsElementKind(hit.names[2]))
            continue;
        CPickInformation whole;
        whole.nameCount = 2;
        whole.names[0] = hit.names[0];
        whole.names[1] = hit.names[1];
        whole.minDepth = hit.minDepth;
        whole.maxDepth = hit.maxDepth;
        if (std::find(hits.begin(), hits.end(), whole) == hits.end())
            hits.push_back(whole);
    }
}

// The segments of one arc of a tool path are one NC code of one object.
bool IsSameToolPathCode(const CPickInformation& a, const CPickInformation& b)
{
    return a.nameCount > 3 && a.names[0] == b.names[0] && a.names[1] == ROT_TOOLPATH && b.names[1] == ROT_TOOLPATH
        && a.names[2] == PEK_LINE && b.names[2] == PEK_LINE && a.names[3] == b.names[3];
}

bool IsDuplicateHit(const CPickInformation& kept, const CPickInformation& hit)
{
    if (kept.nameCount != hit.nameCount)
        return false;
    if (hit.nameCount == 2)
        return kept.names[0] == hit.names[0] && kept.names[1] == hit.names[1];
    if (kept.names[2] == hit.names[2] && kept.minDepth == hit.minDepth && kept.maxDepth == hit.maxDepth)
        return true;
    return IsSameToolPathCode(kept, hit);
}

// The tool dialog the middle button confirms in a pick mode, or TD_COUNT.
CVesk3DView::ToolDialog ConfirmedDialog(int mode)
{
    switch (mode) {
    case PM::PM_ROTATIONCENTER: return CVesk3DView::TD_ROTATIONCENTER;
    case PM::PM_RENDERINGCENTER: return CVesk3DView::TD_RENDERINGCENTER;
    case PM::PM_MINMAX: return CVesk3DView::TD_MINMAX;
    case PM::PM_VOLUME: return CVesk3DView::TD_VOLUME;
    case PM::PM_PROJECTIONAREA: return CVesk3DView::TD_PROJECTIONAREA;
    case PM::PM_ISSOLID: return CVesk3DView::TD_ISSOLID;
    default: return CVesk3DView::TD_COUNT;
    }
}

void HighlightWholeObject(const CPickObject& pick)
{
    if (pick.IsWholeObject() && pick.GetRenderingObject())
        pick.GetRenderingObject()->SetState(ROS_HIGHLIGHTED);
}

}  // namespace

void CVesk3DView::StartTracking(int button, int x, int y)
{
    m_trackingMode = TrackingMode_MouseButton[button];
    if (m_trackingMode == TM_ROTATE || m_trackingMode == TM_PAN || m_trackingMode == TM_ZOOM)
        SetLastMousePosition(x, y);
}

void CVesk3DView::OnLButtonDown(bool rightHeld, int x, int y)
{
    MouseMoved = true;
    // Both buttons together act as the middle one.
    if (rightHeld)
        OnMButtonDown(x, y);
    else
        StartTracking(0, x, y);
}

void CVesk3DView::OnMButtonDown(int x, int y)
{
    MouseMoved = true;
    m_trackingMode = TM_NONE;
    if (IsDecisionDialogVisible()) {
        PickDecisionDialog->accept();
        return;
    }
    ConfirmToolDialogByMiddleButton();
    StartTracking(1, x, y);
}

void CVesk3DView::ConfirmToolDialogByMiddleButton()
{
    CVesk3DManagerPickObject* picks = PickManager();
    if (!picks || picks->GetPickMode() == PM::PM_NONE || picks->GetPicks().IsEmpty())
        return;
    const ToolDialog which = ConfirmedDialog(picks->GetPickMode());
    if (which == TD_COUNT)
        return;
    QDialog* dialog = m_toolDialogs[which];
    if (dialog && dialog->isVisible())
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
}

void CVesk3DView::OnRButtonDown(bool leftHeld, int x, int y)
{
    MouseMoved = false;
    if (leftHeld)
        OnMButtonDown(x, y);
    else
        StartTracking(2, x, y);
}

void CVesk3DView::OnButtonUp()
{
    MouseMoved = true;
    m_trackingMode = TM_NONE;
}

void CVesk3DView::OnRButtonUp(int x, int y, const QPoint& globalPos)
{
    m_trackingMode = TM_NONE;
    if (MouseMoved)
        return;
    // Hits repaint whether or not the filter admitted one; an overflow (-1)
    // counts as empty space.
    if (Pick(x, y) > 0) {
        UpdateAfterPickAnswer();
        return;
    }
    m_answerFirst->SetPickMayFollow(false);
    OnContextMenu(globalPos);
}

void CVesk3DView::OnContextMenu(const QPoint& globalPos)
{
    auto* frame = qobject_cast<CMainFrame*>(window());
    if (!frame)
        return;
    QMenu menu(this);
    for (int id : {32874, 32859, 32860, 32844})
        if (QAction* action = frame->Action(id))
            menu.addAction(action);
    if (!menu.isEmpty())
        menu.exec(globalPos);
}

void CVesk3DView::OnMouseMove(int x, int y)
{
    if (m_trackingMode != TM_NONE)
        MouseMoved = true;
    TrackMouse(x, y);
}

void CVesk3DView::OnMouseWheel(int delta, int x, int y)
{
    MouseMoved = true;
    if (IsDecisionDialogVisible()) {
        // A notch forward goes to the previous candidate. Wheels that send
        // less than a notch per turn step once their turns add up to one.
        m_candidateWheel += delta;
        const int steps = m_candidateWheel / -120;
        m_candidateWheel %= 120;
        if (steps != 0 && StepCandidate(steps)) {
            PickDecisionDialog->raise();
            PickDecisionDialog->activateWindow();
        }
        return;
    }
    m_trackingMode = TM_ZOOM;
    SetLastMousePosition(x, y);
    const int d = delta / 3;
    TrackMouse(x - d, y - d);
    m_trackingMode = TM_NONE;
}

bool CVesk3DView::StepCandidate(int steps)
{
    CVesk3DManagerPickObject* picks = PickManager();
    const auto count = static_cast<int>(picks->GetCandidates().size());
    if (count == 0)
        return false;
    // Several steps at once still land inside the list.
    int index = (picks->GetCandidateIndex() + steps) % count;
    if (index < 0)
        index += count;
    std::unique_ptr<CPickObject> pick = std::make_unique<CPickObject>();
    DrawObjects(DM_RESOLVE, picks->GetCandidates()[static_cast<std::size_t>(index)], pick.get());
    picks->SetCandidateIndex(index);
    picks->DeleteCandidatePick();
    HighlightWholeObject(*pick);
    picks->SetCandidatePick(std::move(pick));
    update();
    return true;
}

void CVesk3DView::OnLButtonDblClk(int x, int y)
{
    CVesk3DManagerPickObject* picks = PickManager();
    const int previous = picks->SetPickMode(PM::PM_SELECT);
    if (Pick(x, y) > 0) {
        update();
        if (CManagerRenderingObject::GetInstance()->Tree)
            CManagerRenderingObject::GetInstance()->Tree->viewport()->update();
    }
    picks->SetPickMode(previous);
}

bool CVesk3DView::OnKeyDown(int key, bool keypad)
{
    m_trackingMode = TM_NONE;
    const QPoint size = ToDevicePixels(QPointF(width(), height()));
    const QPoint c(size.x() / 2, size.y() / 2);
    QPoint target = c;
    // Keypad digits pan one pixel the way they point on the keypad.
    static constexpr int kPan[9][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        m_trackingMode = TM_ZOOM;
        target += key == Qt::Key_PageUp ? QPoint(-10, -10) : QPoint(10, 10);
    } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
        Rotate(key == Qt::Key_Left ? -10.0f : 10.0f, 0, 1, 0);
        update();
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        Rotate(key == Qt::Key_Up ? -10.0f : 10.0f, 1, 0, 0);
        update();
    } else if (keypad && key >= Qt::Key_1 && key <= Qt::Key_9 && key != Qt::Key_5) {
        m_trackingMode = TM_PAN;
        const int* offset = kPan[key - Qt::Key_1];
        target += QPoint(offset[0], offset[1]);
    } else {
        return false;
    }
    SetLastMousePosition(c.x(), c.y());
    TrackMouse(target.x(), target.y());
    m_trackingMode = TM_NONE;
    return true;
}

bool CVesk3DView::ComparePickInformation(const CPickInformation& a, const CPickInformation& b)
{
    if (a.minDepth != b.minDepth)
        return a.minDepth < b.minDepth;
    const bool aWhole = a.nameCount <= 2;
    const bool bWhole = b.nameCount <= 2;
    if (aWhole != bWhole)
        return aWhole;
    if (!aWhole)
        return a.names[2] < b.names[2];
    if (a.nameCount == 2 && b.nameCount == 2)
        return a.names[0] < b.names[0];
    return false;
}

void CVesk3DView::ReduceHits(std::vector<CPickInformation>& hits, int filter)
{
    AddWholeObjectHits(hits);
    std::erase_if(hits, [filter](const CPickInformation& hit) { return (KindBits(hit) & filter) == 0; });
    std::sort(hits.begin(), hits.end(), ComparePickInformation);
    std::vector<CPickInformation> kept;
    for (const CPickInformation& hit : hits)
        if (kept.empty() || !IsDuplicateHit(kept.back(), hit))
            kept.push_back(hit);
    hits = std::move(kept);
}

void CVesk3DView::ProcessPickHits(std::vector<CPickInformation>& hits, int x, int y)
{
    CVesk3DManagerPickObject* picks = PickManager();
    if (!picks)
        return;
    ReduceHits(hits, picks->GetPickFilter());
    if (!hits.empty())
        DecideAmongHits(hits, x, y);
}

std::unique_ptr<CPickObject> CVesk3DView::ResolveHit(const CPickInformation& hit)
{
    auto pick = std::make_unique<CPickObject>();
    DrawObjects(DM_RESOLVE, hit, pick.get());
    // A record of an object gone meanwhile resolves to nothing.
    if (!pick->GetRenderingObject())
        return nullptr;
    return pick;
}

void CVesk3DView::DecideAmongHits(std::vector<CPickInformation>& hits, int x, int y)
{
    CVesk3DManagerPickObject* picks = PickManager();
    if (picks->GetTakeNearest()) {
        std::unique_ptr<CPickObject> pick = ResolveHit(hits.front());
        if (!pick)
            return;
        if (picks->GetPointOnElement())
            MakePointOnElementDisplay(pick.get(), x, y);
        picks->TogglePickObject(std::move(pick));
        return;
    }
    if (picks->GetPickFilter() & CManagerPickObject::kModelBit) {
        std::unique_ptr<CPickObject> pick = ResolveHit(hits.front());
        if (!pick)
            return;
        if (pick->GetRenderingObject()->GetType() != ROT_GEOMETRICMODEL) {
            picks->TogglePickObject(std::move(pick));
            return;
        }
        // A shape model is picked as the model that owns it.
        CTreeCtrlRenderingObject* tree = CManagerRenderingObject::GetInstance()->Tree;
        CRenderingObjectModel* model = tree ? tree->FindModel(pick->GetRenderingObject()) : nullptr;
        pick.reset();
        if (!model)
            return;
        CPickInformation whole;
        whole.nameCount = 2;
        whole.names[0] = static_cast<std::uint32_t>(model->GetObjectId());
        whole.names[1] = static_cast<std::uint32_t>(model->GetType());
        auto modelPick = std::make_unique<CPickObject>();
        modelPick->SetRenderingObject(model);
        modelPick->SetInformation(whole);
        picks->TogglePickObject(std::move(modelPick));
        return;
    }
    picks->DeleteCandidatePick();
    picks->SetCandidateIndex(0);
    picks->GetCandidates().clear();
    if (hits.size() == 1) {
        if (std::unique_ptr<CPickObject> pick = ResolveHit(hits.front()))
            picks->TogglePickObject(std::move(pick));
        if (PickDecisionDialog)
            PickDecisionDialog->hide();
        return;
    }
    picks->GetCandidates() = hits;
    m_candidateWheel = 0;
    auto candidate = std::make_unique<CPickObject>();
    DrawObjects(DM_RESOLVE, hits.front(), candidate.get());
    HighlightWholeObject(*candidate);
    picks->SetCandidatePick(std::move(candidate));
    if (PickDecisionDialog)
        PickDecisionDialog->show();
}

int CVesk3DView::MakePointOnElementDisplay(CPickObject* pick, int x, int y)
{
    if (!pick || x < 0 || y < 0 || !pick->GetRenderingObject())
        return 0;
    TQvVector3f point;
    if (!pick->GetRenderingObject()->GetPickPoint(pick->GetInformation(), point, x, y))
        return 0;
    pick->SetExactPoint(std::make_unique<CDisplayObject>(point));
    return 1;
}

void CVesk3DView::UpdateAfterPickAnswer()
{
    m_answerFirst->UpdateViewAfter({PickDecisionDialog, MeasureDialog, ElementPropertyDialog});
}

bool CVesk3DView::IsDecisionDialogVisible() const { return PickDecisionDialog && PickDecisionDialog->isVisible(); }

void CVesk3DView::NoteWhetherPickMayFollow(Qt::MouseButtons held)
{
    // A release lost to a popup ends the wait at the next move over the view.
    m_answerFirst->SetPickMayFollow((held & Qt::RightButton) && !MouseMoved);
}

// Nothing the view draws shows the focus or the window's activation, but
// like any widget it repaints on them; when they come with a right click,
// the pick's answer comes first.
void CVesk3DView::focusInEvent(QFocusEvent*) { m_answerFirst->UpdateViewUnlessPickPending(); }

void CVesk3DView::focusOutEvent(QFocusEvent*) { m_answerFirst->UpdateViewUnlessPickPending(); }

void CVesk3DView::OnWindowActivation()
{
    // A widget repaints on activation when its palette differs between the
    // two; the view has no child widgets to pass the event on to (its
    // dialogs are windows).
    if (isVisible() && !palette().isEqual(QPalette::Active, QPalette::Inactive))
        m_answerFirst->UpdateViewUnlessPickPending();
}

void CVesk3DView::mousePressEvent(QMouseEvent* event)
{
    m_cursor = ToDevicePixels(event->position());
    // A native view takes the keyboard when clicked.
    setFocus(Qt::MouseFocusReason);
    const int x = m_cursor.x();
    const int y = m_cursor.y();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->buttons() & Qt::RightButton, x, y);
    else if (event->button() == Qt::MiddleButton)
        OnMButtonDown(x, y);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(event->buttons() & Qt::LeftButton, x, y);
    NoteWhetherPickMayFollow(event->buttons());
    event->accept();
}

void CVesk3DView::mouseReleaseEvent(QMouseEvent* event)
{
    m_cursor = ToDevicePixels(event->position());
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)
        OnButtonUp();
    else if (event->button() == Qt::RightButton)
        OnRButtonUp(m_cursor.x(), m_cursor.y(), event->globalPosition().toPoint());
    NoteWhetherPickMayFollow(event->buttons());
    event->accept();
}

void CVesk3DView::mouseMoveEvent(QMouseEvent* event)
{
    m_cursor = ToDevicePixels(event->position());
    OnMouseMove(m_cursor.x(), m_cursor.y());
    NoteWhetherPickMayFollow(event->buttons());
    event->accept();
}

void CVesk3DView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of another button is an ordinary press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    m_cursor = ToDevicePixels(event->position());
    OnLButtonDblClk(m_cursor.x(), m_cursor.y());
    NoteWhetherPickMayFollow(event->buttons());
    event->accept();
}

void CVesk3DView::wheelEvent(QWheelEvent* event)
{
    m_cursor = ToDevicePixels(event->position());
    const int delta = static_cast<qint16>(event->angleDelta().y());
    if (delta != 0)
        OnMouseWheel(delta, m_cursor.x(), m_cursor.y());
    NoteWhetherPickMayFollow(event->buttons());
    event->accept();
}

void CVesk3DView::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown(event->key(), event->modifiers() & Qt::KeypadModifier))
        event->accept();
    else
        COpenGLUtilView::keyPressEvent(event);
}
