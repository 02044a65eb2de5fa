/*
 * Edits one clipping plane of the view as an inequality with a limit d, turning signs on the way
 * in and out. OnInitDialog fills the member values from the view, and UpdateData moves them
 * between members and controls. Each handler for typing, check boxes and the up-down first reads
 * the controls and, if that succeeds, calls ApplyPlane, which writes the view's arrays and asks
 * for a repaint.
 */
#include "FormviewUserDefinedPlaneClipping.h"

#include "DataExchange.h"
#include "UpDown.h"
#include "Vesk3DView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int kFirstCoefficient = 1157;
const char* const kTermLabels[] = {"x +", "y +", "z ="};

}  // namespace

CFormviewUserDefinedPlaneClipping::CFormviewUserDefinedPlaneClipping(CVesk3DView& view, int planeNumber,
                                                                     QWidget* parent)
    : CSettingsPage(IDD, parent),
      m_view(view),
      m_planeNumber(planeNumber),
      m_enable(new QCheckBox(QStringLiteral("有効"), this)),
      m_invert(new QCheckBox(QStringLiteral("可視領域反転"), this))
{
    m_enable->setObjectName(QStringLiteral("c1135"));
    m_invert->setObjectName(QStringLiteral("c1139"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_enable, 0, 0, 1, 8);
    grid->addWidget(new QLabel(QStringLiteral("クリッピング平面の方程式"), this), 1, 0, 1, 8);
    // Edits take the even grid columns 0, 2, 4 and 6, the term labels 1, 3 and 5; column 7 is left
    // for the up-down of d.
    for (int k = 0; k < 4; ++k) {
        m_coefficients[k] = new QLineEdit(this);
        m_coefficients[k]->setObjectName(QStringLiteral("c%1").arg(kFirstCoefficient + k));
        m_coefficients[k]->setAlignment(Qt::AlignRight);
        m_coefficients[k]->setMaximumWidth(72);
        grid->addWidget(m_coefficients[k], 2, 2 * k);
        if (k < 3)
            grid->addWidget(new QLabel(QString::fromUtf8(kTermLabels[k]), this), 2, 2 * k + 1);
        // textEdited comes from the user's typing, not from setText, so filling the edits from
        // code does not start an apply.
        connect(m_coefficients[k], &QLineEdit::textEdited, this,
                &CFormviewUserDefinedPlaneClipping::OnChangeCoefficient);
    }
    auto* stepD = new UpDown(1234, this);
    stepD->SetArrowKeysBuddy(m_coefficients[3]);
    grid->addWidget(stepD, 2, 7);
    grid->addWidget(m_invert, 3, 0, 1, 8);
    grid->setRowStretch(4, 1);
    connect(m_enable, &QCheckBox::clicked, this, &CFormviewUserDefinedPlaneClipping::OnCheck);
    connect(m_invert, &QCheckBox::clicked, this, &CFormviewUserDefinedPlaneClipping::OnCheck);
    connect(stepD, &UpDown::DeltaPos, this, &CFormviewUserDefinedPlaneClipping::OnDeltaposD);
    OnInitDialog();
}

void CFormviewUserDefinedPlaneClipping::OnInitDialog()
{
    // The view keeps a x + b y + c z + d >= 0 (glClipPlane); the page shows
    // the same half-space as -a x - b y - c z <= d, invert unchecked.
    const double* plane = m_view.PlaneEquation[m_planeNumber];
    m_enableValue = m_view.PlaneOn[m_planeNumber] != 0;
    m_invertValue = false;
    // For example the view's plane (0, 0, 1, -5) keeps z >= 5; the page gets c = -1 and d = -5,
    // that is -z <= -5.
    for (int k = 0; k < 3; ++k)
        m_values[k] = static_cast<float>(-plane[k]);
    m_values[3] = static_cast<float>(plane[3]);
    UpdateData(false);
}

bool CFormviewUserDefinedPlaneClipping::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_enable->setChecked(m_enableValue);
        m_invert->setChecked(m_invertValue);
        for (int k = 0; k < 4; ++k)
            DDX_Text(m_coefficients[k], m_values[k], false);
        return true;
    }
    // Reads into a copy, so that a refusal in a later edit leaves m_values as they were instead of
    // half updated.
    float read[4];
    std::copy(std::begin(m_values), std::end(m_values), read);
    for (int k = 0; k < 4; ++k)
        if (!DDX_Text(m_coefficients[k], read[k], true))
            return false;
    std::copy(std::begin(read), std::end(read), m_values);
    ReadCheckBoxes();
    return true;
}

void CFormviewUserDefinedPlaneClipping::ReadCheckBoxes()
{
    m_enableValue = m_enable->isChecked();
    m_invertValue = m_invert->isChecked();
}

void CFormviewUserDefinedPlaneClipping::ApplyPlane()
{
    // Unchecked, s = -1 undoes the signs of OnInitDialog: c = -1, d = -5 gives (0, 0, 1, -5)
    // again. Checked, s = 1 gives (0, 0, -1, 5), the other side of the same plane.
    const double s = m_invertValue ? 1.0 : -1.0;
    double* plane = m_view.PlaneEquation[m_planeNumber];
    for (int k = 0; k < 3; ++k)
        plane[k] = m_values[k] * s;
    plane[3] = -m_values[3] * s;
    m_view.PlaneOn[m_planeNumber] = m_enableValue ? 1 : 0;
    m_view.update();
}

void CFormviewUserDefinedPlaneClipping::OnChangeCoefficient()
{
    // All four edits must parse before a member changes; the plane applied is thus never a mix of
    // new and old coefficients.
    float read[4];
    for (int k = 0; k < 4; ++k)
        if (!ReadTextQuietly(m_coefficients[k], read[k]))
            return;
    std::copy(std::begin(read), std::end(read), m_values);
    ReadCheckBoxes();
    ApplyPlane();
}

void CFormviewUserDefinedPlaneClipping::OnCheck()
{
    if (UpdateData(true))
        ApplyPlane();
}

void CFormviewUserDefinedPlaneClipping::OnDeltaposD(int delta)
{
    if (!UpdateData(true))
        return;
    // The step is subtracted: a delta of -1 takes d from 5 to 6. The read above makes it start
    // from the text now in the edit.
    m_values[3] -= static_cast<float>(delta);
    UpdateData(false);
    ApplyPlane();
}
