// The line reader of every text format: lines as the C runtime's fgets with
// a 256-byte buffer gives them from a text-mode file.
#pragma once

#include "InputFile.h"

#include <string_view>

class LineReader {
public:
    explicit LineReader(InputFile& file) : file_(file) {}

    // The next line, without its line end; false at the end of the file.
    // CR LF counts as LF and both are accepted. A line longer than 255
    // bytes comes as several lines of at most 255 bytes each (cut before a
    // UTF-8 character that would not fit whole). The view stays valid until
    // the next call.
    bool Next(std::string_view& line);

    static constexpr std::size_t kMaxLine = 255;

private:
    InputFile& file_;
};
