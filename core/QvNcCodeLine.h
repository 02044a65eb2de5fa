// CQvNcCodeLine: a straight move (G00 or G01) from the previous end point.
#pragma once

#include "core/QvNcCode.h"

class VESK_API CQvNcCodeLine : public CQvNcCode {
public:
    using CQvNcCode::CQvNcCode;
    ~CQvNcCodeLine() override;

    int GetType() const override;
    float GetLength(const TQvVector3f& previousEnd) const override;
    void GetBoundingBox(const TQvVector3f& previousEnd, TQvVector3f& min, TQvVector3f& max) const override;
};
