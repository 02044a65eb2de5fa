// File associations over the freedesktop databases, in a temporary home:
// the desktop entry and its Exec line, the types of an extension (the
// program's own package for one without), mimeapps.list edited line by line
// in the right file, the effective default read back in XDG order, and the
// options dialog's file-extension page, which reads only until a change.
#include "FileSizeLimit.h"
#include "ToolPathDialogTestSupport.h"
#include "app/DialogOption.h"
#include "app/FileAssociation.h"
#include "app/FormviewOptionFileExtension.h"
#include "app/DesktopEntryValue.h"
#include "app/XdgBaseDirectories.h"
#include "app/XdgKeyFile.h"
#include "core/ProductEdition.h"

#include <QDirIterator>
#include <QListWidget>
#include <QStandardPaths>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace {

// File names are derived from this name without its spaces: VeskNcViewer.desktop for the entry,
// and in lower case veskncviewer-ncd for a type package.
const QString kProgId = QStringLiteral("Vesk Nc Viewer");
const QString kNetCdf = QStringLiteral("application/x-netcdf");

// A temporary home with the XDG variables pinned into it (the config dirs to
// an empty folder, no current desktop) while it lives.
class PinnedXdgHome {
public:
    PinnedXdgHome()
    {
        // An unset variable is kept apart from one set to nothing, since the two must be restored
        // differently. XDG_DATA_DIRS is not in the list, so the MIME types installed on the system
        // can still be found.
        for (const char* name : kVariables)
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        QDir(m_home.path()).mkpath(QStringLiteral("empty"));
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        // With the default folders in place, an association on the machine running the suite could
        // decide the results.
        qputenv("XDG_CONFIG_DIRS", Path("empty").toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    // Runs before the temporary folder is removed, so the variables no longer point into it when
    // it goes. A variable that was unset is unset again and not left empty.
    ~PinnedXdgHome()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    // A copy would restore the environment a second time, at the end of its own life.
    PinnedXdgHome(const PinnedXdgHome&) = delete;
    PinnedXdgHome& operator=(const PinnedXdgHome&) = delete;

    QString Path(const char* relative) const { return m_home.filePath(QString::fromUtf8(relative)); }
    // Every file below the home with its bytes.
    std::map<QString, QByteArray> Files() const
    {
        // Keyed by full path, so comparing two snapshots shows a file that was added, removed or
        // changed, including one left over from an unfinished write.
        std::map<QString, QByteArray> files;
        QDirIterator it(m_home.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // A file that cannot be opened still gets an entry, so its presence counts in a
            // comparison.
            files[file.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
        }
        return files;
    }
    static void Write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Opened without text translation: "\r\n" and a missing last line end reach the disk as
        // given, which the byte comparisons depend on.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        // A missing file and an empty one both come back as no bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
                                                 "XDG_CURRENT_DESKTOP"};
    QTemporaryDir m_home;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

// The home is a member, so each test begins with an empty set of databases and the environment is
// put back after it, also when an assertion ends the test early.
class FileAssociation : public ::testing::Test {
protected:
    QString Entry() const { return home.Path("data/applications/VeskNcViewer.desktop"); }
    QString MimeApps() const { return home.Path("config/mimeapps.list"); }
    // No test creates this file; registering works on the path alone and does not ask whether the
    // program exists.
    QString Program() const { return home.Path("bin/VeskNcViewer"); }
    // Another program's entry, installed.
    void InstallOther() const
    {
        // Needed wherever other.desktop is to count as a default, because a default whose entry is
        // not installed is passed over when the lists are read.
        PinnedXdgHome::Write(home.Path("data/applications/other.desktop"),
                             "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n");
    }

    PinnedXdgHome home;
};

}  // namespace

TEST_F(FileAssociation, RegisterAssociateReadBackAndUnassociate)
{
    EXPECT_FALSE(IsOpenCommandRegistered(kProgId, Program()));
    ASSERT_TRUE(RegisterOpenCommand(kProgId, Program()));
    EXPECT_TRUE(IsOpenCommandRegistered(kProgId, Program()));
    const QString entry = QString::fromUtf8(PinnedXdgHome::Read(Entry()));
    const QString icon = home.Path("data/icons/VeskNcViewer.png");
    EXPECT_EQ(entry, QStringLiteral("[Desktop Entry]\nType=Application\nName=Vesk Nc Viewer\nNoDisplay=true\n"
                                    "Exec=\"%1\" %f\nIcon=%2\n").arg(Program(), icon));
    EXPECT_TRUE(PinnedXdgHome::Read(icon).startsWith("\x89PNG"));

    // *.nc is netCDF's: the association takes *.cdf along.
    EXPECT_EQ(ExtensionMimeTypes(QStringLiteral(".nc"), kProgId), QStringList{kNetCdf});
    // Registering the open command gives the program an entry but makes it the default for
    // nothing.
    EXPECT_FALSE(IsExtensionAssociated(QStringLiteral(".nc"), kProgId));
    ASSERT_TRUE(AssociateExtension(QStringLiteral(".nc"), kProgId));
    EXPECT_TRUE(IsExtensionAssociated(QStringLiteral(".nc"), kProgId));
    EXPECT_TRUE(IsExtensionAssociated(QStringLiteral(".cdf"), kProgId));
    // The type is written to both groups, as the default and as an added association, and below
    // also to the entry's own MimeType line.
    EXPECT_EQ(PinnedXdgHome::Read(MimeApps()),
              "[Default Applications]\napplication/x-netcdf=VeskNcViewer.desktop;\n\n"
              "[Added Associations]\napplication/x-netcdf=VeskNcViewer.desktop;\n");
    EXPECT_TRUE(PinnedXdgHome::Read(Entry()).endsWith("MimeType=application/x-netcdf;\n"));

    ASSERT_TRUE(UnassociateExtension(QStringLiteral(".nc"), kProgId));
    EXPECT_FALSE(IsExtensionAssociated(QStringLiteral(".nc"), kProgId));
    // The emptied keys go, but the two group headers stay.
    EXPECT_EQ(PinnedXdgHome::Read(MimeApps()), "[Default Applications]\n\n[Added Associations]\n");
    EXPECT_FALSE(PinnedXdgHome::Read(Entry()).contains("MimeType"));
    // The second call finds nothing of the program's to take away and says so.
    EXPECT_FALSE(UnassociateExtension(QStringLiteral(".nc"), kProgId));

    // Null arguments do nothing.
    EXPECT_FALSE(IsOpenCommandRegistered(QString(), Program()));
    EXPECT_FALSE(RegisterOpenCommand(kProgId, QString()));
    EXPECT_FALSE(AssociateExtension(QString(), kProgId));
    EXPECT_FALSE(IsExtensionAssociated(QStringLiteral(".nc"), QString()));
}

TEST_F(FileAssociation, AnExtensionWithoutATypeGetsTheProgramsOwnAtOnce)
{
    ASSERT_TRUE(RegisterOpenCommand(kProgId, Program()));
    // Asking for the types must not create one; the package appears only with the association.
    EXPECT_EQ(ExtensionMimeTypes(QStringLiteral(".ncd"), kProgId), QStringList());
    EXPECT_FALSE(IsExtensionAssociated(QStringLiteral(".ncd"), kProgId));
    ASSERT_TRUE(AssociateExtension(QStringLiteral(".ncd"), kProgId));
    const QString package = home.Path("data/mime/packages/veskncviewer-ncd.xml");
    const QByteArray xml = PinnedXdgHome::Read(package);
    EXPECT_TRUE(xml.contains("<mime-type type=\"application/x-veskncviewer-ncd\">")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.ncd\"/>")) << xml.toStdString();
    // The tool belongs to the system and may be absent. The association has to work either way, so
    // only its cache is checked conditionally.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(home.Path("data/mime/mime.cache")));
    }
    // Read back at once, whatever the MIME database has read so far; globs ignore case.
    const QStringList own = {QStringLiteral("application/x-veskncviewer-ncd")};
    EXPECT_EQ(ExtensionMimeTypes(QStringLiteral(".ncd"), kProgId), own);
    EXPECT_EQ(ExtensionMimeTypes(QStringLiteral(".NCD"), kProgId), own);
    EXPECT_TRUE(IsExtensionAssociated(QStringLiteral(".ncd"), kProgId));

