// Tool-model building: one tool of the library becomes the three part lists
// of the scene's tool model. Each part is read from a model file through the
// reader plug-ins or generated: a profile in the xz half-plane (x = radius,
// z = height, tool axis +z) revolved about the axis.
#pragma once

#include "PluginHost.h"
#include "core/QvVector3.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class CQvModel;
class CRenderingObject;
class CToolModelRenderingObject;
class CToolModelSetting;
class QWidget;

// The most steps a generated corner arc or revolution takes, however fine
// the chord tolerance or large the radius.
inline constexpr int kMaxToolStepCount = 3600;

// Points from the axis point (0, 0, 0) upwards, y = 0.
using ToolProfile = std::vector<TQvVector3f>;
// A part: its model object first, then one shape model per non-empty group.
using ToolPartList = std::vector<CRenderingObject*>;
// Tip, shank, holder.
using ToolPartLists = std::array<ToolPartList, 3>;

// A chord tolerance parts can be generated with: finite and above 0.
bool IsUsableMakingPrecision(float precision);

// The steps that divide `angle` (radians) on a circle of `radius` so that
// no chord strays more than `precision` from it: 3 for radius 0 or a
// tolerance at least the radius, at most kMaxToolStepCount.
int ChordStepCount(double angle, float precision, float radius);

// The tip profile for diameter, corner radius, taper angle (degrees, used
// within 0 to 45) and length: the flat bottom, the corner arc, the straight
// or tapered side. Empty when diameter, corner radius and angle are all 0.
// 0 (profile empty) for an unusable precision.
int CreateTipProfile(ToolProfile& profile, float diameter, float cornerR, float taperAngle, float length,
                     float precision);

// Revolves the profile about the z axis into one group, open at the top, the
// first point standing for the bottom apex. No model for fewer than two
// points. 0 for an unusable precision.
int CreateRevolvedModel(const ToolProfile& profile, std::unique_ptr<CQvModel>& model, float precision);

// The profile, then the revolution.
int CreateParametricPartModel(std::unique_ptr<CQvModel>& model, float diameter, float cornerR, float taperAngle,
                              float length, float precision);

// Reads a part's model file with the first of `loaders` that supports it.
// An empty path gives 1 and no model (no part). 0 for a missing file
// ("ファイル読み込み失敗"), a plug-in failure or bad data (their read
// messages), and silently for a file no loader takes or a cancelled read.
int LoadPartModelFile(const QString& path, std::unique_ptr<CQvModel>& model,
                      const std::vector<PluginLoaderRecord>& loaders, QWidget* owner);

// The part list of `model` (none: an empty list) for `part` (ToolPart),
// its shape models copying that part's template, and its material while the
// group's own is the default one. 0 for another part value.
int CreatePartRenderingObjects(int part, std::unique_ptr<CQvModel> model, ToolPartList& list,
                               const CToolModelRenderingObject& toolModel);

// The three part lists of `setting`, generated with the tool model's
// MakingPrecision and templates. 0, with every object made so far deleted
// and the lists empty, when a part fails, the precision is unusable or all
// three parts are absent.
int CreateToolModel(const CToolModelSetting& setting, const CToolModelRenderingObject& toolModel,
                    const std::vector<PluginLoaderRecord>& loaders, QWidget* owner, ToolPartLists& parts);

// Where each part's model stands on the tool axis: tip, shank, holder.
std::array<TQvVector3f, 3> ToolPartOffsets(const CToolModelSetting& setting);
