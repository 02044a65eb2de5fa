// Inputs are opened only when they are regular files, and the open never
// waits: a FIFO without a writer would block a plain open for ever, so a
// fault here hangs the suite until its CTest timeout.
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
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

}  // namespace
