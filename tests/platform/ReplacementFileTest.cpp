#include "platform/ReplacementFile.h"
#include "platform/SaveFailure.h"
#include "tests/app/FileSizeLimit.h"
#include "tests/platform/AnotherUser.h"
#include "tests/platform/KeptCopiesScope.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets the umask for as long as it lives.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_saved(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_saved); }

private:
    mode_t m_saved;
};

bool Replace(const std::string& target, const std::string& bytes)
{
    ReplacementFile file;
    return file.Create(target.c_str()) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

struct stat StatusOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

}  // namespace

TEST(ReplacementFile, CommitReplacesTheFileWithTheOldModeOrTheUmasksOne)
{
    struct Case { const char* name; mode_t oldMode; mode_t umask; mode_t expected; };
    const Case cases[] = {
        {"old 0640", 0640, 022, 0640},
        {"old 0604", 0604, 077, 0604},
        {"new under 027", 0, 027, 0640},
        {"new under 022", 0, 022, 0644},
    };
    for (const Case& c : cases) {
        Folder folder;
        const std::string target = folder.Path("data.csv");
        if (c.oldMode) {
            WriteBytes(target, "old contents");
            ::chmod(target.c_str(), c.oldMode);
        }
        UmaskScope umask(c.umask);
        ASSERT_TRUE(Replace(target, "new")) << c.name;
        EXPECT_EQ(ReadBytes(target), "new") << c.name;
        EXPECT_EQ(ModeOf(target), c.expected) << c.name;
        EXPECT_EQ(folder.Entries(), std::set<std::string>{"data.csv"}) << c.name;
    }
}

TEST(ReplacementFile, TheTemporaryWaitsBesideTheTargetUntilTheCommit)
{
    Folder folder;
    const std::string target = folder.Path("part.obj");
    WriteBytes(target, "old");
    ReplacementFile file;
    ASSERT_TRUE(file.Create(target.c_str()));
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Finish());
    EXPECT_EQ(ReadBytes(target), "old");
    const std::set<std::string> entries = folder.Entries();
    ASSERT_EQ(entries.size(), 2u);
    const std::string temporary = *entries.begin();  // '.' sorts before 'p'
    // ".part.obj." and six letters or digits
    const std::string prefix = ".part.obj.";
    EXPECT_EQ(temporary.substr(0, prefix.size()), prefix);
    EXPECT_EQ(temporary.size(), prefix.size() + 6) << temporary;
    EXPECT_TRUE(std::all_of(temporary.begin() + static_cast<std::ptrdiff_t>(prefix.size()), temporary.end(),
                            [](unsigned char c) { return std::isalnum(c) != 0; }))
        << temporary;
    EXPECT_EQ(ReadBytes(folder.Path(temporary)), "new");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"part.obj"});
}

TEST(ReplacementFile, WithoutACommitNothingChangesAndNothingIsLeft)
{
    const std::string bytes(4096, 'x');
    struct Case { const char* name; std::function<void(ReplacementFile&)> end; };
    const Case cases[] = {
        {"aborted", [&](ReplacementFile& file) { file.Write(bytes.data(), bytes.size()); file.Abort(); }},
        {"destroyed", [&](ReplacementFile& file) { file.Write(bytes.data(), bytes.size()); }},
        {"write fails", [&](ReplacementFile& file) {
             const FileSizeLimit limit(100);
             EXPECT_FALSE(file.Write(bytes.data(), bytes.size()));
             EXPECT_FALSE(file.Commit());
         }},
    };
    // No old file; an old file replaced; an old file with a second name, written in place.
    for (const Case& c : cases) {
        for (int oldNames : {0, 1, 2}) {
            Folder folder, elsewhere;
            const std::string target = folder.Path("tools.csv");
            if (oldNames > 0)
                WriteBytes(target, "old library");
            if (oldNames > 1)
                fs::create_hard_link(target, elsewhere.Path("second name"));
            const KeptCopiesScope copies;
            {
                ReplacementFile file;
                ASSERT_TRUE(file.Create(target.c_str())) << c.name;
                EXPECT_EQ(file.InPlace(), oldNames > 1) << c.name;
                c.end(file);
            }
            if (oldNames > 0) {
                EXPECT_EQ(ReadBytes(target), "old library") << c.name << oldNames;
                EXPECT_EQ(folder.Entries(), std::set<std::string>{"tools.csv"}) << c.name << oldNames;
            } else {
                EXPECT_TRUE(folder.Entries().empty()) << c.name;
            }
            EXPECT_TRUE(copies.Entries().empty()) << c.name << oldNames;
        }
    }
}

