#include "core/MeshMeasures.h"

#include "core/Geometry.h"
#include "core/MeshTopology.h"

#include <new>

namespace {

Point3d Relative(const TQvVector3f& v, const TQvVector3f& origin)
{
    return {static_cast<double>(v.x) - origin.x, static_cast<double>(v.y) - origin.y,
            static_cast<double>(v.z) - origin.z};
}

bool HasAllVertices(const CQvIndexedTriangle& triangle)
{
    return triangle.Vertex[0] != -1 && triangle.Vertex[1] != -1 && triangle.Vertex[2] != -1;
}

// Walks one fan of corners around a vertex and hands every corner its vertex
// normal. Runs are consecutive corners joined by smooth pairs; every corner
// of a run gets the normalised sum of the run's face normals (each once, in
// walk order from the run's first corner), a corner in no smooth pair its
// own face normal.
class NormalAverager {
public:
    NormalAverager(const CQvModel& model, double threshold, TQvPointList& normals,
                   std::vector<char>& done)
        : model_(model), threshold_(threshold), normals_(normals), done_(done)
    {
    }

    // An open fan from its first corner (across-leaving -1) along across-arriving.
    void AroundOpenVertex(std::int32_t first)
    {
        fan_.clear();
        for (std::int32_t k = first; k != -1; k = model_.EdgePairing[k].acrossArriving)
            fan_.push_back(k);
        bool runOpen = false;
        for (std::size_t j = 0; j + 1 < fan_.size(); ++j)
            Step(j, j + 1, runOpen);
        if (runOpen)
            CloseRun(fan_.size() - 1);
        else
            GiveOwn(fan_.back());
    }

    // A closed fan from its smallest corner y0: the pairs (y[m-1], y0),
    // (y0, y1), ..., (y[m-2], y[m-1]); a run still open at the end goes on
    // over the wrap up to the first crease.
    void AroundClosedVertex(std::int32_t start)
    {
        fan_.clear();
        std::int32_t last = model_.EdgePairing[start].acrossLeaving;
        fan_.push_back(last);  // walk order: y[m-1], y0, y1, ..., y[m-2]
        for (std::int32_t k = start; k != last; k = model_.EdgePairing[k].acrossArriving)
            fan_.push_back(k);
        const std::size_t m = fan_.size();
        bool runOpen = false;
        bool creased = false;
        for (std::size_t j = 0; j < m; ++j)
            creased |= !Step(j, (j + 1) % m, runOpen);
        if (!creased) {
            sum_ = Face(fan_[0]);
            for (std::size_t j = 1; j < m; ++j)
                sum_ = sum_ + Face(fan_[j]);
            runStart_ = 0;
            WriteRun(m);
        } else if (runOpen) {
            std::size_t end = 0;  // position of the run's last corner after the wrap
            while (Smooth(fan_[end], fan_[end + 1])) {
                ++end;
                sum_ = sum_ + Face(fan_[end]);
            }
            WriteRun(m + end + 1);
        }
    }

private:
    const TQvVector3f& Face(std::int32_t corner) const { return model_.FaceNormals[corner / 3]; }

    // The crease test, in single precision like the stored normals; a NaN makes a crease.
    bool Smooth(std::int32_t a, std::int32_t b) const
    {
        const TQvVector3f& fa = Face(a);
        const TQvVector3f& fb = Face(b);
        float d = (fa.x * fb.x + fa.y * fb.y) + fa.z * fb.z;
        return static_cast<double>(d) > threshold_;
    }

    // One pair (fan_[j], fan_[next]); false for a crease.
    bool Step(std::size_t j, std::size_t next, bool& runOpen)
    {
        if (Smooth(fan_[j], fan_[next])) {
            if (!runOpen) {
                runOpen = true;
                runStart_ = j;
                sum_ = Face(fan_[j]);
            }
            sum_ = sum_ + Face(fan_[next]);
            return true;
        }
        if (runOpen) {
            CloseRun(j);
            runOpen = false;
        } else {
            GiveOwn(fan_[j]);
        }
        return false;
    }

    void CloseRun(std::size_t last) { WriteRun(last + 1); }

