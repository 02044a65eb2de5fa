// The tool library file: what it holds as written, how any library file is
// read, and the saves that must not be made.
#include "app/ToolLibraryCsv.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Column order and the CR LF are part of what a saved file must start with; the same bytes alone
// also serve as an empty library.
const char* const kHeader =
    "ToolName,Zmove,EffectiveLength,OverhangLength,ToolIsFile,ToolFileName,ToolDiameter,CornerR,TaperAngle,"
    "ShankIsFile,ShankFileName,ShankDiameter,HolderIsFile,HolderFileName,HolderDiameter,HolderLength\r\n";

// Opened without text mode, so CR LF arrives unchanged and can be counted. A file that cannot be
// opened gives the same empty array as an empty one.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Relative paths in the bytes resolve against "/library". The check is an EXPECT because an ASSERT
// cannot be used in a function that returns a value, so callers still check the tool count before
// indexing.
std::vector<CToolModelSetting> Parse(const QByteArray& bytes, bool expected = true)
{
    std::vector<CToolModelSetting> tools;
    EXPECT_EQ(ParseToolLibraryCsv(bytes, QStringLiteral("/library"), tools), expected) << bytes.left(60).data();
    return tools;
}

// The fractions 1.5, 45.25 and 0.5 are exact in binary and within six decimals, so a tool read
// back can be compared with ==. The name can be written in CP932, and the tool's path is relative.
CToolModelSetting EndMill10()
{
    CToolModelSetting tool;
    tool.ToolName = QStringLiteral("エンドミル10");
    tool.Zmove = 1.5f;
    tool.EffectiveLength = 25;
    tool.OverhangLength = 45.25f;
    tool.HolderLength = 50;
    tool.ToolIsFile = 1;
    tool.ToolFileName = QStringLiteral("parts/tip.obj");
    tool.ShankDiameter = 10;
    tool.HolderDiameter = 40;
    tool.CornerR = 0.5f;
    tool.TaperAngle = 3;
    return tool;
}

}  // namespace

TEST(ToolLibraryCsv, WrittenFileReadsBackWithItsPathsMadeAbsolute)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tools.csv"));
    const CToolModelSetting tool = EndMill10();
    ASSERT_TRUE(WriteToolLibraryCsv(path, {tool}));

    const QByteArray bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.startsWith(kHeader));
    // Saved without an encoding argument, the name is expected in CP932: texts in quotes, numbers
    // with six decimals, flags as plain integers.
    const std::string name = *Utf8ToCp932("\"エンドミル10\",1.500000,25.000000,45.250000,1,\"parts/tip.obj\",");
    EXPECT_TRUE(bytes.contains(QByteArray::fromStdString(name)));
    // One header and one tool make two lines; equal counts here and below mean that no line feed
    // stands without its carriage return.
    EXPECT_EQ(bytes.count('\n'), 2);
    EXPECT_EQ(bytes.count("\r\n"), 2);

    std::vector<CToolModelSetting> read;
    ASSERT_TRUE(ReadToolLibraryCsv(path, read));
    CToolModelSetting expected = tool;
    // A relative path is resolved against the folder of the library file, not the working
    // directory; this is the one field that changes on the way.
    expected.ToolFileName = dir.filePath(QStringLiteral("parts/tip.obj"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], expected);
}

