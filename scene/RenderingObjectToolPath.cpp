/*
 * Draws the moves of an NC code list as lines and points, answers picks on them and reports their
 * extent, times and lengths. For display, one walk over the codes (PlanLineStrips or PlanPoints)
 * feeds a sink that gathers vertex arrays, and for lines a counting sink runs first to size them.
 * For selection the codes are drawn one by one under nested names, and the pick methods read those
 * names back to find the code and arc segment. A code's colour class depends on the colour mode
 * and picks both its colour and the mask bit that can hide it. Display lists, pick blocks, box,
 * times and lengths are all caches, so a setter must drop those that its value feeds.
 */
#include "RenderingObjectToolPath.h"

#include "ManagerRenderingObject.h"
#include "PrintfText.h"
#include "SettingsProfile.h"
#include "WindowProjection.h"
#include "platform/GlobalMemory.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace {

// Below this many vertices a strip's own draw call costs more than doubling
// its vertices as GL_LINES pairs.
constexpr std::size_t kLongStrip = 32;

// The vertices of a strip of `count` once in the arrays.
std::size_t ArrayVertices(std::size_t count)
{
    // A short strip of n vertices becomes n - 1 separate segments with two vertices each: 5 give 8
    // and 31 give 60, while 32 stay 32. Counts below 2 make no segment and are caught before the
    // subtraction, which would wrap round for 0.
    return count >= kLongStrip ? count : count < 2 ? 0 : 2 * (count - 1);
}

// Counts what ArrayStripSink will hold, so that its arrays are made once;
// throws CArraysBuildStopped, as filling does, once the program is asked to
// end.
class CountingStripSink {
public:
    void BeginStrip(int) { m_strip = 0; }
    void Vertex(const TQvVector3f&)
    {
        // Vertex returns nothing to the walk that calls it, so an exception is the way to end that
        // walk early.
        if (m_poll.Requested())
            throw CArraysBuildStopped();
        ++m_strip;
    }
    // Summed strip by strip, since each strip is converted or kept by its own length: strips of 3
    // and 40 vertices add 4 and 40.
    void EndStrip() { m_vertices += ArrayVertices(m_strip); }
    // Room also for the copies a short strip makes before it moves down.
    std::size_t Room() const { return m_vertices + 2 * kLongStrip; }

private:
    std::size_t m_strip = 0;
    std::size_t m_vertices = 0;
    CTerminationPoll m_poll;  // counts the vertices
};

// Strips of one colour class each, gathered into vertex arrays: a strip of
// fewer than kLongStrip vertices becomes GL_LINES pairs joined with its short
// neighbours (one draw call for many strips), a longer one stays a strip.
class ArrayStripSink {
public:
    // `table`: colours by class (null for the single colour); `colored`: the
    // normal state, where class colours apply; `lineColor`: the colour current
    // before the first class colour; `room`: the vertices to make room for.
    ArrayStripSink(const std::uint8_t (*table)[3], bool colored, const std::uint8_t* lineColor, std::size_t room)
        : m_arrays(ColorSize(table, colored)), m_table(colored ? table : nullptr)
    {
        m_arrays.Reserve(room);
        m_arrays.SetColor(lineColor);
    }
    void BeginStrip(int colorClass)
    {
        // A strip without a class sets no colour and so goes on with the one set last: the line
        // colour at first, later that of the latest strip with a class.
        if (m_table && colorClass != CRenderingObjectToolPath::kNoColorClass)
            m_arrays.SetColor(m_table[colorClass]);
        m_arrays.BeginRange(GL_LINE_STRIP);
        m_stripVertices = 0;
    }
    void Vertex(const TQvVector3f& p)
    {
        m_arrays.Vertex(p);
        ++m_stripVertices;
    }
    void EndStrip()
    {
        // The length is known only once the strip is complete, so it is gathered as a strip and
        // converted afterwards. The limit must stay the one ArrayVertices uses, or the room
        // counted beforehand no longer fits.
        if (m_stripVertices < kLongStrip)
            m_arrays.LastStripToLines();
    }
    CGlVertexArrays TakeArrays() { return std::move(m_arrays); }

    // The colour bytes a vertex: class colours apply in the normal state.
    static int ColorSize(const std::uint8_t (*table)[3], bool colored) { return colored && table ? 3 : 0; }

private:
    CGlVertexArrays m_arrays;
    const std::uint8_t (*m_table)[3];  // null: no class colours
    std::size_t m_stripVertices = 0;
};

// Gathers the points into a single GL_POINTS range. The index that comes with each point is
// ignored, because names matter only for picks and those are drawn elsewhere.
class ArrayPointSink {
public:
    // `room`: the points to make room for.
    explicit ArrayPointSink(std::size_t room)
    {
        m_arrays.Reserve(room);
        m_arrays.BeginRange(GL_POINTS);
    }
    void Point(std::uint32_t, const TQvVector3f& p) { m_arrays.Vertex(p); }
    CGlVertexArrays TakeArrays() { return std::move(m_arrays); }

private:
    CGlVertexArrays m_arrays;
};

