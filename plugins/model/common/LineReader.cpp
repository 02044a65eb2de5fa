#include "LineReader.h"

#include "Utf8Cut.h"

bool LineReader::Next(std::string_view& line)
{
    // 255 characters plus a CR LF pair is the most one line can take.
    std::string_view ahead = file_.Peek(kMaxLine + 2);
    if (ahead.empty())
        return false;
    std::size_t i = 0;
    while (i < ahead.size() && i < kMaxLine) {
        char c = ahead[i];
        if (c == '\n') {
            line = ahead.substr(0, i);
            file_.Consume(i + 1);
            return true;
        }
        if (c == '\r' && i + 1 < ahead.size() && ahead[i + 1] == '\n') {
            line = ahead.substr(0, i);
            file_.Consume(i + 2);
            return true;
        }
        ++i;
    }
    // Cut at 255 bytes or at the end of the file. A CR LF right at the cut
    // belongs to the next line, as in text mode.
    line = i < ahead.size() ? CutAtCharacter(ahead, i) : ahead.substr(0, i);
    file_.Consume(line.size());
    return true;
}
