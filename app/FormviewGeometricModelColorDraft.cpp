/*
 * Extends the class colour page with three edits for a direction vector. The base constructor
 * fills the scheme's controls; this one adds the direction's edits below them and shows the page
 * again. On apply, the base calls the UpdateData override here, so both parts are read before
 * WriteScheme sends them to the model.
 */
#include "FormviewGeometricModelColorDraft.h"

#include "DataExchange.h"
#include "scene/RenderingObjectGeometricModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

CFormviewGeometricModelColorDraft::CFormviewGeometricModelColorDraft(
    CRenderingObjectGeometricModel* object, QWidget* parent)
    : CFormviewClassColor(
          IDD, "抜き勾配[度]",
          ReadClassColorScheme(*object, &CRenderingObjectGeometricModel::GetFaceColorDraft,
                               &CRenderingObjectGeometricModel::GetDraftColorFlags,
                               &CRenderingObjectGeometricModel::GetDraftColorThresholds),
          parent),
      m_object(object)
{
    std::copy_n(object->GetDraftDirection(), 3, m_direction);
    auto* group = new QGroupBox(QStringLiteral("抜き方向"), this);
    auto* layout = new QGridLayout(group);
    static const char* const kLabels[3] = {"X :", "Y :", "Z :"};
    for (int i = 0; i < 3; ++i) {
        m_directionEdits[i] = new QLineEdit(group);
        m_directionEdits[i]->setObjectName(QStringLiteral("c%1").arg(1007 + i));
        m_directionEdits[i]->setAlignment(Qt::AlignRight);
        layout->addWidget(new QLabel(QString::fromUtf8(kLabels[i]), group), i, 0);
        layout->addWidget(m_directionEdits[i], i, 1);
    }
    // Spans the four columns the base page uses.
    Grid()->addWidget(group, kFirstFreeRow, 0, 1, 4);
    // The base constructor could run only its own UpdateData; this call reaches the override, now
    // that the direction's edits exist.
    UpdateData(false);
}

bool CFormviewGeometricModelColorDraft::UpdateData(bool saveAndValidate)
{
    // The base part is taken first: when a direction is refused afterwards, the borders and
    // switches are already stored in the page, but the false return keeps ApplySettings from
    // writing to the model.
    if (!CFormviewClassColor::UpdateData(saveAndValidate))
        return false;
    // One loop serves both directions of the exchange, and m_direction takes the three numbers
    // only after all were accepted.
    float direction[3];
    std::copy_n(m_direction, 3, direction);
    for (int i = 0; i < 3; ++i) {
        if (!DDX_Text(m_directionEdits[i], direction[i], saveAndValidate))
            return false;
    }
    std::copy_n(direction, 3, m_direction);
    return true;
}

void CFormviewGeometricModelColorDraft::WriteScheme(const ClassColorScheme& scheme)
{
    WriteClassColorScheme(*m_object, scheme, &CRenderingObjectGeometricModel::SetFaceColorDraft,
                          &CRenderingObjectGeometricModel::SetDraftColorFlags,
                          &CRenderingObjectGeometricModel::SetDraftColorThresholds);
    // m_direction is current here, because ApplySettings calls WriteScheme only after
    // UpdateData(true) succeeded.
    m_object->SetDraftDirection(m_direction[0], m_direction[1], m_direction[2]);
}
