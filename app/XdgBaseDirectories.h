// The per-user and system folders of the freedesktop base-directory rules,
// read from the environment at each call (XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_DATA_DIRS, XDG_CONFIG_DIRS, XDG_CURRENT_DESKTOP; HOME for the
// defaults), and the mimeapps.list files they give, most important first.
#pragma once

#include <QString>
#include <QStringList>

namespace XdgBaseDirectories {

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute.
QString DataHome();
// $XDG_CONFIG_HOME, or ~/.config.
QString ConfigHome();
// The absolute entries of $XDG_DATA_DIRS, or /usr/local/share and /usr/share.
QStringList DataDirs();
// The absolute entries of $XDG_CONFIG_DIRS, or /etc/xdg.
QStringList ConfigDirs();
// The names in $XDG_CURRENT_DESKTOP, in lower case.
QStringList CurrentDesktops();

// For the config home, the config dirs, the data home's and the data dirs'
// "applications" folders in this order: each desktop's
// "<desktop>-mimeapps.list", then "mimeapps.list".
QStringList MimeAppsListPaths();
// The file the user's own choices go to: the config home's mimeapps.list.
QString UserMimeAppsListPath();

}  // namespace XdgBaseDirectories
