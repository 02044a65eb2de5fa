/*
 * Reads one scale factor, refuses values that are not positive or would change nothing, then takes
 * the picked model and has the base class run Scale on it.
 */
#include "DialogEnlarge.h"

#include "DataExchange.h"
#include "scene/RenderingObjectModel.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

CDialogEnlarge::CDialogEnlarge(QWidget* parent)
    : CDialogModelTransform(CVesk3DManagerPickObject::PM_ENLARGE, "拡大縮小", parent), m_edit(MakeValueEdit(1181))
{
    DDX_Text(m_edit, m_factor, false);
    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("倍率"), this));
    fields->addWidget(m_edit);
    LayOut(fields, {MakeCommandButton("拡大縮小"), MakeCloseButton(), MakePickResetButton()});
}

void CDialogEnlarge::OnOK()
{
    if (!DDX_Text(m_edit, m_factor, true))
        return;
    // Tested before TakePickedModel, which clears the picks, so a refused factor leaves the model
    // picked for another try.
    if (m_factor <= 0.0f)
        return Message("倍率は正の数を指定してください。");
    // 1 is also the starting value of m_factor, so pressing the button on an untouched field ends
    // here.
    if (m_factor == 1.0f)
        return Message("倍率を指定してください。");
    CRenderingObjectModel* model = TakePickedModel();
    if (model)
        RunChange([&] { return model->Scale(m_factor); });
}