// The time of a move as whole seconds (truncated).
unsigned WholeSeconds(float seconds)
{
    // The value must not be negative by a whole second or more, nor reach 2^32: a float whose
    // whole part does not fit has no defined conversion to unsigned.
    return static_cast<unsigned>(seconds);
}

// 3725 seconds give "01h 02m 05s". Hours are not carried into days, so 90000 seconds give "25h 00m
// 00s".
QString HoursMinutesSeconds(unsigned seconds)
{
    return PrintfText("%02dh %02dm %02ds", static_cast<int>(seconds / 3600),
                             static_cast<int>(seconds % 3600 / 60), static_cast<int>(seconds % 60));
}

// Four zeros are the mark for "not computed yet" in m_times and m_lengths. A path whose real
// values are all zero is therefore computed again at each request.
bool AllZero(const float values[4])
{
    return values[0] == 0.0f && values[1] == 0.0f && values[2] == 0.0f && values[3] == 0.0f;
}

// The class is the index of the first border above the value, so the borders must ascend. With
// borders 100, 200 and so on, 99 is class 0, 100 is already class 1, and a value at or above the
// last border is class 7.
int ClassByBorders(float value, const float borders[7])
{
    for (int k = 0; k < 7; ++k) {
        if (value < borders[k])
            return k;
    }
    return 7;
}

// Each segment has a glBegin and glEnd of its own, because the selection names cannot be changed
// between the two.
void DrawSegment(const TQvVector3f& a, const TQvVector3f& b)
{
    glBegin(GL_LINES);
    glVertex3fv(&a.x);
    glVertex3fv(&b.x);
    glEnd();
}

const char* const kGNames[4] = {"G00", "G01", "G02", "G03"};

}  // namespace

CRenderingObjectToolPath::CRenderingObjectToolPath(const QString& name, float fontSize, ColorValue pointColor,
                                                   ColorValue lineColor, ColorValue fontColor, float pointSize,
                                                   float lineWidth)
    : CRenderingObject(name, pointSize, lineWidth, 1.0f, fontSize, pointColor, lineColor, 0, fontColor),
      m_label(std::make_unique<COGLJText>(GetFontFaceName(), fontSize, 2))
{
    m_label->SetText(name);
}

// Takes over the scheme, the check entries and the settings of the code list, but not the codes
// themselves: m_codes starts out fresh. The shown range, the box and the cached times and lengths
// are not copied either.
CRenderingObjectToolPath::CRenderingObjectToolPath(const CRenderingObjectToolPath& source)
    : CRenderingObject(source.GetName(), source.GetPointSize(), source.GetLineWidth(), 1.0f, source.GetFontSize(),
                       source.GetPointColor(), source.GetLineColor(), 0, source.GetFontColor()),
      m_entries(source.m_entries),
      m_label(std::make_unique<COGLJText>(GetFontFaceName(), source.GetFontSize(), 2)),
      m_lineColorMode(source.m_lineColorMode),
      m_renderLineBitCode(source.m_renderLineBitCode),
      m_renderLineBitFeedrate(source.m_renderLineBitFeedrate),
      m_renderLineBitLength(source.m_renderLineBitLength)
{
    std::memcpy(m_lineColorCode, source.m_lineColorCode, sizeof m_lineColorCode);
    std::memcpy(m_lineColorFeedrate, source.m_lineColorFeedrate, sizeof m_lineColorFeedrate);
    std::memcpy(m_lineColorLength, source.m_lineColorLength, sizeof m_lineColorLength);
    std::copy(source.m_feedrateBorder, source.m_feedrateBorder + 7, m_feedrateBorder);
    std::copy(source.m_lengthBorder, source.m_lengthBorder + 7, m_lengthBorder);
    m_codes.SetArcPrecision(source.m_codes.ArcPrecision);
    m_codes.SetRapidFeedrate(source.m_codes.RapidFeedrate);
    m_codes.SetMachiningStartPoint(source.m_codes.MachiningStartPoint);
    SetLeastInputIncrement(source.m_codes.LeastInputIncrement);
    m_label->SetText(GetName());
}

CRenderingObjectToolPath::~CRenderingObjectToolPath()
{
    m_label.reset();
    m_entries.clear();
    m_codes.Clear();
}

void CRenderingObjectToolPath::SetName(QString name)
{
    if (name == GetName())
        return;
    // The label is set first, because the next statement moves the text out of name.
    m_label->SetText(name);
    CRenderingObject::SetName(std::move(name));
}

std::uint32_t CRenderingObjectToolPath::RangeEnd() const
{
    // Added in 64 bits because m_drawEnd may be 4294967295, which would wrap to 0 in 32 bits. The
    // result is one past the last shown code, clipped to the list: an end of 9 with 5 codes gives
    // 5.
    const std::uint64_t end = static_cast<std::uint64_t>(m_drawEnd) + 1;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(end, GetCodeCount()));
}