TEST(ReplacementFile, LinksStayAndTheFileTheyNameIsReplaced)
{
    Folder folder, elsewhere;
    const std::string real = elsewhere.Path("real.csv");
    WriteBytes(real, "old");
    fs::create_symlink(real, folder.Path("absolute"));
    fs::create_symlink("absolute", folder.Path("relative"));  // a chain: relative -> absolute -> real
    ReplacementFile file;
    ASSERT_TRUE(file.Create(folder.Path("relative").c_str()));
    EXPECT_EQ(file.Target(), real);
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadBytes(real), "new");
    EXPECT_TRUE(fs::is_symlink(folder.Path("relative")));
    EXPECT_TRUE(fs::is_symlink(folder.Path("absolute")));
    EXPECT_EQ(elsewhere.Entries(), std::set<std::string>{"real.csv"});

    // A dangling link makes the file it names.
    fs::create_symlink("made.csv", folder.Path("dangling"));
    ASSERT_TRUE(Replace(folder.Path("dangling"), "made"));
    EXPECT_TRUE(fs::is_symlink(folder.Path("dangling")));
    EXPECT_EQ(ReadBytes(folder.Path("made.csv")), "made");
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"absolute", "dangling", "made.csv", "relative"}));
}

TEST(ReplacementFile, RefusesWhatItMayNotReplaceAndMakesNothing)
{
    Folder folder;
    fs::create_directory(folder.Path("folder"));
    ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
    fs::create_symlink("loop", folder.Path("loop"));
    WriteBytes(folder.Path("locked"), "old");
    ::chmod(folder.Path("locked").c_str(), 0444);
    const std::set<std::string> before = folder.Entries();
    std::vector<std::string> refused = {folder.Path("folder"), folder.Path("fifo"), folder.Path("loop"),
                                        folder.Path("missing/new.csv"), folder.Path("folder/"), ""};
    if (::geteuid() != 0)  // root writes anywhere
        refused.push_back(folder.Path("locked"));
    for (const std::string& target : refused) {
        ReplacementFile file;
        EXPECT_FALSE(file.Create(target.c_str())) << target;
        EXPECT_FALSE(file.Commit()) << target;
    }
    EXPECT_EQ(folder.Entries(), before);
    EXPECT_EQ(ReadBytes(folder.Path("locked")), "old");
}

TEST(ReplacementFile, CommitBothReplacesBothOrNeither)
{
    for (bool firstExisted : {true, false}) {
        Folder folder;
        const std::string first = folder.Path("m.mtl");
        const std::string second = folder.Path("m.obj");
        if (firstExisted)
            WriteBytes(first, "old material");
        ReplacementFile a, b;
        ASSERT_TRUE(a.Create(first.c_str()) && a.Write("new material", 12));
        ASSERT_TRUE(b.Create(second.c_str()) && b.Write("new model", 9));
        fs::create_directory(second);  // the second rename now fails
        EXPECT_FALSE(ReplacementFile::CommitBoth(a, b));
        const std::set<std::string> left =
            firstExisted ? std::set<std::string>{"m.mtl", "m.obj"} : std::set<std::string>{"m.obj"};
        EXPECT_EQ(folder.Entries(), left);
        if (firstExisted) {
            EXPECT_EQ(ReadBytes(first), "old material");
        }
        EXPECT_TRUE(fs::is_directory(second));

        fs::remove(second);
        ASSERT_TRUE(a.Create(first.c_str()) && a.Write("new material", 12));
        ASSERT_TRUE(b.Create(second.c_str()) && b.Write("new model", 9));
        EXPECT_TRUE(ReplacementFile::CommitBoth(a, b));
        EXPECT_EQ(ReadBytes(first), "new material");
        EXPECT_EQ(ReadBytes(second), "new model");
        EXPECT_EQ(folder.Entries(), (std::set<std::string>{"m.mtl", "m.obj"}));
    }
}

