#include "platform/ReplacementFile.h"
#include "tests/app/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scratch folder for one test, removed afterwards.
class Folder {
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "vesk-replacement-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(m_path); }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    // Every name in the folder, hidden ones too.
    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_path))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    fs::path m_path;
};

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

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
    for (const Case& c : cases) {
        for (bool oldFile : {true, false}) {
            Folder folder;
            const std::string target = folder.Path("tools.csv");
            if (oldFile)
                WriteBytes(target, "old library");
            {
                ReplacementFile file;
                ASSERT_TRUE(file.Create(target.c_str())) << c.name;
                c.end(file);
            }
            if (oldFile) {
                EXPECT_EQ(ReadBytes(target), "old library") << c.name;
                EXPECT_EQ(folder.Entries(), std::set<std::string>{"tools.csv"}) << c.name;
            } else {
                EXPECT_TRUE(folder.Entries().empty()) << c.name;
            }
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

TEST(ReplacementFile, AFailedWriteOfEitherKeepsBothOldFiles)
{
    Folder folder;
    const std::string first = folder.Path("m.mtl");
    const std::string second = folder.Path("m.obj");
    WriteBytes(first, "old material");
    WriteBytes(second, "old model");
    const std::string large(1000, 'x');
    ReplacementFile a, b;
    ASSERT_TRUE(a.Create(first.c_str()) && a.Write("short", 5));
    ASSERT_TRUE(b.Create(second.c_str()));
    {
        const FileSizeLimit limit(100);
        EXPECT_FALSE(b.Write(large.data(), large.size()));
    }
    EXPECT_FALSE(ReplacementFile::CommitBoth(a, b));
    EXPECT_EQ(ReadBytes(first), "old material");
    EXPECT_EQ(ReadBytes(second), "old model");
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"m.mtl", "m.obj"}));
}
