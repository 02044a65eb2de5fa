// The memory of the vertex arrays a drawing builds (DrawArraysThroughList:
// about 15 bytes a vertex for a tool path, 24 for a shaded face), asked for
// before they are built. They fit when they leave a margin in what the
// process can still take and no loaded object has reserved for its own first
// drawing (CGlDisplayList::AvailableBytes). A drawing that does not fit is
// left out, and noted by name for the view to tell once its frame is done;
// it asks again once memory of drawings may have been freed (a list dropped,
// an object gone).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class CDrawingRoom {
public:
    // What the arrays leave to the driver's frames and the rest of the
    // program. Mesa 22.3's llvmpipe took 75 to 80 MiB beyond the objects and
    // their arrays drawing frames of 16 to 25 million vertices from arrays
    // (in a 1 GB cgroup: four 1M-triangle tori; two of them with two 1M-line
    // programs), and up to 70 MiB for a few million vertices from arrays or
    // lists (bench/scene/ListCostMain.cpp).
    static constexpr std::uint64_t kMarginBytes = std::uint64_t{128} << 20;

    // True when arrays of `bytes` fit, `reserved` of which the drawing set
    // aside before (and AvailableBytes leaves out).
    static bool Fits(std::uint64_t bytes, std::uint64_t reserved);

    // Notes that the drawing of the object named `name` was left out; each
    // name once until the notes are taken.
    static void NoteLeftOut(const QString& name);
    // The names noted since the last call.
    static QStringList TakeLeftOut();

    // Changes whenever memory of drawings may have been freed.
    static unsigned FreedGeneration();
    static void NoteFreed();
};
