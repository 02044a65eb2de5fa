// The tool library file: one header line of column names, then one line per
// tool, with LF or CR LF (written with CR LF). Read as UTF-8 when it starts
// with the byte-order mark or when its text is UTF-8 rather than CP932
// (IsUtf8RatherThanCp932), else as CP932; saved in the encoding it was read
// in. Columns are found by name, so they may come in any order, unknown ones
// are skipped and missing ones keep their defaults. Names and paths are
// quoted, a quote inside written twice; numbers use the "C" locale.
#pragma once

#include "ToolModelSetting.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// How a library file's text is stored.
enum class ToolLibraryEncoding {
    kCp932,  // the shipped library's, and a new library's
    kUtf8,   // without the byte-order mark
    kUtf8WithMark,
};

// The longest line a library file may hold, in bytes without its line end.
inline constexpr qsizetype kMaxToolLibraryLineBytes = 64 * 1024;

// The fields of one line: blanks before a field are skipped; a field that
// starts with a quote runs to a quote followed by a comma or to the end of
// the line (a closing quote there is dropped), a doubled quote inside it
// being one quote; any other field runs to the next comma or the end.
QStringList SplitCsvLine(QStringView line);

// The settings of a library file's contents, and the encoding they were
// read in when `encoding` is given. Relative file names are made absolute in
// `folder`. Rows with an empty name are dropped; a non-finite number reads
// as 0. False for an empty file, a line longer than kMaxToolLibraryLineBytes,
// or tool lines under a header without "ToolName".
bool ParseToolLibraryCsv(const QByteArray& bytes, const QString& folder, std::vector<CToolModelSetting>& list,
                         ToolLibraryEncoding* encoding = nullptr);
// The same for the file at `path` (relative names resolved in its folder);
// false also when it cannot be read.
bool ReadToolLibraryCsv(const QString& path, std::vector<CToolModelSetting>& list,
                        ToolLibraryEncoding* encoding = nullptr);

// The file's text, one "\r\n" after each line.
QString FormatToolLibraryCsv(const std::vector<CToolModelSetting>& list);
// The file's bytes in `encoding`, such that they read back as the same
// text: UTF-8 that would read as CP932 without the mark gets it, and CP932
// that would read as UTF-8 is written as UTF-8 with the mark instead.
// Nothing when the encoding is CP932 and a name or a path holds a character
// CP932 lacks.
std::optional<QByteArray> ToolLibraryCsvBytes(const std::vector<CToolModelSetting>& list,
                                              ToolLibraryEncoding encoding);
// Writes ToolLibraryCsvBytes to a temporary file and renames it over `path`.
// False, with any old file left as it was, when there are no bytes or a
// write, the close or the rename fails.
bool WriteToolLibraryCsv(const QString& path, const std::vector<CToolModelSetting>& list,
                         ToolLibraryEncoding encoding = ToolLibraryEncoding::kCp932);

// "<program base name>.csv".
QString ToolLibraryFileName();
// The per-user library, the one every save writes.
QString UserToolLibraryPath();
// The library shipped beside the program.
QString ShippedToolLibraryPath();
// The per-user library when it exists, else the shipped one.
QString ToolLibraryReadPath();
