/*
 * Reads a whole program into one buffer, cuts it into lines in place and sums the number after
 * each upper-case letter, which gives the least work a loader could do.
 */
#include "NcStrtodFloor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

NcFloorResult RunStrtodFloor(const std::string& path)
{
    NcFloorResult result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return result;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::rewind(file);
    std::unique_ptr<char[]> bytes(new char[std::size_t(size) + 1]);
    const std::size_t read = std::fread(bytes.get(), 1, std::size_t(size), file);
    std::fclose(file);
    // The terminator stops strtod at the end of the data.
    bytes[read] = '\0';
    for (char* line = bytes.get(); line < bytes.get() + read; ++result.lines) {
        char* end = static_cast<char*>(std::memchr(line, '\n', std::size_t(bytes.get() + read - line)));
        if (!end)
            end = bytes.get() + read;
        *end = '\0';
        for (char* p = line; p < end; ++p) {
            if (*p < 'A' || *p > 'Z')
                continue;
            char* next;
            result.sum += std::strtod(p + 1, &next);
            // The loop's increment then lands just past the number. Without a number next is p +
            // 1, so p stays put.
            p = next - 1;
        }
        line = end + 1;
    }
    result.read = true;
    return result;
}
