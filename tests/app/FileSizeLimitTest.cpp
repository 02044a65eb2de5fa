// The program itself under a file-size limit (as `prlimit --fsize` or
// `ulimit -f` set it) that its own writes outgrow: Qt's shader cache at its
// first frame, its settings file at its end. Such a write fails as on a full
// disk, and the program goes on and ends as asked.
#include "FolderWatch.h"
#include "ViewerProcess.h"
#include "tests/platform/EnvironmentScope.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

TEST(FileSizeLimitOfTheProgram, WritesBeyondTheLimitFailAndTheProgramGoesOnAndEndsWithZero)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString program = home.filePath(QStringLiteral("part.nc"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_EXAMPLES_DIR "/bracket.nc"), program));
    FolderWatch reads(home.path(), IN_CLOSE_NOWRITE);

    // A cache of its own, which its first frame writes.
    const EnvironmentScope cache("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toStdString());
    QProcess viewer;
    viewer.setChildProcessModifier([] {
        const rlimit limit{2000, 2000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(StartViewer(viewer, home.filePath(QStringLiteral("config")), {program}, true));
    ASSERT_EQ(reads.Count(QStringLiteral("part.nc"), 60000), 1);
    // Its first frame, and what the window system's composition writes after it.
    ASSERT_TRUE(WaitForFrameShown(viewer));
    viewer.waitForFinished(1000);
    EXPECT_EQ(viewer.state(), QProcess::Running);
    EXPECT_TRUE(EndsOnSigterm(viewer)) << viewer.exitStatus() << " " << viewer.exitCode();
}