TQvVector3f CRenderingObjectToolPath::LastPoint(std::uint32_t index) const
{
    // An arc's last point is its end point, exactly.
    return m_codes[index]->EndPoint;
}

bool CRenderingObjectToolPath::RecomputeBox()
{
    if (m_codes.GetBoundingBox(m_boxMin, m_boxMax))
        return true;
    // A zero box stands for "not computed", so GetBoundingBox tries again at its next call.
    m_boxMin = m_boxMax = TQvVector3f();
    return false;
}

void CRenderingObjectToolPath::ClearTravelCaches()
{
    std::fill(m_times, m_times + 4, 0.0f);
    std::fill(m_lengths, m_lengths + 4, 0.0f);
}

// To be called once the code list has changed: it drops what was derived from the old codes and
// shows the path up to its last code. m_drawStart stays as it is.
void CRenderingObjectToolPath::ResetCodeRange()
{
    DeleteDisplayLists(DL_ALL);
    m_pickBlocks.Drop();
    RecomputeBox();
    ClearTravelCaches();
    // For an empty path this wraps to the largest index, which RangeEnd clips back to 0.
    m_drawEnd = GetCodeCount() - 1;
}

void CRenderingObjectToolPath::SetMachiningStartPoint(const TQvVector3f& point)
{
    if (point == m_codes.MachiningStartPoint)
        return;
    m_codes.SetMachiningStartPoint(point);
    m_pickBlocks.Drop();
    RecomputeBox();
    ClearTravelCaches();
    DeleteDisplayLists(DL_ALL);
}

void CRenderingObjectToolPath::SetArcPrecision(float tolerance)
{
    // The tolerance changes the points along an arc but not its end point, so the line list goes
    // and the point list stays. The pick blocks enclose the points along the arc and must go too.
    m_codes.SetArcPrecision(tolerance);
    m_pickBlocks.Drop();
    ClearTravelCaches();
    DeleteDisplayLists(DL_LINES);
}

void CRenderingObjectToolPath::SetRapidFeedrate(float feed)
{
    // The times depend on this feed rate. The box and the pick blocks are kept, as they depend on
    // positions only.
    m_codes.SetRapidFeedrate(feed);
    ClearTravelCaches();
    DeleteDisplayLists(DL_ALL);
}

void CRenderingObjectToolPath::SetLeastInputIncrement(float increment)
{
    // Zero, negative and NaN values are all replaced by 0.0001. No cache is dropped here.
    m_codes.LeastInputIncrement = increment > 0.0f ? increment : 0.0001f;
}

void CRenderingObjectToolPath::SetDrawStart(std::uint32_t index)
{
    if (index == m_drawStart)
        return;
    // Stored without a look at the code count or at m_drawEnd, so code that uses the range must
    // cope with a start past its end, as PointRoom does.
    m_drawStart = index;
    DeleteDisplayLists(DL_ALL);
}

void CRenderingObjectToolPath::SetDrawEnd(std::uint32_t index)
{
    if (index == m_drawEnd)
        return;
    m_drawEnd = index;
    DeleteDisplayLists(DL_ALL);
}

// Finds the last code of the next run of cutting moves, or of other moves when cuttingRun is
// false, searching from index + 1. Take codes 0 and 1 rapid, 2 and 3 cutting, 4 rapid: a cutting
// search from -1 or from 2 gives 3, and from 3, with no further run, the last code, 4. An empty
// list gives -1.
std::int64_t CRenderingObjectToolPath::NextRunEnd(std::int64_t index, bool cuttingRun) const
{
    const std::int64_t last = static_cast<std::int64_t>(m_codes.size()) - 1;
    if (index >= last)
        return last;
    bool runSeen = false;
    // A negative index starts the search at code 0. Codes of the other kind are skipped until the
    // wanted run has been seen; after that, the first of them ends it.
    for (std::int64_t i = std::max<std::int64_t>(index + 1, 0); i <= last; ++i) {
        const bool cutting = (m_codes[static_cast<std::size_t>(i)]->ModalFlags & NCM_CUTTING) != 0;
        if (cutting == cuttingRun)
            runSeen = true;
        else if (runSeen)
            return i - 1;
    }
    return last;
}

std::int64_t CRenderingObjectToolPath::NextCuttingRunEnd(std::int64_t index) const
{
    return NextRunEnd(index, true);
}

std::int64_t CRenderingObjectToolPath::NextRapidRunEnd(std::int64_t index) const
{
    return NextRunEnd(index, false);
}

void CRenderingObjectToolPath::SetLineColorMode(int mode)
{
    if (mode < LCM_SINGLE || mode > LCM_LENGTH || mode == m_lineColorMode)
        return;
    m_lineColorMode = mode;
    DeleteDisplayLists(DL_ALL);
}

