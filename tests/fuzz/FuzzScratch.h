// The private temporary folder of one fuzzing process: each input is
// written there as a file, so that a reader meets it as it meets a file
// the user opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes `size` bytes as the file `name` in the folder (made with mode 0700
// at the first call, removed at a normal exit) and returns its path.
std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);
