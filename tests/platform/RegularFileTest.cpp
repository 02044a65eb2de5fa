// Inputs are opened only when they are regular files, and the open never
// waits: a FIFO without a writer would block a plain open for ever, so a
// fault here hangs the suite until its CTest timeout.
#include "platform/RegularFile.h"
#include "platform/ReplacementFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class RegularFile : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir = fs::temp_directory_path() / ("vesk-regular-" + std::to_string(getpid()));
};

TEST_F(RegularFile, ARegularFileOpensForOrdinaryReading)
{
    const fs::path path = dir / "part.nc";
    std::ofstream(path) << "G01 X1.\n";
    struct stat info {};
    const int fd = OpenRegularFile(path.c_str(), &info);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(info.st_size, 8);
    const int flags = fcntl(fd, F_GETFL);
    EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    char text[8] = {};
    EXPECT_EQ(read(fd, text, sizeof text), 8);
    EXPECT_EQ(std::string(text, 8), "G01 X1.\n");
    close(fd);
}

TEST_F(RegularFile, AnythingElseIsRefusedAtOnce)
{
    const fs::path fifo = dir / "fifo.nc";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {fifo.string(), EINVAL},
        {"/dev/null", EINVAL},
        {dir.string(), EISDIR},
        {(dir / "missing.nc").string(), ENOENT},
    };
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_EQ(OpenRegularFile(c.path.c_str()), -1) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
    }
}

// The opens of one file that inotify saw (IN_OPEN) while `step` ran.
int OpensDuring(const fs::path& path, const std::function<void()>& step)
{
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, path.c_str(), IN_OPEN) < 0)
        return -1;
    step();
    int opens = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t length; (length = read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + length; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
            opens += (reinterpret_cast<inotify_event*>(at)->mask & IN_OPEN) != 0;
    close(watch);
    return opens;
}

// A FIFO, directly or through a link, is looked at without being opened,
// for reading as for a save; the watch does see the open of a regular file.
TEST_F(RegularFile, AFifoIsNeverOpened)
{
    const fs::path fifo = dir / "fifo.nc";
    const fs::path link = dir / "link.stl";
    const fs::path regular = dir / "part.nc";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, link);
    std::ofstream(regular) << "G00\n";
    const auto read = [](const fs::path& path) {
        return [path] {
            const int fd = OpenRegularFile(path.c_str());
            if (fd >= 0)
                close(fd);
        };
    };
    const auto save = [](const fs::path& path) {
        return [path] { ReplacementFile().Create(path.c_str()); };
    };
    EXPECT_EQ(OpensDuring(fifo, read(fifo)), 0);
    EXPECT_EQ(OpensDuring(fifo, read(link)), 0);
    EXPECT_EQ(OpensDuring(fifo, save(fifo)), 0);
    EXPECT_EQ(OpensDuring(fifo, save(link)), 0);
    EXPECT_EQ(OpensDuring(regular, read(regular)), 1);
}

}  // namespace
