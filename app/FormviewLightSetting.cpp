/*
 * Edits one light of a view live: an accepted change is written to the light and the view is
 * redrawn at once. The light's numbers are rows, and a row number indexes m_rows, m_values,
 * m_positions and kRowIds alike, while kGroups tells which rows belong together and how they
 * scale, step and are checked. A handler for a row brings m_values and m_positions up to date,
 * sends the row's whole group through WriteGroup and ends with Reapply. m_values is the page's own
 * copy, filled from the light by OnInitDialog.
 */
#include "FormviewLightSetting.h"

#include "DataExchange.h"
#include "UpDown.h"
#include "scene/OpenGLLightView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace {

// What a row's value is; rows of one group are consecutive.
enum Group { G_POSITION, G_AMBIENT, G_DIFFUSE, G_SPECULAR, G_SPOT_DIRECTION, G_EXPONENT, G_CUTOFF,
             G_CONSTANT, G_LINEAR, G_QUADRATIC };

// How the rows firstRow to firstRow + count - 1 behave.
struct GroupTraits {
    int firstRow;
    int count;
    int sliderMaximum;  // 0: no slider
    int scale;          // slider position = value x scale + offset
    // Spot direction uses 100, so values from -1 to 1 cover positions 0 to 200 and 0 sits in the
    // middle.
    int offset;
    // Change of the value per unit of the up-down's delta, with the sign reversed.
    double spinStep;
    bool spinClamped;   // an up-down step stays within 0 to 1
    bool rangeChecked;  // the data exchange refuses a value outside 0 to 1
};

// One entry for each Group value in the enum's order, with ascending first rows: GroupOf searches
// by the rows and turns the index it finds into a Group.
const GroupTraits kGroups[] = {
    {0, 3, 0, 1, 0, 0.1, false, false},       // position
    {3, 3, 100, 100, 0, 0.1, true, true},     // ambient
    {6, 3, 100, 100, 0, 0.1, true, true},     // diffuse
    {9, 3, 100, 100, 0, 0.1, true, false},    // specular
    {12, 3, 200, 100, 100, 0.1, false, false},  // spot direction
    {15, 1, 128, 1, 0, 1.0, false, false},    // exponent
    {16, 1, 180, 1, 0, 1.0, false, false},    // cutoff
    {17, 1, 100, 100, 0, 0.1, true, false},   // constant attenuation
    {18, 1, 100, 100, 0, 0.1, true, false},   // linear attenuation
    {19, 1, 100, 100, 0, 0.1, true, false},   // quadratic attenuation
};

// The control ids of each row: edit, up-down and slider (0: none).
struct RowIds {
    int edit;
    int spin;
    int slider;
};
// The row order must match both kGroups and the `sources` table in OnInitDialog.
const RowIds kRowIds[CFormviewLightSetting::kValueCount] = {
    {1016, 1040, 0},    {1017, 1041, 0},    {1018, 1042, 0},     // position X, Y, Z
    {1019, 1043, 1212}, {1020, 1044, 1211}, {1021, 1045, 1210},  // ambient R, G, B
    {1022, 1046, 1219}, {1023, 1047, 1218}, {1024, 1048, 1217},  // diffuse
    {1025, 1049, 1228}, {1026, 1050, 1227}, {1027, 1051, 1226},  // specular
    {1029, 1053, 1230}, {1030, 1054, 1231}, {1031, 1055, 1232},  // spot direction X, Y, Z
    {1032, 1056, 1233}, {1033, 1057, 1229},                      // exponent, cutoff
    {1034, 1058, 1213}, {1035, 1059, 1214}, {1036, 1060, 1215},  // attenuations
};

// Moves on while the next group starts at or before `row`: row 13 passes the starts 3, 6, 9 and
// 12, stops before 15 and gives G_SPOT_DIRECTION. A row beyond the last start belongs to the last
// group.
Group GroupOf(int row)
{
    int group = 0;
    while (group + 1 < static_cast<int>(std::size(kGroups)) && kGroups[group + 1].firstRow <= row)
        ++group;
    return static_cast<Group>(group);
}

const GroupTraits& TraitsOf(int row) { return kGroups[GroupOf(row)]; }

const char* const kXyz[] = {"X", "Y", "Z"};
const char* const kRgb[] = {"R", "G", "B"};
const char* const kSpot[] = {"Direction X", "Y", "Z", "Exponent", "Cutoff"};
const char* const kAttenuations[] = {"Constant", "Linear", "Quadratic"};

}  // namespace

