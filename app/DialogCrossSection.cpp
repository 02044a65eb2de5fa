/*
 * Keeps the view's plane 0 in step with the picked point, the typed normal and the invert box. A
 * change to any of them leads to UpdatePlane: the pick through the hook set in the constructor,
 * the edits and the box through their signals. OnDestroy has to clear that hook, because it
 * captures this dialog and would otherwise call into a destroyed object.
 */
#include "DialogCrossSection.h"

#include "DataExchange.h"
#include "PickedObjects.h"
#include "Vesk3DView.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void InvalidateView(CVesk3DView* view)
{
    // The callers pass a QPointer, which turns null once the view is destroyed, and OnDestroy can
    // run after that.
    if (view)
        view->update();
}

}  // namespace

CDialogCrossSection::CDialogCrossSection(CVesk3DView& view, QWidget* parent)
    : CDialogPickTool(CVesk3DManagerPickObject::PM_CROSSSECTION, "断面表示", parent), m_view(&view),
      m_invertBox(new QCheckBox(QStringLiteral("可視領域反転"), this))
{
    auto* normal = new QGridLayout;
    AddXyzRows(normal, "面法線ベクトル", 1007, m_normalEdits);
    for (int i = 0; i < 3; ++i) {
        DDX_Text(m_normalEdits[i], m_normal[i], false);
        // Typed text only: every keystroke moves the plane when the normal reads.
        connect(m_normalEdits[i], &QLineEdit::textEdited, this, [this] { UpdatePlane(true); });
    }
    m_invertBox->setObjectName(QStringLiteral("c1139"));
    connect(m_invertBox, &QCheckBox::clicked, this, [this] { UpdatePlane(); });
    normal->addWidget(m_invertBox, normal->rowCount(), 0, 1, 2);
    auto* fields = new QVBoxLayout;
    fields->addLayout(normal);
    QPushButton* close = MakeCloseButton();
    close->setDefault(true);  // Enter closes this dialog
    LayOut(fields, {close, MakePickResetButton()});

    m_view->SectionDialogOpen = 1;
    if (auto* picks = CVesk3DManagerPickObject::GetInstance())
        picks->CrossSectionPickHook = [this] { UpdatePlane(); };
    InvalidateView(m_view);
}

bool CDialogCrossSection::ReadNormal(bool quiet)
{
    // A working copy, written back only when all three edits have been read, so one bad edit
    // cannot leave a normal made of new and old parts.
    float normal[3];
    for (int i = 0; i < 3; ++i) {
        normal[i] = m_normal[i];
        const bool read = quiet ? ReadTextQuietly(m_normalEdits[i], normal[i])
                                : DDX_Text(m_normalEdits[i], normal[i], true);
        if (!read)
            return false;
    }
    std::copy(normal, normal + 3, m_normal);
    return true;
}

void CDialogCrossSection::UpdatePlane(bool quiet)
{
    if (!ReadNormal(quiet))
        return;
    m_invert = m_invertBox->isChecked();
    const CPickObjectPtrArray& picks = CurrentPickManager().GetPicks();
    // With no pick or several, the plane stays as it is, though m_normal and m_invert have already
    // taken the new input.
    if (picks.GetSize() == 1 && m_view) {
        TQvVector3f p;
        if (!picks[0].GetPoint(p))
            return;
        const double s = m_invert ? 1.0 : -1.0;
        const double a = s * m_normal[0], b = s * m_normal[1], c = s * m_normal[2];
        double* plane = m_view->PlaneEquation[0];
        plane[0] = a;
        plane[1] = b;
        plane[2] = c;
        // Makes the equation zero at p. With normal (0, 0, 1), no inversion and p.z = 5, c is -1
        // and this term is 5: a point at z = 3 gives 2, one at z = 8 gives -3. Inverting flips all
        // four signs and so swaps the sides.
        plane[3] = -(a * p.x + b * p.y + c * p.z);
        m_view->PlaneOn[0] = 1;
    }
    InvalidateView(m_view);
}

void CDialogCrossSection::OnDestroy()
{
    if (auto* picks = CVesk3DManagerPickObject::GetInstance())
        picks->CrossSectionPickHook = nullptr;
    CDialogPickTool::OnDestroy();
    if (m_view)
        m_view->SectionDialogOpen = 0;
    InvalidateView(m_view);
}

void CDialogCrossSection::OnButtonPickReset()
{
    CurrentPickManager().ResetPick();
    // Only the flag is cleared; the coefficients stay until the next UpdatePlane with one pick
    // overwrites them.
    if (m_view)
        m_view->PlaneOn[0] = 0;
    InvalidateView(m_view);
}
