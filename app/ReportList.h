// The list control of the per-object dialogs in report view: one row per
// item, single full-row selection that stays visible without focus, grid
// lines, headers of fixed widths, texts asked from a model on demand.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <span>

struct ReportColumn {
    const char* Heading;
    Qt::Alignment Alignment;
    int Width;  // pixels for a 9-point Windows face; the list scales it to its own font
};

// The rows of a report list: headings and alignments from a column table,
// texts and row backgrounds from the subclass, asked for on demand.
class CReportListModel : public QAbstractTableModel {
public:
    CReportListModel(std::span<const ReportColumn> columns, QObject* parent);
    std::span<const ReportColumn> Columns() const { return m_columns; }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Every shown text is asked for again (the list's invalidation).
    void Refresh();

protected:
    virtual QString Text(int row, int column) const = 0;
    // The row's background, or an invalid value for the default.
    virtual QVariant Background(int) const { return {}; }

private:
    std::span<const ReportColumn> m_columns;  // static tables
};

class CReportList : public QTableView {
    Q_OBJECT
public:
    explicit CReportList(int controlId, QWidget* parent);
    // Shows the model's rows with its columns' widths, scaled to the list's font.
    void SetModel(CReportListModel* model);
    // A width made for the 9-point Windows face, scaled by the average
    // character width of the list's font over that face's.
    int ScaledWidth(int width) const;
    // The selected row, or -1.
    int GetSelectedRow() const;
    // Selects one row and scrolls it into view.
    void SelectRow(int row);

signals:
    // A right click on the list, at a global position.
    void RightClicked(const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
