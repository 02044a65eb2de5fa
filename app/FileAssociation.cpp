/*
 * Reads and edits the desktop entry, the mimeapps.list files and the MIME package that together
 * tie an extension to the program. Queries turn the ProgID into a desktop id and the extension
 * into MIME types, then look for the effective default of each type. Changes load a key file,
 * alter single keys and save it whole, so unrelated content stays. Associating may first have to
 * define a type, and updates mimeapps.list before the entry; removing an association starts from
 * the same check that the query uses.
 */
#include "FileAssociation.h"

#include "DesktopEntryValue.h"
#include "FileReplacement.h"
#include "MimePackage.h"
#include "RegularFileContents.h"
#include "XdgBaseDirectories.h"
#include "XdgKeyFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <optional>
#include <set>

namespace {

const QString kEntryGroup = QStringLiteral("Desktop Entry");
const QString kDefaults = QStringLiteral("Default Applications");
const QString kAdded = QStringLiteral("Added Associations");
const QString kRemoved = QStringLiteral("Removed Associations");
constexpr int kToolTimeoutMs = 30000;

using namespace XdgBaseDirectories;

// "<ProgID without blanks>.desktop", or nothing when that is no file name.
std::optional<QString> DesktopId(const QString& progId)
{
    // The id becomes a file name in the applications folder, so slashes, a leading dot or dash and
    // non-ASCII letters are refused. "My App 2" becomes "MyApp2.desktop".
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*$"));
    QString base = progId;
    base.remove(u' ');
    if (!pattern.match(base).hasMatch())
        return std::nullopt;
    return base + QStringLiteral(".desktop");
}

bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    return ReplaceFileContents(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString ApplicationsFolder() { return DataHome() + QStringLiteral("/applications"); }

QString MimeFolder() { return DataHome() + QStringLiteral("/mime"); }

// Runs a freedesktop tool with an argument list when it is installed.
void RunTool(const QString& name, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    // Waits at most 30 seconds. If the tool is still running then, the QProcess destructor kills
    // it; its exit status is not looked at.
    if (process.waitForStarted())
        process.waitForFinished(kToolTimeoutMs);
}

// True when the desktop file id names a file in `folder`, a "-" of the id
// standing for a sub-folder where one exists.
bool HasDesktopFile(const QString& folder, const QString& id)
{
    if (QFileInfo(folder + u'/' + id).isFile())
        return true;
    // Tries each dash in turn as a folder separator: "a-b-c.desktop" is looked for as
    // "a/b-c.desktop", then as "a-b/c.desktop". The recursion splits the remainder too, which also
    // finds "a/b/c.desktop". A leading dash ends the search, as it would name an empty folder.
    for (qsizetype dash = id.indexOf(u'-'); dash > 0; dash = id.indexOf(u'-', dash + 1)) {
        const QString sub = folder + u'/' + id.left(dash);
        if (QFileInfo(sub).isDir() && HasDesktopFile(sub, id.mid(dash + 1)))
            return true;
    }
    return false;
}

bool IsInstalled(const QString& id)
{
    if (HasDesktopFile(ApplicationsFolder(), id))
        return true;
    for (const QString& dir : DataDirs())
        if (HasDesktopFile(dir + QStringLiteral("/applications"), id))
            return true;
    return false;
}

// The effective default of a type, or an empty text.
QString DefaultApplication(const QString& type)
{
    std::vector<CXdgKeyFile> files;
    for (const QString& path : MimeAppsListPaths()) {
        CXdgKeyFile file;
        // A list that cannot be loaded is skipped; the others keep their order of importance.
        if (file.Load(path))
            files.push_back(std::move(file));
    }
    // Removals apply to their own file and the less important ones.
    for (const QString& group : {kDefaults, kAdded}) {
        // Starts empty for each group and grows from file to file. The added associations are
        // reached only when no file yields a usable default, and their pass collects the removals
        // afresh.
        std::set<QString> removed;
        for (const CXdgKeyFile& file : files) {
            // Removals are collected before the same file's entries are read, so an id that is
            // both removed and listed there is passed over.
            for (const QString& id : file.List(kRemoved, type))
                removed.insert(id);
            for (const QString& id : file.List(group, type))
                if (!removed.count(id) && IsInstalled(id))
                    return id;
        }
    }
    return {};
}

// The program's own type of the extension, when its package is there.
std::optional<QString> OwnType(const QString& extension, const QString& progId)
{
    const std::optional<MimePackageName> name = OwnMimePackageName(progId, extension);
    if (!name)
        return std::nullopt;
    // The package is read straight from the user's folder with a size limit; when it is absent or
    // unreadable the extension counts as having no type of its own.
    const std::optional<QByteArray> package =
        RegularFileContents(MimeFolder() + QStringLiteral("/packages/") + name->FileName, CXdgKeyFile::kMaxFileSize);
    if (!package)
        return std::nullopt;
    return MimePackageTypeOf(*package, name->Glob);
}

// Writes the package of a type for the extension and updates the user's
// MIME database; the type, or nothing when the extension cannot have one.
std::optional<QString> DefineType(const QString& extension, const QString& progId)
{
    const std::optional<MimePackageName> name = OwnMimePackageName(progId, extension);
    if (!name)
        return std::nullopt;
    const QString folder = MimeFolder() + QStringLiteral("/packages");
    if (!QDir().mkpath(folder))
        return std::nullopt;
    if (!WriteWhole(folder + u'/' + name->FileName, MimePackageXml(*name, progId + u' ' + extension)))
        return std::nullopt;
    // The outcome of the tool does not matter here: the type is returned even when the database
    // was not updated, and OwnType finds it later by reading the package itself.
    RunTool(QStringLiteral("update-mime-database"), {MimeFolder()});
    return name->Type;
}

// The types to associate: those of the extension, or a new one of our own.
QStringList TypesToAssociate(const QString& extension, const QString& progId)
{
    // Existing types win; a package is written only for an extension that has none.
    const QStringList types = ExtensionMimeTypes(extension, progId);
    if (!types.isEmpty())
        return types;
    const std::optional<QString> own = DefineType(extension, progId);
    return own ? QStringList{*own} : QStringList();
}

QStringList Without(QStringList ids, const QString& id)
{
    ids.removeAll(id);
    return ids;
}

// Adds the types to the entry's MimeType list (or removes them).
bool UpdateEntryTypes(const QString& id, const QStringList& types, bool add)
{
    const QString path = ApplicationsFolder() + u'/' + id;
    // Counts as success, so an extension can be associated or released before the open command is
    // registered.
    if (!QFileInfo::exists(path))
        return true;  // nothing registered to list them in
    CXdgKeyFile entry;
    if (!entry.Load(path))
        return false;
    QStringList listed = entry.List(kEntryGroup, QStringLiteral("MimeType"));
    for (const QString& type : types) {
        // Removing first, also when adding, leaves each type in the list once, moved to the end.
        listed.removeAll(type);
        if (add)
            listed.append(type);
    }
    entry.SetList(kEntryGroup, QStringLiteral("MimeType"), listed);
    return entry.Save(path);
}

// Writes the program's icon beside the user's icons: its path, or an empty
// text when it cannot be written.
QString WriteIcon(const QString& id)
{
    const QImage icon(QStringLiteral(":/app/Vesk3D.xpm"));
    const QString folder = DataHome() + QStringLiteral("/icons");
    if (icon.isNull() || !QDir().mkpath(folder))
        return {};
    // completeBaseName cuts only the last suffix, so "My.App.desktop" gives "My.App.png".
    const QString path = folder + u'/' + QFileInfo(id).completeBaseName() + QStringLiteral(".png");
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is encoded in memory first, so an encoding failure leaves an existing icon file
    // untouched.
    if (!buffer.open(QIODevice::WriteOnly) || !icon.save(&buffer, "PNG") || !WriteWhole(path, png))
        return {};
    return path;
}

}  // namespace

QStringList ExtensionMimeTypes(const QString& extension, const QString& progId)
{
    // The program's own type stands alone: when its package is there, the database's types for the
    // extension are not consulted.
    if (const std::optional<QString> own = OwnType(extension, progId))
        return {*own};
    QStringList types;
    // The extension includes its dot, so ".nc" is looked up as the file name "x.nc".
    for (const QMimeType& type : QMimeDatabase().mimeTypesForFileName(QStringLiteral("x") + extension))
        if (!type.isDefault() && IsMimeTypeName(type.name()))
            types.append(type.name());
    return types;
}

bool IsOpenCommandRegistered(const QString& progId, const QString& programPath)
{
    const std::optional<QString> id = DesktopId(progId);
    if (!id || programPath.isNull())
        return false;
    CXdgKeyFile entry;
    if (!entry.Load(ApplicationsFolder() + u'/' + *id))
        return false;
    const std::optional<QString> exec = entry.Value(kEntryGroup, QStringLiteral("Exec"));
    return exec && ExecProgram(*exec) == programPath;
}

bool RegisterOpenCommand(const QString& progId, const QString& programPath)
{
    const std::optional<QString> id = DesktopId(progId);
    const std::optional<QString> program = programPath.isNull() ? std::nullopt : QuoteExecProgram(programPath);
    if (!id || !program)
        return false;
    const QString path = ApplicationsFolder() + u'/' + *id;
    CXdgKeyFile entry;
    if (!entry.Load(path))
        return false;
    entry.SetValue(kEntryGroup, QStringLiteral("Type"), QStringLiteral("Application"));
    entry.SetValue(kEntryGroup, QStringLiteral("Name"), EscapeDesktopString(progId));
    entry.SetValue(kEntryGroup, QStringLiteral("NoDisplay"), QStringLiteral("true"));
    // The program is quoted for the Exec syntax first, then the complete line is escaped as a
    // desktop string; the order matters because the second step must cover the backslashes of the
    // first.
    entry.SetValue(kEntryGroup, QStringLiteral("Exec"), EscapeDesktopString(*program + QStringLiteral(" %f")));
    // A missing icon does not fail the registration; the key is dropped instead, so the entry
    // keeps no reference to an earlier icon.
    if (const QString icon = WriteIcon(*id); !icon.isEmpty())
        entry.SetValue(kEntryGroup, QStringLiteral("Icon"), EscapeDesktopString(icon));
    else
        entry.RemoveKey(kEntryGroup, QStringLiteral("Icon"));
    return entry.Save(path);
}

bool IsExtensionAssociated(const QString& extension, const QString& progId)
{
    const std::optional<QString> id = DesktopId(progId);
    if (!id || extension.isNull())
        return false;
    const QStringList types = ExtensionMimeTypes(extension, progId);
    for (const QString& type : types)
        if (DefaultApplication(type) != *id)
            return false;
    // The loop passes trivially for an empty list, so an extension without types has to be
    // rejected here.
    return !types.isEmpty();
}

bool AssociateExtension(const QString& extension, const QString& progId)
{
    const std::optional<QString> id = DesktopId(progId);
    if (!id || extension.isNull())
        return false;
    const QStringList types = TypesToAssociate(extension, progId);
    CXdgKeyFile list;
    if (types.isEmpty() || !list.Load(UserMimeAppsListPath()))
        return false;
    for (const QString& type : types) {
        // The id is taken out before it is put in front, which avoids a duplicate: "a;b;id"
        // becomes "id;a;b", and repeating the call changes nothing.
        for (const QString& group : {kDefaults, kAdded})
            list.SetList(group, type, QStringList{*id} + Without(list.List(group, type), *id));
        // Written only when the id is present, so other removal lines are left alone.
        if (list.List(kRemoved, type).contains(*id))
            list.SetList(kRemoved, type, Without(list.List(kRemoved, type), *id));
    }
    // The entry's type list is touched only after mimeapps.list has been saved.
    return list.Save(UserMimeAppsListPath()) && UpdateEntryTypes(*id, types, true);
}

bool UnassociateExtension(const QString& extension, const QString& progId)
{
    // An extension with even one type that defaults to another program is refused before anything
    // is written. Passing this check also guarantees that DesktopId has a value below.
    if (!IsExtensionAssociated(extension, progId))
        return false;
    const QString id = *DesktopId(progId);
    const QStringList types = ExtensionMimeTypes(extension, progId);
    CXdgKeyFile list;
    if (!list.Load(UserMimeAppsListPath()))
        return false;
    for (const QString& type : types)
        for (const QString& group : {kDefaults, kAdded})
            if (list.List(group, type).contains(id))
                list.SetList(group, type, Without(list.List(group, type), id));
    return list.Save(UserMimeAppsListPath()) && UpdateEntryTypes(id, types, false);
}

void NotifyAssociationsChanged()
{
    RunTool(QStringLiteral("update-desktop-database"), {ApplicationsFolder()});
}
