/*
 * Edits the text settings of one corner, which are taken from the view when the page is built and
 * written back only in ApplySettings. Size, mode and user text pass through members by way of
 * UpdateData, while the colour stays in its swatch until it is applied. The radio buttons also
 * decide whether the text box accepts typing.
 */
#include "FormviewOptionTextField.h"

#include "ColorSwatch.h"
#include "DataExchange.h"
#include "OptionPageControls.h"
#include "Vesk3DView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// The caption of radio 1204 names what the corner's system text tells.
constexpr const char* kSystemTextCaptions[4] = {
    "システムデフォルト（ショートカットキー説明）",
    "システムデフォルト（マウス操作説明）",
    "システムデフォルト（画面情報）",
    "システムデフォルト（バージョン番号）",
};

}  // namespace

CFormviewOptionTextField::CFormviewOptionTextField(CVesk3DView* view, int corner, QWidget* parent)
    : CSettingsPage(IDD, parent),
      m_view(view),
      m_corner(corner),
      m_color(MakeChoosingSwatch(1243, this)),
      m_sizeEdit(MakeNumberEdit(1171, this)),
      m_modes(new QButtonGroup(this)),
      m_text(new QPlainTextEdit(this))
{
    m_text->setObjectName(QStringLiteral("c1181"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of being typed into the text.
    m_text->setTabChangesFocus(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("文字の色："), this), 0, 0);
    grid->addWidget(m_color, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("文字の大きさ："), this), 1, 0);
    grid->addWidget(m_sizeEdit, 1, 1, Qt::AlignLeft);
    // The mask keeps the index within the four captions: a corner of 5 would give caption 1. The 0
    // passed here and the 1 below are the values m_mode takes.
    grid->addWidget(MakeRadioButton(1204, kSystemTextCaptions[corner & 3], m_modes, 0, this), 2, 0, 1, 3);
    grid->addWidget(MakeRadioButton(1205, "ユーザー定義", m_modes, 1, this), 3, 0, 1, 3);
    grid->addWidget(m_text, 4, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    connect(m_modes, &QButtonGroup::buttonClicked, this, &CFormviewOptionTextField::OnClickedMode);

    m_color->SetColor(ColorValueOf(view->GetTextFieldColor(corner)));
    m_size = view->GetTextField(corner).GetSize();
    m_mode = view->IsUserDefinedTextField(corner) ? 1 : 0;
    m_userText = view->GetUserDefinedText(corner);
    UpdateData(false);
    // Checking a radio button from code emits no buttonClicked, so the text box's first state has
    // to be set here.
    EnableUserText();
}

bool CFormviewOptionTextField::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        DDX_Text(m_sizeEdit, m_size, false);
        DDX_Radio(m_modes, m_mode, false);
        m_text->setPlainText(m_userText);
        return true;
    }
    // The size is read into a local, so a refused or out-of-range entry returns before m_size,
    // m_mode or m_userText has changed.
    float size = m_size;
    if (!DDX_Text(m_sizeEdit, size, true)
        || !DDV_MinMax(m_sizeEdit, size, CVesk3DView::kMinFontSize, CVesk3DView::kMaxFontSize))
        return false;
    m_size = size;
    DDX_Radio(m_modes, m_mode, true);
    m_userText = m_text->toPlainText();
    return true;
}

void CFormviewOptionTextField::ApplySettings(bool ok)
{
    if (!ok || !UpdateData(true))
        return;
    m_view->SetTextFieldColor(m_corner, m_color->GetColor());
    // A new size drops the field's list and font; both are made again when it is next drawn.
    COGLJTextField& field = m_view->GetTextField(m_corner);
    if (m_size != field.GetSize())
        field.SetSize(m_size);
    m_view->SetUserDefinedTextField(m_corner, m_mode == 1);
    m_view->SetUserDefinedText(m_corner, m_userText);
}

void CFormviewOptionTextField::OnClickedMode()
{
    // Only the mode is read, not the whole page, so a half-typed size is not checked on a click.
    m_mode = m_modes->checkedId();
    EnableUserText();
}

void CFormviewOptionTextField::EnableUserText()
{
    m_text->setEnabled(m_mode == 1);
}
