// The floor a load of an NC program is measured against: the file read at
// once, cut into lines, and every number after an upper-case letter
// converted with strtod; no objects.
#pragma once

#include <cstddef>
#include <string>

struct NcFloorResult {
    bool read = false;
    std::size_t lines = 0;
    double sum = 0.0;  // of every number, so that nothing is optimised away
};

NcFloorResult RunStrtodFloor(const std::string& path);
