// The controls the option pages make alike, each named "c<control id>":
// number edits, check boxes, radio buttons that report their index through a
// button group, drop-down lists, colour swatches that open the colour dialog
// when clicked, and captioned group boxes; their exchanges with values; and
// the size setters the pages share.
#pragma once

#include <initializer_list>
#include <span>

class ColorSwatch;
class CRenderingObject;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// A right-aligned edit for a number.
QLineEdit* MakeNumberEdit(int id, QWidget* parent);
QCheckBox* MakeCheckBox(int id, const char* text, QWidget* parent);
// A radio button joined to `group` under `index` (the value the group's
// checked id gives).
QRadioButton* MakeRadioButton(int id, const char* text, QButtonGroup* group, int index, QWidget* parent);
// A drop-down list (not editable) of `items`, in order.
QComboBox* MakeDropList(int id, std::initializer_list<const char*> items, QWidget* parent);
// A swatch whose click runs the colour dialog on its colour.
ColorSwatch* MakeChoosingSwatch(int id, QWidget* parent);
QGroupBox* MakeGroupBox(const char* caption, QWidget* parent);

// The exchange of real-number edits with their values, edit i with value i:
// reading takes the values only when every edit holds a number (the first
// that does not is refused with the data exchange's message).
bool DDX_Reals(std::span<QLineEdit* const> edits, std::span<float> values, bool saveAndValidate);

// The exchanges of these controls with an int (true reads the control,
// false writes it); none of them can fail.
// 1 checked, 0 not.
void DDX_Check(QCheckBox* box, int& value, bool saveAndValidate);
// The checked button's index, -1 when none is; writing an index without a
// button unchecks them all.
void DDX_Radio(QButtonGroup* group, int& value, bool saveAndValidate);
// The selected item's index, -1 for none.
void DDX_CBIndex(QComboBox* list, int& value, bool saveAndValidate);

// A point size or line width set from a page: a new value is stored and the
// object's points (lines) display list dropped; an equal one changes nothing.
void ApplyPointSize(CRenderingObject& object, float size);
void ApplyLineWidth(CRenderingObject& object, float width);
