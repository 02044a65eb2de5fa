/*
 * Settles a click that hit several things, while the pick manager holds one of them as the
 * candidate. The buttons and the wheel ask the view to step it, accept moves it into the pick
 * list, and reject deletes it. The dialog keeps no pick state of its own, so an action works on
 * whatever candidate the manager holds at that moment.
 */
#include "DialogPickObjectDecision.h"

#include "DialogButtons.h"
#include "Vesk3DView.h"
#include "scene/PickObject.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QWheelEvent>

CDialogPickObjectDecision::CDialogPickObjectDecision(CVesk3DView* view) : QDialog(view), m_view(view)
{
    setWindowFlag(Qt::Tool);
    setWindowTitle(QStringLiteral("ピックオブジェクト決定"));
    QPushButton* take = CommandButton(1, "決定", this);
    take->setDefault(true);
    connect(take, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton* cancel = CommandButton(2, "ｷｬﾝｾﾙ", this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* next = CommandButton(1111, "次", this);
    connect(next, &QPushButton::clicked, this, &CDialogPickObjectDecision::OnBnClickedNext);
    QPushButton* previous = CommandButton(1115, "前", this);
    connect(previous, &QPushButton::clicked, this, &CDialogPickObjectDecision::OnBnClickedPrevious);
    auto* layout = new QGridLayout(this);
    layout->addWidget(previous, 0, 0);
    layout->addWidget(next, 0, 1);
    layout->addWidget(take, 1, 0);
    layout->addWidget(cancel, 1, 1);
}

void CDialogPickObjectDecision::accept()
{
    if (CManagerPickObject* picks = CManagerPickObject::GetInstance())
        picks->TogglePickObject(picks->TakeCandidatePick());
    // Hidden first, so that the view's repaint does not wait for this dialog.
    QDialog::accept();
    m_view->UpdateAfterPickAnswer();
}

void CDialogPickObjectDecision::reject()
{
    // Dropped before the repaint is requested, so the view is drawn without the candidate.
    if (CManagerPickObject* picks = CManagerPickObject::GetInstance())
        picks->DeleteCandidatePick();
    m_view->update();
    QDialog::reject();
}

void CDialogPickObjectDecision::OnBnClickedNext() { m_view->StepCandidate(1); }

void CDialogPickObjectDecision::OnBnClickedPrevious() { m_view->StepCandidate(-1); }

void CDialogPickObjectDecision::wheelEvent(QWheelEvent* event)
{
    // The event is rebuilt because its local position refers to this dialog. With the view's
    // corner at global (100, 50), a turn at global (130, 90) reaches the view as (30, 40).
    QWheelEvent forwarded(m_view->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                          event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                          event->phase(), event->inverted(), event->source());
    QApplication::sendEvent(m_view, &forwarded);
    event->accept();
}
