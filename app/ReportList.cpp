#include "ReportList.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHeaderView>

#include <algorithm>

namespace {

// The average character width of the face the column widths were made for:
// a 9-point Windows face, whose Latin letters and digits average 6 pixels
// (its dialog base unit).
constexpr double kDesignCharWidth = 6.0;

// The average character width of a font for the texts of the lists, codes
// and numbers: the mean advance of the 52 Latin letters (as Windows measures
// its dialog base unit) or of the ten digits, whichever is wider.
double AverageCharWidth(const QFont& font)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    static const QString digits = QStringLiteral("0123456789");
    const QFontMetricsF metrics(font);
    return std::max(metrics.horizontalAdvance(letters) / letters.size(),
                    metrics.horizontalAdvance(digits) / digits.size());
}

}  // namespace

CReportListModel::CReportListModel(std::span<const ReportColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns)
{
}

int CReportListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CReportListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(m_columns[section].Heading);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[section].Alignment | Qt::AlignVCenter);
    return {};
}

QVariant CReportListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return Text(index.row(), index.column());
    case Qt::TextAlignmentRole: return QVariant::fromValue(m_columns[index.column()].Alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole: return Background(index.row());
    default: return {};
    }
}

void CReportListModel::Refresh()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

CReportList::CReportList(int controlId, QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("c%1").arg(controlId));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // The selection stays as visible when the list has no focus.
    QPalette colors = palette();
    colors.setColor(QPalette::Inactive, QPalette::Highlight, colors.color(QPalette::Active, QPalette::Highlight));
    colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    colors.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colors);
}

void CReportList::SetModel(CReportListModel* model)
{
    setModel(model);
    for (std::size_t i = 0; i < model->Columns().size(); ++i)
        setColumnWidth(static_cast<int>(i), ScaledWidth(model->Columns()[i].Width));
}

int CReportList::ScaledWidth(int width) const
{
    return qRound(width * AverageCharWidth(font()) / kDesignCharWidth);
}

int CReportList::GetSelectedRow() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CReportList::SelectRow(int row)
{
    selectRow(row);
    scrollTo(model()->index(row, 0));
}

void CReportList::contextMenuEvent(QContextMenuEvent* event) { emit RightClicked(event->globalPos()); }