TEST(ToolLibraryCsv, ReaderTakesAnyLibraryFile)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QString name;        // of the one tool read
        float holderLength;  // its HolderLength
        QString fileName;    // its ToolFileName
    };
    // Shows that a long row is read whole; the limit that does apply, kMaxToolLibraryLineBytes, is
    // tested with the unreadable files.
    const QString longName(3000, u'x');
    // Columns are found by their header name, and a field that is absent or not a finite float
    // stays 0 without losing its row. 1e39 counts as not finite because a float ends near 3.4e38.
    // "../p/f.obj" against "/library" gives "/p/f.obj".
    const Case cases[] = {
        {"reordered, unknown", "Extra,HolderLength,ToolName\n1,7.5,\"A\"\n", "A", 7.5f, ""},
        {"empty name dropped", "ToolName,HolderLength\n\"\",1\n\"B\",2\n", "B", 2, ""},
        {"no final line feed", "ToolName,HolderLength\n\"C\",1.25", "C", 1.25f, ""},
        {"CR LF", "ToolName,ToolFileName\r\n\"D\",\"/p/d.obj\"\r\n", "D", 0, "/p/d.obj"},
        {"BOM", "\xEF\xBB\xBFToolName,HolderLength\n\"E\",2\n", "E", 2, ""},
        {"long row", "ToolName\n\"" + longName.toUtf8() + "\"\n", longName, 0, ""},
        {"CP932", "ToolName\n\"\x83\x7B\x81\x5B\x83\x8B\"\n", QStringLiteral("ボール"), 0, ""},
        {"relative path", "ToolName,ToolFileName\n\"F\",\"../p/f.obj\"\n", "F", 0, "/p/f.obj"},
        {"blank lines", "ToolName\n\n\"G\"\n\n", "G", 0, ""},
        {"non-finite", "ToolName,HolderLength\n\"H\",nan\n", "H", 0, ""},
        {"infinite", "ToolName,HolderLength\n\"I\",inf\n", "I", 0, ""},
        {"beyond float", "ToolName,HolderLength\n\"J\",1e39\n", "J", 0, ""},
    };
    for (const Case& c : cases) {
        const std::vector<CToolModelSetting> tools = Parse(c.bytes);
        ASSERT_EQ(tools.size(), 1u) << c.what;
        EXPECT_EQ(tools[0].ToolName, c.name) << c.what;
        EXPECT_EQ(tools[0].HolderLength, c.holderLength) << c.what;
        EXPECT_EQ(tools[0].ToolFileName, c.fileName) << c.what;
    }
}

TEST(ToolLibraryCsv, UnreadableFilesFailInsteadOfReadingEmpty)
{
    // The name alone is as long as the limit, so its two quotes take the row past it; one such row
    // fails the whole file.
    const QByteArray longLine = "ToolName\n\"" + QByteArray(kMaxToolLibraryLineBytes, 'x') + "\"\n";
    // Besides the long row: no bytes at all, a mark with nothing after it, and a header that lacks
    // the ToolName column. Each must return false and leave no tools, so that a caller can tell
    // failure from an empty library.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("Name,Zmove\n\"A\",1\n"),
                                    longLine})
        EXPECT_TRUE(Parse(bytes, false).empty());
    // A header alone is an empty library.
    EXPECT_TRUE(Parse(kHeader).empty());
    std::vector<CToolModelSetting> tools;
    EXPECT_FALSE(ReadToolLibraryCsv(QStringLiteral("/nonexistent/tools.csv"), tools));
}

// A wait would hang the suite until its timeout.
TEST(ToolLibraryCsv, AFifoIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("tools.csv"));
    // Nothing opens this FIFO for writing, so an ordinary blocking open for reading would not
    // return.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::vector<CToolModelSetting> tools;
    EXPECT_FALSE(ReadToolLibraryCsv(fifo, tools));
}

TEST(ToolLibraryCsv, FieldsSplitAtCommasOutsideQuotes)
{
    // Blanks before a field are skipped, but those after an unquoted one stay, hence "1.5 ". A
    // doubled quote becomes one, a comma inside quotes does not split, and the quote after e is
    // kept because no comma or line end follows it.
    EXPECT_EQ(SplitCsvLine(u" \"a\"\"b\",\"c,d\", 1.5 ,,\"e\"f\""),
              QStringList({"a\"b", "c,d", "1.5 ", "", "e\"f"}));
    // A quote that is not closed runs to the end of the line.
    EXPECT_EQ(SplitCsvLine(u"\"open"), QStringList({"open"}));
    // A line of blanks gives no fields at all, not a single empty one.
    EXPECT_TRUE(SplitCsvLine(u"  ").isEmpty());
}

