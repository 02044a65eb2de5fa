/*
 * Turns the view in steps: each up-down reports a delta, its handler reads the step angle from the
 * edit, and Turn rotates the view by their product and redraws it. A refused step stops the
 * handler before the view is touched.
 */
#include "DialogRotateSlider.h"

#include "DataExchange.h"
#include "UpDown.h"
#include "Vesk3DView.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

CDialogRotateSlider::CDialogRotateSlider(CVesk3DView& view)
    : QDialog(&view, Qt::Tool), m_view(view), m_stepEdit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("c%1").arg(IDD));
    setWindowTitle(QStringLiteral("回転スライダー"));
    m_stepEdit->setObjectName(QStringLiteral("c1175"));
    m_stepEdit->setAlignment(Qt::AlignRight);
    m_stepEdit->setMaximumWidth(64);
    auto* horizontal = new UpDown(1236, this, Qt::Horizontal);
    auto* vertical = new UpDown(1239, this);
    // The handlers are named after the axis turned about, not the direction of the control: the
    // horizontal up-down turns about Y, the vertical one about X.
    connect(horizontal, &UpDown::DeltaPos, this, &CDialogRotateSlider::OnDeltaposSpinY);
    connect(vertical, &UpDown::DeltaPos, this, &CDialogRotateSlider::OnDeltaposSpinX);

    auto* picture = new QLabel(this);
    picture->setPixmap(QIcon(QStringLiteral(":/app/bitmap335.svg")).pixmap(64, 64));
    auto* grid = new QGridLayout(this);
    grid->addWidget(vertical, 0, 0);
    grid->addWidget(picture, 0, 1);
    grid->addWidget(horizontal, 1, 1, Qt::AlignHCenter);
    auto* step = new QHBoxLayout;
    step->addWidget(m_stepEdit);
    step->addWidget(new QLabel(QStringLiteral("度づつ"), this));
    grid->addLayout(step, 2, 0, 1, 2);
    UpdateData(false);
}

bool CDialogRotateSlider::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate)
        return DDX_Text(m_stepEdit, m_stepAngle, false);
    // The edit is read into a local, so a number that is refused or out of range leaves the last
    // good step in m_stepAngle.
    float step = m_stepAngle;
    if (!DDX_Text(m_stepEdit, step, true) || !DDV_MinMax(m_stepEdit, step, 0.001f, 359.999f))
        return false;
    m_stepAngle = step;
    return true;
}

void CDialogRotateSlider::OnDeltaposSpinY(int delta)
{
    if (UpdateData(true))
        Turn(-static_cast<float>(delta) * m_stepAngle, 0.0f, 1.0f);
}

void CDialogRotateSlider::OnDeltaposSpinX(int delta)
{
    if (UpdateData(true))
        Turn(static_cast<float>(delta) * m_stepAngle, 1.0f, 0.0f);
}

// The axis is (ax, ay, 0), so it lies in the XY plane.
void CDialogRotateSlider::Turn(float angle, float ax, float ay)
{
    m_view.Rotate(angle, ax, ay, 0.0f);
    m_view.update();
}
