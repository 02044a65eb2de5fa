// Buffered writing of a model file: text lines ending in CR LF (LF where a
// format asks) with numbers in the C format, and little-endian binary
// fields. The file replaces its target whole or gives it back as it was
// (platform/ReplacementFile.h): a file not committed leaves the old one as it
// was. A write error is kept and reported by Commit.
#pragma once

#include "platform/ReplacementFile.h"

#include <cstdint>
#include <string_view>

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Starts the save of `path` (a link's target is the file written);
    // false when the file cannot be written there.
    bool Open(const char* path);
    // Writes what is buffered and puts the file in place of the old one;
    // false, with the old file kept, when any step failed.
    bool Commit();
    // Commit of two files at once: both replace their old files, or neither.
    static bool CommitBoth(OutputFile& first, OutputFile& second);
    // Whether both write one and the same file (through a link or a second name).
    bool SameFileAs(const OutputFile& other) const { return file_.SameFileAs(other.file_); }

    OutputFile& Text(std::string_view text);
    // A name on one line: CR and LF become '_' so that the file keeps its lines.
    OutputFile& Name(std::string_view name);
    // "%lf": fixed notation with six decimals.
    OutputFile& Fixed(double value);
    OutputFile& Integer(std::int64_t value);
    OutputFile& LineEnd() { return Text(lineEnd_); }
    // The lines that follow end in LF alone.
    void EndLinesWithLf() { lineEnd_ = "\n"; }

    OutputFile& U16(std::uint16_t value);
    OutputFile& U32(std::uint32_t value);
    OutputFile& F32(float value);
    // The bytes of `text` and a zero byte.
    OutputFile& ZeroTerminated(std::string_view text);

private:
    void Flush();
    char* Reserve(std::size_t bytes);

    ReplacementFile file_;
    char* buffer_ = nullptr;
    std::size_t used_ = 0;
    std::string_view lineEnd_ = "\r\n";  // "\r\n" or "\n"
};