    // No type can be named after these.
    for (const char* extension : {".n c", ".a/b", ".x\"y", "."})
        EXPECT_FALSE(AssociateExtension(QString::fromUtf8(extension), kProgId)) << extension;
    // The one file is the .ncd package; the refused extensions left nothing behind.
    EXPECT_EQ(QDir(home.Path("data/mime/packages")).entryList(QDir::Files).size(), 1);
}

TEST_F(FileAssociation, ForeignLinesStayByteForByteAndAnotherProgramsDefaultStays)
{
    InstallOther();
    // Mixes what an edit could easily smooth over: CRLF and LF line ends, spaces around "=", a
    // comment and a last line without an end.
    const QByteArray original = "# the user's choices\r\n"
                                "[Default Applications]\r\n"
                                "text/plain=other.desktop;\r\n"
                                "application/x-netcdf=other.desktop;\r\n"
                                "\r\n"
                                "[Added Associations]\n"
                                "text/plain = other.desktop;gedit.desktop\n"
                                "\n"
                                "[Removed Associations]\n"
                                "image/png=other.desktop;";
    PinnedXdgHome::Write(MimeApps(), original);
    ASSERT_TRUE(RegisterOpenCommand(kProgId, Program()));
    // Another program's default: nothing to take away.
    EXPECT_FALSE(IsExtensionAssociated(QStringLiteral(".nc"), kProgId));
    EXPECT_FALSE(UnassociateExtension(QStringLiteral(".nc"), kProgId));
    EXPECT_EQ(PinnedXdgHome::Read(MimeApps()), original);

    ASSERT_TRUE(AssociateExtension(QStringLiteral(".nc"), kProgId));
    // The program goes to the front of the existing default and the other one stays behind it. The
    // new line under Added Associations ends in LF like its neighbours there, while the CRLF lines
    // keep theirs.
    EXPECT_EQ(PinnedXdgHome::Read(MimeApps()), "# the user's choices\r\n"
                                                "[Default Applications]\r\n"
                                                "text/plain=other.desktop;\r\n"
                                                "application/x-netcdf=VeskNcViewer.desktop;other.desktop;\r\n"
                                                "\r\n"
                                                "[Added Associations]\n"
                                                "text/plain = other.desktop;gedit.desktop\n"
                                                "application/x-netcdf=VeskNcViewer.desktop;\n"
                                                "\n"
                                                "[Removed Associations]\n"
                                                "image/png=other.desktop;");
    EXPECT_TRUE(IsExtensionAssociated(QStringLiteral(".nc"), kProgId));
    ASSERT_TRUE(UnassociateExtension(QStringLiteral(".nc"), kProgId));
    // Taking the program out again brings back every byte: other.desktop is the default once more
    // and the line that was added is gone.
    EXPECT_EQ(PinnedXdgHome::Read(MimeApps()), original);
}

