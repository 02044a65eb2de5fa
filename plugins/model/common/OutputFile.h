// Buffered writing of a model file: text lines ending in CR LF (LF where a
// format asks) with numbers in the C format, and little-endian binary
// fields. A write error is kept and reported by Close.
#pragma once

#include <cstdint>
#include <string_view>

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Creates or truncates `path`.
    bool Open(const char* path);
    // Writes what is buffered and closes; false when any write failed.
    bool Close();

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

    int fd_ = -1;
    bool failed_ = false;
    char* buffer_ = nullptr;
    std::size_t used_ = 0;
    std::string_view lineEnd_ = "\r\n";  // "\r\n" or "\n"
};
