#include "DialogIsSolid.h"

#include "MainFrame.h"
#include "PickedObjects.h"
#include "UserMessage.h"
#include "WaitCursorScope.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/RenderingObjectModel.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <charconv>
#include <cstring>
#include <memory>

namespace {

// `length` characters right-aligned in a field of `width` (wider when longer).
char* PadLeft(char* out, const char* text, std::size_t length, std::size_t width)
{
    for (std::size_t i = length; i < width; ++i)
        *out++ = ' ';
    std::memcpy(out, text, length);
    return out + length;
}

// "%3d", without the C runtime's format parsing: the report can run to
// millions of lines.
char* FormatIndex(char* out, int value)
{
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return PadLeft(out, digits, static_cast<std::size_t>(end - digits), 3);
}

// "%9.4lf" of the value: to_chars with a precision prints exactly what printf
// prints in the "C" locale.
char* FormatCoordinate(char* out, double value)
{
    char digits[64];  // a float's widest fixed form has 39 digits before the point
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4);
    return PadLeft(out, digits, static_cast<std::size_t>(end - digits), 9);
}

char* Append(char* out, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

char* FormatPoint(char* out, const TQvVector3f& p)
{
    out = FormatCoordinate(Append(out, "("), p.x);
    out = FormatCoordinate(Append(out, ", "), p.y);
    out = FormatCoordinate(Append(out, ", "), p.z);
    return Append(out, ")");
}

}  // namespace

CDialogIsSolid::CDialogIsSolid(QWidget* parent)
    : CDialogCalcResult(CVesk3DManagerPickObject::PM_ISSOLID, "ソリッド判定", RF_MULTILINE, parent)
{
    resize(480, 200);
}

void CDialogIsSolid::OnOK()
{
    CRenderingObjectModel* model = PickedModel();
    if (!model) {
        ShowMessage(QStringLiteral("モデルをピックしてください。"), this);
        return;
    }
    CurrentPickManager().ResetPick();
    CWaitCursorScope wait;
    const CQvModel& data = *model->GetModel();
    std::vector<OpenEdge> edges;
    if (ListOpenEdges(model->GetModel(), edges)) {
        SetResultText(QStringLiteral("ソリッド（隙間なし）"));
    } else if (edges.empty()) {
        // No triangles, or no edge pairing: nothing to list.
        SetResultText(QStringLiteral("ソリッドでない"));
    } else {
        DrawOpenEdges(data, edges);
        SetResultText(OpenEdgeText(data, edges));
    }
    CMainFrame::InvalidateActiveView();
}

QString CDialogIsSolid::OpenEdgeText(const CQvModel& model, const std::vector<OpenEdge>& edges)
{
    // A line holds an index of at most 11 characters and six coordinates of
    // at most 45 (a float's widest fixed form); most lines are 80 long.
    constexpr std::size_t kLineCapacity = 512;
    constexpr std::size_t kTypicalLine = 80;
    QString text = QStringLiteral("ソリッドでない（隙間あり）\r\n---隙間境界---\r\n");
    text.reserve(text.size() + static_cast<qsizetype>(edges.size() * kTypicalLine));
    char line[kLineCapacity];
    for (std::size_t k = 0; k < edges.size(); ++k) {
        char* out = FormatIndex(Append(line, "["), static_cast<int>(k));
        out = FormatPoint(Append(out, "]"), model.Vertices[static_cast<std::size_t>(edges[k].from)]);
        out = FormatPoint(Append(out, " - "), model.Vertices[static_cast<std::size_t>(edges[k].to)]);
        out = Append(out, "\r\n");
        text += QLatin1String(line, static_cast<qsizetype>(out - line));
    }
    return text;
}

void CDialogIsSolid::DrawOpenEdges(const CQvModel& model, const std::vector<OpenEdge>& edges)
{
    CDisplayObjectPtrArray& overlays = CManagerTemporaryObject::GetInstance()->GetList();
    overlays.RemoveAll();
    for (const OpenEdge& edge : edges)
        overlays.Append(std::make_unique<CDisplayObject>(
            std::vector<TQvVector3f>{model.Vertices[static_cast<std::size_t>(edge.from)],
                                     model.Vertices[static_cast<std::size_t>(edge.to)]}));
}