// Either file may be written in place (here: the one with a second name):
// a failed write of either gives both back.
TEST(ReplacementFile, AFailedWriteOfEitherKeepsBothOldFiles)
{
    struct Case { const char* name; bool firstInPlace; bool secondInPlace; };
    const Case cases[] = {
        {"both replaced", false, false},
        {"first in place", true, false},
        {"second in place", false, true},
        {"both in place", true, true},
    };
    for (const Case& c : cases) {
        for (bool firstFails : {false, true}) {
            Folder folder, elsewhere;
            const std::string first = folder.Path("m.mtl");
            const std::string second = folder.Path("m.obj");
            WriteBytes(first, "old material");
            WriteBytes(second, "old model");
            if (c.firstInPlace)
                fs::create_hard_link(first, elsewhere.Path("m.mtl"));
            if (c.secondInPlace)
                fs::create_hard_link(second, elsewhere.Path("m.obj"));
            const KeptCopiesScope copies;
            const std::string large(1000, 'x');
            ReplacementFile a, b;
            ASSERT_TRUE(a.Create(first.c_str()) && b.Create(second.c_str())) << c.name;
            ASSERT_EQ(a.InPlace(), c.firstInPlace) << c.name;
            ASSERT_EQ(b.InPlace(), c.secondInPlace) << c.name;
            ReplacementFile& failing = firstFails ? a : b;
            ReplacementFile& writing = firstFails ? b : a;
            EXPECT_TRUE(writing.Write("short", 5)) << c.name;
            {
                const FileSizeLimit limit(100);
                EXPECT_FALSE(failing.Write(large.data(), large.size())) << c.name;
            }
            EXPECT_FALSE(ReplacementFile::CommitBoth(a, b)) << c.name;
            EXPECT_EQ(ReadBytes(first), "old material") << c.name << firstFails;
            EXPECT_EQ(ReadBytes(second), "old model") << c.name << firstFails;
            EXPECT_EQ(folder.Entries(), (std::set<std::string>{"m.mtl", "m.obj"})) << c.name;
            EXPECT_TRUE(copies.Entries().empty()) << c.name;
        }
    }
}

namespace {

// A file the other user may write, set up by root (the folder is open to
// them only as the case says); its path, and a second name when it has one.
struct SharedFile {
    std::string path;
    std::string secondName;
};

using SharedFileSetup = std::function<SharedFile(const Folder&)>;

// A file owned by the other user (group `group`, mode `mode`) in `folder`,
// which belongs to root (0755, the user may make nothing there) or to the user.
SharedFile MakeUsersFile(const Folder& folder, bool usersFolder, gid_t group, mode_t mode)
{
    const std::string folderPath = folder.Path("");
    ::chmod(folderPath.c_str(), 0755);
    if (usersFolder)
        ::chown(folderPath.c_str(), kOtherUser, kOtherUsersGroup);
    const std::string path = folder.Path("shared.csv");
    WriteBytes(path, std::string(32, 'o'));
    ::chown(path.c_str(), kOtherUser, group);
    ::chmod(path.c_str(), mode);
    return {path, {}};
}

}  // namespace

