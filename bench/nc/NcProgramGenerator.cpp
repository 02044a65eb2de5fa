/*
 * Generates reproducible random milling programs and keeps them on disk between runs. A writer
 * carries the tool position and last motion from line to line and emits passes of straight moves
 * and arcs until the requested line count is reached. The statistics it fills serve as its own
 * line counter, so they must start at zero. The benchmark entry point first scans for a finished
 * program and otherwise generates one under a temporary name, then renames it into place.
 */
#include "NcProgramGenerator.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The tool's state while the program is written.
class Writer {
public:
    Writer(const NcProgramShape& shape, std::FILE* file, NcProgramStats& stats)
        : m_shape(shape), m_file(file), m_stats(stats), m_random(shape.seed)
    {
    }

    bool Run()
    {
        Line("(PROGRAM GENERATED FOR THE LOAD BENCHMARK)");
        Line("G90 G17 G21 G40 G80");
        Line("T1 M06 (D6 FLAT END MILL)");
        while (m_stats.lines < m_shape.lines && !std::ferror(m_file))
            Pass();
        return !std::ferror(m_file);
    }

private:
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_random); }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }

    void Line(const char* text)
    {
        // Passes check the limit only between moves, so the excess lines are dropped here. The
        // total is therefore exact, and the last pass may end without its retract.
        if (m_stats.lines >= m_shape.lines)
            return;
        const int n = std::fprintf(m_file, "%s\n", text);
        // The newline is left out of the byte count, as it is in ScanProgram.
        m_stats.bytes += n > 0 ? std::size_t(n) - 1 : 0;
        ++m_stats.lines;
    }

    // One roughing pass: comment, rapid to the start, plunge, zig-zag.
    void Pass()
    {
        char text[128];
        ++m_pass;
        std::snprintf(text, sizeof text, "(POCKET %d PASS %d)", m_pass / 8 + 1, m_pass % 8 + 1);
        Line(text);
        m_x = Uniform(-200.0, 200.0);
        m_y = Uniform(-150.0, 150.0);
        // The depth cycles through eight levels: pass 7 cuts at -4.0 and pass 8 starts again at
        // -0.5.
        m_z = -0.5 * (m_pass % 8 + 1);
        m_afterArc = false;
        Numbered(text, "G00 X%.3f Y%.3f", m_x, m_y);
        Numbered(text, "Z%.3f", 2.0);
        Numbered(text, "G01 Z%.3f F%d", m_z, 300);
        Numbered(text, "F%d", 1200 + 100 * (m_pass % 5));
        const int moves = 200 + static_cast<int>(Uniform(0.0, 400.0));
        for (int i = 0; i < moves && m_stats.lines < m_shape.lines; ++i)
            Move(text);
        Numbered(text, "G00 Z%.3f", 5.0);
    }

    void Move(char* text)
    {
        if (Chance(m_shape.arcShare)) {
            Arc(text);
            return;
        }
        if (Chance(0.01)) {
            // A short incremental step over, as CAM systems emit them.
            Numbered(text, "G91 G01 Y%.3f", 0.5);
            // Keeps the absolute position in step with the incremental move, since later moves are
            // written from it under G90.
            m_y += 0.5;
            Numbered(text, "G90");
            return;
        }
        const double step = Uniform(0.05, 3.0);
        const double angle = Uniform(0.0, 2.0 * kPi);
        m_x += step * std::cos(angle);
        m_y += step * std::sin(angle);
        // After an arc the straight move names its motion again.
        const char* motion = m_afterArc ? "G01 " : "";
        m_afterArc = false;
        if (Chance(0.1)) {
            m_z += Uniform(-0.05, 0.05);
            Numbered(text, "%sX%.3f Y%.3f Z%.3f", motion, m_x, m_y, m_z);
        } else {
            Numbered(text, "%sX%.3f Y%.3f", motion, m_x, m_y);
        }
    }

    // A G02 or G03 arc in the XY plane whose end lies on its circle.
    void Arc(char* text)
    {
        // Drawing the logarithm evenly favours small arcs: between 0.5 and 20 mm, half the radii
        // fall below about 3.16 mm.
        const double r = std::exp(Uniform(std::log(m_shape.minRadius), std::log(m_shape.maxRadius)));
        const double toCentre = Uniform(0.0, 2.0 * kPi);
        const double i = r * std::sin(toCentre);
        const double j = r * std::cos(toCentre);
        const double cx = m_x + i;
        const double cy = m_y + j;
        // Angle of the start about the centre, measured from +Y towards +X.
        const double start = std::atan2(m_x - cx, m_y - cy);
        const bool clockwise = Chance(0.5);
        // Angles grow from +Y towards +X, which is clockwise, so G02 takes a positive sweep.
        // Sweeps run from 10 to 180 degrees. Example: from (0, 0) with I0 J10 the start angle is
        // pi, and a quarter turn clockwise ends at (-10, 10).
        const double sweep = Uniform(kPi / 18, kPi) * (clockwise ? 1.0 : -1.0);
        m_x = cx + r * std::sin(start + sweep);
        m_y = cy + r * std::cos(start + sweep);
        Numbered(text, clockwise ? "G02 X%.3f Y%.3f I%.3f J%.3f" : "G03 X%.3f Y%.3f I%.3f J%.3f", m_x, m_y, i, j);
        ++m_stats.arcs;
        m_afterArc = true;
    }

    // Prefixes the line's one-based position in the file. Unnumbered lines count too, so after
    // three header lines and a pass comment the first number is N5. The buffer must hold 128
    // characters.
    template <typename... Args>
    void Numbered(char* text, const char* format, Args... args)
    {
        int n = std::snprintf(text, 128, "N%zu ", m_stats.lines + 1);
        std::snprintf(text + n, 128 - static_cast<std::size_t>(n), format, args...);
        Line(text);
    }

    const NcProgramShape& m_shape;
    std::FILE* m_file;
    NcProgramStats& m_stats;
    std::mt19937_64 m_random;
    int m_pass = 0;
    bool m_afterArc = false;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
};

}  // namespace

