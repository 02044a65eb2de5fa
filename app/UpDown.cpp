/*
 * Turns clicks on two arrow buttons, arrow keys on the control itself and Up or Down keys in a
 * watched buddy widget into one signal, DeltaPos. No value is kept here, so the receiver applies
 * the step and enforces its limits. The buttons report through their clicked signal, the control's
 * own keys through keyPressEvent, and the buddy's keys through an event filter.
 */
#include "UpDown.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow, Qt::Orientation orientation, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Clicking an arrow must not move the keyboard focus to the button, so an edit being typed in
    // keeps it.
    button->setFocusPolicy(Qt::NoFocus);
    if (orientation == Qt::Vertical) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        button->setFixedWidth(16);
    } else {
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        button->setFixedHeight(16);
    }
    return button;
}

}  // namespace

UpDown::UpDown(int controlId, QWidget* parent, Qt::Orientation orientation)
    : QWidget(parent),
      m_up(ArrowButton(orientation == Qt::Vertical ? Qt::UpArrow : Qt::RightArrow, orientation, this)),
      m_down(ArrowButton(orientation == Qt::Vertical ? Qt::DownArrow : Qt::LeftArrow, orientation, this))
{
    setObjectName(QStringLiteral("c%1").arg(controlId));
    setFocusPolicy(Qt::TabFocus);
    QBoxLayout* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                                                     : new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (orientation == Qt::Vertical) {
        layout->addWidget(m_up);
        layout->addWidget(m_down);
    } else {
        // Left goes first, so that the arrows point outwards.
        layout->addWidget(m_down);
        layout->addWidget(m_up);
    }
    // Auto-repeat emits clicked again and again while the button is held, so one long press gives
    // a series of steps.
    connect(m_up, &QToolButton::clicked, this, [this] { emit DeltaPos(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit DeltaPos(1); });
}

void UpDown::SetArrowKeysBuddy(QWidget* buddy)
{
    // At most one buddy is watched. The guarded pointer turns null when the buddy is destroyed, so
    // this call stays valid; passing null just ends the watching.
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void UpDown::Release()
{
    // setDown(false) stops the repeat timer without emitting clicked, so letting go adds no step.
    m_up->setDown(false);
    m_down->setDown(false);
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Right:
            emit DeltaPos(-1);
            break;
        case Qt::Key_Down:
        case Qt::Key_Left:
            emit DeltaPos(1);
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_buddy || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Left and Right stay with the buddy, where an edit needs them to move its cursor.
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    emit DeltaPos(key == Qt::Key_Up ? -1 : 1);
    return true;
}
