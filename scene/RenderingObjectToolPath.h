// CRenderingObjectToolPath: one NC program on show. It owns the program's
// codes, draws the moves as line strips coloured singly, by G code, by feed
// rate or by move length (one strip per run of codes of one colour class),
// the end points as points and its name as a label, within a drawing range
// of code indices; it answers picks of points and moves, writes the object's
// information text, runs the NC code checks and keeps its colour scheme in
// the profile section "RenderingObjectToolPath-<settings name>". Every tool
// path is a copy of the manager's template "ToolPathDefault".
//
// Selection names: (id, 2048, 2, code, arc segment) for moves and
// (id, 2048, 1, code) for end points; the start point is element `count`.
#pragma once

#include "GlVertexArrays.h"
#include "NcCodeCheckEntry.h"
#include "OGLJText.h"
#include "PickBlockBounds.h"
#include "RenderingObject.h"
#include "core/QvNcCodePtrArray.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// How the moves are coloured.
enum LineColorMode { LCM_SINGLE = 0, LCM_CODE = 1, LCM_FEEDRATE = 2, LCM_LENGTH = 3 };

class CRenderingObjectToolPath : public CRenderingObject {
public:
    // The colour class of a code without one (no motion, single colour).
    static constexpr int kNoColorClass = 10;
    // Added to every class mask: codes without a class are always drawn.
    static constexpr std::uint32_t kNoClassBit = 0x400;

    // The template: everything zero but the code array's defaults; the
    // manager then gives it its values through the setters.
    CRenderingObjectToolPath(const QString& name, float fontSize, ColorValue pointColor, ColorValue lineColor,
                             ColorValue fontColor, float pointSize, float lineWidth);
    // A new tool path from a template: colours, scheme, code-array settings
    // and check entries; no codes.
    explicit CRenderingObjectToolPath(const CRenderingObjectToolPath& source);
    ~CRenderingObjectToolPath() override;

    int GetType() const override { return ROT_TOOLPATH; }
    void SetName(QString name) override;
    // The box of the codes, computed when first asked; false while the
    // program is asked to end and it is not computed yet.
    bool GetBoundingBox(TQvVector3f& min, TQvVector3f& max) override;
    QString GetInformation() override;
    bool GetPickPoint(const CPickInformation& hit, TQvVector3f& point, int x, int y) const override;
    bool GetPickLineVertices(const CPickInformation& hit, std::vector<TQvVector3f>& vertices) const override;
    bool GetPickTriangle(const CPickInformation&, TQvVector3f[3]) const override { return false; }
    void DrawPickedElement(const CPickInformation& hit) const override;
    void DrawPoints(int mode) override;
    void DrawLines(int mode) override;
    void DrawFaces(int, bool) override {}
    void DrawLabel(int mode) override;
    void LoadSaveSettings(bool save, const QString& settingsName) override;
    // The lines' arrays as LineArrays will build them, the points' for
    // every code of the range.
    std::uint64_t ArraysBytes(DisplayListMask which) const override;

    // The program; the reader fills it, then calls ResetCodeRange.
    CQvNcCodePtrArray& GetCodes() { return m_codes; }
    const CQvNcCodePtrArray& GetCodes() const { return m_codes; }
    std::uint32_t GetCodeCount() const { return static_cast<std::uint32_t>(m_codes.size()); }

    // After the array was filled: drops the lists, recomputes the box and
    // draws up to the last code (the draw start stays).
    void ResetCodeRange();
    // Each changes the path: caches of box, times and lengths follow.
    void SetMachiningStartPoint(const TQvVector3f& point);
    void SetArcPrecision(float tolerance);
    void SetRapidFeedrate(float feed);
    // 0 or below is stored as 0.0001.
    void SetLeastInputIncrement(float increment);

    std::uint32_t GetDrawStart() const { return m_drawStart; }
    std::uint32_t GetDrawEnd() const { return m_drawEnd; }
    void SetDrawStart(std::uint32_t index);
    void SetDrawEnd(std::uint32_t index);
    // The last index of the run of cutting (G01-G03) moves that follows
    // `index`, or of rapid moves; the last code when the run reaches the end;
    // -1 for a program without codes.
    std::int64_t NextCuttingRunEnd(std::int64_t index) const;
    std::int64_t NextRapidRunEnd(std::int64_t index) const;