TEST(ToolLibraryCsv, QuotesAndCommasInNamesRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tools.csv"));
    CToolModelSetting tool;
    tool.ToolName = QStringLiteral("a\",b");
    // This path is absolute, so reading leaves it as it is and the whole tool can be compared
    // without adjusting it.
    tool.ShankFileName = QStringLiteral("/p/\"x\",y.stl");
    ASSERT_TRUE(WriteToolLibraryCsv(path, {tool}));
    std::vector<CToolModelSetting> read;
    ASSERT_TRUE(ReadToolLibraryCsv(path, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], tool);
}

TEST(ToolLibraryCsv, NameOutsideTheCodePageRefusesTheSaveAndKeepsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tools.csv"));
    // A good file has to exist first, so that the refused save has something it could damage.
    ASSERT_TRUE(WriteToolLibraryCsv(path, {EndMill10()}));
    const QByteArray before = ReadBytes(path);
    CToolModelSetting tool;
    // CP932 has no "ä". One such name refuses the whole save, the writable tool beside it
    // included, rather than storing a replacement character.
    tool.ToolName = QStringLiteral("Fräser");
    EXPECT_FALSE(WriteToolLibraryCsv(path, {EndMill10(), tool}));
    EXPECT_EQ(ReadBytes(path), before);
    // The folder holds the library and nothing else, so the refused save leaves no temporary file
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"tools.csv"});
}

TEST(ToolLibraryCsv, NamesWhoseCodePageBytesAreValidUtf8RoundTrip)
{
    // In CP932 "ﾃｰ" is C3 B0 ("ð" in UTF-8) and "縲ｱ" is E3 80 B1 ("〱"):
    // the whole file is valid UTF-8 and still means these names.
    const QStringList names = {QStringLiteral("ﾃｰ"), QStringLiteral("縲ｱ"), QStringLiteral("ﾃｰ縲ｱ10")};
    std::vector<CToolModelSetting> tools;
    for (const QString& name : names) {
        tools.push_back(EndMill10());
        tools.back().ToolName = name;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tools.csv"));
    ASSERT_TRUE(WriteToolLibraryCsv(path, tools));
    std::vector<CToolModelSetting> read;
    ASSERT_TRUE(ReadToolLibraryCsv(path, read));
    ASSERT_EQ(read.size(), names.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].ToolName.toStdString(), names[i].toStdString());
    // Saved again, the file is the same.
    ASSERT_TRUE(WriteToolLibraryCsv(path, read));
    std::vector<CToolModelSetting> again;
    ASSERT_TRUE(ReadToolLibraryCsv(path, again));
    // The paths became absolute in the first read, so whole tools can be compared here, where the
    // first pass compares the names alone.
    EXPECT_EQ(again, read);
}

