/*
 * Builds the option pages' controls and moves values between them and plain numbers. Each maker
 * gives its control an object name from the id and a parent, and Qt then deletes the control with
 * that parent. The DDX functions run in two directions chosen by `saveAndValidate`, so one page
 * routine can both fill its controls and read them back. The two Apply functions pass a size on to
 * a rendering object.
 */
#include "OptionPageControls.h"

#include "ColorSwatch.h"
#include "DataExchange.h"
#include "scene/RenderingObject.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <vector>

namespace {

template <class Control>
Control* Named(Control* control, int id)
{
    control->setObjectName(QStringLiteral("c%1").arg(id));
    return control;
}

}  // namespace

QLineEdit* MakeNumberEdit(int id, QWidget* parent)
{
    auto* edit = Named(new QLineEdit(parent), id);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(96);
    return edit;
}

QCheckBox* MakeCheckBox(int id, const char* text, QWidget* parent)
{
    return Named(new QCheckBox(QString::fromUtf8(text), parent), id);
}

QRadioButton* MakeRadioButton(int id, const char* text, QButtonGroup* group, int index, QWidget* parent)
{
    auto* button = Named(new QRadioButton(QString::fromUtf8(text), parent), id);
    group->addButton(button, index);
    return button;
}

QComboBox* MakeDropList(int id, std::initializer_list<const char*> items, QWidget* parent)
{
    // Qt selects the first item added to an empty list, so a new non-empty list stands at index 0
    // until DDX_CBIndex writes another.
    auto* list = Named(new QComboBox(parent), id);
    for (const char* item : items)
        list->addItem(QString::fromUtf8(item));
    return list;
}

ColorSwatch* MakeChoosingSwatch(int id, QWidget* parent)
{
    auto* swatch = new ColorSwatch(id, parent);
    QObject::connect(swatch, &ColorSwatch::clicked, swatch, &ColorSwatch::ChooseColor);
    return swatch;
}

QGroupBox* MakeGroupBox(const char* caption, QWidget* parent)
{
    return new QGroupBox(QString::fromUtf8(caption), parent);
}

bool DDX_Reals(std::span<QLineEdit* const> edits, std::span<float> values, bool saveAndValidate)
{
    if (!saveAndValidate) {
        for (std::size_t i = 0; i < edits.size(); ++i)
            DDX_Text(edits[i], values[i], false);
        return true;
    }
    // Reads go into a copy, so a refused edit leaves every value as it was: with values 1, 2, 3
    // and edits "4", "x", "6", the second edit ends the loop and the caller still has 1, 2, 3.
    std::vector<float> read(values.begin(), values.end());
    for (std::size_t i = 0; i < edits.size(); ++i)
        if (!DDX_Text(edits[i], read[i], true))
            return false;
    std::copy(read.begin(), read.end(), values.begin());
    return true;
}

void DDX_Check(QCheckBox* box, int& value, bool saveAndValidate)
{
    if (saveAndValidate)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

void DDX_Radio(QButtonGroup* group, int& value, bool saveAndValidate)
{
    if (saveAndValidate) {
        value = group->checkedId();
        return;
    }
    if (QAbstractButton* button = group->button(value)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked unless it lets go for a moment.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

void DDX_CBIndex(QComboBox* list, int& value, bool saveAndValidate)
{
    // An index outside the list is written as no selection: with three items, 0 to 2 select, while
    // 3 or -5 become -1.
    if (saveAndValidate)
        value = list->currentIndex();
    else
        list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
}

void ApplyPointSize(CRenderingObject& object, float size)
{
    // The test comes first because a dropped display list has to be built again, which an
    // unchanged size does not need.
    if (size == object.GetPointSize())
        return;
    object.SetPointSize(size);
    object.DeleteDisplayLists(DL_POINTS);
}

void ApplyLineWidth(CRenderingObject& object, float width)
{
    if (width == object.GetLineWidth())
        return;
    object.SetLineWidth(width);
    object.DeleteDisplayLists(DL_LINES);
}