    int GetLineColorMode() const { return m_lineColorMode; }
    // Modes outside 0..3 are refused (there is no colour table for them).
    void SetLineColorMode(int mode);
    ColorValue GetLineColorCode(int i) const { return ColorValueOf(m_lineColorCode[i]); }
    ColorValue GetLineColorFeedrate(int i) const { return ColorValueOf(m_lineColorFeedrate[i]); }
    ColorValue GetLineColorLength(int i) const { return ColorValueOf(m_lineColorLength[i]); }
    void SetLineColorCode(int i, ColorValue color);
    void SetLineColorFeedrate(int i, ColorValue color);
    void SetLineColorLength(int i, ColorValue color);
    std::uint32_t GetCodeColorFlags() const { return m_renderLineBitCode; }
    std::uint32_t GetFeedrateColorFlags() const { return m_renderLineBitFeedrate; }
    std::uint32_t GetLengthColorFlags() const { return m_renderLineBitLength; }
    // Bit c shows the codes of class c; kNoClassBit is always added.
    void SetCodeColorFlags(std::uint32_t mask);
    void SetFeedrateColorFlags(std::uint32_t mask);
    void SetLengthColorFlags(std::uint32_t mask);
    const float* GetFeedrateColorThresholds() const { return m_feedrateBorder; }
    const float* GetLengthColorThresholds() const { return m_lengthBorder; }
    void SetFeedrateColorThresholds(const float borders[7]);
    void SetLengthColorThresholds(const float borders[7]);

    // 0..7 or kNoColorClass: class k is the first of the seven borders above
    // the value (by G code: 0 G00, 2 G02, 3 G03, 1 otherwise).
    int GetColorClass(std::uint32_t index) const;
    // True when codes of `colorClass` are drawn in the current mode.
    bool PassesColorFilter(int colorClass) const;

    // The end point of code `index`, or the machining start point for index =
    // count; false beyond that.
    bool GetCodeEndPoint(std::uint32_t index, TQvVector3f& point) const;
    // The start point of code `index`, then its arc points or its end point;
    // false when there is no such code.
    bool GetCodePolyline(std::uint32_t index, std::vector<TQvVector3f>& points) const;

    std::vector<NcCodeCheckEntry>& GetCheckEntries() { return m_entries; }
    const std::vector<NcCodeCheckEntry>& GetCheckEntries() const { return m_entries; }
    // Runs check `entry`; on success stores its flagged indices (as many as
    // its block holds) and returns true; otherwise changes nothing.
    bool RunCodeCheck(std::size_t entry);

    // What DrawLines and DrawPoints draw in DM_RENDER, as vertex arrays: the
    // strips in their class colours (in the normal state), the end points.
    CGlVertexArrays LineArrays() const;
    CGlVertexArrays PointArrays() const;

    // Walks the moves as DrawLines draws them in DM_RENDER: `sink` receives
    // BeginStrip(colorClass), Vertex(point) and EndStrip() calls.
    template <class Sink> void PlanLineStrips(Sink& sink) const;
    // Walks the points as DrawPoints draws them: `sink` receives
    // Point(elementIndex, point).
    template <class Sink> void PlanPoints(Sink& sink) const;

private:
    using ColorRow = std::uint8_t[3];  // red, green, blue
    // The colour table of the current mode, or null for the single colour.
    const ColorRow* ColorTable() const;
    std::uint32_t ColorFlags() const;
    // The last index of the run of cutting (or non-cutting) codes that
    // follows `index`: the walk starts after it.
    std::int64_t NextRunEnd(std::int64_t index, bool cuttingRun) const;
    // The last code index drawn plus one.
    std::uint32_t RangeEnd() const;
    // The room the points' arrays take: a point for every code of the
    // range and one for the machining start point.
    std::size_t PointRoom() const;
    // Whether DrawLines and DrawPoints draw.
    bool ShowsLines() const;
    bool ShowsPoints() const;
    TQvVector3f LastPoint(std::uint32_t index) const;
    // How the drawings, for show and for picks alike, take code `index`:
    // kNoMove for a code without a move (left out; a strip runs on past it),
    // kHiddenClass for a move of a colour class not shown (a strip ends
    // before it), else the move's colour class.
    static constexpr int kNoMove = -1;
    static constexpr int kHiddenClass = -2;
    int ShownClass(std::uint32_t index) const;
    bool IsShown(std::uint32_t index) const { return ShownClass(index) >= 0; }
    // The points a code's move passes after its start (m_codes.GetPoint):
    // an arc's points, or the end point alone.
    std::span<const TQvVector3f> MovePoints(std::uint32_t index) const;
    // The point of element `element` of the point drawings: the machining
    // start point for element `count` (while the range starts at the first
    // code), a shown code's last point; false for an element not drawn.
    bool ShownPoint(std::uint32_t element, TQvVector3f& point) const;
    // The box of the codes; false, with the box left uncomputed, once the
    // program is asked to end (platform/TerminationRequest.h).
    bool RecomputeBox();
    void ClearTravelCaches();
    void DrawSelectedLines() const;
    void DrawSelectedPoints() const;
    // Code `index`'s segments not culled by `planes`, under its name and
    // their own; nothing when all are culled.
    void DrawSelectedCode(std::uint32_t index, const CPickPlanes& planes) const;
    // The planes of the pick volume under way for this path (none outside a
    // selection pass), its block boxes built first when needed.
    CPickPlanes PickPlanesHere() const;

