#include "LineReader.h"

#include "Utf8Cut.h"

#include <cstring>

bool LineReader::NextSlow(std::string_view& line)
{
    std::string_view ahead = file_.Peek(kWindow);
    if (ahead.empty())
        return false;
    if (TakeShortLine(ahead, line))
        return true;
    // Cut at 255 bytes, or at the end of the file. A CR LF right at the cut
    // belongs to the next line, as in text mode.
    ahead = ahead.substr(0, kWindow);
    line = ahead.size() > kMaxLine ? CutAtCharacter(ahead, kMaxLine) : ahead;
    file_.Consume(line.size());
    return true;
}
