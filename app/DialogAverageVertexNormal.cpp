/*
 * Smooths the picked model's vertex normals up to a typed angle: the edit is read into m_maxAngle,
 * the pick is taken, and the work runs inside RunChange, whose callback returns false when the
 * averaging fails.
 */
#include "DialogAverageVertexNormal.h"

#include "DataExchange.h"
#include "UserMessage.h"
#include "core/MeshMeasures.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObjectModel.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

CDialogAverageVertexNormal::CDialogAverageVertexNormal(QWidget* parent)
    : CDialogModelTransform(CVesk3DManagerPickObject::PM_AVERAGEVERTEXNORMAL, "頂点法線平均化", parent),
      m_edit(MakeValueEdit(1181))
{
    DDX_Text(m_edit, m_maxAngle, false);
    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("平均化最大角度"), this));
    fields->addWidget(m_edit);
    LayOut(fields, {MakeCommandButton("適用"), MakeCloseButton(), MakePickResetButton()});
}

void CDialogAverageVertexNormal::OnOK()
{
    if (!DDX_Text(m_edit, m_maxAngle, true))
        return;
    // Zero is accepted; only a negative angle is refused.
    if (m_maxAngle < 0.0f)
        return Message("平均化最大角度を指定してください。");
    CRenderingObjectModel* model = TakePickedModel();
    if (!model)
        return;
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    if (manager->GetShadingMode() == 1) {
        // Yes switches the mode before the normals are computed, No keeps flat shading but still
        // averages, and Cancel leaves before either the shading mode or the normals change.
        const QMessageBox::StandardButton answer = AskYesNoCancel(QString::fromUtf8(kFlatShadingQuestion), this);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes)
            manager->SetShadingMode(2);
    }
    RunChange([&] {
        if (!AverageVertexNormals(model->GetModel(), m_maxAngle))
            return false;
        manager->UpdateRenderingObjects(DL_FACES);
        return true;
    });
}