TEST_F(FileAssociation, AWriteThatFailsLeavesEveryFileAsItWas)
{
    InstallOther();
    const QByteArray original = "[Default Applications]\ntext/plain=other.desktop;\n";
    PinnedXdgHome::Write(MimeApps(), original);
    ASSERT_TRUE(RegisterOpenCommand(kProgId, Program()));
    const std::map<QString, QByteArray> before = home.Files();
    {
        // Caps written files at the 49 bytes the list already has. The list with one more type
        // would be longer, and so would the desktop entry, so both writes fail part of the way.
        // The cap ends with the block and does not touch the writes after it.
        const FileSizeLimit limit(static_cast<rlim_t>(original.size()));
        EXPECT_FALSE(AssociateExtension(QStringLiteral(".nc"), kProgId));
        EXPECT_FALSE(RegisterOpenCommand(kProgId, home.Path("elsewhere/VeskNcViewer")));
    }
    // Compares the whole home, so a temporary file left by a failed write would show as well as a
    // damaged list.
    EXPECT_EQ(home.Files(), before);

    // A linked list is edited where it lives; the link stays.
    const QString kept = home.Path("dotfiles/mimeapps.list");
    PinnedXdgHome::Write(kept, original);
    // QFile::link does not replace an existing file, so the plain list has to go first.
    QFile::remove(MimeApps());
    ASSERT_TRUE(QFile::link(kept, MimeApps()));
    ASSERT_TRUE(AssociateExtension(QStringLiteral(".nc"), kProgId));
    // Replacing the path by a new file would turn the link into a plain file and leave the one in
    // dotfiles behind.
    EXPECT_TRUE(QFileInfo(MimeApps()).isSymLink());
    EXPECT_TRUE(PinnedXdgHome::Read(kept).contains("application/x-netcdf=VeskNcViewer.desktop;"));
}

