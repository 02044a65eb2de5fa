// CPickReportSink: what the pick manager's reports need of the application:
// whether the measure or element-property dialog is open, the text it shows,
// and the row of a code in a tool path's open NC code list. The main view
// implements it and removes itself before it goes: the pick manager lives
// longer than the view.
#pragma once

#include <QString>

#include <cstdint>

class CRenderingObject;

class CPickReportSink {
public:
    // The two dialogs reports are written into.
    enum ReportDialog { RD_MEASURE, RD_ELEMENTPROPERTY };

    virtual ~CPickReportSink() = default;

    virtual bool IsReportDialogOpen(ReportDialog dialog) const = 0;
    // Stores `text` (lines joined with "\r\n") as the open dialog's result
    // text and shows it.
    virtual void SetReportText(ReportDialog dialog, const QString& text) = 0;
    // Selects the row of code `index` in the object's NC code list when that
    // list is open; only that row, scrolled into view.
    virtual void SelectCodeRow(CRenderingObject* object, std::uint32_t index) = 0;
};
