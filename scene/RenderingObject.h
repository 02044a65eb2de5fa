// CRenderingObject: the abstract base of everything the scene draws and picks
// (axes, shape models, tool paths, models). It holds the name, state, drawing
// attributes, the four display lists, the unique object id and the set of the
// object's open property dialogs; it decides in which drawing pass the object
// is drawn and what it offers for selection, and keeps its attributes in the
// profile section "RenderingObject-<settings name>".
#pragma once

#include "ColorValue.h"
#include "GlDisplayList.h"
#include "GlDisplayListPieces.h"
#include "PickInformation.h"
#include "core/QvVector3.h"
#include "platform/MemoryReservation.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

class CRenderingObjectDialog;
class CSettingsProfile;

// GetType, the second selection name of every hit, and the object bits of the
// pick filter.
enum RenderingObjectType { ROT_AXIS = 512, ROT_GEOMETRICMODEL = 1024, ROT_TOOLPATH = 2048, ROT_MODEL = 4096 };

// Any state other than normal draws in the pick manager's colour, without
// display lists, in the opaque pass.
enum RenderingObjectState { ROS_NORMAL = 0, ROS_SELECTED = 1, ROS_HIGHLIGHTED = 2 };

enum DrawMode { DM_RENDER = 1, DM_SELECT = 2, DM_RESOLVE = 3 };

// The four display lists of every rendering object.
enum DisplayListMask { DL_POINTS = 1, DL_LINES = 2, DL_FACES = 4, DL_LABEL = 8, DL_ALL = 15 };

class CRenderingObject {
public:
    // Colours as colour values; the alpha is clamped to 0..1. Takes the next
    // object id.
    CRenderingObject(const QString& name, float pointSize, float lineWidth, float faceAlpha, float fontSize,
                     ColorValue pointColor, ColorValue lineColor, ColorValue faceColor, ColorValue fontColor);
    // Withdraws the object's picks, then the candidate pick, then closes its
    // dialogs. Its display lists are dropped (deleted at the next paint).
    virtual ~CRenderingObject();
    CRenderingObject(const CRenderingObject&) = delete;
    CRenderingObject& operator=(const CRenderingObject&) = delete;

    // Virtual operations in the order of their slots.
    virtual void SetState(int state);
    virtual void SetName(QString name);
    virtual void SetFaceAlpha(float alpha, bool force);
    virtual void ApplyPointColor();
    virtual void ApplyLineColor();
    virtual void ApplyFaceColor();
    virtual int GetType() const = 0;
    virtual bool GetBoundingBox(TQvVector3f& min, TQvVector3f& max) = 0;
    virtual QString GetInformation() = 0;
    // x, y: the cursor in OpenGL window coordinates (y up, device pixels).
    virtual bool GetPickPoint(const CPickInformation& hit, TQvVector3f& point, int x, int y) const = 0;
    virtual bool GetPickLineVertices(const CPickInformation& hit, std::vector<TQvVector3f>& vertices) const = 0;
    virtual bool GetPickTriangle(const CPickInformation& hit, TQvVector3f points[3]) const = 0;
    virtual void DrawPickedElement(const CPickInformation& hit) const = 0;
    virtual void DrawPoints(int mode) = 0;
    virtual void DrawLines(int mode) = 0;
    virtual void DrawFaces(int mode, bool translucentPass) = 0;
    virtual void DrawLabel(int mode) = 0;
    // true saves. A null settings name gives the section without a suffix.
    virtual void LoadSaveSettings(bool save, const QString& settingsName);

    // Draws the object when it belongs to the pass: faces, lines, points and
    // label in DM_RENDER, the parts the pick filter admits in DM_SELECT.
    void Draw(int mode, bool translucentPass);
    // Opaque objects (alpha above 0.9999, or any state but normal) are drawn
    // in the first pass, the others in the second.
    static bool IsDrawnInPass(float faceAlpha, int state, bool translucentPass);

    // Drops the display lists of the DisplayListMask bits set in `mask`
    // (every piece of a list made in pieces).
    void DeleteDisplayLists(unsigned mask);
    // The list's name (of a list made in pieces, its first piece's), 0 when
    // there is none.
    GLuint GetDisplayList(DisplayListMask which) const;
    // Of a list made in pieces: the pieces compiled and all its pieces (0, 0
    // before its drawing is cut).
    std::pair<std::size_t, std::size_t> GetDisplayListPieces(DisplayListMask which) const;

    // Sets aside what the vertex arrays of the object's first drawing will
    // take, for the parts it shows now, when that fits in the drawing room
    // (CDrawingRoom) beside what other objects set aside; false, with nothing
    // set aside, when it does not. A load asks it before its object joins
    // the scene. A part's share goes when its arrays are built for its
    // list, and all goes with the object. Once the program is asked to end
    // (platform/TerminationRequest.h) true, with nothing set aside.
    bool ReserveDrawing();
    // What is set aside for the object's drawing.
    std::uint64_t GetDrawingReservation() const;

    int GetState() const { return m_state; }
    QString GetName() const { return m_name; }
    int GetObjectId() const { return m_objectId; }
    // The id the next constructed object takes.
    static int PeekNextObjectId();

    float GetPointSize() const { return m_pointSize; }
    float GetLineWidth() const { return m_lineWidth; }
    float GetFontSize() const { return m_fontSize; }
    // Sizes are set around the display lists, so no list is dropped.
    void SetPointSize(float size) { m_pointSize = size; }
    void SetLineWidth(float width) { m_lineWidth = width; }
    void SetFontSize(float size) { m_fontSize = size; }

