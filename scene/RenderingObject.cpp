/*
 * Implements the drawing, list caching, picked state and dialog bookkeeping that scene objects
 * share. Draw checks the pass and calls the subclass's part methods, which can come back through
 * DrawThroughList or DrawArraysThroughList to compile or replay an OpenGL display list. Setters
 * that change what a list has recorded drop it, so the next draw makes it anew. Vertex array
 * memory is accounted per part with CDrawingRoom: ReserveDrawing sets it aside ahead of the first
 * drawing, TakeArraysRoom turns it into a drawn amount, and DeleteDisplayLists or the destructor
 * sets that amount back to 0.
 */
#include "RenderingObject.h"

#include "DrawingRoom.h"
#include "GlVertexArrays.h"
#include "ManagerPickObject.h"
#include "OGLJText.h"
#include "RenderingObjectDialog.h"
#include "SettingsProfile.h"

#include <QCursor>
#include <QGuiApplication>

#include <GL/gl.h>

#include <algorithm>
#include <iterator>

namespace {

// One process-wide counter: every rendering object takes the next id.
int g_nextObjectId = 0;

// Shows the wait cursor while a display list compiles (when there is a GUI).
class CompileCursor {
public:
    // Without a GUI application the cast gives null and m_shown stays false. Override cursors form
    // a stack, so the destructor must restore exactly when this constructor has set one.
    explicit CompileCursor(bool show) : m_shown(show && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CompileCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    CompileCursor(const CompileCursor&) = delete;
    CompileCursor& operator=(const CompileCursor&) = delete;

private:
    bool m_shown;
};

// Turns a single mask bit into its array index, the same i for which DeleteDisplayLists tests 1u
// << i: DL_FACES is 4, bit 2, so index 2. Anything that is not one of the first three bits lands
// on the label's index 3.
int ListIndex(DisplayListMask which)
{
    switch (which) {
    case DL_POINTS:
        return 0;
    case DL_LINES:
        return 1;
    case DL_FACES:
        return 2;
    default:
        return 3;
    }
}

// The pick filter bits that make DM_SELECT draw faces, lines or points: the
// element kind, or a whole axis, shape model or tool path (0xE00).
constexpr int kSelectFacesBits = 0xE04;
constexpr int kSelectLinesBits = 0xE02;
constexpr int kSelectPointsBits = 0xE01;

// With no pick manager the filter is 0, so Draw shows no part in DM_SELECT.
int CurrentPickFilter()
{
    const CManagerPickObject* picks = CManagerPickObject::GetInstance();
    return picks ? picks->GetPickFilter() : 0;
}

}  // namespace

CRenderingObject::CRenderingObject(const QString& name, float pointSize, float lineWidth, float faceAlpha,
                                   float fontSize, ColorValue pointColor, ColorValue lineColor,
                                   ColorValue faceColor, ColorValue fontColor)
    : m_name(name),
      m_pointSize(pointSize),
      m_lineWidth(lineWidth),
      m_fontSize(fontSize),
      m_fontFaceName(COGLJText::DefaultFaceName()),
      m_objectId(g_nextObjectId++)
{
    SplitColorValue(pointColor, m_pointColor);
    SplitColorValue(lineColor, m_lineColor);
    SplitColorValue(fontColor, m_fontColor);
    std::uint8_t face[3];
    SplitColorValue(faceColor, face);
    for (int i = 0; i < 3; ++i)
        m_faceColor[i] = ByteToChannel(face[i]);
    m_faceColor[3] = std::clamp(faceAlpha, 0.0f, 1.0f);
}

CRenderingObject::~CRenderingObject()
{
    if (CManagerPickObject* picks = CManagerPickObject::GetInstance()) {
        picks->WithdrawPicks(this);
        picks->RemoveCandidatePick(this);
    }
    CloseDialogs();
    // The amounts must be back at 0 before NoteFreed, because that call is the cue for parts left
    // out for lack of room to ask again.
    for (std::uint64_t& drawn : m_arraysDrawn)
        CDrawingRoom::SetDrawn(drawn, 0);
    CDrawingRoom::NoteFreed();
}

int CRenderingObject::PeekNextObjectId()
{
    return g_nextObjectId;
}

void CRenderingObject::SetState(int state)
{
    m_state = state;
}

void CRenderingObject::SetName(QString name)
{
    if (name == m_name)
        return;
    m_name = std::move(name);
    DeleteDisplayLists(DL_LABEL);
}

void CRenderingObject::SetFaceAlpha(float alpha, bool force)
{
    // The test uses the value before clamping: 1.5 against a stored 1.0 counts as a change and
    // drops the face list. `force` drops it even for an equal value.
    if (!force && alpha == m_faceColor[3])
        return;
    m_faceColor[3] = std::clamp(alpha, 0.0f, 1.0f);
    DeleteDisplayLists(DL_FACES);
}

// Falls back to the object's own colour when there is no pick manager, even in a picked state.
void CRenderingObject::ApplyStateColor(const std::uint8_t own[3]) const
{
    const CManagerPickObject* picks = CManagerPickObject::GetInstance();
    if (m_state == ROS_SELECTED && picks)
        glColor3ubv(picks->GetSelectedColor());
    else if (m_state == ROS_HIGHLIGHTED && picks)
        glColor3ubv(picks->GetHighlightedColor());
    else
        glColor3ubv(own);
}

void CRenderingObject::ApplyPointColor()
{
    ApplyStateColor(m_pointColor);
}

void CRenderingObject::ApplyLineColor()
{
    ApplyStateColor(m_lineColor);
}

bool CRenderingObject::IsPartShown(bool renderSwitch, int kindBit)
{
    if (renderSwitch)
        return true;
    const CManagerPickObject* picks = CManagerPickObject::GetInstance();
    return picks && picks->GetShowPickableKinds() && (picks->GetPickFilter() & kindBit);
}

void CRenderingObject::ApplyFaceColor() {}

bool CRenderingObject::IsDrawnInPass(float faceAlpha, int state, bool translucentPass)
{
    // For example, alpha 0.5 in the normal state gives opaque = false, so the object is drawn only
    // when translucentPass is true. Once selected, it is opaque whatever its alpha and moves to
    // the first pass, so it is never drawn in both.
    const bool opaque = static_cast<double>(faceAlpha) > 0.9999 || state != ROS_NORMAL;
    return opaque != translucentPass;
}

void CRenderingObject::Draw(int mode, bool translucentPass)
{
    if (!IsDrawnInPass(m_faceColor[3], m_state, translucentPass))
        return;
    // The pushed matrix keeps any transformation a part method applies from reaching the next
    // object.
    glPushMatrix();
    if (mode == DM_RENDER) {
        DrawFaces(DM_RENDER, translucentPass);
        DrawLines(DM_RENDER);
        DrawPoints(DM_RENDER);
        DrawLabel(DM_RENDER);
    } else if (mode == DM_SELECT) {
        // A filter of 0x200 (ROT_AXIS) meets all three masks, so the whole object is offered for
        // picking. DM_RESOLVE matches neither branch and draws nothing.
        if (CurrentPickFilter() & kSelectFacesBits)
            DrawFaces(DM_SELECT, translucentPass);
        if (CurrentPickFilter() & kSelectLinesBits)
            DrawLines(DM_SELECT);
        if (CurrentPickFilter() & kSelectPointsBits)
            DrawPoints(DM_SELECT);
    }
    glPopMatrix();
}

void CRenderingObject::DeleteDisplayLists(unsigned mask)
{
    for (int i = 0; i < 4; ++i) {
        // A mask of 5 passes for i = 0 and i = 2, points and faces. Both holders of a part are
        // dropped because either may contain its list.
        if (mask & (1u << i)) {
            m_lists[i].Drop();
            m_pieces[i].Drop();
            CDrawingRoom::SetDrawn(m_arraysDrawn[i], 0);
        }
    }
    CDrawingRoom::NoteFreed();
}

GLuint CRenderingObject::GetDisplayList(DisplayListMask which) const
{
    const int i = ListIndex(which);
    return m_lists[i].Exists() ? m_lists[i].Name() : m_pieces[i].Name();
}

std::pair<std::size_t, std::size_t> CRenderingObject::GetDisplayListPieces(DisplayListMask which) const
{
    const CGlDisplayListPieces& pieces = m_pieces[ListIndex(which)];
    return {pieces.CompiledCount(), pieces.PieceCount()};
}

void CRenderingObject::DrawThroughList(DisplayListMask which, bool useList, bool waitCursor,
                                       const std::function<void()>& draw)
{
    if (!useList) {
        draw();
        return;
    }
    CGlDisplayList& list = m_lists[ListIndex(which)];
    // After a drop or before the first use there is no list. A deferring frame draws directly and
    // leaves the list missing, so a later frame enters this block again.
    if (!list.Exists()) {
        const CompileCursor cursor(waitCursor);
        if (list.DeferCompile()) {
            draw();
            return;
        }
        const GLuint name = list.Generate();
        if (name == 0) {
            // The driver made no list: drawn directly, tried again next frame.
            draw();
            return;
        }
        // GL_COMPILE records without drawing, so the glCallList below is what shows the part in
        // this frame too.
        glNewList(name, GL_COMPILE);
        draw();
        glEndList();
    }
    glCallList(list.Name());
}

void CRenderingObject::DrawArraysThroughList(DisplayListMask which, bool useList,
                                             const std::function<CGlVertexArrays()>& build)
{
    try {
        if (!useList) {
            // Built for this frame alone: what is set aside stays for the next.
            if (TakeArraysRoom(which, true))
                build().Draw();
            return;
        }
        CGlDisplayListPieces& pieces = m_pieces[ListIndex(which)];
        // Arrays are built only when there are neither finished lists nor arrays still waiting to
        // be compiled. Later frames therefore skip the room check and go straight to Draw.
        const bool building = !pieces.IsComplete() && !pieces.HasArrays();
        if (building && !TakeArraysRoom(which, false))
            return;
        // This only decides on the wait cursor: waiting pieces cause a noticeable pause only in a
        // frame that does not defer them.
        const bool compiling = !CGlDisplayList::IsDeferringFrame() && pieces.IsWaiting();
        const CompileCursor cursor(building || compiling);
        if (building)
            pieces.SetArrays(build());
        pieces.Draw();
    } catch (const CArraysBuildStopped&) {
        // The program is asked to end: the part is not drawn, and what was
        // filled of its arrays is gone with the stack.
    }
}

bool CRenderingObject::TakeArraysRoom(DisplayListMask which, bool keepReservation)
{
    const int i = ListIndex(which);
    // The generation stored at the last refusal still holds, so nothing has been freed since and
    // the sizes need not be computed again. The generation must not be 0, as 0 marks a part that
    // fitted.
    if (m_arraysLeftOut[i] == CDrawingRoom::FreedGeneration())
        return false;
    MemoryReservation& reserved = m_arraysReservations[i];
    const std::uint64_t bytes = ArraysBytes(which);
    // The part's own reservation and its amount already drawn go along with the request, so that
    // its own share can be told from that of other objects.
    if (!CDrawingRoom::Fits(bytes, reserved.Bytes(), m_arraysDrawn[i])) {
        // Only the change from fitting to not fitting is noted. A part refused again under a newer
        // generation stays quiet until it has fitted once.
        if (m_arraysLeftOut[i] == 0)
            CDrawingRoom::NoteLeftOut(m_name);
        m_arraysLeftOut[i] = CDrawingRoom::FreedGeneration();
        return false;
    }
    m_arraysLeftOut[i] = 0;
    CDrawingRoom::SetDrawn(m_arraysDrawn[i], bytes);
    if (!keepReservation)
        reserved.Release();
    return true;
}

// A subclass that draws parts from vertex arrays overrides this; with 0 for a part, ReserveDrawing
// adds nothing for it.
std::uint64_t CRenderingObject::ArraysBytes(DisplayListMask) const
{
    return 0;
}

bool CRenderingObject::ReserveDrawing()
{
    // Earlier reservations go first, so that a repeated call does not compete with its own
    // previous result.
    for (MemoryReservation& reservation : m_arraysReservations)
        reservation.Release();
    const DisplayListMask parts[] = {DL_POINTS, DL_LINES, DL_FACES};
    std::uint64_t bytes[std::size(parts)];
    std::uint64_t total = 0;
    try {
        // The assignment on the right runs first: each size is kept in bytes[k] and then added to
        // total. Nothing is reserved in this loop, so an exception halfway leaves no partial
        // reservation.
        for (std::size_t k = 0; k < std::size(parts); ++k)
            total += bytes[k] = ArraysBytes(parts[k]);
    } catch (const CArraysBuildStopped&) {
        // The program is asked to end and draws nothing more: the object
        // joins the scene with nothing set aside, for the end to take back
        // with the rest.
        return true;
    }
    // The parts are tested as one sum, so the object gets room for all of them or for none.
    if (!CDrawingRoom::Fits(total, 0, 0))
        return false;
    for (std::size_t k = 0; k < std::size(parts); ++k)
        m_arraysReservations[ListIndex(parts[k])].Add(bytes[k]);
    return true;
}

std::uint64_t CRenderingObject::GetDrawingReservation() const
{
    std::uint64_t bytes = 0;
    for (const MemoryReservation& reservation : m_arraysReservations)
        bytes += reservation.Bytes();
    return bytes;
}

ColorValue CRenderingObject::GetFaceColor() const
{
    return MakeColorValue(ChannelToByte(m_faceColor[0]), ChannelToByte(m_faceColor[1]),
                          ChannelToByte(m_faceColor[2]));
}

void CRenderingObject::SetPointColor(ColorValue color)
{
    if (AssignColorValue(color, m_pointColor))
        DeleteDisplayLists(DL_POINTS);
}

void CRenderingObject::SetLineColor(ColorValue color)
{
    if (AssignColorValue(color, m_lineColor))
        DeleteDisplayLists(DL_LINES);
}

void CRenderingObject::SetFaceColor(ColorValue color)
{
    // The upper byte is ignored: 0x01FFFFFF equals a stored 0xFFFFFF and keeps the list. The
    // comparison is made in bytes because the channels are stored as floats.
    if ((color & 0xFFFFFF) == GetFaceColor())
        return;
    std::uint8_t bytes[3];
    SplitColorValue(color, bytes);
    // Only the first three channels are written; the fourth is the alpha, which SetFaceAlpha
    // controls.
    for (int i = 0; i < 3; ++i)
        m_faceColor[i] = ByteToChannel(bytes[i]);
    DeleteDisplayLists(DL_FACES);
}

void CRenderingObject::SetFontColor(ColorValue color)
{
    if (AssignColorValue(color, m_fontColor))
        DeleteDisplayLists(DL_LABEL);
}

// The key is read from the dialog at each comparison, so a dialog must stay alive, with its id and
// object unchanged, for as long as it is in the set.
CRenderingObject::DialogOrder::Key CRenderingObject::DialogOrder::KeyOf(const CRenderingObjectDialog* dialog)
{
    return {dialog->GetDialogId(), reinterpret_cast<std::uintptr_t>(dialog->GetRenderingObject())};
}

bool CRenderingObject::DialogOrder::operator()(const CRenderingObjectDialog* a,
                                               const CRenderingObjectDialog* b) const
{
    return KeyOf(a) < KeyOf(b);
}

bool CRenderingObject::DialogOrder::operator()(const CRenderingObjectDialog* a, const Key& b) const
{
    return KeyOf(a) < b;
}

bool CRenderingObject::DialogOrder::operator()(const Key& a, const CRenderingObjectDialog* b) const
{
    return a < KeyOf(b);
}

// The set's transparent comparison lets the search use a bare key, without a dialog to compare
// with.
CRenderingObjectDialog* CRenderingObject::FindDialog(int dialogId, const CRenderingObject* object) const
{
    const auto found = m_dialogs.find(DialogOrder::Key{dialogId, reinterpret_cast<std::uintptr_t>(object)});
    return found == m_dialogs.end() ? nullptr : *found;
}

CRenderingObjectDialog* CRenderingObject::FindDialog(const CRenderingObjectDialog& dialog) const
{
    return FindDialog(dialog.GetDialogId(), dialog.GetRenderingObject());
}

std::pair<CRenderingObjectDialog*, bool> CRenderingObject::InsertDialog(CRenderingObjectDialog* dialog)
{
    // For a duplicate key insert leaves the set alone and `at` points to the dialog already open,
    // which the caller receives with false.
    const auto [at, inserted] = m_dialogs.insert(dialog);
    return {*at, inserted};
}

// Matches by id and object, not by pointer. A dialog already taken out by CloseDialogs finds no
// entry, and the call does nothing.
void CRenderingObject::RemoveDialog(const CRenderingObjectDialog* dialog)
{
    const auto found = m_dialogs.find(DialogOrder::KeyOf(dialog));
    if (found != m_dialogs.end())
        m_dialogs.erase(found);
}

void CRenderingObject::CloseDialogs()
{
    while (!m_dialogs.empty()) {
        CRenderingObjectDialog* dialog = *m_dialogs.begin();
        // The entry is erased while the dialog still exists, since comparisons read it. Starting
        // from begin() each time also keeps the loop valid if destroying a dialog changes the set.
        m_dialogs.erase(m_dialogs.begin());
        dialog->DestroyDialog();
    }
}

QString CRenderingObject::RenderingObjectInfoHeader(const QString& name)
{
    return QStringLiteral("NAME : ") + name;
}

QString CRenderingObject::AppendCrLf(const QString& text)
{
    return text + QStringLiteral("\r\n");
}

QString CRenderingObject::SettingsSection(const QString& section, const QString& settingsName)
{
    // Only a null name leaves out the suffix; an empty name that is not null still adds the dash.
    return settingsName.isNull() ? section : section + QLatin1Char('-') + settingsName;
}

void CRenderingObject::LoadSaveSettings(bool save, const QString& settingsName)
{
    CSettingsProfile profile(SettingsSection(QStringLiteral("RenderingObject"), settingsName));
    profile.ExchangeReal(save, QStringLiteral("PointSize"), m_pointSize);
    profile.ExchangeReal(save, QStringLiteral("LineWidth"), m_lineWidth);
    if (save) {
        profile.WriteReal(QStringLiteral("FaceAlpha"), m_faceColor[3]);
    } else if (const std::optional<float> alpha = profile.GetFloat(QStringLiteral("FaceAlpha"))) {
        // Loading goes through the virtual setter, so the value is clamped and the face list
        // dropped on a change. A missing entry leaves the alpha as it is.
        SetFaceAlpha(*alpha, false);
    }
    profile.ExchangeReal(save, QStringLiteral("FontSize"), m_fontSize);
    if (save) {
        profile.WriteInt(QStringLiteral("PointColor"), GetPointColor());
        profile.WriteInt(QStringLiteral("LineColor"), GetLineColor());
        profile.WriteInt(QStringLiteral("FaceColor"), GetFaceColor());
        profile.WriteInt(QStringLiteral("FontColor"), GetFontColor());
    } else {
        // The current colour serves as the default, so a missing entry reaches the setter as no
        // change and the list survives.
        SetPointColor(profile.GetInt(QStringLiteral("PointColor"), GetPointColor()));
        SetLineColor(profile.GetInt(QStringLiteral("LineColor"), GetLineColor()));
        SetFaceColor(profile.GetInt(QStringLiteral("FaceColor"), GetFaceColor()));
        SetFontColor(profile.GetInt(QStringLiteral("FontColor"), GetFontColor()));
    }
}
