// The profile helper: the framework's profile semantics over QSettings.
#include "SceneFixture.h"
#include "core/ProductEdition.h"
#include "scene/SettingsProfile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>

// Every test starts by clearing the profile, so a fallback result such as the one for "Missing"
// cannot be upset by keys an earlier test stored.
class SettingsProfileTest : public ::testing::Test {
protected:
    void SetUp() override { SceneTest::ClearProfile(); }
};

TEST_F(SettingsProfileTest, IntegersFallBackToTheCurrentValue)
{
    {
        // The writing object ends with this block, before the reading one is made, so the values
        // below come from the store and not from one object's memory.
        CSettingsProfile profile(QStringLiteral("Section"));
        // All 32 bits set: the value must come back unsigned, neither clamped nor refused for
        // being above the largest signed int.
        profile.WriteInt(QStringLiteral("Stored"), 0xFFFFFFFFu);
        profile.WriteString(QStringLiteral("Text"), QStringLiteral("abc"));
        profile.WriteString(QStringLiteral("Negative"), QStringLiteral("-2"));
    }
    const CSettingsProfile profile(QStringLiteral("Section"));
    EXPECT_EQ(profile.GetInt(QStringLiteral("Stored"), 7), 0xFFFFFFFFu);
    EXPECT_EQ(profile.GetInt(QStringLiteral("Missing"), 7), 7u);
    // Text without a number counts as missing here and gives the default 7, not 0; GetReal
    // differs, see "Garbage" in the next test.
    EXPECT_EQ(profile.GetInt(QStringLiteral("Text"), 7), 7u);
    // A negative text is taken modulo 2^32: -2 becomes 4294967294, which is 0xFFFFFFFE.
    EXPECT_EQ(profile.GetInt(QStringLiteral("Negative"), 7), 0xFFFFFFFEu);
    // The key exists, but in another section, so the default 3 comes back.
    EXPECT_EQ(CSettingsProfile(QStringLiteral("Other")).GetInt(QStringLiteral("Stored"), 3), 3u);
}

TEST_F(SettingsProfileTest, RealsAreCLocaleTextsReadOnlyWhenNotEmpty)
{
    {
        CSettingsProfile profile(QStringLiteral("Reals"));
        profile.WriteReal(QStringLiteral("Value"), 12.5);
        profile.WriteString(QStringLiteral("Empty"), QString());
        profile.WriteString(QStringLiteral("Trailing"), QStringLiteral(" 3.25mm"));
        profile.WriteString(QStringLiteral("Garbage"), QStringLiteral("x"));
    }
    const CSettingsProfile profile(QStringLiteral("Reals"));
    // WriteReal stores text with six decimals and a point, which is why 12.5 reads back as
    // "12.500000" through GetString.
    EXPECT_EQ(profile.GetString(QStringLiteral("Value")), QStringLiteral("12.500000"));
    EXPECT_EQ(profile.GetReal(QStringLiteral("Value")), 12.5);
    // An empty text and a missing key both give no value, so a caller cannot tell them apart
    // through GetReal.
    EXPECT_FALSE(profile.GetReal(QStringLiteral("Empty")).has_value());
    EXPECT_FALSE(profile.GetReal(QStringLiteral("Missing")).has_value());
    EXPECT_EQ(profile.GetReal(QStringLiteral("Trailing")), 3.25);  // as atof reads it
    // Text that is not empty but holds no number is still a value, 0.0, so a caller's default does
    // not apply.
    EXPECT_EQ(profile.GetReal(QStringLiteral("Garbage")), 0.0);
}

TEST_F(SettingsProfileTest, FlagsAreZeroOrOneAndNamesKeepTheirSlashes)
{
    {
        CSettingsProfile profile(QStringLiteral("Flags"));
        profile.WriteInt(QStringLiteral("Five"), 5);
        // QSettings treats a slash in a key as a group separator, and a backslash is troublesome
        // too; this name holds both, plus characters outside ASCII.
        profile.WriteReal(QStringLiteral("角度/度_a\\b"), 2.0);
    }
    CSettingsProfile profile(QStringLiteral("Flags"));
    std::uint8_t flag = 0;
    // The first argument gives the direction: false loads the profile's value into flag, true
    // stores flag. The stored 5 loads as 1, and that 1 is what "Saved" then receives.
    profile.ExchangeFlag(false, QStringLiteral("Five"), flag);
    EXPECT_EQ(flag, 1);
    profile.ExchangeFlag(true, QStringLiteral("Saved"), flag);
    EXPECT_EQ(profile.GetString(QStringLiteral("Saved")), QStringLiteral("1"));
    EXPECT_EQ(profile.GetReal(QStringLiteral("角度/度_a\\b")), 2.0);
    // Had the slash split the name, its first part would be a group; it must not turn up as a key
    // either.
    EXPECT_FALSE(profile.GetReal(QStringLiteral("角度")).has_value());
}

