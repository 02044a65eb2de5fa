#include "UpDown.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    button->setFixedWidth(16);
    return button;
}

}  // namespace

UpDown::UpDown(int controlId, QWidget* parent)
    : QWidget(parent),
      m_up(ArrowButton(Qt::UpArrow, this)),
      m_down(ArrowButton(Qt::DownArrow, this))
{
    setObjectName(QStringLiteral("c%1").arg(controlId));
    setFocusPolicy(Qt::TabFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { emit DeltaPos(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit DeltaPos(1); });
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
