#include "FrameWorkspace.h"

#include "scene/SettingsProfile.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QRect>
#include <QScreen>

#include <cstdint>

namespace {

const QString kSection = QStringLiteral("Workspace");
// How much of a restored window a screen must show, in pixels each way, for
// the user to reach its title bar and move it.
constexpr int kMinVisible = 48;

bool IsShownBySomeScreen(const QRect& placement)
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    if (placement.width() <= 0 || placement.height() <= 0 || placement.width() > desktop.width() ||
        placement.height() > desktop.height())
        return false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = placement & screen->availableGeometry();
        if (shown.width() >= kMinVisible && shown.height() >= kMinVisible)
            return true;
    }
    return false;
}

// A DWORD of the profile holding a signed coordinate.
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
}

void RestoreWorkspace(QMainWindow& window, int stateVersion)
{
    const CSettingsProfile profile(kSection);
    const QRect placement(GetCoordinate(profile, QStringLiteral("Left")),
                          GetCoordinate(profile, QStringLiteral("Top")),
                          GetCoordinate(profile, QStringLiteral("Width")),
                          GetCoordinate(profile, QStringLiteral("Height")));
    if (IsShownBySomeScreen(placement)) {
        window.setGeometry(placement);
        if (profile.GetInt(QStringLiteral("Maximized"), 0) != 0)
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
    const QByteArray state =
        QByteArray::fromBase64(profile.GetString(QStringLiteral("DockState")).toLatin1());
    if (!state.isEmpty())
        window.restoreState(state, stateVersion);  // refused as a whole: the docking stays as built
}