CFormviewLightSetting::CFormviewLightSetting(COpenGLLightView& view, int index, QWidget* parent)
    : CSettingsPage(IDD, parent),
      m_view(view),
      m_index(index),
      m_enable(new QCheckBox(QStringLiteral("Enabled"), this)),
      m_types(new QButtonGroup(this))
{
    // The controls come first, since OnInitDialog fills them.
    CreateControls();
    OnInitDialog();
}

void CFormviewLightSetting::CreateControls()
{
    for (int row = 0; row < kValueCount; ++row) {
        const RowIds& ids = kRowIds[row];
        Row& r = m_rows[row];
        r.edit = new QLineEdit(this);
        r.edit->setObjectName(QStringLiteral("c%1").arg(ids.edit));
        r.edit->setAlignment(Qt::AlignRight);
        r.edit->setMaximumWidth(64);
        // textEdited is emitted for the user's typing, not for text set by the program, so showing
        // values in the edits does not call OnChangeValue.
        connect(r.edit, &QLineEdit::textEdited, this, [this, row] { OnChangeValue(row); });
        r.spin = new UpDown(ids.spin, this);
        connect(r.spin, &UpDown::DeltaPos, this, [this, row](int delta) { OnDeltaposSpin(row, delta); });
        // Stays null for the position rows, so code that uses a row's slider tests it first.
        r.slider = nullptr;
        if (ids.slider) {
            r.slider = new QSlider(Qt::Horizontal, this);
            r.slider->setObjectName(QStringLiteral("c%1").arg(ids.slider));
            r.slider->setRange(0, TraitsOf(row).sliderMaximum);
            r.slider->setMinimumWidth(100);
            // valueChanged is emitted for setValue too, which is why ShowOnSliders blocks the
            // signals.
            connect(r.slider, &QSlider::valueChanged, this, [this, row] { OnHScroll(row); });
        }
    }
    m_enable->setObjectName(QStringLiteral("c1135"));
    connect(m_enable, &QCheckBox::clicked, this, &CFormviewLightSetting::OnClickedEnable);
    auto* directional = new QRadioButton(QStringLiteral("平行光源"), this);
    auto* positional = new QRadioButton(QStringLiteral("点光源"), this);
    directional->setObjectName(QStringLiteral("c%1").arg(LT_DIRECTIONAL));
    positional->setObjectName(QStringLiteral("c%1").arg(LT_POSITIONAL));
    // The control numbers double as button ids, so checkedId() gives LT_DIRECTIONAL or
    // LT_POSITIONAL directly.
    m_types->addButton(directional, LT_DIRECTIONAL);
    m_types->addButton(positional, LT_POSITIONAL);
    connect(m_types, &QButtonGroup::idClicked, this, &CFormviewLightSetting::OnClickedType);

    auto* page = new QGridLayout(this);
    auto* type = new QHBoxLayout;
    type->addWidget(m_enable);
    type->addWidget(directional);
    type->addWidget(positional);
    type->addStretch();
    page->addLayout(type, 0, 0, 1, 2);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    page->addLayout(left, 1, 0);
    page->addLayout(right, 1, 1);
    AddGroup(left, "Vector/Position", kGroups[G_POSITION].firstRow, 3, kXyz);
    AddGroup(left, "Ambient", kGroups[G_AMBIENT].firstRow, 3, kRgb);
    AddGroup(left, "Diffuse", kGroups[G_DIFFUSE].firstRow, 3, kRgb);
    AddGroup(right, "Specular", kGroups[G_SPECULAR].firstRow, 3, kRgb);
    // Rows 12 to 16, three groups in one box: direction, exponent and cutoff. The attenuation box
    // likewise joins rows 17 to 19.
    AddGroup(right, "Spot", kGroups[G_SPOT_DIRECTION].firstRow, 5, kSpot);
    AddGroup(right, "Attenuation", kGroups[G_CONSTANT].firstRow, 3, kAttenuations);
    left->addStretch();
    right->addStretch();
}

// Places controls that CreateControls has already made; the box's layout makes them children of
// the box.
void CFormviewLightSetting::AddGroup(QVBoxLayout* column, const char* title, int firstRow, int count,
                                     const char* const* labels)
{
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* grid = new QGridLayout(box);
    for (int k = 0; k < count; ++k) {
        const Row& row = m_rows[firstRow + k];
        grid->addWidget(new QLabel(QString::fromUtf8(labels[k]), box), k, 0);
        grid->addWidget(row.edit, k, 1);
        grid->addWidget(row.spin, k, 2);
        if (row.slider)
            grid->addWidget(row.slider, k, 3);
    }
    column->addWidget(box);
}

