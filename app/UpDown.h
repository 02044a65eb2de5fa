// An up-down control: two auto-repeating arrow buttons beside an edit. It
// keeps no position and no range; each step reports a delta as the common
// up-down does with its default range: -1 for the up arrow (or the Up and
// Right keys) and +1 for the down arrow (Down and Left), so a handler that
// computes "value - delta" raises the value with the up arrow. A horizontal
// one has a left and a right arrow: right counts as up, left as down.
#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    // Named "c<controlId>".
    UpDown(int controlId, QWidget* parent, Qt::Orientation orientation = Qt::Vertical);

    // The up (or right) and down (or left) arrows.
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

    // The Up and Down keys pressed in `buddy` step the control as its arrows do.
    void SetArrowKeysBuddy(QWidget* buddy);
    // Lets go of an arrow held down: its repeat ends until it is pressed again.
    void Release();

signals:
    void DeltaPos(int delta);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
    QPointer<QWidget> m_buddy;  // may be null
};
