/*
 * Reads three offsets from the fields and translates the picked model by them. Input is checked
 * before the pick is taken, and the change itself goes through RunChange of the base class.
 */
#include "DialogTranslate.h"

#include "DataExchange.h"
#include "scene/RenderingObjectModel.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CDialogTranslate::CDialogTranslate(QWidget* parent)
    : CDialogModelTransform(CVesk3DManagerPickObject::PM_TRANSLATE, "平行移動", parent)
{
    auto* grid = new QGridLayout;
    // Fills m_edits, so it has to come before the loop that writes the initial zeros.
    AddXyzRows(grid, "移動量", 1007, m_edits);
    for (int i = 0; i < 3; ++i)
        DDX_Text(m_edits[i], m_offset[i], false);
    auto* fields = new QVBoxLayout;
    fields->addLayout(grid);
    LayOut(fields, {MakeCommandButton("平行移動"), MakeCloseButton(), MakePickResetButton()});
}

void CDialogTranslate::OnOK()
{
    for (int i = 0; i < 3; ++i)
        if (!DDX_Text(m_edits[i], m_offset[i], true))
            return;
    const TQvVector3f offset(m_offset[0], m_offset[1], m_offset[2]);
    // A zero offset would move nothing, so it is answered with a message before the pick is taken.
    if (offset == TQvVector3f(0, 0, 0))
        return Message("移動量を指定してください。");
    CRenderingObjectModel* model = TakePickedModel();
    if (model)
        RunChange([&] { return model->Translate(offset); });
}