    CQvNcCodePtrArray m_codes;
    std::vector<NcCodeCheckEntry> m_entries;
    std::unique_ptr<COGLJText> m_label;  // the name, drawn at the last end point
    TQvVector3f m_boxMin, m_boxMax;      // all zero: not computed yet
    float m_times[4] = {};               // seconds of G00..G03 moves; all zero: not computed
    float m_lengths[4] = {};             // mm of G00..G03 moves; all zero: not computed
    std::uint32_t m_drawStart = 0;       // first code drawn
    std::uint32_t m_drawEnd = 0;         // last code drawn (may lie beyond the codes)
    std::int32_t m_lineColorMode = LCM_SINGLE;  // 0..3
    std::uint8_t m_lineColorCode[8][3] = {};      // entries 0..3: G00, G01, G02, G03
    std::uint8_t m_lineColorFeedrate[8][3] = {};
    std::uint8_t m_lineColorLength[8][3] = {};
    std::uint32_t m_renderLineBitCode = 0;        // class bits shown, kNoClassBit added
    std::uint32_t m_renderLineBitFeedrate = 0;
    std::uint32_t m_renderLineBitLength = 0;
    float m_feedrateBorder[7] = {};  // mm/min, ascending
    float m_lengthBorder[7] = {};    // mm, ascending
    // Boxes of blocks of codes, each box around the codes' start, arc and end
    // points; dropped whenever a code's points change.
    mutable CPickBlockBounds m_pickBlocks;
};

// The per-code rules below run inside the drawing loops: they stay inline.
inline int CRenderingObjectToolPath::ShownClass(std::uint32_t index) const
{
    if (m_codes[index]->GetType() == NCT_NONE)
        return kNoMove;
    const int colorClass = GetColorClass(index);
    return PassesColorFilter(colorClass) ? colorClass : kHiddenClass;
}

inline std::span<const TQvVector3f> CRenderingObjectToolPath::MovePoints(std::uint32_t index) const
{
    const CQvNcCode* code = m_codes[index];
    if (code->GetType() == NCT_ARC)
        return static_cast<const CQvNcCodeArc*>(code)->Points;
    return {&code->EndPoint, 1};
}

inline bool CRenderingObjectToolPath::ShownPoint(std::uint32_t element, TQvVector3f& point) const
{
    if (element == GetCodeCount()) {
        point = m_codes.MachiningStartPoint;
        return m_drawStart == 0;
    }
    point = LastPoint(element);
    return IsShown(element);
}

template <class Sink> void CRenderingObjectToolPath::PlanLineStrips(Sink& sink) const
{
    int previousClass = kNoColorClass;
    bool drawing = false;
    for (std::uint32_t i = m_drawStart; i < RangeEnd(); ++i) {
        const int colorClass = ShownClass(i);
        if (colorClass == kNoMove)
            continue;
        if (colorClass == kHiddenClass) {
            previousClass = kHiddenClass;  // splits the strip: nothing bridges a hidden code
            continue;
        }
        if (!drawing || colorClass != previousClass) {
            if (drawing)
                sink.EndStrip();
            sink.BeginStrip(colorClass);
            sink.Vertex(m_codes.GetPoint(i));
            drawing = true;
        }
        previousClass = colorClass;
        for (const TQvVector3f& p : MovePoints(i))
            sink.Vertex(p);
    }
    if (drawing)
        sink.EndStrip();
}

template <class Sink> void CRenderingObjectToolPath::PlanPoints(Sink& sink) const
{
    TQvVector3f p;
    if (ShownPoint(GetCodeCount(), p))
        sink.Point(GetCodeCount(), p);
    for (std::uint32_t i = m_drawStart; i < RangeEnd(); ++i) {
        if (ShownPoint(i, p))
            sink.Point(i, p);
    }
}
