/*
 * Builds the three parts of a tool, tip, shank and holder, as lists of rendering objects. Each
 * part's mesh is either loaded from a file through a plugin or generated by turning a profile
 * around the z axis, with the step count taken from a chord tolerance. The int results are 1 for
 * success and 0 for failure, and success with a null model means that the part is left out. One
 * failing part discards the whole tool.
 */
#include "ToolModelBuilding.h"

#include "PluginModelLoading.h"
#include "ToolModelSetting.h"
#include "UserMessage.h"

#include "core/PluginModelConversion.h"
#include "core/QvModel.h"
#include "scene/RenderingObjectGeometricModel.h"
#include "scene/RenderingObjectModel.h"
#include "scene/ToolModelRenderingObject.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace {

// The quarter and the whole turn as the float values the counts are made with.
constexpr double kQuarterTurn = 1.5707963705062866;
constexpr double kWholeTurn = 6.2831854820251465;
constexpr float kQuarterTurnF = 1.5707963705062866f;
constexpr float kWholeTurnF = 6.2831854820251465f;

void AddTriangle(CQvModel& model, std::int32_t a, std::int32_t b, std::int32_t c)
{
    CQvIndexedTriangle triangle;
    triangle.Vertex[0] = a;
    triangle.Vertex[1] = b;
    triangle.Vertex[2] = c;
    model.Triangles.push_back(triangle);
}

// Ring j of the revolution holds profile points 1 .. N-1 turned by j steps;
// the apex after the last ring stands for point 0.
void AddRevolvedVertices(CQvModel& model, const ToolProfile& profile, int steps)
{
    // Needs at least one step and two profile points. Three points and 4 steps give 4 rings of 2
    // vertices and the apex, 9 in all.
    const float delta = kWholeTurnF / static_cast<float>(steps);
    model.Vertices.reserve(static_cast<std::size_t>(steps) * (profile.size() - 1) + 1);
    for (int j = 0; j < steps; ++j) {
        const float theta = static_cast<float>(j) * delta;
        const auto c = static_cast<float>(std::cos(static_cast<double>(theta)));
        const auto s = static_cast<float>(std::sin(static_cast<double>(theta)));
        for (std::size_t k = 1; k < profile.size(); ++k)
            model.Vertices.emplace_back(profile[k].x * c, profile[k].x * s, profile[k].z);
    }
    // Fixed at the origin, where CreateTipProfile puts point 0; the profile's own first point is
    // not read.
    model.Vertices.emplace_back(0.0f, 0.0f, 0.0f);
}

// Per ring: the bottom fan triangle to the apex, then two triangles between
// each pair of neighbouring profile points and the next ring.
void AddRevolvedTriangles(CQvModel& model, int pointCount, int steps)
{
    // With 3 points and 4 steps the apex has index 8, and ring 0 gives the triangles (0, 8, 2),
    // (1, 0, 3) and (0, 2, 3). Keep the vertex order within a triangle: it decides which way its
    // face looks.
    const int ring = pointCount - 1;
    const int apex = steps * ring;
    model.Triangles.reserve(static_cast<std::size_t>(steps) * (2 * pointCount - 3));
    for (int j = 0; j < steps; ++j) {
        const int b = j * ring;
        // The modulo joins the last ring to the first, which closes the surface without a second
        // row of vertices at the seam.
        const int next = ((j + 1) % steps) * ring;
        AddTriangle(model, b, apex, next);
        for (int k = 0; k + 2 < pointCount; ++k) {
            AddTriangle(model, b + k + 1, b + k, next + k + 1);
            AddTriangle(model, b + k, next + k, next + k + 1);
        }
    }
}

// Shapes are made per group in CreatePartRenderingObjects, so a generated model without a group
// would get none.
void AddWholeGroup(CQvModel& model)
{
    auto group = std::make_unique<CQvGroup>();
    group->Owner = &model;
    group->TriangleIndices.resize(model.Triangles.size());
    for (std::size_t t = 0; t < model.Triangles.size(); ++t)
        group->TriangleIndices[t] = static_cast<std::int32_t>(t);
    model.Groups.push_back(std::move(group));
}

void DeleteAllParts(ToolPartLists& parts)
{
    for (ToolPartList& list : parts)
        CToolModelRenderingObject::DeletePartObjects(list);
}

// Where a part comes from: its file, or the dimensions it is generated from.
struct PartSource {
    // The file name is a reference into the setting, which must outlive this struct.
    bool isFile;
    const QString& fileName;
    float diameter;
    float cornerR;
    float taperAngle;
    float length;
};

