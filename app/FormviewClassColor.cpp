/*
 * Lays out eight colour classes and seven borders in a grid and carries a scheme between these
 * controls and a table. The constructor copies the scheme, makes the controls and then shows the
 * values, in that order, as UpdateData needs the controls. Applying reads the controls into
 * m_flags and m_borders, joins them with the swatches' colours in a new ClassColorScheme and hands
 * that to the subclass's WriteScheme. The colours are held by the swatches alone, and UpdateData
 * leaves them out.
 */
#include "FormviewClassColor.h"

#include "ColorSwatch.h"
#include "DataExchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// Grid rows: the heading, then class 7 down to class 0 on every other row
// with the border edits on the rows between, then the note.
int ClassRow(int colorClass)
{
    // Class 7 gets row 1 and class 0 row 15, which leaves the even rows 2 to 14 to the borders.
    return 1 + 2 * (7 - colorClass);
}
int BorderRow(int border)
{
    // A border sits just above the class of its own number: border 6 is on row 2, between class 7
    // (row 1) and class 6 (row 3).
    return ClassRow(border) - 1;
}

}  // namespace

CFormviewClassColor::CFormviewClassColor(int dialogId, const char* heading,
                                         const ClassColorScheme& scheme, QWidget* parent)
    : CSettingsPage(dialogId, parent), m_grid(new QGridLayout(this)), m_flags(scheme.Flags)
{
    std::copy(scheme.Borders, scheme.Borders + 7, m_borders);
    AddRows(heading);
    for (int k = 0; k < 8; ++k)
        m_swatches[k]->SetColor(scheme.Colors[k]);
    // Inside this constructor the call runs this class's version, so a subclass with controls of
    // its own calls UpdateData(false) again once they exist.
    UpdateData(false);
}

void CFormviewClassColor::AddRows(const char* heading)
{
    m_grid->setVerticalSpacing(0);
    m_grid->addWidget(new QLabel(QStringLiteral("描画"), this), 0, 0);
    m_grid->addWidget(new QLabel(QString::fromUtf8(heading), this), 0, 3);
    for (int k = 0; k < 8; ++k) {
        m_switches[k] = new QCheckBox(this);
        m_switches[k]->setObjectName(QStringLiteral("c%1").arg(1125 + k));
        m_swatches[k] = new ColorSwatch(1244 + k, this);
        connect(m_swatches[k], &ColorSwatch::clicked, m_swatches[k], &ColorSwatch::ChooseColor);
        m_grid->addWidget(m_switches[k], ClassRow(k), 0);
        m_grid->addWidget(m_swatches[k], ClassRow(k), 1);
        // Marks from each swatch to the borders beside it.
        m_grid->addWidget(new QLabel(QString::fromUtf8(k == 7 ? "＼" : "／"), this), ClassRow(k),
                          2);
    }
    for (int i = 0; i < 7; ++i) {
        m_borderEdits[i] = new QLineEdit(this);
        m_borderEdits[i]->setObjectName(QStringLiteral("c%1").arg(1157 + i));
        m_borderEdits[i]->setAlignment(Qt::AlignRight);
        m_borderEdits[i]->setMaximumWidth(96);
        m_grid->addWidget(m_borderEdits[i], BorderRow(i), 3);
    }
    // The note takes row 16, the last one before kFirstFreeRow.
    m_grid->addWidget(new QLabel(QStringLiteral("（以上、未満計算）"), this), ClassRow(0) + 1, 0, 1,
                      4);
    // The rows keep together at the top left of a larger page area.
    m_grid->setRowStretch(kFirstFreeRow + 1, 1);
    m_grid->setColumnStretch(4, 1);
}

bool CFormviewClassColor::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        // Bit k is switch k: flags of 0x81 check classes 0 and 7.
        for (int k = 0; k < 8; ++k)
            m_switches[k]->setChecked(m_flags >> k & 1);
        for (int i = 0; i < 7; ++i)
            DDX_Text(m_borderEdits[i], m_borders[i], false);
        return true;
    }
    // The edits are read into a copy, so a refused border leaves m_borders and m_flags as they
    // were.
    float borders[7];
    std::copy(m_borders, m_borders + 7, borders);
    for (int i = 0; i < 7; ++i) {
        if (!DDX_Text(m_borderEdits[i], borders[i], true))
            return false;
    }
    std::copy(borders, borders + 7, m_borders);
    m_flags = 0;
    for (int k = 0; k < 8; ++k)
        m_flags |= (m_switches[k]->isChecked() ? 1u : 0u) << k;
    return true;
}

void CFormviewClassColor::ApplySettings(bool ok)
{
    if (!ok || !UpdateData(true))
        return;
    ClassColorScheme scheme{};
    for (int k = 0; k < 8; ++k)
        scheme.Colors[k] = m_swatches[k]->GetColor();
    scheme.Flags = m_flags;
    std::copy(m_borders, m_borders + 7, scheme.Borders);
    WriteScheme(scheme);
}