void CRenderingObjectToolPath::SetLineColorCode(int i, ColorValue color)
{
    // The index must lie in 0 to 3 here, and in 0 to 7 for the feed rate and length tables; it is
    // not checked. Only the line list is dropped, since the point arrays carry no class colours.
    if (AssignColorValue(color, m_lineColorCode[i]))
        DeleteDisplayLists(DL_LINES);
}

void CRenderingObjectToolPath::SetLineColorFeedrate(int i, ColorValue color)
{
    if (AssignColorValue(color, m_lineColorFeedrate[i]))
        DeleteDisplayLists(DL_LINES);
}

void CRenderingObjectToolPath::SetLineColorLength(int i, ColorValue color)
{
    if (AssignColorValue(color, m_lineColorLength[i]))
        DeleteDisplayLists(DL_LINES);
}

namespace {

void AssignMask(std::uint32_t mask, std::uint32_t& stored, CRenderingObject& object)
{
    // The bit is added before the comparison, so a mask that differs from the stored one only in
    // this bit counts as unchanged and keeps the lists.
    const std::uint32_t withNoClass = mask | CRenderingObjectToolPath::kNoClassBit;
    if (withNoClass == stored)
        return;
    stored = withNoClass;
    object.DeleteDisplayLists(DL_ALL);
}

void AssignBorders(const float borders[7], float stored[7], CRenderingObject& object)
{
    if (std::equal(borders, borders + 7, stored))
        return;
    std::copy(borders, borders + 7, stored);
    object.DeleteDisplayLists(DL_ALL);
}

}  // namespace

void CRenderingObjectToolPath::SetCodeColorFlags(std::uint32_t mask)
{
    AssignMask(mask, m_renderLineBitCode, *this);
}

void CRenderingObjectToolPath::SetFeedrateColorFlags(std::uint32_t mask)
{
    AssignMask(mask, m_renderLineBitFeedrate, *this);
}

void CRenderingObjectToolPath::SetLengthColorFlags(std::uint32_t mask)
{
    AssignMask(mask, m_renderLineBitLength, *this);
}

void CRenderingObjectToolPath::SetFeedrateColorThresholds(const float borders[7])
{
    AssignBorders(borders, m_feedrateBorder, *this);
}

void CRenderingObjectToolPath::SetLengthColorThresholds(const float borders[7])
{
    AssignBorders(borders, m_lengthBorder, *this);
}

// The index must be that of an existing code. A class serves both as the row of the mode's colour
// table and as the bit of its mask.
int CRenderingObjectToolPath::GetColorClass(std::uint32_t index) const
{
    const CQvNcCode* code = m_codes[index];
    // Such a code has no class in any mode, so PassesColorFilter lets it through whatever the
    // mask.
    if (code->GetType() == NCT_NONE)
        return kNoColorClass;
    switch (m_lineColorMode) {
    case LCM_SINGLE:
        return kNoColorClass;
    case LCM_CODE:
        if (code->ModalFlags & NCM_G00)
            return 0;
        if (code->ModalFlags & NCM_G02)
            return 2;
        if (code->ModalFlags & NCM_G03)
            return 3;
        // A code with none of the three flags above is counted as G01.
        return 1;
    case LCM_FEEDRATE:
        return ClassByBorders(code->Feedrate, m_feedrateBorder);
    case LCM_LENGTH:
        // A code stores only where its move ends, so its length also needs the point where the
        // move starts.
        return ClassByBorders(code->GetLength(m_codes.GetPoint(index)), m_lengthBorder);
    default:
        return 1;
    }
}

std::uint32_t CRenderingObjectToolPath::ColorFlags() const
{
    switch (m_lineColorMode) {
    case LCM_CODE:
        return m_renderLineBitCode;
    case LCM_FEEDRATE:
        return m_renderLineBitFeedrate;
    case LCM_LENGTH:
        return m_renderLineBitLength;
    default:
        return 0xFFFFFFFFu;
    }
}

bool CRenderingObjectToolPath::PassesColorFilter(int colorClass) const
{
    // Bit c of the mask shows class c: a mask of 5 shows classes 0 and 2 and hides 1. The single
    // colour mode has all bits set.
    return colorClass == kNoColorClass || (ColorFlags() >> colorClass & 1u) != 0;
}

const CRenderingObjectToolPath::ColorRow* CRenderingObjectToolPath::ColorTable() const
{
    switch (m_lineColorMode) {
    case LCM_CODE:
        return m_lineColorCode;
    case LCM_FEEDRATE:
        return m_lineColorFeedrate;
    case LCM_LENGTH:
        return m_lineColorLength;
    default:
        return nullptr;
    }
}

// The index one past the last code stands for the machining start point, the name under which
// DrawSelectedPoints draws it. With 5 codes, 0 to 4 are end points, 5 is the start point and 6 is
// refused.
bool CRenderingObjectToolPath::GetCodeEndPoint(std::uint32_t index, TQvVector3f& point) const
{
    if (index > GetCodeCount())
        return false;
    point = index == GetCodeCount() ? m_codes.MachiningStartPoint : m_codes[index]->EndPoint;
    return true;
}