int MakePartModel(const PartSource& source, float precision, const std::vector<PluginLoaderRecord>& loaders,
                  QWidget* owner, std::unique_ptr<CQvModel>& model)
{
    if (source.isFile)
        return LoadPartModelFile(source.fileName, model, loaders, owner);
    return CreateParametricPartModel(model, source.diameter, source.cornerR, source.taperAngle, source.length,
                                     precision);
}

}  // namespace

bool IsUsableMakingPrecision(float precision) { return std::isfinite(precision) && precision > 0.0f; }

// Finds the number of chords for an arc so that they stay within the tolerance. A whole turn at
// radius 5 and precision 0.01 has c = 0.998 and a half angle of about 0.0633, so steps is about
// 50.2 and the result 51.
int ChordStepCount(double angle, float precision, float radius)
{
    if (radius == 0.0f || precision >= radius)
        return 3;
    const double c = std::clamp(1.0 - static_cast<double>(precision) / radius, -1.0, 1.0);
    // acos(1) is 0 when the tolerance vanishes against the radius: the
    // quotient is infinite, and so is never below the cap.
    const double steps = angle / (2.0 * std::acos(c)) + 0.5;
    // The negated test also catches NaN, and neither NaN nor infinity may reach the cast to int.
    if (!(steps < kMaxToolStepCount))
        return kMaxToolStepCount;
    return std::min(static_cast<int>(steps) + 1, kMaxToolStepCount);
}

int CreateTipProfile(ToolProfile& profile, float diameter, float cornerR, float taperAngle, float length,
                     float precision)
{
    profile.clear();
    if (!IsUsableMakingPrecision(precision))
        return 0;
    // All three dimensions at zero mean no part: success with an empty profile, from which
    // CreateRevolvedModel makes no model.
    if (diameter == 0.0f && cornerR == 0.0f && taperAngle == 0.0f)
        return 1;
    const float r = std::max(diameter * 0.5f, 0.0f);
    // A negative corner radius would put the bottom outside the diameter: none.
    const float rc = std::max(std::min(r, cornerR), 0.0f);
    const float angle = std::clamp(taperAngle, 0.0f, 45.0f);
    const auto a = static_cast<float>(angle * std::numbers::pi / 180.0);
    // The height is at least the corner radius, so the arc is never cut: radius 5 with length 3
    // gives height 5 and no side above the arc. A negative length counts as 0.
    const float height = std::max(rc, length);

    profile.emplace_back(0.0f, 0.0f, 0.0f);
    // With a full ball tip r equals rc, and this point would repeat the one on the axis.
    if (r - rc > 0.0f)
        profile.emplace_back(r - rc, 0.0f, 0.0f);
    if (rc > 0.0f) {
        const int n = ChordStepCount(kQuarterTurn, precision, rc);
        const float step = kQuarterTurnF / static_cast<float>(n);
        // Starts at 1 because the arc's first point is already in the profile. Diameter 10 with
        // corner radius 2 runs flat to x = 3, then along the arc to x = 5, z = 2.
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<float>(i) * step;
            profile.emplace_back(static_cast<float>(std::sin(t)) * rc + (r - rc), 0.0f,
                                 rc - static_cast<float>(std::cos(t)) * rc);
        }
    }
    // The taper widens the side upwards from the top of the arc: with r 5, rc 2, length 30 and 10
    // degrees, x ends at about 9.94.
    if (height > rc)
        profile.emplace_back(r + static_cast<float>(std::tan(static_cast<double>(a))) * (height - rc), 0.0f, height);
    return 1;
}

int CreateRevolvedModel(const ToolProfile& profile, std::unique_ptr<CQvModel>& model, float precision)
{
    model.reset();
    if (!IsUsableMakingPrecision(precision))
        return 0;
    if (profile.size() < 2)
        return 1;
    // The step count follows the last point's radius, which is the widest in a profile from
    // CreateTipProfile, as x never shrinks there.
    const int steps = ChordStepCount(kWholeTurn, precision, std::fabs(profile.back().x));
    auto made = std::make_unique<CQvModel>();
    AddRevolvedVertices(*made, profile, steps);
    AddRevolvedTriangles(*made, static_cast<int>(profile.size()), steps);
    AddWholeGroup(*made);
    MakeFaceNormals(*made);
    model = std::move(made);
    return 1;
}

int CreateParametricPartModel(std::unique_ptr<CQvModel>& model, float diameter, float cornerR, float taperAngle,
                              float length, float precision)
{
    ToolProfile profile;
    return CreateTipProfile(profile, diameter, cornerR, taperAngle, length, precision) &&
           CreateRevolvedModel(profile, model, precision);
}