// Each file the associations read, a FIFO in its place: refused as a file
// that cannot be read, without the wait on a writer that would hang the
// suite until its timeout, and left where it is.
TEST_F(FileAssociation, AFifoInThePlaceOfAFileIsRefusedWithoutWaiting)
{
    // Creates all the files the cases replace: the entry here, and the list and the type package
    // with the association below.
    ASSERT_TRUE(RegisterOpenCommand(kProgId, Program()));
    ASSERT_TRUE(AssociateExtension(QStringLiteral(".ncd"), kProgId));
    struct Case {
        QString file;
        // The calls that read the file in this case, with the answers expected while the FIFO
        // stands in its place.
        std::function<void()> read;
    };
    const Case cases[] = {
        {Entry(),
         [this] {
             EXPECT_FALSE(IsOpenCommandRegistered(kProgId, Program()));
             EXPECT_FALSE(RegisterOpenCommand(kProgId, Program()));
         }},
        {MimeApps(),
         [] {
             EXPECT_FALSE(IsExtensionAssociated(QStringLiteral(".nc"), kProgId));
             EXPECT_FALSE(AssociateExtension(QStringLiteral(".nc"), kProgId));
         }},
        // The program's own package: the types are then whatever the MIME database holds.
        {home.Path("data/mime/packages/veskncviewer-ncd.xml"),
         [] { ExtensionMimeTypes(QStringLiteral(".ncd"), kProgId); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QByteArray path = QFile::encodeName(c.file);
        // Each case takes away one file and the next ones need it again, so its bytes are put back
        // at the end of the loop.
        const QByteArray before = PinnedXdgHome::Read(c.file);
        ASSERT_TRUE(QFile::remove(c.file));
        ASSERT_EQ(mkfifo(path.constData(), 0600), 0);
        CXdgKeyFile file;
        EXPECT_FALSE(file.Load(c.file));
        c.read();
        // Looks at the path itself after the calls: still a FIFO, so neither the reads nor the
        // refused writes replaced it with a file.
        struct stat info {};
        ASSERT_EQ(lstat(path.constData(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        // The FIFO has to be gone before the restoring Write, because opening a FIFO for writing
        // waits for a reader.
        ASSERT_EQ(::remove(path.constData()), 0);
        PinnedXdgHome::Write(c.file, before);
    }
}

TEST_F(FileAssociation, ProgramPathsRoundTripThroughTheExecLine)
{
    // Holds the characters that need treatment in an Exec line: space, double quote, backquote,
    // dollar, percent and backslash.
    const QString odd = home.Path("a b\"c`d$e%f\\g/VeskNcViewer");
    ASSERT_TRUE(RegisterOpenCommand(kProgId, odd));
    EXPECT_TRUE(IsOpenCommandRegistered(kProgId, odd));
    QString exec = odd;
    // Two layers lie on top of each other: quoting for Exec, then escaping for a string value. One
    // backslash becomes two and then four, a quote becomes two backslashes and the quote, and % is
    // only doubled. Backslashes are replaced first, or those put in by the later steps would be
    // multiplied as well.
    exec.replace(QStringLiteral("\\"), QStringLiteral("\\\\\\\\"))
        .replace(QStringLiteral("\""), QStringLiteral("\\\\\""))
        .replace(QStringLiteral("`"), QStringLiteral("\\\\`"))
        .replace(QStringLiteral("$"), QStringLiteral("\\\\$"))
        .replace(QStringLiteral("%"), QStringLiteral("%%"));
    EXPECT_TRUE(QString::fromUtf8(PinnedXdgHome::Read(Entry())).contains(QStringLiteral("\nExec=\"") + exec + QStringLiteral("\" %f\n")))
        << PinnedXdgHome::Read(Entry()).toStdString();
    // A copy elsewhere, or a name differing in case, is another program.
    EXPECT_FALSE(IsOpenCommandRegistered(kProgId, home.Path("copy/VeskNcViewer")));
    EXPECT_FALSE(IsOpenCommandRegistered(kProgId, odd.toLower()));

    const QByteArray before = PinnedXdgHome::Read(Entry());
    // An equals sign, a line break or a tab in the path is refused, and the entry registered
    // before stays as it was.
    for (const char* path : {"/opt/a=b/VeskNcViewer", "/opt/a\nb/VeskNcViewer", "/opt/a\tb/VeskNcViewer"})
        EXPECT_FALSE(RegisterOpenCommand(kProgId, QString::fromUtf8(path))) << path;
    EXPECT_EQ(PinnedXdgHome::Read(Entry()), before);
    // The id becomes a file name, and this one would lead out of the applications folder.
    EXPECT_FALSE(RegisterOpenCommand(QStringLiteral("../x"), Program()));
}

TEST_F(FileAssociation, TheDefaultIsReadFromTheFilesInTheirOrder)
{
    InstallOther();
    ASSERT_TRUE(RegisterOpenCommand(kProgId, Program()));
    // Reads the files anew at each call, so each check below sees the state just written.
    const auto associated = [] { return IsExtensionAssociated(QStringLiteral(".nc"), kProgId); };
    // An entry that is not installed is passed over.
    PinnedXdgHome::Write(MimeApps(), "[Default Applications]\n"
                                     "application/x-netcdf=missing.desktop;VeskNcViewer.desktop;other.desktop;\n");
    // missing.desktop comes first but has no entry installed, so the program, second in the line,
    // is the default.
    EXPECT_TRUE(associated());
    // One the file removes is passed over too.
    PinnedXdgHome::Write(MimeApps(), "[Default Applications]\n"
                                     "application/x-netcdf=VeskNcViewer.desktop;other.desktop;\n"
                                     "[Removed Associations]\napplication/x-netcdf=VeskNcViewer.desktop;\n");
    // With the program removed by the same file, the next installed entry counts, which is
    // other.desktop.
    EXPECT_FALSE(associated());
    // Associating takes the removal back.
    ASSERT_TRUE(AssociateExtension(QStringLiteral(".nc"), kProgId));
    EXPECT_TRUE(associated());
    // The system's files come after the user's; the desktop's own file before it.
    PinnedXdgHome::Write(home.Path("empty/mimeapps.list"), "[Default Applications]\napplication/x-netcdf=other.desktop;\n");
    // The folder named empty is the one XDG_CONFIG_DIRS points to. Its list names the other
    // program, but the user's list is read first and decides.
    EXPECT_TRUE(associated());
    QFile::remove(MimeApps());
    // Without the user's list the system's answer comes through.
    EXPECT_FALSE(associated());
    ASSERT_TRUE(AssociateExtension(QStringLiteral(".nc"), kProgId));
    qputenv("XDG_CURRENT_DESKTOP", "Test:Other");
    PinnedXdgHome::Write(home.Path("config/test-mimeapps.list"),
                         "[Default Applications]\napplication/x-netcdf=other.desktop;\n");
    // The desktop's name is lowered for the file name, Test giving test-mimeapps.list, and that
    // file is asked before the plain mimeapps.list.
    EXPECT_FALSE(associated());

    qputenv("XDG_CONFIG_DIRS", "/a:relative:/b");
    qputenv("XDG_DATA_DIRS", "/d");
    // Five folders with three files each: config home, /a, /b, then the applications folders of
    // data home and /d. In each one the desktops' files come in the order of XDG_CURRENT_DESKTOP,
    // then the plain one. The entry "relative" is not an absolute path and is left out.
    EXPECT_EQ(XdgBaseDirectories::MimeAppsListPaths(),
              QStringList({home.Path("config/test-mimeapps.list"), home.Path("config/other-mimeapps.list"),
                           MimeApps(), "/a/test-mimeapps.list", "/a/other-mimeapps.list", "/a/mimeapps.list",
                           "/b/test-mimeapps.list", "/b/other-mimeapps.list", "/b/mimeapps.list",
                           home.Path("data/applications/test-mimeapps.list"),
                           home.Path("data/applications/other-mimeapps.list"),
                           home.Path("data/applications/mimeapps.list"), "/d/applications/test-mimeapps.list",
                           "/d/applications/other-mimeapps.list", "/d/applications/mimeapps.list"}));
    qunsetenv("XDG_DATA_DIRS");
}

TEST(XdgKeyFile, EditsTouchTheirOwnLinesOnly)
{
    CXdgKeyFile file;
    // Covers a key before any group, a line that is no entry, spaces around "=", a value that
    // holds "=", and a group that appears twice.
    file.SetContent("a=1\n[G]\r\nnot an entry\r\n k = v=w \r\n#k=comment\n[G]\nk=second");
    // The value starts after the first "=" and the spaces behind it. The trailing space belongs to
    // it, the carriage return does not, and the first of the two G groups wins.
    EXPECT_EQ(file.Value(QStringLiteral("G"), QStringLiteral("k")), QStringLiteral("v=w "));
    EXPECT_EQ(file.Value(QStringLiteral("G"), QStringLiteral("a")), std::nullopt);
    file.SetValue(QStringLiteral("G"), QStringLiteral("k"), QStringLiteral("x"));
    file.SetValue(QStringLiteral("G"), QStringLiteral("n"), QStringLiteral("y"));
    file.SetValue(QStringLiteral("H"), QStringLiteral("m"), QStringLiteral("z"));
    // The changed line loses its inner spaces but keeps its CRLF. The new key n follows the last
    // entry of the first G, before the comment. The new group comes after a blank line, for which
    // the unfinished last line first gets its end.
    EXPECT_EQ(file.Content(), "a=1\n[G]\r\nnot an entry\r\nk=x\r\nn=y\n#k=comment\n[G]\nk=second\n\n[H]\nm=z\n");
    // An empty list removes the key instead of leaving "k=" behind; k in the second G stays.
    // Removing a key that is not there changes nothing.
    file.SetList(QStringLiteral("G"), QStringLiteral("k"), {});
    file.RemoveKey(QStringLiteral("H"), QStringLiteral("none"));
    EXPECT_EQ(file.Content(), "a=1\n[G]\r\nnot an entry\r\nn=y\n#k=comment\n[G]\nk=second\n\n[H]\nm=z\n");

    // The known escapes are decoded, while the unknown \q keeps its backslash.
    EXPECT_EQ(UnescapeDesktopString(QStringLiteral("\\s\\n\\t\\r\\\\\\q")), QStringLiteral(" \n\t\r\\\\q"));
    // Only the leading space is written as \s, since it would be lost as padding after "="; the
    // one before b stays a space.
    EXPECT_EQ(EscapeDesktopString(QStringLiteral(" a\\\n b")), QStringLiteral("\\sa\\\\\\n b"));
    EXPECT_EQ(ExecProgram(QStringLiteral("/usr/bin/x %f")), QStringLiteral("/usr/bin/x"));
    // A quoted program without a closing quote has no usable name, which is told apart from an
    // empty one.
    EXPECT_EQ(ExecProgram(QStringLiteral("\"unfinished %f")), std::nullopt);
}

namespace {

// The file-extension page in the running program, in a temporary home.
class FileExtensionPage : public ToolPathDialogTest {
protected:
    void SetUp() override
    {
        // The view belongs to the running application, so the base set-up comes first. The home is
        // pinned last.
        ToolPathDialogTest::SetUp();
        ncExtensions = View().NcExtensions;
        View().NcExtensions = {QStringLiteral(".nc"), QStringLiteral(".ncd")};
        home.emplace();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the environment first, then the view's extensions while the
        // application that holds the view still runs.
        home.reset();
        View().NcExtensions = ncExtensions;
        ToolPathDialogTest::TearDown();
    }
    // The name the application itself goes by, so what the tests register is what the page finds.
    QString ProgId() const { return CVesk3DApp::GetProductName(); }
    CFormviewOptionFileExtension* PageOf(const CDialogOption& dialog) const
    {
        return dialog.findChild<CFormviewOptionFileExtension*>();
    }
    // A selected row stands for an associated extension, both when the page shows what it read and
    // when its settings are applied.
    static QStringList Selected(const CFormviewOptionFileExtension& page)
    {
        QStringList texts;
        for (int i = 0; i < page.List()->count(); ++i)
            if (page.List()->item(i)->isSelected())
                texts << page.List()->item(i)->text();
        return texts;
    }

    std::optional<PinnedXdgHome> home;
    QStringList ncExtensions;
};

}  // namespace

TEST_F(FileExtensionPage, OpeningAndApplyingWithoutAChangeWriteNothing)
{
    if (!IsNcEdition())
        GTEST_SKIP() << "the page lists the NC extensions in the NC edition";
    const QString program = home->Path("bin/VeskNcViewer");
    // The command points at the same program the dialog is given, so the page can show the
    // existing association of .nc as its own.
    ASSERT_TRUE(RegisterOpenCommand(ProgId(), program));
    ASSERT_TRUE(AssociateExtension(QStringLiteral(".nc"), ProgId()));
    const std::map<QString, QByteArray> before = home->Files();
    {
        CDialogOption dialog(&View(), true, program, &View());
        const CFormviewOptionFileExtension* page = PageOf(dialog);
        ASSERT_NE(page, nullptr);
        // The associations are already read although the page has not been shown.
        EXPECT_FALSE(page->isVisible());
        EXPECT_EQ(Selected(*page), QStringList{".nc"});
        dialog.show();
        dialog.reject();
    }
    EXPECT_EQ(home->Files(), before);
    {
        CDialogOption dialog(&View(), true, program, &View());
        dialog.show();
        // Accepting applies the pages, and with no selection changed this one must not rewrite
        // even identical content.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(home->Files(), before);
}

TEST_F(FileExtensionPage, WithTheOpenCommandElsewhereOneChangeSetsOrClearsEveryExtension)
{
    // The entry exists but names the program at its old place, as after a move.
    ASSERT_TRUE(RegisterOpenCommand(ProgId(), home->Path("old/VeskNcViewer")));
    ASSERT_TRUE(AssociateExtension(QStringLiteral(".nc"), ProgId()));
    const QString program = home->Path("new/VeskNcViewer");
    CDialogOption dialog(&View(), true, program, &View());
    CFormviewOptionFileExtension* page = PageOf(dialog);
    ASSERT_NE(page, nullptr);
    // .nc is associated with the entry, but the entry opens another program, so nothing counts as
    // associated with this one.
    EXPECT_EQ(Selected(*page), QStringList());
    const QList<QListWidgetItem*> ncd = page->List()->findItems(QStringLiteral(".ncd"), Qt::MatchExactly);
    ASSERT_EQ(ncd.size(), 1);
    // This selection is the one change; .nc stays unselected as the page showed it.
    ncd.front()->setSelected(true);
    page->ApplySettings(true);
    EXPECT_TRUE(IsOpenCommandRegistered(ProgId(), program));
    EXPECT_TRUE(IsExtensionAssociated(QStringLiteral(".ncd"), ProgId()));
    // Applying takes every row as shown, so .nc loses its association although nobody touched its
    // row.
    EXPECT_FALSE(IsExtensionAssociated(QStringLiteral(".nc"), ProgId()));
    // Only the new extension's type is left in the user's choices.
    const QByteArray list = PinnedXdgHome::Read(home->Path("config/mimeapps.list"));
    EXPECT_FALSE(list.contains(kNetCdf.toUtf8()));
    EXPECT_TRUE(list.contains("application/x-veskncviewer-ncd=VeskNcViewer.desktop;"));
}