void CFormviewLightSetting::OnInitDialog()
{
    const LightSetting& light = m_view.GetLight(m_index);
    m_enabled = light.enabled != 0;
    // Pointers in row order let one loop copy the light's separate fields.
    const float* sources[kValueCount] = {
        &light.position[0],      &light.position[1],      &light.position[2],
        &light.ambient[0],       &light.ambient[1],       &light.ambient[2],
        &light.diffuse[0],       &light.diffuse[1],       &light.diffuse[2],
        &light.specular[0],      &light.specular[1],      &light.specular[2],
        &light.spotDirection[0], &light.spotDirection[1], &light.spotDirection[2],
        &light.spotExponent,     &light.spotCutoff,       &light.constantAttenuation,
        &light.linearAttenuation, &light.quadraticAttenuation};
    for (int row = 0; row < kValueCount; ++row) {
        // The value must be stored before the next line, as SliderPosition reads m_values.
        m_values[row] = *sources[row];
        m_positions[row] = SliderPosition(row);
    }
    // The fourth position component tells the type as in OpenGL: 0 is a directional light, another
    // value a positional one. setChecked emits no click, so OnClickedType does not run.
    m_types->button(light.position[3] != 0.0f ? LT_POSITIONAL : LT_DIRECTIONAL)->setChecked(true);
    UpdateData(false);
}

bool CFormviewLightSetting::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_enable->setChecked(m_enabled);
        for (int row = 0; row < kValueCount; ++row)
            DDX_Text(m_rows[row].edit, m_values[row], false);
        ShowOnSliders(0, kValueCount);
        return true;
    }
    // The edits are read into a copy, so one refused text leaves m_values, m_positions and
    // m_enabled as they were.
    float values[kValueCount];
    std::copy(std::begin(m_values), std::end(m_values), values);
    for (int row = 0; row < kValueCount; ++row) {
        QLineEdit* edit = m_rows[row].edit;
        // The number is read before its range is tested; the table asks for that test in the
        // ambient and diffuse rows.
        if (!DDX_Text(edit, values[row], true) ||
            (TraitsOf(row).rangeChecked && !DDV_MinMax(edit, values[row], 0.0f, 1.0f)))
            return false;
    }
    std::copy(std::begin(values), std::end(values), m_values);
    // The positions come from the sliders themselves, not from the values just read; OnHScroll
    // relies on this to learn where the slider was moved.
    for (int row = 0; row < kValueCount; ++row)
        if (m_rows[row].slider)
            m_positions[row] = m_rows[row].slider->value();
    m_enabled = m_enable->isChecked();
    return true;
}

int CFormviewLightSetting::SliderPosition(int row) const
{
    const GroupTraits& traits = TraitsOf(row);
    if (!traits.sliderMaximum)
        return 0;
    // The integer part of the scaled value + 0.5; the slider shows no more than its ends.
    const double scaled = double(m_values[row]) * traits.scale + traits.offset + 0.5;
    // Ambient 0.25 gives 25.5 and position 25; spot direction -0.5 gives -50 + 100 + 0.5 = 50.5
    // and position 50. The clamp comes before the cast, so a huge value cannot overflow the int.
    return static_cast<int>(std::clamp(scaled, 0.0, double(traits.sliderMaximum)));
}

float CFormviewLightSetting::SliderValue(int row, int position) const
{
    const GroupTraits& traits = TraitsOf(row);
    // Inverts SliderPosition: spot direction position 50 gives (50 - 100) x 0.01 = -0.5.
    return static_cast<float>((position - traits.offset) * (1.0 / traits.scale));
}

void CFormviewLightSetting::ShowOnSliders(int firstRow, int count)
{
    for (int row = firstRow; row < firstRow + count; ++row) {
        if (QSlider* slider = m_rows[row].slider) {
            // Without the block, setValue would emit valueChanged and enter OnHScroll, which reads
            // the page and writes the light again.
            const QSignalBlocker blocker(slider);
            slider->setValue(m_positions[row]);
        }
    }
}