bool CRenderingObjectToolPath::GetCodePolyline(std::uint32_t index, std::vector<TQvVector3f>& points) const
{
    points.clear();
    if (index >= GetCodeCount())
        return false;
    // MovePoints leaves out where the move starts, so that point goes in first; a move with n
    // further points gives a polyline of n + 1.
    points.push_back(m_codes.GetPoint(index));
    const std::span<const TQvVector3f> move = MovePoints(index);
    points.insert(points.end(), move.begin(), move.end());
    return true;
}

bool CRenderingObjectToolPath::GetBoundingBox(TQvVector3f& min, TQvVector3f& max)
{
    // The box is computed only when both corners are zero, the mark left by RecomputeBox. On
    // failure min and max are not touched.
    if (m_boxMin == TQvVector3f() && m_boxMax == TQvVector3f() && !RecomputeBox())
        return false;
    min = m_boxMin;
    max = m_boxMax;
    return true;
}

QString CRenderingObjectToolPath::GetInformation()
{
    QString text = AppendCrLf(RenderingObjectInfoHeader(GetName()));
    TQvVector3f min;
    TQvVector3f max;
    // The result is not tested: without a box, min and max keep their default values and are
    // printed like that.
    GetBoundingBox(min, max);
    text += PrintfText("MAX : ( %9.4lf, %9.4lf, %9.4lf )\r\n", double(max.x), double(max.y), double(max.z));
    text += PrintfText("min : ( %9.4lf, %9.4lf, %9.4lf )\r\n", double(min.x), double(min.y), double(min.z));
    text += PrintfText("Gコード行数 : %d\r\n", static_cast<int>(GetCodeCount()));
    text += PrintfText("早送り速度[mm/min] : %6.0lf\r\n", double(m_codes.RapidFeedrate));
    // Computed at the first request and kept until ClearTravelCaches sets the four values back to
    // zero.
    if (AllZero(m_times))
        m_codes.GetMachiningTimes(m_times);
    const float total = m_times[1] + m_times[0] + m_times[2] + m_times[3];
    text += QStringLiteral("工具移動時間 : ") + HoursMinutesSeconds(WholeSeconds(total)) + QStringLiteral("\r\n");
    // Each time is truncated on its own, so the four may add up to less than the total: 1.6 and
    // 1.6 seconds show as 1 and 1, their sum of 3.2 as 3.
    for (int k = 0; k < 4; ++k) {
        text += QStringLiteral("　　　　(") + QLatin1String(kGNames[k]) + QStringLiteral(" : ") +
                HoursMinutesSeconds(WholeSeconds(m_times[k])) + QStringLiteral(")\r\n");
    }
    if (AllZero(m_lengths))
        m_codes.GetLengths(m_lengths);
    const float length = m_lengths[1] + m_lengths[0] + m_lengths[2] + m_lengths[3];
    text += PrintfText("工具移動長さ : %9.4lf\r\n", double(length));
    for (int k = 0; k < 4; ++k)
        text += PrintfText("　　　　(%s : %9.4lf)\r\n", kGNames[k], double(m_lengths[k]));
    return text;
}

bool CRenderingObjectToolPath::GetPickPoint(const CPickInformation& hit, TQvVector3f& point, int x, int y) const
{
    // names[2] holds the kind of element and names[3] the code index, so a usable hit has at least
    // four names. A fifth, present for arcs, is the segment.
    if (hit.nameCount < 4)
        return false;
    const std::uint32_t index = hit.names[3];
    if (hit.names[2] == PEK_POINT)
        return GetCodeEndPoint(index, point);
    if (hit.names[2] != PEK_LINE || index >= GetCodeCount())
        return false;
    const CQvNcCode* code = m_codes[index];
    TQvVector3f from = m_codes.GetPoint(index);
    TQvVector3f to = code->EndPoint;
    if (code->GetType() == NCT_ARC) {
        const NcArcPoints& arc = static_cast<const CQvNcCodeArc*>(code)->Points;
        const std::uint32_t segment = hit.nameCount > 4 ? hit.names[4] : 0;
        if (segment >= arc.size())
            return false;
        // Segment k of an arc runs from point k - 1 to point k: segment 2 joins arc[1] and arc[2].
        // Segment 0 starts where the whole move starts, which from already holds.
        if (segment > 0)
            from = arc[segment - 1];
        to = arc[segment];
    }
    GetNearestPointOnSegmentFromWindow(point, x, y, from, to);
    return true;
}

bool CRenderingObjectToolPath::GetPickLineVertices(const CPickInformation& hit,
                                                   std::vector<TQvVector3f>& vertices) const
{
    if (hit.nameCount < 4 || hit.names[2] != PEK_LINE)
        return false;
    return GetCodePolyline(hit.names[3], vertices);
}