    // Fan positions runStart_ up to (not including) `end`, counted over the wrap.
    void WriteRun(std::size_t end)
    {
        TQvVector3f normal = sum_;
        normal.Normalize();
        for (std::size_t j = runStart_; j < end; ++j)
            Give(fan_[j % fan_.size()], normal);
    }

    void GiveOwn(std::int32_t corner) { Give(corner, Face(corner)); }

    void Give(std::int32_t corner, const TQvVector3f& normal)
    {
        normals_[corner] = normal;
        done_[corner] = 1;
    }

    const CQvModel& model_;
    const double threshold_;
    TQvPointList& normals_;  // one per corner
    std::vector<char>& done_;            // set once a corner has its normal
    std::vector<std::int32_t> fan_;  // the fan's corners in walk order
    std::size_t runStart_ = 0;       // fan position of the open run's first corner
    TQvVector3f sum_;                // the open run's face normals so far
};

void AverageFans(CQvModel& model, float maxAngleDegrees)
{
    const std::size_t corners = 3 * model.Triangles.size();
    const double threshold = Cosine(static_cast<double>(maxAngleDegrees) * 3.141592653589793 / 180.0);
    TQvPointList normals(corners);
    std::vector<char> done(corners, 0);
    NormalAverager averager(model, threshold, normals, done);
    for (std::size_t i = 0; i < corners; ++i) {
        if (done[i])
            continue;
        const auto start = static_cast<std::int32_t>(i);
        std::int32_t k = start;
        while (model.EdgePairing[k].acrossLeaving != -1 && model.EdgePairing[k].acrossLeaving != start)
            k = model.EdgePairing[k].acrossLeaving;
        if (model.EdgePairing[k].acrossLeaving == start)
            averager.AroundClosedVertex(start);
        else
            averager.AroundOpenVertex(k);
    }
    // Nothing below allocates: the model changes only once every normal is made.
    model.VertexNormals.swap(normals);
    for (std::size_t t = 0; t < model.Triangles.size(); ++t)
        for (int c = 0; c < 3; ++c)
            model.Triangles[t].Normal[c] = static_cast<std::int32_t>(3 * t + c);
}

}  // namespace

bool CalcMeshVolume(const CQvModel* model, float* volume)
{
    if (!model || !volume)
        return false;
    *volume = 0.0f;
    const TQvVector3f* origin = nullptr;
    double sum = 0.0;
    for (const CQvIndexedTriangle& triangle : model->Triangles) {
        if (!HasAllVertices(triangle))
            continue;
        const TQvVector3f& a = model->Vertices[triangle.Vertex[0]];
        if (!origin)
            origin = &a;
        Point3d p = Relative(a, *origin);
        Point3d q = Relative(model->Vertices[triangle.Vertex[1]], *origin);
        Point3d r = Relative(model->Vertices[triangle.Vertex[2]], *origin);
        sum += r.x * (p.y * q.z - p.z * q.y) + r.y * (q.x * p.z - p.x * q.z) + r.z * (p.x * q.y - q.x * p.y);
    }
    *volume = static_cast<float>(sum / 6.0);
    return true;
}

bool ListOpenEdges(CQvModel* model, std::vector<OpenEdge>& out)
{
    out.clear();
    if (!model || model->Triangles.empty() || !BuildMeshTopology(model))
        return false;
    const std::size_t vertexCount = model->Vertices.size();
    for (std::size_t t = 0; t < model->Triangles.size(); ++t) {
        const CQvIndexedTriangle& triangle = model->Triangles[t];
        if (!IsValidTriangle(triangle, vertexCount))
            continue;
        const std::int32_t* v = triangle.Vertex;
        for (int c = 0; c < 3; ++c)
            if (model->EdgePairing[3 * t + c].acrossLeaving == -1)
                out.push_back({v[c], v[(c + 1) % 3]});
    }
    return out.empty();
}

bool AverageVertexNormals(CQvModel* model, float maxAngleDegrees)
{
    if (!model || model->FaceNormals.size() < model->Triangles.size() || !BuildMeshTopology(model))
        return false;
    try {
        AverageFans(*model, maxAngleDegrees);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
