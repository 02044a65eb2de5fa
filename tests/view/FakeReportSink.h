// A report sink that stands for the main view: both report dialogs open
// unless closed, every text written and every code row selected recorded.
#pragma once

#include "scene/PickReportSink.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <utility>
#include <vector>

class CFakeReportSink : public CPickReportSink {
public:
    explicit CFakeReportSink(CVesk3DManagerPickObject& picks) : m_picks(picks) { m_picks.SetReportSink(this); }
    ~CFakeReportSink() override { m_picks.SetReportSink(nullptr); }

    bool IsReportDialogOpen(ReportDialog dialog) const override { return open[dialog]; }
    void SetReportText(ReportDialog dialog, const QString& value) override
    {
        text[dialog] = value;
        writes.emplace_back(dialog, m_picks.GetPicks().GetSize());
    }
    void SelectCodeRow(CRenderingObject* object, std::uint32_t index) override { rows.emplace_back(object, index); }

    bool open[2] = {true, true};
    QString text[2];
    // Each text written: the dialog and the number of picks at that time.
    std::vector<std::pair<ReportDialog, std::size_t>> writes;
    std::vector<std::pair<CRenderingObject*, std::uint32_t>> rows;

private:
    CVesk3DManagerPickObject& m_picks;
};
