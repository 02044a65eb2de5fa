// Where a save written in place keeps the old contents of its file: a
// per-user folder that lasts across a reboot, else the temporary-files
// folder; and the copies left there by saves that never finished, each
// claimed once its save is no longer running, and then only once.
#include "platform/KeptCopies.h"
#include "platform/ReplacementFile.h"
#include "platform/SaveFailure.h"
#include "tests/app/FileSizeLimit.h"
#include "tests/platform/EnvironmentScope.h"
#include "tests/platform/InterruptedSave.h"
#include "tests/platform/KeptCopiesScope.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kOld(1000, 'o');

// A file of old contents with a second name elsewhere, so that a save writes
// it in place.
std::string InPlaceFile(const Folder& folder, const Folder& elsewhere)
{
    const std::string target = folder.Path("big.obj");
    WriteBytes(target, kOld);
    std::filesystem::create_hard_link(target, elsewhere.Path("second name"));
    return target;
}

// The one copy in `folder` with its record named "<copy><suffix>": the
// copy's name, or empty.
std::string CopyWithRecordIn(const std::string& folder, const std::string& suffix)
{
    const std::set<std::string> names = EntriesOf(folder);
    const std::string copy = names.empty() ? std::string() : *names.begin();
    return names == std::set<std::string>{copy, copy + suffix} ? copy : std::string();
}

}  // namespace

// The copy of the old contents, with the file's full path recorded beside
// it, is in the state folder once the save has started; the record says so
// before the first write touches the file; both go with the save. The state
// folder follows XDG_STATE_HOME, else ~/.local/state.
TEST(KeptCopies, AnInPlaceSaveKeepsTheOldContentsAndTheFilesPathInTheStateFolder)
{
    const std::string below = "/Quelm ORSTAVEN/" VESK_PRODUCT_TITLE "/kept";
    struct Case { const char* name; bool absoluteState; bool relativeState; };
    const Case cases[] = {
        {"XDG_STATE_HOME", true, false},
        {"XDG_STATE_HOME relative: ~/.local/state", false, true},
        {"XDG_STATE_HOME unset: ~/.local/state", false, false},
    };
    for (const Case& c : cases) {
        Folder folder, elsewhere, home;
        const std::string target = InPlaceFile(folder, elsewhere);
        const EnvironmentScope homeScope("HOME", home.Root());
        const EnvironmentScope state("XDG_STATE_HOME", c.absoluteState   ? std::optional(home.Path("state"))
                                                       : c.relativeState ? std::optional<std::string>("state")
                                                                         : std::nullopt);
        const std::string copies = (c.absoluteState ? home.Path("state") : home.Path(".local/state")) + below;
        EXPECT_EQ(KeptCopiesFolder(), copies) << c.name;
        for (bool commit : {false, true}) {
            ReplacementFile file;
            ASSERT_TRUE(file.Create(target.c_str())) << c.name;
            ASSERT_TRUE(file.InPlace()) << c.name;
            const std::string copy = CopyWithRecordIn(copies, ".untouched");
            ASSERT_FALSE(copy.empty()) << c.name;
            EXPECT_EQ(copy.substr(0, 8), "big.obj.") << c.name;
            EXPECT_EQ(ReadBytes(copies + "/" + copy), ReadBytes(target)) << c.name;
            EXPECT_EQ(ReadBytes(copies + "/" + copy + ".untouched"), target) << c.name;
            EXPECT_EQ(ModeOf(copies + "/" + copy), 0600u) << c.name;
            EXPECT_EQ(ModeOf(copies), 0700u) << c.name;
            EXPECT_TRUE(file.Write("new", 3)) << c.name;
            EXPECT_EQ(CopyWithRecordIn(copies, ".path"), copy) << c.name;
            EXPECT_EQ(ReadBytes(copies + "/" + copy + ".path"), target) << c.name;
            if (commit)
                EXPECT_TRUE(file.Commit()) << c.name;
            else
                file.Abort();
            EXPECT_EQ(ReadBytes(target), commit ? "new" : kOld) << c.name;
            EXPECT_TRUE(EntriesOf(copies).empty()) << c.name << commit;
        }
    }
}