// The other user saves as a plain write of the file would let them: in a
// folder that takes no new file of theirs, over a file with two names, and
// over a file of a group they are not in. Written in place, a failed save
// (a file-size limit above the old size and below the new) leaves the old
// contents; either way no copy of them is left.
TEST(ReplacementFile, AnotherUserSavesWhereAPlainWriteWouldAndKeepsNamesAndGroup)
{
    if (!CanBecomeAnotherUser())
        GTEST_SKIP() << "becoming another user needs root; this test runs as uid " << ::geteuid();
    struct Case { const char* name; SharedFileSetup setup; };
    const Case cases[] = {
        {"file in a read-only folder",
         [](const Folder& folder) { return MakeUsersFile(folder, false, kOtherUsersGroup, 0644); }},
        {"file with a second name",
         [](const Folder& folder) {
             SharedFile file = MakeUsersFile(folder, true, kOtherUsersGroup, 0644);
             file.secondName = folder.Path("second.csv");
             fs::create_hard_link(file.path, file.secondName);
             return file;
         }},
        {"file of a group the user is not in",
         [](const Folder& folder) { return MakeUsersFile(folder, true, kStrangersGroup, 0664); }},
    };
    const std::string newBytes(1000, 'n');
    for (const Case& c : cases) {
        for (bool failing : {false, true}) {
            const std::string name = std::string(c.name) + (failing ? ", the write failing" : "");
            Folder folder;
            const SharedFile file = c.setup(folder);
            const KeptCopiesScope copies;
            ::chown(copies.Root().c_str(), kOtherUser, kOtherUsersGroup);
            const struct stat before = StatusOf(file.path);
            const std::set<std::string> names = folder.Entries();
            const std::string said = AsAnotherUser([&] {
                std::optional<FileSizeLimit> limit;
                if (failing)
                    limit.emplace(64);
                const bool saved = Replace(file.path, newBytes);
                return saved == !failing ? std::string() : std::string(saved ? "saved" : "refused");
            });
            EXPECT_EQ(said, "") << name;
            const std::string expected = failing ? std::string(32, 'o') : newBytes;
            EXPECT_EQ(ReadBytes(file.path), expected) << name;
            if (!file.secondName.empty()) {
                EXPECT_EQ(ReadBytes(file.secondName), expected) << name;
            }
            const struct stat after = StatusOf(file.path);
            EXPECT_EQ(after.st_gid, before.st_gid) << name;
            EXPECT_EQ(after.st_uid, before.st_uid) << name;
            EXPECT_EQ(after.st_mode, before.st_mode) << name;
            EXPECT_EQ(folder.Entries(), names) << name;
            EXPECT_TRUE(copies.Entries().empty()) << name;
        }
    }
}

namespace {

// The bytes of a POSIX access ACL as the kernel keeps them in
// system.posix_acl_access: version 2, then tag, permissions and id per entry.
std::string AclBytes(const std::vector<std::array<std::uint32_t, 3>>& entries)
{
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return bytes;
}

constexpr std::uint32_t kNoId = 0xFFFFFFFF;

// An attribute's value; nothing when the file has none of that name.
std::optional<std::string> AttributeOf(const std::string& path, const char* name)
{
    char value[4096];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::nullopt : std::optional(std::string(value, static_cast<std::size_t>(size)));
}

}  // namespace