// Draws only the geometry; colour, point size and line width are those the caller has set.
void CRenderingObjectToolPath::DrawPickedElement(const CPickInformation& hit) const
{
    if (hit.nameCount < 4)
        return;
    if (hit.names[2] == PEK_POINT) {
        TQvVector3f point;
        if (!GetCodeEndPoint(hit.names[3], point))
            return;
        glBegin(GL_POINTS);
        glVertex3fv(&point.x);
        glEnd();
    } else if (hit.names[2] == PEK_LINE) {
        std::vector<TQvVector3f> points;
        if (!GetCodePolyline(hit.names[3], points))
            return;
        glBegin(GL_LINE_STRIP);
        for (const TQvVector3f& p : points)
            glVertex3fv(&p.x);
        glEnd();
    }
}

// Both the drawing and ArraysBytes ask this, so room is counted only for lines that would be
// drawn. A width of 0 turns the lines off, and without a manager its switch counts as off.
bool CRenderingObjectToolPath::ShowsLines() const
{
    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    return GetLineWidth() > 0.0f && IsPartShown(manager && manager->ToolPathRenderLine, PEK_LINE);
}

bool CRenderingObjectToolPath::ShowsPoints() const
{
    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    return GetPointSize() > 0.0f && IsPartShown(manager && manager->ToolPathRenderPoint, PEK_POINT);
}

std::size_t CRenderingObjectToolPath::PointRoom() const
{
    // The codes of the range and the machining start point.
    return RangeEnd() - std::min(m_drawStart, RangeEnd()) + 1;
}

std::uint64_t CRenderingObjectToolPath::ArraysBytes(DisplayListMask which) const
{
    // The mask is compared whole, so a combination of several lists gives 0. Counting the lines
    // walks the codes and can throw CArraysBuildStopped.
    if (which == DL_LINES && ShowsLines()) {
        CountingStripSink counter;
        PlanLineStrips(counter);
        const int colorSize = ArrayStripSink::ColorSize(ColorTable(), GetState() == ROS_NORMAL);
        return std::uint64_t{counter.Room()} * CGlVertexArrays::VertexBytes(colorSize, false);
    }
    if (which == DL_POINTS && ShowsPoints())
        return std::uint64_t{PointRoom()} * CGlVertexArrays::VertexBytes(0, false);
    return 0;
}

void CRenderingObjectToolPath::DrawLines(int mode)
{
    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    if (!ShowsLines())
        return;
    if (mode != DM_RENDER && mode != DM_SELECT)
        return;
    // This saves the enable flags only; the line width set next stays in force after glPopAttrib.
    glPushAttrib(GL_ENABLE_BIT);
    glLineWidth(GetLineWidth());
    if (mode == DM_RENDER) {
        ApplyLineColor();
        const bool useList = MayUseList(mode) && manager && manager->ToolPathUseDisplayListLine;
        // The arrays are handed over as a callable, so the walk over the codes runs only if
        // DrawArraysThroughList calls it.
        DrawArraysThroughList(DL_LINES, useList, [this] { return LineArrays(); });
    } else {
        DrawSelectedLines();
    }
    glPopAttrib();
}

CGlVertexArrays CRenderingObjectToolPath::LineArrays() const
{
    // The same plan runs twice, first to count and then to fill, so nothing that the plan depends
    // on may change between the two walks.
    CountingStripSink counter;
    PlanLineStrips(counter);
    ArrayStripSink sink(ColorTable(), GetState() == ROS_NORMAL, GetLineColorBytes(), counter.Room());
    PlanLineStrips(sink);
    return sink.TakeArrays();
}

CGlVertexArrays CRenderingObjectToolPath::PointArrays() const
{
    ArrayPointSink sink(PointRoom());
    PlanPoints(sink);
    return sink.TakeArrays();
}

CPickPlanes CRenderingObjectToolPath::PickPlanesHere() const
{
    // The boxes cover the whole code list, not just the shown range, so they stay valid when the
    // range or a colour mask changes.
    return m_pickBlocks.PlanesHere(m_codes.size(), [this](std::size_t i, CPickBox& box) {
        const auto index = static_cast<std::uint32_t>(i);
        // The first segment of a block starts at the end of the code before it. Without that point
        // the segment could reach outside the box and be culled although the pick volume touches
        // it.
        box.Extend(m_codes.GetPoint(index));
        for (const TQvVector3f& p : MovePoints(index))
            box.Extend(p);
    });
}

void CRenderingObjectToolPath::DrawSelectedLines() const
{
    const CPickPlanes planes = PickPlanesHere();
    // The order of the names is what the pick methods rely on: type, kind, code index and, for
    // arcs, segment. Each push needs its pop, or later names would land at the wrong depth.
    glPushName(ROT_TOOLPATH);
    glPushName(PEK_LINE);
    m_pickBlocks.ForEachUnculledRun(planes, m_drawStart, RangeEnd(), [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            DrawSelectedCode(static_cast<std::uint32_t>(i), planes);
    });
    glPopName();
    glPopName();
}