    ColorValue GetPointColor() const { return ColorValueOf(m_pointColor); }
    ColorValue GetLineColor() const { return ColorValueOf(m_lineColor); }
    ColorValue GetFaceColor() const;
    ColorValue GetFontColor() const { return ColorValueOf(m_fontColor); }
    float GetFaceAlpha() const { return m_faceColor[3]; }
    const float* GetFaceColorChannels() const { return m_faceColor; }
    const std::uint8_t* GetLineColorBytes() const { return m_lineColor; }
    const std::uint8_t* GetFontColorBytes() const { return m_fontColor; }
    const QString& GetFontFaceName() const { return m_fontFaceName; }
    // Each drops the list that shows the colour when a byte changes.
    void SetPointColor(ColorValue color);
    void SetLineColor(ColorValue color);
    void SetFaceColor(ColorValue color);
    void SetFontColor(ColorValue color);

    // The open dialog of the same kind for the same object, or null.
    CRenderingObjectDialog* FindDialog(int dialogId, const CRenderingObject* object) const;
    CRenderingObjectDialog* FindDialog(const CRenderingObjectDialog& dialog) const;
    // Inserts the dialog unless one of its kind for its object is open:
    // returns the dialog in the set and whether it is the given one.
    std::pair<CRenderingObjectDialog*, bool> InsertDialog(CRenderingObjectDialog* dialog);
    // A dialog leaving: erases the entry of its kind and object.
    void RemoveDialog(const CRenderingObjectDialog* dialog);
    // Takes each dialog out of the set, then destroys it.
    void CloseDialogs();
    std::size_t GetDialogCount() const { return m_dialogs.size(); }

    // "NAME : " followed by the name; the text followed by "\r\n".
    static QString RenderingObjectInfoHeader(const QString& name);
    static QString AppendCrLf(const QString& text);

protected:
    // The display-list protocol: when `useList` holds, the list `which` is
    // called, compiled first (with the wait cursor when `waitCursor`) if it
    // does not exist, or in a frame that defers compiling drawn directly
    // (compiled in the next frame); otherwise `draw` runs directly. Callers pass `useList`
    // only for DM_RENDER in the normal state with their switch on.
    void DrawThroughList(DisplayListMask which, bool useList, bool waitCursor, const std::function<void()>& draw);
    // The same for a drawing made of the vertex arrays that `build` makes,
    // compiled in pieces: in a frame that defers compiling the pieces not
    // compiled yet are drawn from the arrays and the view compiles them
    // between frames; any other frame compiles every piece at once. The wait
    // cursor shows while the arrays are built and while all is compiled at
    // once. The arrays are kept until the last piece is compiled, so they are
    // built once. A build that stops because the program is asked to end
    // (CArraysBuildStopped) draws nothing and keeps nothing.
    void DrawArraysThroughList(DisplayListMask which, bool useList, const std::function<CGlVertexArrays()>& build);
    // The bytes of the vertex arrays that part `which` (points, lines or
    // faces) builds when it is drawn in DM_RENDER now; 0 when it is not
    // drawn so. The default: no part is.
    virtual std::uint64_t ArraysBytes(DisplayListMask which) const;
    // True when drawing in `mode` may use a display list at all (DM_RENDER
    // and the normal state).
    bool MayUseList(int mode) const { return mode == DM_RENDER && m_state == ROS_NORMAL; }
    // True when a part (points, lines, faces) may be drawn: its manager switch
    // is on, or the pick manager shows pickable kinds and its filter has
    // `kindBit` (a PickElementKind).
    static bool IsPartShown(bool renderSwitch, int kindBit);
    // "<section>-<settings name>", or the section alone for a null name.
    static QString SettingsSection(const QString& section, const QString& settingsName);

private:
    // glColor: the pick manager's colour in a picked state, else `own`.
    void ApplyStateColor(const std::uint8_t own[3]) const;
    // True when part `which`'s arrays fit in the drawing room, with what was
    // set aside for them; that is given back unless `keepReservation` (arrays
    // built for one frame). A part that does not fit is noted once and asks
    // again only once memory of drawings may have been freed.
    bool TakeArraysRoom(DisplayListMask which, bool keepReservation);

    // Orders the dialog set by template id, then by the served object's address.
    struct DialogOrder {
        using is_transparent = void;
        using Key = std::pair<int, std::uintptr_t>;
        static Key KeyOf(const CRenderingObjectDialog* dialog);
        bool operator()(const CRenderingObjectDialog* a, const CRenderingObjectDialog* b) const;
        bool operator()(const CRenderingObjectDialog* a, const Key& b) const;
        bool operator()(const Key& a, const CRenderingObjectDialog* b) const;
    };

    int m_state = ROS_NORMAL;
    std::set<CRenderingObjectDialog*, DialogOrder> m_dialogs;  // not owned; one per (id, object)
    // Points, lines, faces, label: each list is either one list
    // (DrawThroughList) or made in pieces (DrawArraysThroughList).
    CGlDisplayList m_lists[4];
    CGlDisplayListPieces m_pieces[4];
    // Per list: what is set aside for its first arrays, what its arrays
    // count as drawn (CDrawingRoom::SetDrawn; 0 while there are none), and
    // the drawing room's freed generation when its arrays did not fit (0:
    // they did).
    MemoryReservation m_arraysReservations[4];
    std::uint64_t m_arraysDrawn[4] = {};
    unsigned m_arraysLeftOut[4] = {};
    QString m_name;
    float m_pointSize;  // pixels
    float m_lineWidth;  // pixels
    float m_fontSize;   // points
    std::uint8_t m_pointColor[3];
    std::uint8_t m_lineColor[3];
    float m_faceColor[4];  // red, green, blue, alpha (FaceAlpha), each 0..1
    std::uint8_t m_fontColor[3];
    QString m_fontFaceName;  // always the default Japanese Gothic face
    int m_objectId;
};
