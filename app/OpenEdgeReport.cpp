#include "OpenEdgeReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

using Out = char16_t*;

// The widest "%9.4lf" of a float: sign, 39 digits, point and 4 decimals.
constexpr qsizetype kWidestCoordinate = 45;

template <std::size_t N>
Out Put(Out out, const char (&text)[N])
{
    for (std::size_t i = 0; i + 1 < N; ++i)
        *out++ = static_cast<char16_t>(text[i]);
    return out;
}

// The digits from `first` to `last`, right-aligned in `width` (wider when longer).
Out PutRight(Out out, const char* first, const char* last, std::ptrdiff_t width)
{
    for (std::ptrdiff_t pad = width - (last - first); pad > 0; --pad)
        *out++ = u' ';
    while (first != last)
        *out++ = static_cast<char16_t>(*first++);
    return out;
}

Out PutIndex(Out out, int value)
{
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return PutRight(out, digits, end, 3);
}

// The nearest integer to x >= 0, ties to even: below 2^52, adding and taking
// away 2^52 leaves exactly that (the sum has no fraction bits); above it x
// is an integer already.
double RoundHalfEven(double x)
{
    constexpr double kTwo52 = 4503599627370496.0;
    return x < kTwo52 ? (x + kTwo52) - kTwo52 : x;
}

// A float times 10^4 is exact in double (24 + 14 bits), so rounding that
// product to the nearest integer, ties to even, gives printf's digits; only
// magnitudes beyond 64 bits take the general road.
Out PutCoordinate(Out out, float value)
{
    const double scaled = RoundHalfEven(std::fabs(static_cast<double>(value)) * 10000.0);
    if (!(scaled < 1.8e19)) {
        char digits[64];
        const char* end =
            std::to_chars(digits, digits + sizeof digits, static_cast<double>(value), std::chars_format::fixed, 4).ptr;
        return PutRight(out, digits, end, 9);
    }
    const auto units = static_cast<std::uint64_t>(scaled);
    char whole[20];  // the integer part's digits, last first
    int count = 0;
    for (std::uint64_t rest = units / 10000; count == 0 || rest != 0; rest /= 10)
        whole[count++] = static_cast<char>('0' + rest % 10);
    const bool negative = std::signbit(value);
    for (int pad = 9 - (count + 5 + (negative ? 1 : 0)); pad > 0; --pad)
        *out++ = u' ';
    if (negative)
        *out++ = u'-';
    while (count > 0)
        *out++ = static_cast<char16_t>(whole[--count]);
    *out = u'.';
    auto fraction = static_cast<unsigned>(units % 10000);
    for (int i = 4; i > 0; --i, fraction /= 10)
        out[i] = static_cast<char16_t>(u'0' + fraction % 10);
    return out + 5;
}

Out PutPoint(Out out, const TQvVector3f& p)
{
    out = PutCoordinate(Put(out, "("), p.x);
    out = PutCoordinate(Put(out, ", "), p.y);
    out = PutCoordinate(Put(out, ", "), p.z);
    return Put(out, ")");
}

// Where the text of a vertex's point was written lately: neighbouring open
// edges share end points, and a point written once is copied from there.
// Direct-mapped by vertex index; a newer point takes the slot.
class RecentPoints {
public:
    RecentPoints() { std::fill(std::begin(m_slots), std::end(m_slots), Slot{-1, 0, 0}); }

    // The text of the vertex's point at `out`: copied when written lately,
    // else formatted; remembered in either case.
    Out Put(Out begin, Out out, std::int32_t vertex, const TQvVector3f& point)
    {
        Slot& slot = m_slots[static_cast<std::uint32_t>(vertex) % kSlots];
        if (slot.vertex == vertex)
            return std::copy(begin + slot.first, begin + slot.end, out);
        Out end = PutPoint(out, point);
        slot = {vertex, out - begin, end - begin};
        return end;
    }

private:
    static constexpr std::uint32_t kSlots = 16;
    struct Slot {
        std::int32_t vertex;   // -1: empty
        qsizetype first, end;  // offsets into the text
    };
    Slot m_slots[kSlots];
};

// At least as long as the longest line the edges give: the index field and
// six coordinates as wide as the widest of theirs.
qsizetype LineBound(const CQvModel& model, const std::vector<OpenEdge>& edges)
{
    float largest = 0.0f;
    for (const OpenEdge& edge : edges)
        for (const std::int32_t vertex : {edge.from, edge.to}) {
            const TQvVector3f& p = model.Vertices[static_cast<std::size_t>(vertex)];
            largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        }
    qsizetype coordinate = kWidestCoordinate;
    if (largest < 1e15f) {
        qsizetype wholeDigits = 1;
        for (double limit = 10.0; limit <= double(largest) + 1.0; limit *= 10.0)
            ++wholeDigits;
        coordinate = std::max<qsizetype>(9, 1 + wholeDigits + 5);
    }
    const qsizetype index = std::max<qsizetype>(3, QString::number(qulonglong(edges.size())).size());
    return 1 + index + 1 + 2 * (1 + 3 * coordinate + 4 + 1) + 3 + 2;
}

}  // namespace

QString OpenEdgeReport(const CQvModel& model, const std::vector<OpenEdge>& edges)
{
    QString text = QStringLiteral("ソリッドでない（隙間あり）\r\n---隙間境界---\r\n");
    const qsizetype header = text.size();
    // Room for the longest lines; what is not written is never touched.
    text.resize(header + static_cast<qsizetype>(edges.size()) * LineBound(model, edges));
    const Out begin = reinterpret_cast<Out>(text.data());
    Out out = begin + header;
    RecentPoints recent;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const OpenEdge& edge = edges[k];
        out = PutIndex(Put(out, "["), static_cast<int>(k));
        out = recent.Put(begin, Put(out, "]"), edge.from, model.Vertices[static_cast<std::size_t>(edge.from)]);
        out = recent.Put(begin, Put(out, " - "), edge.to, model.Vertices[static_cast<std::size_t>(edge.to)]);
        out = Put(out, "\r\n");
    }
    text.resize(out - begin);
    return text;
}