TEST(ToolLibraryCsv, TextWithoutTheMarkIsUtf8WhenItIsNoCp932OrHoldsLongerSequencesAndReadsAsNoCp932Text)
{
    struct Case {
        const char* what;
        QByteArray name;  // the bytes between the quotes
        QString read;
        ToolLibraryEncoding encoding;
    };
    // Utf8ToCp932 gives an optional-like result that is dereferenced unchecked, so use this just
    // for texts CP932 can hold.
    const auto cp932 = [](const char* text) { return QByteArray::fromStdString(*Utf8ToCp932(text)); };
    // The bytes decide. "Fräser" has C3 A4, which CP932 reads as two half-width kana, so it stays
    // CP932. In "Ø6", C3 98 36, 98 is a lead byte that 36 cannot follow, so the text is UTF-8. In
    // "ØA", 98 41 is one kanji, and CP932 wins again.
    const Case cases[] = {
        {"UTF-8 katakana", "ドリル", "ドリル", ToolLibraryEncoding::kUtf8},
        // In CP932 a level-2 kanji and a half-width kana, but UTF-8 of a
        // character CP932 holds.
        {"UTF-8 kanji", "中", "中", ToolLibraryEncoding::kUtf8},
        {"UTF-8 beyond CP932", "𠮷野家", "𠮷野家", ToolLibraryEncoding::kUtf8},
        // Two-byte sequences only: UTF-8 where the bytes are no CP932 (CF 86
        // 36: 86 is a lead byte, 36 no second byte), CP932 where they are.
        {"UTF-8 φ before a digit", "φ6 flat end mill", "φ6 flat end mill", ToolLibraryEncoding::kUtf8},
        {"UTF-8 φ before a letter", "φR", "φR", ToolLibraryEncoding::kUtf8},
        {"UTF-8 Ø before a digit", "Ø6", "Ø6", ToolLibraryEncoding::kUtf8},
        {"UTF-8 two-byte sequences, one no CP932", "Fräser φ6", "Fräser φ6", ToolLibraryEncoding::kUtf8},
        {"UTF-8 ä, CP932 too", "Fräser", "Frﾃ､ser", ToolLibraryEncoding::kCp932},
        {"UTF-8 °, CP932 too", "3°", "3ﾂｰ", ToolLibraryEncoding::kCp932},
        {"UTF-8 Ø before a letter, CP932 too", "ØA", "ﾃ連", ToolLibraryEncoding::kCp932},
        {"CP932 half-width kana", cp932("ﾃｰ"), "ﾃｰ", ToolLibraryEncoding::kCp932},
        // Valid UTF-8 of 〱, which CP932 lacks.
        {"CP932 level-2 kanji and half-width kana", cp932("縲ｱ"), "縲ｱ", ToolLibraryEncoding::kCp932},
        {"CP932 kana, kanji and digits", cp932("ﾃｰ縲ｱ10"), "ﾃｰ縲ｱ10", ToolLibraryEncoding::kCp932},
        {"CP932 katakana", cp932("ボール"), "ボール", ToolLibraryEncoding::kCp932},
        {"ASCII", "Flat10", "Flat10", ToolLibraryEncoding::kCp932},
        // The case that reads wrong: CP932 "縲ア" whose UTF-8 reading, "〃A",
        // is all CP932 too.
        {"CP932 of both readings", cp932("縲ア"), "〃A", ToolLibraryEncoding::kUtf8},
    };
    for (const Case& c : cases) {
        std::vector<CToolModelSetting> tools;
        // No case expects this starting value, so a parse that left the encoding unset would fail
        // the comparison below.
        ToolLibraryEncoding encoding = ToolLibraryEncoding::kUtf8WithMark;
        // The header and quotes are ASCII, the same in both encodings, so the name's bytes alone
        // settle the choice.
        ASSERT_TRUE(ParseToolLibraryCsv("ToolName\n\"" + c.name + "\"\n", QStringLiteral("/library"), tools,
                                        &encoding))
            << c.what;
        ASSERT_EQ(tools.size(), 1u) << c.what;
        EXPECT_EQ(tools[0].ToolName.toStdString(), c.read.toStdString()) << c.what;
        EXPECT_EQ(encoding, c.encoding) << c.what;
    }
}