void CFormviewLightSetting::OnHScroll(int row)
{
    // Takes over the edits and the new slider position together; when an edit is refused, the
    // light keeps its values.
    if (!UpdateData(true))
        return;
    const GroupTraits& traits = TraitsOf(row);
    // The whole group takes its values from the sliders, not just the moved row: with diffuse
    // green at 0.257, moving red turns green into 0.26.
    for (int r = traits.firstRow; r < traits.firstRow + traits.count; ++r)
        m_values[r] = SliderValue(r, m_positions[r]);
    WriteGroup(row);
    UpdateData(false);
    Reapply();
}

void CFormviewLightSetting::OnChangeValue(int row)
{
    float value = 0.0f;
    // Text that is no number yet, or is out of range in a checked group, is passed over, and the
    // light keeps the last value accepted.
    if (!ReadTextQuietly(m_rows[row].edit, value) || (TraitsOf(row).rangeChecked && (value < 0.0f || value > 1.0f)))
        return;
    m_values[row] = value;
    const GroupTraits& traits = TraitsOf(row);
    for (int r = traits.firstRow; r < traits.firstRow + traits.count; ++r)
        m_positions[r] = SliderPosition(r);
    ShowOnSliders(traits.firstRow, traits.count);
    // No UpdateData(false) here, unlike in the slider and up-down handlers: it would rewrite the
    // edit while the user types in it.
    WriteGroup(row);
    Reapply();
}

void CFormviewLightSetting::OnDeltaposSpin(int row, int delta)
{
    if (!UpdateData(true))
        return;
    const GroupTraits& traits = TraitsOf(row);
    // A delta of -1 takes an ambient 0.5 to 0.6, and an exponent of 10 to 11.
    m_values[row] += -delta * traits.spinStep;
    // Without the clamp a value may leave the slider's range; SliderPosition then limits the
    // position alone.
    if (traits.spinClamped)
        m_values[row] = std::clamp(m_values[row], 0.0f, 1.0f);
    // Needed before UpdateData(false), which sets the sliders from m_positions and not from
    // m_values.
    m_positions[row] = SliderPosition(row);
    WriteGroup(row);
    UpdateData(false);
    Reapply();
}

void CFormviewLightSetting::OnClickedEnable()
{
    if (!UpdateData(true))
        return;
    // m_enabled was taken from the check box by the UpdateData(true) above.
    m_view.GetLight(m_index).enabled = m_enabled ? 1 : 0;
    Reapply();
}

void CFormviewLightSetting::OnClickedType(int)
{
    // The page's values as they are, without reading the edits first.
    WritePosition();
    Reapply();
}

void CFormviewLightSetting::WritePosition()
{
    // With w 1 the three values are a place, with w 0 a direction, so the type and the position
    // are written together as one vector.
    const float w = m_types->checkedId() == LT_POSITIONAL ? 1.0f : 0.0f;
    const float position[4] = {m_values[0], m_values[1], m_values[2], w};
    m_view.SetLightParameter(m_index, GL_POSITION, position);
}

void CFormviewLightSetting::WriteGroup(int row)
{
    LightSetting& light = m_view.GetLight(m_index);
    // The rows of a group are adjacent in m_values, so a pointer to the first one passes the whole
    // vector.
    const float* first = &m_values[TraitsOf(row).firstRow];
    switch (GroupOf(row)) {
    case G_POSITION: WritePosition(); break;
    case G_AMBIENT: m_view.SetLightParameter(m_index, GL_AMBIENT, first); break;
    case G_DIFFUSE: m_view.SetLightParameter(m_index, GL_DIFFUSE, first); break;
    case G_SPECULAR: m_view.SetLightParameter(m_index, GL_SPECULAR, first); break;
    case G_SPOT_DIRECTION: m_view.SetLightParameter(m_index, GL_SPOT_DIRECTION, first); break;
    // From here on the groups have a single value, stored straight in the view's LightSetting
    // through the reference.
    case G_EXPONENT: light.spotExponent = *first; break;
    case G_CUTOFF: light.spotCutoff = *first; break;
    case G_CONSTANT: light.constantAttenuation = *first; break;
    case G_LINEAR: light.linearAttenuation = *first; break;
    case G_QUADRATIC: light.quadraticAttenuation = *first; break;
    }
}

void CFormviewLightSetting::Reapply()
{
    // Called once the light holds the new values; update() queues the repaint instead of painting
    // at once.
    m_view.ReloadModelView();
    m_view.update();
}
