/*
 * Holds what the codes share: text, flags, feedrate and end point, with plain answers for a code
 * that has no length. The text is either a heap copy or lies in the object's own block, and the
 * destructor frees only the former.
 */
#include "core/QvNcCode.h"

#include <algorithm>
#include <cstring>

namespace {

// Null is stored as an empty string, so the result is always a new[] array; "G1" takes 3 bytes
// with its terminator.
char* CopyText(const char* text)
{
    if (!text)
        text = "";
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

CQvNcCode::CQvNcCode(const char* text, std::uint32_t modalFlags, std::uint32_t wordFlags, float feedrate,
                     const TQvVector3f& endPoint)
    : Text(CopyText(text)), ModalFlags(modalFlags), WordFlags(wordFlags), Feedrate(feedrate), EndPoint(endPoint)
{
}

// Keeps the given pointer without copying, so the text must live as long as the object.
CQvNcCode::CQvNcCode(TextInBlock text, std::uint32_t modalFlags, std::uint32_t wordFlags, float feedrate,
                     const TQvVector3f& endPoint)
    : Text(text.text), ModalFlags(modalFlags), WordFlags(wordFlags), Feedrate(feedrate), EndPoint(endPoint)
{
}

CQvNcCode::~CQvNcCode()
{
    // A text behind the object goes with the object's block.
    if (!IsTextBehind(sizeof(CQvNcCode)))
        delete[] Text;
}

int CQvNcCode::GetType() const
{
    return NCT_NONE;
}

float CQvNcCode::GetLength(const TQvVector3f&) const
{
    return 0.0f;
}

// The start point is ignored: the box is the end point alone.
void CQvNcCode::GetBoundingBox(const TQvVector3f&, TQvVector3f& min, TQvVector3f& max) const
{
    min = EndPoint;
    max = EndPoint;
}

void CQvNcCode::Translate(const TQvVector3f& delta)
{
    EndPoint = EndPoint + delta;
}

// Widens the box in place, so min and max must already hold a valid box or inverted start values.
void CQvNcCode::ExtendBox(TQvVector3f& min, TQvVector3f& max, const TQvVector3f& p)
{
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}
