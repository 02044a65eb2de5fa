/*
 * Edits a material as nine colour bytes and a whole-number shininess while keeping the floats they
 * came from. Load stores the material in m_loaded and shows it; ApplySettings compares each
 * control with the shown form of m_loaded and takes the stored float where they agree, so m_loaded
 * must be the material last shown or applied. A library preset goes straight to the model and
 * returns to the page through Load.
 */
#include "FormviewGeometricModelColorMaterial.h"

#include "ColorSwatch.h"
#include "DialogButtons.h"
#include "DialogMaterialLibrary.h"
#include "MainFrame.h"
#include "RgbTriad.h"
#include "core/ManagerMaterialLibrary.h"
#include "scene/RenderingObjectGeometricModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// One colour group's box title, its swatch's control id and the ids of its three rows.
struct GroupForm {
    const char* Label;
    int Swatch;
    SliderRowIds Ids[3];  // red, green, blue
};

// In the order of the page's Group enum; the same index selects the triad in m_triads and the
// array in Channels.
const GroupForm kGroups[3] = {
    {"ambient", 1252, {{1019, 1043, 1212}, {1020, 1044, 1211}, {1021, 1045, 1210}}},
    {"diffuse", 1254, {{1022, 1046, 1219}, {1023, 1047, 1218}, {1024, 1048, 1217}}},
    {"specular", 1260, {{1025, 1049, 1228}, {1026, 1050, 1227}, {1027, 1051, 1226}}},
};

constexpr int kMaxShininess = 128;  // OpenGL refuses more and keeps the old exponent

// Returns a pointer into `material`, so it is valid only as long as that object. Elements 0 to 2
// are red, green and blue; a group other than 0 or 1 gives specular.
float* Channels(CQvMaterial& material, int group)
{
    return group == 0 ? material.Ambient : group == 1 ? material.Diffuse : material.Specular;
}

// The shininess rounded; a model's file may hold any number, so it is
// bounded before the conversion (the page then refuses it until corrected).
int ShininessOf(const CQvMaterial& material)
{
    // 29.6 becomes 30.1 and then 30, as the cast cuts the fraction off; an infinity or NaN gives
    // 0.
    const double rounded = material.Shininess + 0.5;
    return std::isfinite(rounded) ? static_cast<int>(std::clamp(rounded, -1e6, 1e6)) : 0;
}

}  // namespace

CFormviewGeometricModelColorMaterial::CFormviewGeometricModelColorMaterial(
    CRenderingObjectGeometricModel* object, QWidget* parent)
    : CSettingsPage(IDD, parent),
      m_object(object),
      m_shininess(new IntSliderRow({1028, 1052, 1225}, kMaxShininess, this))
{
    auto* layout = new QGridLayout(this);
    for (int group = 0; group < 3; ++group) {
        auto* box = new QGroupBox(QString::fromUtf8(kGroups[group].Label), this);
        auto* grid = new QGridLayout(box);
        auto* swatch = new ColorSwatch(kGroups[group].Swatch, box);
        m_triads[group] = new RgbTriad(kGroups[group].Ids, swatch, box);
        grid->addWidget(swatch, 0, 0, 3, 1);
        m_triads[group]->AddTo(grid, 0, 1);
        layout->addWidget(box, group, 0, 1, 2);
    }
    auto* shininess = new QGroupBox(QStringLiteral("shininess"), this);
    auto* grid = new QGridLayout(shininess);
    m_shininess->SliderRow::AddTo(grid, 0, 0);
    layout->addWidget(shininess, 3, 0);
    QPushButton* library = CommandButton(1109, "物質ライブラリ...", this);
    connect(library, &QPushButton::clicked, this,
            &CFormviewGeometricModelColorMaterial::OnClickedMaterialLibrary);
    layout->addWidget(library, 3, 1);
    CQvMaterial material;
    object->GetMaterial(material);
    // Comes last, as Load sets the triads and the shininess row made above.
    Load(material);
}

void CFormviewGeometricModelColorMaterial::Load(const CQvMaterial& material)
{
    // Stored first because the loop reads the channels from this copy: Channels takes a material
    // that is not const, which the parameter is.
    m_loaded = material;
    for (int group = 0; group < 3; ++group) {
        const float* channels = Channels(m_loaded, group);
        m_triads[group]->SetColor(MakeColorValue(
            ChannelToByte(channels[0]), ChannelToByte(channels[1]), ChannelToByte(channels[2])));
    }
    m_shininess->SetValue(ShininessOf(m_loaded));
}

bool CFormviewGeometricModelColorMaterial::UpdateData(bool saveAndValidate)
{
    // Stops at the first row refused; the rows after it are not exchanged.
    for (RgbTriad* triad : m_triads) {
        if (!triad->UpdateData(saveAndValidate))
            return false;
    }
    return m_shininess->UpdateData(saveAndValidate);
}

void CFormviewGeometricModelColorMaterial::ApplySettings(bool ok)
{
    if (!ok || !UpdateData(true))
        return;
    // Starts from a default material, not from m_loaded, so the alphas are the default ones and
    // not the model's.
    CQvMaterial material;
    for (int group = 0; group < 3; ++group) {
        std::uint8_t bytes[3];
        SplitColorValue(m_triads[group]->GetColor(), bytes);
        // Say a loaded channel is shown as 128: if the row still says 128, the loaded float goes
        // back exactly, while 129 gives 129 / 255.
        const float* loaded = Channels(m_loaded, group);
        float* channels = Channels(material, group);
        for (int c = 0; c < 3; ++c)
            channels[c] =
                bytes[c] == ChannelToByte(loaded[c]) ? loaded[c] : ByteToChannel(bytes[c]);
    }
    // A loaded 12.3 is shown as 12; left at 12 it stays 12.3, changed to 13 it becomes 13.0.
    const int shininess = m_shininess->Value();
    material.Shininess =
        shininess == ShininessOf(m_loaded) ? m_loaded.Shininess : static_cast<float>(shininess);
    m_object->SetMaterial(material);
    // The next apply compares with what the model was just given, not with the material first
    // loaded.
    m_loaded = material;
}

void CFormviewGeometricModelColorMaterial::OnClickedMaterialLibrary()
{
    CDialogMaterialLibrary dialog;
    // Set before exec, so that an accepted dialog without a choice can be told apart below.
    dialog.SelectedIndex = -1;
    // The dialog runs its own event loop: the page may be gone, or its host
    // closed (hidden), when it returns.
    const QPointer<CFormviewGeometricModelColorMaterial> alive(this);
    // `alive` is tested before isVisible(), which must not run on a destroyed page.
    if (dialog.exec() != QDialog::Accepted || !alive || !isVisible() || dialog.SelectedIndex < 0)
        return;
    const CQvMaterial preset =
        CManagerMaterialLibrary::GetInstance()->GetMaterial(dialog.SelectedIndex);
    m_object->SetMaterial(preset);
    // The model shows it at once, not only at the view's next repaint.
    CMainFrame::InvalidateActiveView();
    // Read back from the model rather than taken from the preset, so m_loaded matches what the
    // model holds.
    CQvMaterial material;
    m_object->GetMaterial(material);
    Load(material);
}