void CRenderingObjectToolPath::DrawSelectedCode(std::uint32_t index, const CPickPlanes& planes) const
{
    const bool arc = m_codes[index]->GetType() == NCT_ARC;
    // The code's own name goes with its first segment that is not culled; an
    // arc's segments have names of their own under it.
    bool named = false;
    TQvVector3f from = m_codes.GetPoint(index);
    const std::span<const TQvVector3f> points = MovePoints(index);
    // from moves on in the loop's step expression, so a culled segment still hands its end to the
    // next one.
    for (std::size_t j = 0; j < points.size(); from = points[j++]) {
        if (planes.Culls({from, points[j]}))
            continue;
        if (!named) {
            // Asked only once a segment has escaped culling, which spares the test for the codes
            // outside the pick volume. Returning here is balanced, as no name has been pushed yet.
            if (!IsShown(index))
                return;
            glPushName(index);
            named = true;
        }
        // This is the fifth name, from which GetPickPoint finds the arc segment that was hit.
        if (arc)
            glPushName(static_cast<GLuint>(j));
        DrawSegment(from, points[j]);
        if (arc)
            glPopName();
    }
    if (named)
        glPopName();
}

void CRenderingObjectToolPath::DrawPoints(int mode)
{
    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    if (!ShowsPoints())
        return;
    if (mode != DM_RENDER && mode != DM_SELECT)
        return;
    // As for the lines, only the enable flags come back at the end; the point size stays set.
    glPushAttrib(GL_ENABLE_BIT);
    glPointSize(GetPointSize());
    if (mode == DM_RENDER) {
        ApplyPointColor();
        const bool useList = MayUseList(mode) && manager && manager->ToolPathUseDisplayListPoint;
        DrawArraysThroughList(DL_POINTS, useList, [this] { return PointArrays(); });
    } else {
        DrawSelectedPoints();
    }
    glPopAttrib();
}

void CRenderingObjectToolPath::DrawSelectedPoints() const
{
    const CPickPlanes planes = PickPlanesHere();
    auto drawPoint = [](std::uint32_t index, const TQvVector3f& at) {
        glPushName(index);
        glBegin(GL_POINTS);
        glVertex3fv(&at.x);
        glEnd();
        glPopName();
    };
    glPushName(ROT_TOOLPATH);
    glPushName(PEK_POINT);
    TQvVector3f p;
    // The machining start point belongs to no code and so to no block of positions; it is tested
    // on its own and named with the code count, as GetCodeEndPoint expects.
    if (ShownPoint(GetCodeCount(), p) && !planes.Culls({p}))
        drawPoint(GetCodeCount(), p);
    m_pickBlocks.ForEachUnculledRun(planes, m_drawStart, RangeEnd(), [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            const auto index = static_cast<std::uint32_t>(i);
            if (ShownPoint(index, p) && !planes.Culls({p}))
                drawPoint(index, p);
        }
    });
    glPopName();
    glPopName();
}

void CRenderingObjectToolPath::DrawLabel(int mode)
{
    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    if (mode != DM_RENDER || !manager || !manager->ToolPathRenderLabel)
        return;
    // The colour must be set before glRasterPos, which stores the current colour along with the
    // raster position.
    glColor3ubv(GetFontColorBytes());
    // The label stands at the end of the last code in the list, even when the shown range stops
    // earlier, and at the default point for an empty path.
    const TQvVector3f at = m_codes.empty() ? TQvVector3f() : m_codes.back()->EndPoint;
    glRasterPos3fv(&at.x);
    m_label->Draw();
}

bool CRenderingObjectToolPath::RunCodeCheck(std::size_t entry)
{
    if (entry >= m_entries.size() || !m_entries[entry].CheckNcCode)
        return false;
    NcCodeCheckEntry& check = m_entries[entry];
    std::uint32_t count = 0;
    HGLOBAL block = nullptr;
    // With any result other than 1 the entry keeps its earlier indices and its Checked value.
    if (check.CheckNcCode(&m_codes, &count, &block, check.ReferenceValue) != 1)
        return false;
    check.Checked = 1;
    check.Indices.clear();
    // Success without a block means no indices: the list is already empty and the count is not
    // read.
    if (!block)
        return true;
    // The count is trusted only as far as the block holds indices.
    const std::size_t held = GlobalSize(block) / sizeof(std::uint32_t);
    // A count of 10 with a block of 32 bytes takes 8 indices, so the copy stays inside the block.
    const std::size_t taken = std::min<std::size_t>(count, held);
    if (const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block))) {
        check.Indices.resize(taken);
        std::memcpy(check.Indices.data(), bytes, taken * sizeof(std::uint32_t));
        GlobalUnlock(block);
    }
    // The check hands the block over, so it is freed here, also when it could not be locked; the
    // indices then stay empty.
    GlobalFree(block);
    return true;
}

