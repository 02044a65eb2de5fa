// File associations on a freedesktop system, per user. The program's type
// identifier (ProgID, its title) names a desktop entry
// "<ProgID without blanks>.desktop" in $XDG_DATA_HOME/applications, whose
// Exec line is the open command. An extension is associated through its MIME
// types: the entry is made their default in the user's mimeapps.list. An
// extension no type claims gets one from a package the program writes in
// $XDG_DATA_HOME/mime/packages.
//
// Everything is read and parsed in-process; only a change runs the
// freedesktop tools (update-mime-database after a new package, and
// update-desktop-database for NotifyAssociationsChanged, each only when
// installed). Every file is written atomically; mimeapps.list is edited line
// by line and keeps every line it does not change. Each function returns
// false, doing nothing, for a null argument.
#pragma once

#include <QString>
#include <QStringList>

// True when the entry's Exec program is `programPath` exactly.
bool IsOpenCommandRegistered(const QString& progId, const QString& programPath);
// Writes the entry (Type, Name, NoDisplay, the Exec line "<program> %f", the
// icon when it can be written), keeping its MimeType list and anything else
// it holds. False for a path an Exec line cannot carry ("=" or a control
// character) or an identifier that makes no desktop file name.
bool RegisterOpenCommand(const QString& progId, const QString& programPath);

// True when the extension has types and the entry is the effective default
// of each in the mimeapps.list files (most important first: the first
// installed, not removed entry of "Default Applications", else of "Added
// Associations").
bool IsExtensionAssociated(const QString& extension, const QString& progId);
// Puts the entry first in "Default Applications" and "Added Associations"
// for each of the extension's types (others stay after it), takes it out of
// their "Removed Associations" and lists the types in the entry.
bool AssociateExtension(const QString& extension, const QString& progId);
// Only when the extension is associated: takes the entry out of both groups
// for each type (a key left empty goes) and the types out of the entry.
bool UnassociateExtension(const QString& extension, const QString& progId);

// Tells the desktop that associations changed (update-desktop-database on
// the entries' folder when it is installed; its absence is silent).
void NotifyAssociationsChanged();

// The MIME types of names ending in the extension: the program's own type
// when its package defines one (the MIME database may not have read the
// package yet), else the database's types; application/octet-stream counts
// as none. Reads only.
QStringList ExtensionMimeTypes(const QString& extension, const QString& progId);
