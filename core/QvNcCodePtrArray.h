// CQvNcCodePtrArray: an NC program, the owning list of its codes with the
// settings that shape the path (machining start point, rapid feed rate, arc
// chord tolerance, least input increment).
//
// This is the header the program and the check plug-ins share: the layout of
// the array and of the three code classes is their binary contract.
#pragma once

#include "core/QvNcCode.h"
#include "core/QvNcCodeArc.h"
#include "core/QvNcCodeLine.h"

#include <vector>

class VESK_API CQvNcCodePtrArray : public std::vector<CQvNcCode*> {
public:
    CQvNcCodePtrArray();
    CQvNcCodePtrArray(const CQvNcCodePtrArray&) = delete;
    CQvNcCodePtrArray& operator=(const CQvNcCodePtrArray&) = delete;
    // The one virtual operation; deletes every code.
    virtual ~CQvNcCodePtrArray();

    // Point i of the path: 0 is the machining start point, i in 1..size()
    // the end point of code i - 1. Throws std::out_of_range above size().
    TQvVector3f GetPoint(unsigned i) const;
    // Deletes every code; the storage stays allocated.
    void Clear();
    // Stores the tolerance and re-tessellates every arc with it.
    void SetArcPrecision(float tolerance);
    // Stores the rapid feed and gives it to every code with the G00 bit.
    void SetRapidFeedrate(float feed);
    // Moves the start point and every code whose position still follows it.
    void SetMachiningStartPoint(const TQvVector3f& point);
    // Seconds spent in G00, G01, G02, G03 moves.
    void GetMachiningTimes(float out[4]) const;
    // Path lengths of G00, G01, G02, G03 moves.
    void GetLengths(float out[4]) const;
    // Box of the whole path including the start point. False, the box
    // covering only the codes gone through, once the program is asked to end
    // (platform/TerminationRequest.h): ten million codes take half a second.
    bool GetBoundingBox(TQvVector3f& min, TQvVector3f& max) const;

    TQvVector3f MachiningStartPoint{0.0f, 0.0f, 200.0f};
    // mm/min.
    float RapidFeedrate = 16000.0f;
    // Chord tolerance of arc polylines, mm.
    float ArcPrecision = kDefaultArcPrecision;
    // Scale of numbers written without a decimal point.
    float LeastInputIncrement = 0.001f;
};

// The 64-bit layout the check plug-ins are built against.
static_assert(sizeof(void*) != 8 || sizeof(CQvNcCode) == 40, "CQvNcCode layout");
static_assert(sizeof(void*) != 8 || sizeof(CQvNcCodeLine) == 40, "CQvNcCodeLine layout");
static_assert(sizeof(void*) != 8 || sizeof(CQvNcCodeArc) == 88, "CQvNcCodeArc layout");
static_assert(sizeof(void*) != 8 || sizeof(CQvNcCodePtrArray) == 56, "CQvNcCodePtrArray layout");