void CRenderingObjectToolPath::LoadSaveSettings(bool save, const QString& settingsName)
{
    CRenderingObject::LoadSaveSettings(save, settingsName);
    CSettingsProfile profile(SettingsSection(QStringLiteral("RenderingObjectToolPath"), settingsName));
    // Loading goes through local copies and then the setters, so that the caches depending on a
    // changed value are dropped.
    float arcPrecision = m_codes.ArcPrecision;
    float rapidFeedrate = m_codes.RapidFeedrate;
    TQvVector3f start = m_codes.MachiningStartPoint;
    float increment = m_codes.LeastInputIncrement;
    profile.ExchangeReal(save, QStringLiteral("ArcPrecision"), arcPrecision);
    profile.ExchangeReal(save, QStringLiteral("RapidFeedrate"), rapidFeedrate);
    profile.ExchangeReal(save, QStringLiteral("MachiningStartPointX"), start.x);
    profile.ExchangeReal(save, QStringLiteral("MachiningStartPointY"), start.y);
    profile.ExchangeReal(save, QStringLiteral("MachiningStartPointZ"), start.z);
    profile.ExchangeReal(save, QStringLiteral("LeastInputIncrement"), increment);
    if (!save) {
        // SetArcPrecision and SetRapidFeedrate drop their caches without comparing, so equal
        // values are held back here. SetMachiningStartPoint makes that comparison itself.
        if (arcPrecision != m_codes.ArcPrecision)
            SetArcPrecision(arcPrecision);
        if (rapidFeedrate != m_codes.RapidFeedrate)
            SetRapidFeedrate(rapidFeedrate);
        SetMachiningStartPoint(start);
        SetLeastInputIncrement(increment);
    }
    std::int32_t mode = m_lineColorMode;
    profile.ExchangeInt(save, QStringLiteral("LineColorMode"), mode);
    if (!save)
        SetLineColorMode(mode);  // a mode outside 0..3 keeps the current one
    struct Table {
        const char* name;
        int size;
        void (CRenderingObjectToolPath::*set)(int, ColorValue);
        ColorValue (CRenderingObjectToolPath::*get)(int) const;
    };
    // The three tables differ only in key, size and accessors, so one loop serves them all. %1
    // becomes the row, which gives keys from "LineColor_Code[0]" to "LineColor_Code[3]".
    const Table tables[] = {
        {"LineColor_Code[%1]", 4, &CRenderingObjectToolPath::SetLineColorCode,
         &CRenderingObjectToolPath::GetLineColorCode},
        {"LineColor_Feedrate[%1]", 8, &CRenderingObjectToolPath::SetLineColorFeedrate,
         &CRenderingObjectToolPath::GetLineColorFeedrate},
        {"LineColor_Length[%1]", 8, &CRenderingObjectToolPath::SetLineColorLength,
         &CRenderingObjectToolPath::GetLineColorLength},
    };
    for (const Table& table : tables) {
        for (int i = 0; i < table.size; ++i) {
            const QString name = QString::fromLatin1(table.name).arg(i);
            // Written when saving; when loading, passed along as the fallback for the stored
            // value.
            const ColorValue current = (this->*table.get)(i);
            if (save)
                profile.WriteInt(name, current);
            else
                (this->*table.set)(i, profile.GetInt(name, current));
        }
    }
    if (save) {
        profile.WriteInt(QStringLiteral("RenderLineBit_Code"), m_renderLineBitCode);
        profile.WriteInt(QStringLiteral("RenderLineBit_Feedrate"), m_renderLineBitFeedrate);
        profile.WriteInt(QStringLiteral("RenderLineBit_Length"), m_renderLineBitLength);
    } else {
        // Loaded through the setters, which add kNoClassBit, so a stored mask without that bit is
        // completed.
        SetCodeColorFlags(profile.GetInt(QStringLiteral("RenderLineBit_Code"), m_renderLineBitCode));
        SetFeedrateColorFlags(profile.GetInt(QStringLiteral("RenderLineBit_Feedrate"), m_renderLineBitFeedrate));
        SetLengthColorFlags(profile.GetInt(QStringLiteral("RenderLineBit_Length"), m_renderLineBitLength));
    }
    for (int k = 0; k < 7; ++k)
        profile.ExchangeReal(save, QStringLiteral("FeedrateBorder[%1]").arg(k), m_feedrateBorder[k]);
    for (int k = 0; k < 7; ++k)
        profile.ExchangeReal(save, QStringLiteral("LengthBorder[%1]").arg(k), m_lengthBorder[k]);
    for (NcCodeCheckEntry& check : m_entries) {
        // An entry without a named reference value has nothing to keep. For the others the key
        // joins the check's name and the value's name with an underscore.
        if (check.ReferenceValueName.isEmpty())
            continue;
        profile.ExchangeReal(save, check.CheckName + QLatin1Char('_') + check.ReferenceValueName,
                             check.ReferenceValue);
    }
}
