// The memory of the vertex arrays a drawing builds (DrawArraysThroughList:
// about 15 bytes a vertex for a tool path, 24 for a shaded face), asked for
// before they are built. They fit when they leave room for the driver's
// frames in what the process can still take and no loaded object has
// reserved for its own first drawing (CGlDisplayList::AvailableBytes). The
// driver's frame memory follows what frames draw, up to a bound: the
// drawings made so far have it in use already, the drawings to come (the one
// asking and those reserved) may add to it. A drawing that does not fit is
// left out, and noted by name for the view to tell once its frame is done;
// it asks again once memory of drawings may have been freed (a list dropped,
// an object gone).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class CDrawingRoom {
public:
    // The most the driver's frames take, taken as a byte for each byte of
    // the arrays the frames draw up to this. Mesa 22.3's llvmpipe took 75 to
    // 110 MiB beyond the objects and their arrays once frames drew 4 to 85
    // million vertices (60 MiB to 1.2 GiB of arrays, in 400 MB to 4 GB
    // cgroups), and up to 70 MiB for a few million vertices from arrays or
    // lists (bench/scene/ListCostMain.cpp).
    static constexpr std::uint64_t kDriverFramesBytes = std::uint64_t{128} << 20;

    // True when arrays of `bytes` fit, `reserved` of which the drawing set
    // aside before (and AvailableBytes leaves out); `drawn`: what the drawing
    // counted as drawn before, which these arrays replace.
    static bool Fits(std::uint64_t bytes, std::uint64_t reserved, std::uint64_t drawn);

    // The arrays' bytes of the drawings made and not dropped (built for a
    // list, or drawn every frame), which the driver's frame memory follows.
    static std::uint64_t DrawnBytes();
    // Sets what one drawing counts there: `drawn`, kept by its object.
    static void SetDrawn(std::uint64_t& drawn, std::uint64_t bytes);

    // Notes that the drawing of the object named `name` was left out; each
    // name once until the notes are taken.
    static void NoteLeftOut(const QString& name);
    // The names noted since the last call.
    static QStringList TakeLeftOut();

    // Changes whenever memory of drawings may have been freed.
    static unsigned FreedGeneration();
    static void NoteFreed();
};
