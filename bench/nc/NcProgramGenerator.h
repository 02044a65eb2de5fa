// Writes realistic NC programs for the benchmarks: the output of a CAM
// system milling pockets in zig-zag passes, with line numbers, rapid moves
// between passes, comments, feed changes and short incremental sections.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct NcProgramShape {
    std::size_t lines = 10'000'000;
    // Share of lines that are G02/G03 arcs (0 for a straight-move program).
    double arcShare = 0.0;
    // Arc radii are drawn log-uniformly from this range (mm).
    double minRadius = 0.5;
    double maxRadius = 20.0;
    std::uint64_t seed = 1;
};

struct NcProgramStats {
    std::size_t lines = 0;
    std::size_t bytes = 0;
    std::size_t arcs = 0;
    double MeanLineLength() const { return lines ? double(bytes) / double(lines) : 0.0; }
};

// Writes the program to file ("\n" line ends); false on a write error.
bool GenerateNcProgram(const NcProgramShape& shape, std::FILE* file, NcProgramStats& stats);

// The shape of a benchmark program of 10 million lines: "straight" (G00/G01
// only) or "mixed" (about 15 % arcs).
NcProgramShape BenchmarkShape(const std::string& kind);

// One of the benchmark programs of 10 million lines in dir, written there
// unless an earlier run left it: "straight" (G00/G01 only) or "mixed" (about
// 15 % arcs). Returns its path, empty when it cannot be written.
std::string BenchmarkProgram(const std::string& dir, const std::string& kind, NcProgramStats& stats);
