// CToolModelSetting: one machining tool of the tool library, a row of its
// file. The tip, shank and holder each come from a model file or are
// generated from their dimensions; the lengths stack them along the tool
// axis (+z from the tool position): the tip from Zmove over EffectiveLength,
// the shank up to Zmove + OverhangLength, the holder above it over
// HolderLength. Lengths in mm, the taper angle in degrees.
#pragma once

#include <QString>

class CToolModelSetting {
public:
    QString ToolName;
    float Zmove = 0.0f;
    float EffectiveLength = 0.0f;
    float OverhangLength = 0.0f;
    float HolderLength = 0.0f;
    // 1: the part comes from its file name; 0: it is generated from its diameter.
    int ToolIsFile = 0;
    int ShankIsFile = 0;
    int HolderIsFile = 0;
    QString ToolFileName;
    QString ShankFileName;
    QString HolderFileName;
    float ToolDiameter = 0.0f;
    float ShankDiameter = 0.0f;
    float HolderDiameter = 0.0f;
    float CornerR = 0.0f;
    float TaperAngle = 0.0f;

    // Every field; strings exactly, floats as floats compare (a NaN never equals).
    friend bool operator==(const CToolModelSetting&, const CToolModelSetting&) = default;
};