int LoadPartModelFile(const QString& path, std::unique_ptr<CQvModel>& model,
                      const std::vector<PluginLoaderRecord>& loaders, QWidget* owner)
{
    model.reset();
    // A null path is a failure, while an empty one stands for a part without a model and succeeds.
    if (path.isNull())
        return 0;
    if (path.isEmpty())
        return 1;
    const QFileInfo file(path);
    if (!file.exists()) {
        ShowFileMessage(QString::fromUtf8(kReadFailed), path, owner);
        return 0;
    }
    const QString longPath = file.absoluteFilePath();
    const QByteArray bytes = QFile::encodeName(longPath);
    // The first loader that accepts the path is used, so the order of the records matters. When
    // none does, the result is 0 without a message from here.
    const auto loader = std::find_if(loaders.begin(), loaders.end(), [&bytes](const PluginLoaderRecord& record) {
        return record.IsSupported(bytes.constData()) != 0;
    });
    if (loader == loaders.end())
        return 0;
    // Loaded into a model of its own, so a failed load leaves the caller's pointer null and not
    // half filled.
    auto loaded = std::make_unique<CQvModel>();
    if (LoadModelWithPlugin(*loader, longPath, bytes, *loaded, owner) != PluginLoadResult::Loaded)
        return 0;
    model = std::move(loaded);
    return 1;
}

int CreatePartRenderingObjects(int part, std::unique_ptr<CQvModel> model, ToolPartList& list,
                               const CToolModelRenderingObject& toolModel)
{
    list.clear();
    if (part < TP_TIP || part > TP_HOLDER)
        return 0;
    if (!model)
        return 1;
    // Reserved first, so that no object is made that the list cannot take.
    list.reserve(model->Groups.size() + 1);
    CQvModel* groups = model.get();
    auto* object = new CRenderingObjectModel(model.get());
    // Released only after the constructor has returned; if the allocation throws, the unique_ptr
    // still frees the model. The groups stay reachable through the raw pointer.
    model.release();
    list.push_back(object);
    const CRenderingObjectGeometricModel& source = *toolModel.GetTemplate(part);
    for (const std::unique_ptr<CQvGroup>& group : groups->Groups) {
        if (group->TriangleIndices.empty())
            continue;
        auto* shape = new CRenderingObjectGeometricModel(group.get(), source);
        // A shape that did not get a material of its own takes the one of the part's template.
        if (!shape->IsMaterialModified()) {
            CQvMaterial material;
            source.GetMaterial(material);
            shape->SetMaterial(material);
        }
        list.push_back(shape);
        // Each shape is both a child of the model object and an entry in the list, whose first
        // entry is the model object itself.
        object->AddChild(shape);
    }
    return 1;
}

int CreateToolModel(const CToolModelSetting& setting, const CToolModelRenderingObject& toolModel,
                    const std::vector<PluginLoaderRecord>& loaders, QWidget* owner, ToolPartLists& parts)
{
    for (ToolPartList& list : parts)
        list.clear();
    const float precision = toolModel.MakingPrecision;
    if (!IsUsableMakingPrecision(precision))
        return 0;
    // The order must match TP_TIP to TP_HOLDER, as one index picks the source, the list and the
    // template. The shank fills the space between the two lengths: effective 30 and overhang 50
    // make it 20 long.
    const PartSource sources[3] = {
        {setting.ToolIsFile != 0, setting.ToolFileName, setting.ToolDiameter, setting.CornerR, setting.TaperAngle,
         setting.EffectiveLength},
        {setting.ShankIsFile != 0, setting.ShankFileName, setting.ShankDiameter, 0.0f, 0.0f,
         setting.OverhangLength - setting.EffectiveLength},
        {setting.HolderIsFile != 0, setting.HolderFileName, setting.HolderDiameter, 0.0f, 0.0f,
         setting.HolderLength},
    };
    try {
        for (int k = TP_TIP; k <= TP_HOLDER; ++k) {
            std::unique_ptr<CQvModel> model;
            if (!MakePartModel(sources[k], precision, loaders, owner, model) ||
                !CreatePartRenderingObjects(k, std::move(model), parts[k], toolModel)) {
                DeleteAllParts(parts);
                return 0;
            }
        }
    } catch (const std::bad_alloc&) {
        DeleteAllParts(parts);
        return 0;
    }
    // Parts left out count as success one by one, but a tool with no part at all is a failure.
    const bool none = std::all_of(parts.begin(), parts.end(), [](const ToolPartList& list) { return list.empty(); });
    return none ? 0 : 1;
}

std::array<TQvVector3f, 3> ToolPartOffsets(const CToolModelSetting& setting)
{
    // Each part is built from z = 0 and moved to its place here: Zmove 0, effective length 30 and
    // overhang 50 put tip, shank and holder at 0, 30 and 50.
    return {TQvVector3f(0.0f, 0.0f, setting.Zmove),
            TQvVector3f(0.0f, 0.0f, setting.Zmove + setting.EffectiveLength),
            TQvVector3f(0.0f, 0.0f, setting.Zmove + setting.OverhangLength)};
}