// The replacement (a new file renamed over the old) carries the old file's
// extended attributes and ACL, and no ACL its folder would give a new file.
TEST(ReplacementFile, TheReplacementCarriesTheOldFilesAttributesAndAclOnly)
{
    // rw- for the owner, user 47001 and the mask, r-- for the group and others.
    const std::string acl = AclBytes({{0x01, 6, kNoId}, {0x02, 6, kOtherUser}, {0x04, 4, kNoId},
                                      {0x10, 6, kNoId}, {0x20, 4, kNoId}});
    for (bool folderDefault : {false, true}) {
        Folder folder;
        const std::string target = folder.Path("part.obj");
        WriteBytes(target, "old");
        ::chmod(target.c_str(), 0664);
        const std::string setOn = folderDefault ? folder.Path("") : target;
        const char* aclName = folderDefault ? "system.posix_acl_default" : "system.posix_acl_access";
        if (::setxattr(target.c_str(), "user.note", "kept", 4, 0) != 0 ||
            ::setxattr(setOn.c_str(), aclName, acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "this file system keeps no user attributes or ACLs: " << std::strerror(errno);
        const std::optional<std::string> oldAcl = AttributeOf(target, "system.posix_acl_access");
        const ino_t oldInode = StatusOf(target).st_ino;
        ASSERT_TRUE(Replace(target, "new")) << folderDefault;
        EXPECT_EQ(ReadBytes(target), "new");
        EXPECT_NE(StatusOf(target).st_ino, oldInode) << "written in place, not replaced";
        EXPECT_EQ(AttributeOf(target, "user.note"), std::optional<std::string>("kept")) << folderDefault;
        EXPECT_EQ(AttributeOf(target, "system.posix_acl_access"), oldAcl) << folderDefault;
        EXPECT_EQ(ModeOf(target), 0664u) << folderDefault;
    }
}

// A file written in place whose old contents cannot be written back (here a
// file-size limit below their size) keeps them in its copy, which stays and
// is noted for the message with the file that failed; named there, it is
// marked as reported, so that the next start does not name it again.
TEST(ReplacementFile, OldContentsThatCannotBeWrittenBackStayInTheirCopyAndAreNoted)
{
    Folder folder, elsewhere;
    const std::string target = folder.Path("m.obj");
    const std::string old(100, 'o');
    WriteBytes(target, old);
    fs::create_hard_link(target, elsewhere.Path("second name"));  // written in place
    const KeptCopiesScope copies;
    ClearSaveFailure();
    {
        ReplacementFile file;
        ASSERT_TRUE(file.Create(target.c_str()));
        ASSERT_TRUE(file.InPlace());
        const std::string large(1000, 'n');
        {
            const FileSizeLimit limit(500);
            EXPECT_FALSE(file.Write(large.data(), large.size()));
        }
        const FileSizeLimit limit(10);
        file.Abort();
    }
    const SaveFailure failure = LastSaveFailure();
    EXPECT_EQ(failure.file, target);
    ASSERT_EQ(failure.keptCopies.size(), 1u);
    const std::string copy = failure.keptCopies[0];
    EXPECT_FALSE(failure.givenBack);
    const std::string name = fs::path(copy).filename().string();
    EXPECT_EQ(copies.Entries(), (std::set<std::string>{name, name + ".reported"}));
    EXPECT_EQ(copies.Path(name), copy);
    EXPECT_EQ(name.substr(0, 6), "m.obj.");
    EXPECT_EQ(ReadBytes(copy), old);
    EXPECT_EQ(ReadBytes(copy + ".reported"), target);
    EXPECT_EQ(ModeOf(copy), 0600u);
    EXPECT_NE(ReadBytes(target), old);
    EXPECT_TRUE(ClaimUnfinishedSaves().empty());
}

namespace {

constexpr const char* kProtectedSymlinks = "/proc/sys/fs/protected_symlinks";

// fs.protected_symlinks set to 1 for as long as this lives, then back to its
// old value; Set() is false where it cannot be set.
class ProtectedSymlinks {
public:
    bool Set()
    {
        m_old = ReadBytes(kProtectedSymlinks);
        return !m_old.empty() && Write("1\n") && ReadBytes(kProtectedSymlinks) == "1\n";
    }
    ~ProtectedSymlinks()
    {
        if (!m_old.empty())
            Write(m_old);
    }

private:
    static bool Write(const std::string& value)
    {
        std::ofstream out(kProtectedSymlinks);
        out << value;
        out.flush();
        return static_cast<bool>(out);
    }
    std::string m_old;
};

}  // namespace

// In a sticky folder that everyone may write, the kernel follows a link of
// another user only for that user (fs.protected_symlinks): a save as root
// through a link planted there is refused as the kernel refuses opening it,
// and the file it names stays as it was or unmade. Root's own link there is
// followed.
TEST(ReplacementFile, ALinkPlantedByAnotherUserInASharedFolderIsFollowedOnlyAsTheKernelWould)
{
    if (!CanBecomeAnotherUser())
        GTEST_SKIP() << "planting a link as another user needs root; this test runs as uid " << ::geteuid();
    ProtectedSymlinks protection;
    if (!protection.Set())
        GTEST_SKIP() << "fs.protected_symlinks cannot be set here";
    Folder shared, elsewhere;
    ::chmod(shared.Path("").c_str(), 01777);
    const std::string victim = elsewhere.Path("passwd");
    WriteBytes(victim, "precious");
    const std::string made = elsewhere.Path("made.obj");
    const std::string planted = shared.Path("planted.obj");
    const std::string dangling = shared.Path("dangling.obj");
    EXPECT_EQ(AsAnotherUser([&] {
                  return ::symlink(victim.c_str(), planted.c_str()) == 0 &&
                                 ::symlink(made.c_str(), dangling.c_str()) == 0
                             ? std::string()
                             : std::string("no link: ") + std::strerror(errno);
              }),
              "");
    for (const std::string& link : {planted, dangling}) {
        ReplacementFile file;
        EXPECT_FALSE(file.Create(link.c_str())) << link;
    }
    EXPECT_EQ(ReadBytes(victim), "precious");
    EXPECT_EQ(elsewhere.Entries(), std::set<std::string>{"passwd"});
    EXPECT_EQ(shared.Entries(), (std::set<std::string>{"dangling.obj", "planted.obj"}));

    const std::string own = shared.Path("own.obj");
    fs::create_symlink(victim, own);
    EXPECT_TRUE(Replace(own, "new"));
    EXPECT_EQ(ReadBytes(victim), "new");
}
