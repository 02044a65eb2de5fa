// The icon of a command that is switched on and off: its picture, and when
// the command is on (the icon's On state, as toolbars and menus ask for a
// checked command) the same picture on a plain highlight, so that the state
// reads at a glance at any size.
#pragma once

#include <QIcon>
#include <QIconEngine>

class CToggleIconEngine : public QIconEngine {
public:
    // `picture`: the command's picture (any icon Qt draws, an SVG here).
    explicit CToggleIconEngine(const QIcon& picture);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    QIcon m_picture;
};
