#include "core/QvNcCodePtrArray.h"

#include "platform/TerminationRequest.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Index of the total a code counts in: the first motion bit in the order
// G00, G01, G02, G03; -1 for a code without motion.
int MotionIndex(std::uint32_t modalFlags)
{
    static constexpr std::uint32_t kMotions[4] = {NCM_G00, NCM_G01, NCM_G02, NCM_G03};
    for (int i = 0; i < 4; ++i) {
        if (modalFlags & kMotions[i])
            return i;
    }
    return -1;
}

}  // namespace

CQvNcCodePtrArray::CQvNcCodePtrArray() = default;

CQvNcCodePtrArray::~CQvNcCodePtrArray()
{
    Clear();
}

TQvVector3f CQvNcCodePtrArray::GetPoint(unsigned i) const
{
    if (i == 0)
        return MachiningStartPoint;
    if (i > size())
        throw std::out_of_range("CQvNcCodePtrArray::GetPoint");
    return (*this)[i - 1]->EndPoint;
}

void CQvNcCodePtrArray::Clear()
{
    for (CQvNcCode* code : *this)
        delete code;
    clear();
}

void CQvNcCodePtrArray::SetArcPrecision(float tolerance)
{
    ArcPrecision = tolerance;
    for (CQvNcCode* code : *this) {
        if (code->GetType() != NCT_ARC)
            continue;
        if (auto* arc = dynamic_cast<CQvNcCodeArc*>(code))
            arc->Tessellate(tolerance);
    }
}

void CQvNcCodePtrArray::SetRapidFeedrate(float feed)
{
    RapidFeedrate = feed;
    for (CQvNcCode* code : *this) {
        if (code->ModalFlags & NCM_G00)
            code->Feedrate = feed;
    }
}

void CQvNcCodePtrArray::SetMachiningStartPoint(const TQvVector3f& point)
{
    // shift: per axis, how far the codes from here on move. It starts as the
    // move of the start point; an X, Y or Z word that is not incremental
    // fixes its axis (shift 0) for this code and all later ones, since every
    // later position on that axis derives from that absolute word.
    TQvVector3f shift = point - MachiningStartPoint;
    MachiningStartPoint = point;
    const TQvVector3f fixed{};
    for (CQvNcCode* code : *this) {
        if (shift == fixed)
            break;
        if (!(code->ModalFlags & NCM_G91)) {
            if (code->WordFlags & NCW_X)
                shift.x = 0.0f;
            if (code->WordFlags & NCW_Y)
                shift.y = 0.0f;
            if (code->WordFlags & NCW_Z)
                shift.z = 0.0f;
        }
        code->Translate(shift);
    }
}

void CQvNcCodePtrArray::GetMachiningTimes(float out[4]) const
{
    // Summed in double: a float sum over millions of short moves drifts by
    // percents.
    double totals[4] = {};
    TQvVector3f previous = MachiningStartPoint;
    for (const CQvNcCode* code : *this) {
        const int index = MotionIndex(code->ModalFlags);
        if (index >= 0 && code->Feedrate != 0.0f)
            totals[index] += static_cast<double>(code->GetLength(previous)) / code->Feedrate * 60.0;
        previous = code->EndPoint;
    }
    std::copy(totals, totals + 4, out);
}

void CQvNcCodePtrArray::GetLengths(float out[4]) const
{
    double totals[4] = {};
    TQvVector3f previous = MachiningStartPoint;
    for (const CQvNcCode* code : *this) {
        const int index = MotionIndex(code->ModalFlags);
        if (index >= 0)
            totals[index] += code->GetLength(previous);
        previous = code->EndPoint;
    }
    std::copy(totals, totals + 4, out);
}

bool CQvNcCodePtrArray::GetBoundingBox(TQvVector3f& min, TQvVector3f& max) const
{
    min = MachiningStartPoint;
    max = MachiningStartPoint;
    TQvVector3f previous = MachiningStartPoint;
    CTerminationPoll poll;
    for (const CQvNcCode* code : *this) {
        if (poll.Requested())
            return false;
        TQvVector3f codeMin, codeMax;
        code->GetBoundingBox(previous, codeMin, codeMax);
        CQvNcCode::ExtendBox(min, max, codeMin);
        CQvNcCode::ExtendBox(min, max, codeMax);
        previous = code->EndPoint;
    }
    return true;
}