TEST_F(SettingsProfileTest, ABatchWritesItsSectionsOnceWhenTheOutermostEnds)
{
    // Built just to learn the file's path; the format, scope and both names must match those the
    // profile uses, or the checks below would look at another file.
    const QString file = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quelm ORSTAVEN"),
                                   QString::fromUtf8(ProductTitle()))
                             .fileName();
    // Opens the file anew on each call, so it shows what is on disk at that moment; a file that
    // cannot be opened reads as empty text.
    const auto fileText = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    {
        const CSettingsProfileBatch outer;
        {
            const CSettingsProfileBatch inner;
            // This temporary profile ends with the statement and the inner batch right after it,
            // so the value has to be held by the outer batch.
            CSettingsProfile(QStringLiteral("First")).WriteInt(QStringLiteral("A"), 1);
        }
        CSettingsProfile second(QStringLiteral("Second"));
        second.WriteReal(QStringLiteral("B"), 2.0);
        EXPECT_EQ(second.GetInt(QStringLiteral("Missing"), 4), 4u);
        // Reads inside a batch see its pending writes: a new object finds A = 1 although the file
        // does not hold it yet.
        EXPECT_EQ(CSettingsProfile(QStringLiteral("First")).GetInt(QStringLiteral("A"), 0), 1u);
        EXPECT_FALSE(fileText().contains(QStringLiteral("First")));  // not even after the inner batch
        EXPECT_FALSE(fileText().contains(QStringLiteral("Second")));
    }
    EXPECT_EQ(CSettingsProfileBatch::Current(), nullptr);
    const QString written = fileText();
    // The match spans the line break, so A must be the first key directly under its section
    // header.
    EXPECT_TRUE(written.contains(QStringLiteral("[First]\nA=1")));
    EXPECT_TRUE(written.contains(QStringLiteral("[Second]\nB=2.000000")));
    EXPECT_EQ(CSettingsProfile(QStringLiteral("Second")).GetReal(QStringLiteral("B")), 2.0);
}

// A hand-edited real that is no finite number, or no finite float, leaves the
// field as it was, whatever its type; the texts atof reads as numbers still count.
TEST_F(SettingsProfileTest, RealsThatAreNotFiniteLeaveTheFieldAsItIs)
{
    // The two flags part at 1e39, which a double holds but a float, ending near 3.4e38, does not;
    // 1e999 is too large for both. 1e-50 becomes 0 as a float, which is finite and therefore
    // counts.
    const struct {
        const char* text;
        bool finiteDouble;
        bool finiteFloat;
    } cases[] = {{"nan", false, false},  {"-nan", false, false},   {"NAN(1)", false, false},
                 {"inf", false, false},  {"-Infinity", false, false}, {"1e999", false, false},
                 {"1e39", true, false},  {"-1e39", true, false},   {"3e38", true, true},
                 {"0", true, true},      {"-2.5", true, true},     {"1e-50", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CSettingsProfile profile(QStringLiteral("Reals"));
        profile.WriteString(QStringLiteral("Value"), QLatin1String(c.text));
        // 7 is none of the values in the table, so a field that differs from 7 afterwards was
        // assigned.
        double wide = 7.0;
        float narrow = 7.0f;
        profile.ExchangeReal(false, QStringLiteral("Value"), wide);
        profile.ExchangeReal(false, QStringLiteral("Value"), narrow);
        EXPECT_EQ(profile.GetReal(QStringLiteral("Value")).has_value(), c.finiteDouble);
        EXPECT_EQ(profile.GetFloat(QStringLiteral("Value")).has_value(), c.finiteFloat);
        EXPECT_EQ(wide != 7.0, c.finiteDouble);
        EXPECT_EQ(narrow != 7.0f, c.finiteFloat);
    }
}

// QSettings would wait on a FIFO for ever (and the suite with it, until its
// timeout): in the file's place, a FIFO or a folder leaves every value
// missing and takes no write, and stays what it is.
TEST_F(SettingsProfileTest, AFifoOrAFolderInTheFilesPlaceReadsAsNoValuesAndTakesNoWrite)
{
    const QString file = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quelm ORSTAVEN"),
                                   QString::fromUtf8(ProductTitle()))
                             .fileName();
    // Makes sure the file exists to be moved aside; 5 differs from the default 7 used below, so
    // the two outcomes cannot be confused.
    CSettingsProfile(QStringLiteral("Kept")).WriteInt(QStringLiteral("A"), 5);
    const QString aside = file + QStringLiteral(".aside");
    // QFile::rename does not overwrite, so a file left by an interrupted run would make the next
    // step fail.
    QFile::remove(aside);
    ASSERT_TRUE(QFile::rename(file, aside));
    const QByteArray path = QFile::encodeName(file);
    struct Case { const char* what; std::function<bool()> make; mode_t type; };
    const Case cases[] = {
        {"FIFO", [&] { return mkfifo(path.constData(), 0600) == 0; }, S_IFIFO},
        {"folder", [&] { return QDir().mkdir(file); }, S_IFDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        {
            // First without a batch, then within one; each block ends its objects before lstat
            // looks, so a write made on destruction would have happened by then.
            CSettingsProfile profile(QStringLiteral("Kept"));
            EXPECT_EQ(profile.GetInt(QStringLiteral("A"), 7), 7u);
            profile.WriteInt(QStringLiteral("A"), 9);
        }
        {
            const CSettingsProfileBatch batch;
            EXPECT_EQ(CSettingsProfile(QStringLiteral("Kept")).GetInt(QStringLiteral("A"), 7), 7u);
            CSettingsProfile(QStringLiteral("Kept")).WriteInt(QStringLiteral("B"), 1);
        }
        struct stat info {};
        // lstat does not follow links, so the type checked is that of the entry itself: a regular
        // file or a link put in its place would show.
        ASSERT_EQ(lstat(path.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
        // The C function removes a FIFO as well as an empty folder, so the path is free for the
        // next case; a folder with something written into it would fail here.
        ASSERT_EQ(::remove(path.constData()), 0);
    }
    ASSERT_TRUE(QFile::rename(aside, file));
    // The file moved back still holds 5: the refused write of 9 did not reach it.
    EXPECT_EQ(CSettingsProfile(QStringLiteral("Kept")).GetInt(QStringLiteral("A"), 7), 5u);
}
