#include "FrameWorkspace.h"

#include "scene/SettingsProfile.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QStatusBar>

#include <cstdint>

namespace {

const QString kSection = QStringLiteral("Workspace");
const QString kStatusBar = QStringLiteral("StatusBar");
// The title bar runs along the window's top edge: just above it where the
// window manager draws it, just below it where the window draws its own. A
// restored placement keeps that edge and the kTitleGrip rows below it on one
// screen's available area along at least kMinVisible pixels of its width, so
// that the bar can be grabbed and the window moved.
constexpr int kMinVisible = 48;
constexpr int kTitleGrip = 16;

bool KeepsTheTitleBarOnAScreen(const QRect& placement)
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    if (placement.width() <= 0 || placement.height() <= 0 || placement.width() > desktop.width() ||
        placement.height() > desktop.height())
        return false;
    const QRect titleEdge(placement.left(), placement.top(), placement.width(), kTitleGrip);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = titleEdge & screen->availableGeometry();
        if (shown.width() >= kMinVisible && shown.height() == kTitleGrip)
            return true;
    }
    return false;
}

// A coordinate, stored as an unsigned 32-bit value (negative ones as their
// two's complement).
int GetCoordinate(const CSettingsProfile& profile, const QString& name)
{
    return static_cast<std::int32_t>(profile.GetInt(name, 0));
}

void WriteCoordinate(CSettingsProfile& profile, const QString& name, int value)
{
    profile.WriteInt(name, static_cast<std::uint32_t>(value));
}

}  // namespace

void SaveWorkspace(const QMainWindow& window, int stateVersion)
{
    CSettingsProfile profile(kSection);
    const QRect placement = window.normalGeometry();
    WriteCoordinate(profile, QStringLiteral("Left"), placement.x());
    WriteCoordinate(profile, QStringLiteral("Top"), placement.y());
    WriteCoordinate(profile, QStringLiteral("Width"), placement.width());
    WriteCoordinate(profile, QStringLiteral("Height"), placement.height());
    profile.WriteInt(QStringLiteral("Maximized"), window.isMaximized() ? 1 : 0);
    profile.WriteString(QStringLiteral("DockState"),
                        QString::fromLatin1(window.saveState(stateVersion).toBase64()));
    // As it would be once the window shows: the window may be closed by now.
    profile.WriteInt(kStatusBar, window.statusBar()->isVisibleTo(&window) ? 1 : 0);
}

void RestoreWorkspace(QMainWindow& window, int stateVersion)
{
    const CSettingsProfile profile(kSection);
    const QRect placement(GetCoordinate(profile, QStringLiteral("Left")),
                          GetCoordinate(profile, QStringLiteral("Top")),
                          GetCoordinate(profile, QStringLiteral("Width")),
                          GetCoordinate(profile, QStringLiteral("Height")));
    if (KeepsTheTitleBarOnAScreen(placement)) {
        window.setGeometry(placement);
        if (profile.GetInt(QStringLiteral("Maximized"), 0) != 0)
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
    const QByteArray state =
        QByteArray::fromBase64(profile.GetString(QStringLiteral("DockState")).toLatin1());
    if (!state.isEmpty())
        window.restoreState(state, stateVersion);  // refused as a whole: the docking stays as built
    if (profile.GetInt(kStatusBar, 1) == 0)
        window.statusBar()->hide();
}
