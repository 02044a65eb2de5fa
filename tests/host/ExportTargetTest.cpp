/*
 * Checks the steps around saving an export: completing the file name, asking whether the target
 * can be written, and clearing up after a failed save. The file tests work on real files in a
 * temporary folder, which goes away with its QTemporaryDir.
 */
#include "app/ExportTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A failed assertion leaves only this helper, not the calling test. The file is closed on return,
// so the bytes can be read at once.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, just like an empty one.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(ExportTarget, DefaultExtensionOnlyForANameWithoutOne)
{
    struct Case { const char* path; const char* target; };
    const Case cases[] = {
        {"/d/part", "/d/part.obj"},
        {"/d/part.stl", "/d/part.stl"},
        {"/d/part.", "/d/part."},
        {"/d.v2/part", "/d.v2/part.obj"},  // a dot in the folder is no extension
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportTargetName(QString::fromUtf8(c.path), QStringLiteral(".obj")), QString::fromUtf8(c.target))
            << c.path;
}

TEST(ExportTarget, WritableTargetsAreRecognised)
{
    QTemporaryDir dir;
    EXPECT_TRUE(CanWriteExportTarget(dir.filePath("new.obj")));
    EXPECT_FALSE(CanWriteExportTarget(dir.filePath("absent/new.obj")));
    EXPECT_FALSE(CanWriteExportTarget(dir.path()));  // a folder is no file
    if (geteuid() != 0) {  // root writes anywhere
        Write(dir.filePath("locked.obj"), "x");
        QFile::setPermissions(dir.filePath("locked.obj"), QFile::ReadOwner);
        EXPECT_FALSE(CanWriteExportTarget(dir.filePath("locked.obj")));
    }
}

TEST(ExportTarget, FailedSaveRemovesOnlyAFileItCreated)
{
    QTemporaryDir dir;
    const QString untouched = dir.filePath("untouched.obj");
    const QString rewritten = dir.filePath("rewritten.obj");
    const QString created = dir.filePath("created.obj");
    const QString link = dir.filePath("link.obj");
    Write(untouched, "old model");
    Write(rewritten, "old model");
    // The link's target does not exist, so the path has an entry although QFile::exists would say
    // false.
    ASSERT_TRUE(QFile::link(dir.filePath("absent.obj"), link));

    // Made before the writes, while created.obj is still absent; afterwards it could not be told
    // from a file that stood before.
    CExportTargetGuard keep(untouched), rewrite(rewritten), create(created), linked(link);
    Write(rewritten, "partial");
    Write(created, "partial");
    for (const CExportTargetGuard* guard : {&keep, &rewrite, &create, &linked})
        guard->DiscardWhatThisSaveCreated();

    // A file that stood before is never removed, whatever a writer did to it.
    EXPECT_EQ(Read(untouched), QByteArray("old model"));
    // The old content is not brought back; the guard only decides about removal.
    EXPECT_EQ(Read(rewritten), QByteArray("partial"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFile::exists(created));
}
