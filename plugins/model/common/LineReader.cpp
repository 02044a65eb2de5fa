#include "LineReader.h"

#include "Utf8Cut.h"

#include <cstring>

bool LineReader::Next(std::string_view& line)
{
    // 255 characters plus a CR LF pair is the most one line can take.
    std::string_view ahead = file_.Peek(kMaxLine + 2);
    if (ahead.empty())
        return false;
    ahead = ahead.substr(0, kMaxLine + 2);
    const void* found = std::memchr(ahead.data(), '\n', ahead.size());
    if (found) {
        std::size_t lf = static_cast<std::size_t>(static_cast<const char*>(found) - ahead.data());
        // Text mode makes CR LF one character; the line with its LF must fit 255.
        bool crlf = lf > 0 && ahead[lf - 1] == '\r';
        std::size_t length = crlf ? lf - 1 : lf;
        if (length + 1 <= kMaxLine) {
            line = ahead.substr(0, length);
            file_.Consume(lf + 1);
            return true;
        }
    }
    // Cut at 255 bytes, or at the end of the file. A CR LF right at the cut
    // belongs to the next line, as in text mode.
    line = ahead.size() > kMaxLine ? CutAtCharacter(ahead, kMaxLine) : ahead;
    file_.Consume(line.size());
    return true;
}
