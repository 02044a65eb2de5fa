// An up-down control: two auto-repeating arrow buttons beside an edit. It
// keeps no position and no range; each step reports a delta as the common
// up-down does with its default range: -1 for the up arrow (or the Up and
// Right keys) and +1 for the down arrow (Down and Left), so a handler that
// computes "value - delta" raises the value with the up arrow.
#pragma once

#include <QWidget>

class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    // Named "c<controlId>".
    UpDown(int controlId, QWidget* parent);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    void DeltaPos(int delta);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};
