// A rendering object that records what the base asks of it, and a dialog
// that records its closing.
#pragma once

#include "scene/RenderingObject.h"
#include "scene/RenderingObjectDialog.h"

#include <string>
#include <vector>

// Stands in for a rendering object and its dialog, so that a test can check which calls reach them
// and in what order. Draw calls and dialog closings append short texts to a log the test passes
// in, and sharing one log between several fakes shows their relative order. Neither class owns the
// log, which must outlive them; without one only the counters work.
class CFakeRenderingObject : public CRenderingObject {
public:
    explicit CFakeRenderingObject(float faceAlpha = 1.0f, std::vector<std::string>* log = nullptr)
        : CRenderingObject(QStringLiteral("fake"), 3.0f, 1.0f, faceAlpha, 9.0f, 0, 0, 0xC0C0C0, 0), m_log(log)
    {
    }

    void SetState(int state) override
    {
        // The base still does its own work, so the object's state is real; the counter goes up
        // even when the same state is set again.
        CRenderingObject::SetState(state);
        ++stateChanges;
    }
    int GetType() const override { return ROT_GEOMETRICMODEL; }
    bool GetBoundingBox(TQvVector3f&, TQvVector3f&) override { return false; }
    QString GetInformation() override { return QString(); }
    bool GetPickPoint(const CPickInformation& hit, TQvVector3f& point, int, int) const override
    {
        // The fourth name comes back as x, so a test can tell which hit was used: names[3] of 7
        // gives (7, 0, 0). The point is written even when the result is false.
        point = TQvVector3f(static_cast<float>(hit.names[3]), 0, 0);
        return hit.nameCount > 3;
    }
    bool GetPickLineVertices(const CPickInformation&, std::vector<TQvVector3f>&) const override { return false; }
    bool GetPickTriangle(const CPickInformation&, TQvVector3f[3]) const override { return false; }
    void DrawPickedElement(const CPickInformation&) const override {}
    void DrawPoints(int mode) override { Record("points", mode); }
    void DrawLines(int mode) override { Record("lines", mode); }
    // The flag is left out of the log, so mode 2 gives "faces2" whatever its value.
    void DrawFaces(int mode, bool) override { Record("faces", mode); }
    void DrawLabel(int mode) override { Record("label", mode); }

    int stateChanges = 0;

private:
    void Record(const char* part, int mode)
    {
        if (m_log)
            m_log->push_back(std::string(part) + std::to_string(mode));
    }

    std::vector<std::string>* m_log;
};

class CFakeDialog : public CRenderingObjectDialog {
public:
    CFakeDialog(int id, CRenderingObject* object, std::vector<std::string>* log = nullptr)
        : m_id(id), m_object(object), m_log(log)
    {
    }
    int GetDialogId() const override { return m_id; }
    CRenderingObject* GetRenderingObject() const override { return m_object; }
    // Only records the call and deletes nothing, so the count can be read afterwards and shows a
    // second closing as 2.
    void DestroyDialog() override
    {
        ++destroyed;
        if (m_log)
            m_log->push_back("dialog" + std::to_string(m_id));
    }

    int destroyed = 0;

private:
    int m_id;
    CRenderingObject* m_object;
    std::vector<std::string>* m_log;
};
