/*
 * Two helpers turn an environment variable into one folder or a list of folders, leaving out
 * relative paths, and the public functions supply the variable names and defaults.
 * MimeAppsListPaths joins their results into one search order.
 */
#include "XdgBaseDirectories.h"

#include <QDir>

namespace XdgBaseDirectories {

namespace {

QString HomeFolder(const char* variable, const char* belowHome)
{
    const QString value = qEnvironmentVariable(variable);
    // An unset variable reads as an empty string, which is not absolute, so it takes the default
    // too.
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1String(belowHome);
}

QStringList Folders(const char* variable, const char* defaults)
{
    QStringList folders;
    for (const QString& entry : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(entry))
            folders.append(QDir::cleanPath(entry));
    // "rel:/opt/share/" leaves just "/opt/share"; the defaults step in when no absolute entry
    // remains, and are never added to the variable's own.
    return folders.isEmpty() ? QString::fromLatin1(defaults).split(u':') : folders;
}

}  // namespace

QString DataHome() { return HomeFolder("XDG_DATA_HOME", "/.local/share"); }

QString ConfigHome() { return HomeFolder("XDG_CONFIG_HOME", "/.config"); }

QStringList DataDirs() { return Folders("XDG_DATA_DIRS", "/usr/local/share:/usr/share"); }

QStringList ConfigDirs() { return Folders("XDG_CONFIG_DIRS", "/etc/xdg"); }

QStringList CurrentDesktops()
{
    QStringList desktops;
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops.append(name.toLower());
    return desktops;
}

QStringList MimeAppsListPaths()
{
    QStringList folders = {ConfigHome()};
    folders += ConfigDirs();
    folders.append(DataHome() + QStringLiteral("/applications"));
    for (const QString& dir : DataDirs())
        folders.append(dir + QStringLiteral("/applications"));
    const QStringList desktops = CurrentDesktops();
    QStringList paths;
    for (const QString& folder : folders) {
        // With desktops "kde" and "gnome", a folder gives kde-mimeapps.list, gnome-mimeapps.list
        // and mimeapps.list before the next folder's turn.
        for (const QString& desktop : desktops)
            paths.append(folder + u'/' + desktop + QStringLiteral("-mimeapps.list"));
        paths.append(folder + QStringLiteral("/mimeapps.list"));
    }
    return paths;
}

QString UserMimeAppsListPath() { return ConfigHome() + QStringLiteral("/mimeapps.list"); }

}  // namespace XdgBaseDirectories