bool GenerateNcProgram(const NcProgramShape& shape, std::FILE* file, NcProgramStats& stats)
{
    stats = {};
    Writer writer(shape, file, stats);
    return writer.Run();
}

NcProgramShape BenchmarkShape(const std::string& kind)
{
    NcProgramShape shape;
    shape.arcShare = kind == "mixed" ? 0.15 : 0.0;
    return shape;
}

namespace {

// The statistics of a program written earlier: lines, bytes without line
// ends, and lines that hold a G02 or G03 word.
bool ScanProgram(const std::string& path, NcProgramStats& stats)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    stats = {};
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        const std::size_t length = std::strlen(line);
        // Subtracts one only where a newline was read, so a last line without one is counted in
        // full.
        stats.bytes += length - (length && line[length - 1] == '\n');
        ++stats.lines;
        if (std::strstr(line, "G02") || std::strstr(line, "G03"))
            ++stats.arcs;
    }
    std::fclose(file);
    return stats.lines > 0;
}

}  // namespace

std::string BenchmarkProgram(const std::string& dir, const std::string& kind, NcProgramStats& stats)
{
    // The version in the name keeps a program from an older generator out.
    const std::string path = dir + "/" + kind + "-10M-v1.nc";
    if (ScanProgram(path, stats))
        return path;
    // An interrupted run leaves only the partial file, which the scan above never opens, so a
    // truncated program is not taken for a finished one.
    const std::string partial = path + ".part";
    std::filesystem::create_directories(dir);
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return {};
    std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
    const bool written = GenerateNcProgram(BenchmarkShape(kind), file, stats);
    // Closing flushes the last buffered bytes and can be the first call to report a full disk. It
    // comes first in the test so that the file is closed even when generation failed.
    if (std::fclose(file) != 0 || !written)
        return {};
    std::filesystem::rename(partial, path);
    return path;
}
