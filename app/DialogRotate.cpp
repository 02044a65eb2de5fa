/*
 * Turns the picked model about a typed axis and shows that axis as an overlay. The texts are the
 * dialog's state: ShowAxis copies the six axis edits into them and OnOK copies all seven, and
 * AxisPoint converts them to floats on use. OnOK checks the axis and the angle before it takes the
 * picked model, so a refused input leaves the pick alone.
 */
#include "DialogRotate.h"

#include "MainFrame.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/RenderingObjectModel.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Indexes 0 to 2 are the start point and 3 to 5 the end point, so this also serves as the count of
// axis texts.
constexpr int kAngle = 6;  // the angle's place among the texts

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CDialogRotate::CDialogRotate(QWidget* parent)
    : CDialogModelTransform(CVesk3DManagerPickObject::PM_ROTATE, "回転移動", parent)
{
    auto* grid = new QGridLayout;
    AddXyzRows(grid, "回転軸　始点", 1007, m_edits);
    AddXyzRows(grid, "回転軸　終点", 1010, m_edits + 3);
    m_edits[kAngle] = MakeValueEdit(1165);
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("回転角度"), this), row, 0);
    grid->addWidget(m_edits[kAngle], row, 1);
    // setText doesn't emit textEdited, so filling the edits from code never redraws the axis.
    for (int i = 0; i < 7; ++i)
        m_edits[i]->setText(m_texts[i]);
    // Typing into the axis moves the drawn axis; the angle draws nothing.
    for (int i = 0; i < kAngle; ++i)
        connect(m_edits[i], &QLineEdit::textEdited, this, [this] {
            ShowAxis();
            CMainFrame::InvalidateActiveView();
        });
    auto* fields = new QVBoxLayout;
    fields->addLayout(grid);
    LayOut(fields, {MakeCommandButton("回転移動"), MakeCloseButton(), MakePickResetButton()});
}

float CDialogRotate::TextToFloat(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const char* first = bytes.constData();
    const char* const last = first + bytes.size();
    while (first != last && std::strchr(" \t\n\v\f\r", *first))
        ++first;
    // The sign is taken by hand because from_chars accepts no plus. For " -1.5mm" the blank and
    // the minus are skipped, 1.5 is read up to the "m", and the result is -1.5.
    const bool negative = first != last && *first == '-';
    if (first != last && (*first == '-' || *first == '+'))
        ++first;
    // Only a decimal number counts: the words "inf" and "nan" read as 0.
    const bool startsNumber =
        first != last && (IsDigit(*first) || (*first == '.' && last - first > 1 && IsDigit(first[1])));
    double value = 0.0;
    if (!startsNumber || std::from_chars(first, last, value, std::chars_format::general).ec != std::errc())
        return 0.0f;
    // 1e39 fits a double but not a float, so the range has to be checked again after narrowing.
    const float narrowed = static_cast<float>(negative ? -value : value);
    return std::isfinite(narrowed) ? narrowed : 0.0f;
}

TQvVector3f CDialogRotate::AxisPoint(int first) const
{
    return {TextToFloat(m_texts[first]), TextToFloat(m_texts[first + 1]), TextToFloat(m_texts[first + 2])};
}

void CDialogRotate::ShowAxis()
{
    for (int i = 0; i < kAngle; ++i)
        m_texts[i] = m_edits[i]->text();
    CDisplayObjectPtrArray& overlays = CManagerTemporaryObject::GetInstance()->GetList();
    // The whole overlay list is emptied, not just the previous axis.
    overlays.RemoveAll();
    overlays.Append(std::make_unique<CDisplayObject>(std::vector<TQvVector3f>{AxisPoint(0), AxisPoint(3)}));
}

void CDialogRotate::OnActivate()
{
    SetPickModeAndInvalidate(PickMode());
    ShowAxis();
    CMainFrame::InvalidateActiveView();
}

void CDialogRotate::OnOK()
{
    for (int i = 0; i < 7; ++i)
        m_texts[i] = m_edits[i]->text();
    const TQvVector3f start = AxisPoint(0), end = AxisPoint(3);
    const float angle = TextToFloat(m_texts[kAngle]);
    // Two equal points give no direction to turn about. The initial texts give (0, 0, 0) and (0,
    // 0, 10), which is the Z axis.
    if (start == end)
        return Message("回転軸を指定してください。");
    // An empty or unreadable angle converts to 0, so it gets this message too.
    if (angle == 0.0f)
        return Message("回転角度を指定してください。");
    CRenderingObjectModel* model = TakePickedModel();
    // The lambda captures locals by reference, so it must run before OnOK returns.
    if (model)
        RunChange([&] { return model->Rotate(start, end, angle); });
}