TEST(ToolLibraryCsv, ALibraryIsSavedInTheEncodingItWasReadInAndReadsBackTheSame)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    const auto cp932 = [](const char* text) { return QByteArray::fromStdString(*Utf8ToCp932(text)); };
    struct Case {
        const char* what;
        QByteArray file;
        ToolLibraryEncoding encoding;  // as read
        QStringList keep;              // the names saved
        QByteArray saved;              // the saved file's first tool line
        bool marked;                   // whether the saved file starts with the mark
    };
    // Dropping tools can remove the very text that settled the encoding on reading: without "ドリル",
    // the bytes of "Fräser" fit CP932 as well. The writer then keeps the encoding but adds the
    // mark, and marked tells where that must happen.
    const Case cases[] = {
        {"UTF-8", "ToolName\n\"ドリル\"\n\"𠮷\"\n\"한\"\n", ToolLibraryEncoding::kUtf8, {"ドリル", "𠮷", "한"},
         "\"ドリル\"", false},
        {"UTF-8 with the mark", mark + "ToolName\n\"ドリル\"\n", ToolLibraryEncoding::kUtf8WithMark, {"ドリル"},
         "\"ドリル\"", true},
        {"CP932", cp932("ToolName\n\"ボール\"\n"), ToolLibraryEncoding::kCp932, {"ボール"}, cp932("\"ボール\""),
         false},
        // Saved as it was read, without the mark: its bytes are no CP932.
        {"UTF-8 of two-byte sequences only", "ToolName,ToolDiameter\n\"φ6 flat end mill\",6.0\n",
         ToolLibraryEncoding::kUtf8, {"φ6 flat end mill"}, "\"φ6 flat end mill\"", false},
        // What is left would read as CP932 without the mark.
        {"UTF-8 left with two-byte sequences", "ToolName\n\"ドリル\"\n\"Fräser\"\n", ToolLibraryEncoding::kUtf8,
         {"Fräser"}, "\"Fräser\"", true},
        // What is left would read as UTF-8 (〃A): both readings are kanji and
        // kana, and the UTF-8 one is all CP932.
        {"CP932 left with a text that reads as UTF-8", cp932("ToolName\n\"ボール\"\n\"縲ア\"\n"),
         ToolLibraryEncoding::kCp932, {"縲ア"}, "\"縲ア\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tools.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes are written directly, not through WriteToolLibraryCsv, so the input's encoding
        // is the case's own. The close that follows flushes them before the library is read.
        file.write(c.file);
        file.close();
        std::vector<CToolModelSetting> tools;
        ToolLibraryEncoding encoding = ToolLibraryEncoding::kUtf8WithMark;
        ASSERT_TRUE(ReadToolLibraryCsv(path, tools, &encoding));
        EXPECT_EQ(encoding, c.encoding);
        // The kept tools stay in file order, which makes the first name in keep the one expected
        // on the first saved line.
        std::vector<CToolModelSetting> kept;
        for (const CToolModelSetting& tool : tools)
            if (c.keep.contains(tool.ToolName))
                kept.push_back(tool);
        // A name decoded wrongly matches nothing in keep and shows up here as a missing tool.
        ASSERT_EQ(kept.size(), static_cast<std::size_t>(c.keep.size()));
        // Passing on the encoding that was read is what preserves it: "한" in the first case could
        // not be saved as CP932.
        ASSERT_TRUE(WriteToolLibraryCsv(path, kept, encoding));
        const QByteArray bytes = ReadBytes(path);
        EXPECT_EQ(bytes.startsWith(mark), c.marked);
        // Cutting after the first line feed drops the header together with any mark before it, so
        // one comparison serves marked and unmarked files; the remaining columns follow the name,
        // hence startsWith.
        EXPECT_TRUE(bytes.sliced(bytes.indexOf('\n') + 1).startsWith(c.saved)) << bytes.toStdString();
        std::vector<CToolModelSetting> again;
        ASSERT_TRUE(ReadToolLibraryCsv(path, again));
        // The input files lack most columns while the saved one has them all, so this also shows
        // that default values survive being written out.
        EXPECT_EQ(again, kept);
    }
}

TEST(ToolLibraryCsv, ShippedLibraryReadsWithItsNames)
{
    // The macro must be a string literal, as QStringLiteral needs one at compile time; it names
    // the library file to read.
    std::vector<CToolModelSetting> tools;
    ASSERT_TRUE(ReadToolLibraryCsv(QStringLiteral(VESK_SHIPPED_TOOL_LIBRARY), tools));
    QStringList names;
    for (const CToolModelSetting& tool : tools)
        names.append(tool.ToolName);
    // Names and their order must both match, so adding, renaming or moving a tool in that library
    // means changing this list. The kana, "φ" and "°" would also show a wrongly chosen encoding.
    EXPECT_EQ(names, QStringList({"フラットエンドミル φ6", "フラットエンドミル φ10", "ラジアスエンドミル φ10 R2",
                                  "ボールエンドミル R3", "ボールエンドミル R5", "テーパーエンドミル φ2 3°",
                                  "テーパーボールエンドミル R1 5°"}));
}
