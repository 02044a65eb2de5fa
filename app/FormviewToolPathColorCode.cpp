/*
 * Shows one row per code 0 to 3 with a colour swatch and a draw check box, and carries both to the
 * tool path on apply. The constructor copies the path's colours and flags into the controls, and
 * later edits stay in them. ApplySettings(true) first has UpdateData gather the check boxes into
 * the mask, then hands colours and mask to the path.
 */
#include "FormviewToolPathColorCode.h"

#include "ColorSwatch.h"
#include "scene/RenderingObjectToolPath.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

// The & 0xF keeps the four flags that have a check box, so the mask written back on apply has its
// higher bits clear.
CFormviewToolPathColorCode::CFormviewToolPathColorCode(CRenderingObjectToolPath* object,
                                                       QWidget* parent)
    : CSettingsPage(IDD, parent), m_object(object), m_flags(object->GetCodeColorFlags() & 0xF)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("コード"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("描画"), this), 0, 2);
    for (int code = 0; code < 4; ++code) {
        m_swatches[code] = new ColorSwatch(1244 + code, this);
        m_swatches[code]->SetColor(object->GetLineColorCode(code));
        connect(m_swatches[code], &ColorSwatch::clicked, m_swatches[code],
                &ColorSwatch::ChooseColor);
        m_switches[code] = new QCheckBox(this);
        m_switches[code]->setObjectName(QStringLiteral("c%1").arg(1125 + code));
        // The number is padded to two digits: code 2 gives "G02 :".
        grid->addWidget(
            new QLabel(QStringLiteral("G%1 :").arg(code, 2, 10, QLatin1Char('0')), this), code + 1,
            0);
        grid->addWidget(m_swatches[code], code + 1, 1);
        grid->addWidget(m_switches[code], code + 1, 2);
    }
    // Rows kept for codes to come: black boxes without controls.
    for (int row = 5; row < 9; ++row) {
        auto* box = new QFrame(this);
        box->setFixedSize(40, 20);
        box->setAutoFillBackground(true);
        box->setPalette(QPalette(Qt::black));
        grid->addWidget(new QLabel(QStringLiteral("(stock)"), this), row, 0);
        grid->addWidget(box, row, 1);
    }
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(3, 1);
    UpdateData(false);
}

bool CFormviewToolPathColorCode::UpdateData(bool saveAndValidate)
{
    for (int code = 0; code < 4; ++code) {
        // Clears the code's bit, then puts the box's state there: with mask 1111 and code 2
        // unchecked, 1111 & 1011 gives 1011.
        if (saveAndValidate)
            m_flags = (m_flags & ~(1u << code)) | (m_switches[code]->isChecked() ? 1u : 0u) << code;
        else
            m_switches[code]->setChecked(m_flags >> code & 1);
    }
    return true;
}

void CFormviewToolPathColorCode::ApplySettings(bool ok)
{
    // Leaving here on a cancel keeps the path untouched.
    if (!ok || !UpdateData(true))
        return;
    for (int code = 0; code < 4; ++code)
        m_object->SetLineColorCode(code, m_swatches[code]->GetColor());
    m_object->SetCodeColorFlags(m_flags);
}