// Where the state folder cannot take the copy, the temporary-files folder
// does and the save goes on; where neither can (here a file-size limit below
// the old contents, as a full disk would refuse them), the save is refused
// before the file is touched, with both folders noted for its message.
TEST(KeptCopies, WhereTheStateFolderCannotTakeTheCopyTheTemporaryFilesFolderDoes)
{
    struct Case { const char* name; std::function<std::optional<std::string>(const Folder&)> stateHome; };
    const Case cases[] = {
        {"no home", [](const Folder&) { return std::nullopt; }},
        {"a file where the folder would be",
         [](const Folder& home) {
             WriteBytes(home.Path("state"), "");
             return home.Path("state");
         }},
    };
    for (const Case& c : cases) {
        for (bool room : {true, false}) {
            Folder folder, elsewhere, home, temporary;
            const std::string target = InPlaceFile(folder, elsewhere);
            const EnvironmentScope homeScope("HOME", std::nullopt);
            const EnvironmentScope state("XDG_STATE_HOME", c.stateHome(home));
            const EnvironmentScope temporaryScope("TMPDIR", temporary.Root());
            ClearSaveFailure();
            std::optional<FileSizeLimit> limit;
            if (!room)
                limit.emplace(kOld.size() / 2);
            ReplacementFile file;
            EXPECT_EQ(file.Create(target.c_str()), room) << c.name;
            if (room) {
                EXPECT_FALSE(CopyWithRecordIn(temporary.Root(), ".untouched").empty()) << c.name;
                EXPECT_TRUE(file.Write("new", 3) && file.Commit()) << c.name;
            }
            limit.reset();
            EXPECT_EQ(ReadBytes(target), room ? "new" : kOld) << c.name;
            EXPECT_TRUE(temporary.Entries().empty()) << c.name << room;
            std::vector<std::string> tried;
            if (!room && !KeptCopiesFolder().empty())
                tried.push_back(KeptCopiesFolder());
            if (!room)
                tried.push_back(temporary.Root());
            EXPECT_EQ(LastSaveFailure().copyFolders, tried) << c.name << room;
        }
    }
}

// A copy whose save still runs is not claimed; once the save has died, its
// copy is claimed once, with the file's full path, and stays where it is
// with the old contents, marked as reported; the file is left as the save
// left it. The copy of a save that died before it touched its file is of
// no use: it is removed, unclaimed, and the file is as it was.
TEST(KeptCopies, ACopyIsClaimedOnceItsSaveHasDiedAndThenOnlyOnce)
{
    for (bool touched : {true, false}) {
        Folder folder, elsewhere;
        const std::string target = InPlaceFile(folder, elsewhere);
        const KeptCopiesScope copies;
        const std::string part(300, 'n');
        InterruptedSave save(target, touched ? std::optional(part) : std::nullopt);
        ASSERT_TRUE(save.Started());
        const std::string copy = CopyWithRecordIn(copies.FolderPath(), touched ? ".path" : ".untouched");
        ASSERT_FALSE(copy.empty());
        EXPECT_TRUE(ClaimUnfinishedSaves().empty());
        EXPECT_EQ(copies.Entries().size(), 2u) << touched;
        save.Kill();
        const std::vector<UnfinishedSave> claimed = ClaimUnfinishedSaves();
        EXPECT_TRUE(ClaimUnfinishedSaves().empty());
        if (!touched) {
            EXPECT_TRUE(claimed.empty());
            EXPECT_TRUE(copies.Entries().empty());
            EXPECT_EQ(ReadBytes(target), kOld);
            continue;
        }
        ASSERT_EQ(claimed.size(), 1u);
        EXPECT_EQ(claimed[0].file, target);
        EXPECT_EQ(claimed[0].copy, copies.Path(copy));
        EXPECT_EQ(ReadBytes(claimed[0].copy), kOld);
        EXPECT_EQ(ReadBytes(target), part);
        EXPECT_EQ(copies.Entries(), (std::set<std::string>{copy, copy + ".reported"}));
    }
}
