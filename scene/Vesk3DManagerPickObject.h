// CVesk3DManagerPickObject: the program's pick manager. It adds the pick mode
// (which tool dialog asks for picks), derives the pick filter from it and runs
// the mode's report after every change of the pick list: a measurement or an
// element's properties as text with overlays, the selection of the picked
// object, the tool model's position. The dialogs the texts go to, the code
// list, the pick-decision dialog and the cross-section dialog belong to the
// application: they are reached through the report sink and hooks that do
// nothing until set.
#pragma once

#include "scene/ManagerPickObject.h"
#include "scene/PickReportSink.h"

#include <QString>
#include <QStringList>

#include <functional>

class CVesk3DManagerPickObject : public CManagerPickObject {
public:
    enum PickMode {
        PM_NONE = 0,
        PM_SELECT = 1,
        PM_EXPORT = 11,
        PM_ROTATIONCENTER = 12,
        PM_RENDERINGCENTER = 13,
        PM_TRANSLATE = 14,
        PM_ROTATE = 15,
        PM_ENLARGE = 16,
        PM_DELETEFACET = 17,
        PM_AVERAGEVERTEXNORMAL = 18,
        PM_MEASURE_COORDINATE = 21,
        PM_MEASURE_DISTANCE = 22,
        PM_MEASURE_POINTFACE = 23,
        PM_MEASURE_ANGLE3POINTS = 24,
        PM_MEASURE_ANGLE2FACES = 25,
        PM_MEASURE_CIRCLE = 26,
        PM_MEASURE_PLANE = 27,
        PM_ELEMENT_POINT = 31,
        PM_ELEMENT_LINE = 32,
        PM_ELEMENT_FACE = 33,
        PM_ELEMENT_OBJECT = 34,
        PM_MINMAX = 41,
        PM_VOLUME = 42,
        PM_PROJECTIONAREA = 43,
        PM_ISSOLID = 44,
        PM_CROSSSECTION = 45,
        PM_TOOLMODEL = 46,
    };

    CVesk3DManagerPickObject();
    ~CVesk3DManagerPickObject() override;

    // The live pick manager, or null.
    static CVesk3DManagerPickObject* GetInstance();

    // Another mode is stored and resets the picks; returns the previous mode.
    int SetPickMode(int mode) override;
    int GetPickMode() const override { return m_pickMode; }
    // Un-picks an equivalent pick, or appends the pick (clearing the list
    // first when it is full); then the current mode's report runs.
    void TogglePickObject(std::unique_ptr<CPickObject> pick) override;
    // Hides the decision dialog, clears everything and derives the filter of
    // the current mode.
    void ResetPick() override;
    // Deletes the candidate pick whatever object it refers to and hides the
    // decision dialog.
    void RemoveCandidatePick(CRenderingObject* object) override;

    // Where the reports go; null: the dialogs count as closed and no code
    // list is open.
    void SetReportSink(CPickReportSink* sink) { m_reportSink = sink; }
    // Hides the pick-decision dialog when its window exists.
    std::function<void()> HideDecisionDialogHook;
    // The cross-section dialog's pick handler, when that dialog exists.
    std::function<void()> CrossSectionPickHook;

private:
    using ReportDialog = CPickReportSink::ReportDialog;

    void RunReport();
    void HideDecisionDialog();

    // The reports of the modes. A dialog report does nothing while its dialog
    // is closed; with another number of picks than it needs it empties the
    // text and the overlays; when a point, a face or a computation fails it
    // changes nothing.
    void SelectPickedObject();
    void ReportCoordinate();
    void ReportDistance();
    void ReportPointFaceDistance();
    void ReportAngle3Points();
    void ReportAngle2Faces();
    void ReportCircle3Points();
    void ReportPlane3Points();
    void ReportVertexProperty();
    void ReportNcElementProperty();
    void ReportTriangleProperty();
    void ReportObjectProperty();
    void PlaceToolModel();

    // True when the dialog is open and the list holds `needed` picks; with
    // another number the text and the overlays are emptied.
    bool BeginReport(ReportDialog dialog, std::size_t needed);
    // The coordinate and vertex reports: the point of the one pick.
    void ReportPointCoordinates(ReportDialog dialog);
    void WriteReport(ReportDialog dialog, const QStringList& lines);
    // The point of pick `i` of a full list.
    bool GetPickPoint(std::size_t i, TQvVector3f& point) const;
    bool GetPickPoints(TQvVector3f* points, std::size_t count) const;
    // The mode-23 filters: points (any element with its exact point while
    // "要素上任意点ピック" is on) or faces.
    void SetPointFaceFilter(bool face);

    int m_pickMode = PM_NONE;
    CPickReportSink* m_reportSink = nullptr;  // not owned; null when no view
};
