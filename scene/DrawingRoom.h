// The memory of the vertex arrays a drawing builds (DrawArraysThroughList:
// about 15 bytes a vertex for a tool path, 24 for a shaded face), asked for
// before they are built. They fit when they leave room for the driver's
// frames in what the process can still take and no loaded object has
// reserved for its own first drawing (CGlDisplayList::AvailableBytes). A
// drawing that does not fit is left out, and noted by name for the view to
// tell once its frame is done; it asks again once memory of drawings may
// have been freed (a list dropped, an object gone).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class CDrawingRoom {
public:
    // What the driver's frames may take, left free: kDriverBytesPerArraysByte
    // for each byte of the arrays the frames will draw (the drawings made and
    // those reserved, with the one asking), up to kDriverFramesBytes. Mesa
    // 22.3's llvmpipe bins a frame's primitives in scenes of up to 36 MiB,
    // several in flight, and sets up each point, segment or triangle there:
    // 300,000 points (3.4 MiB of arrays) took 40 to 76 MiB. Beyond the
    // objects and their arrays frames took 75 MiB for four 1M-triangle tori
    // and 110 MiB for three 1M-line programs in a 1 GB cgroup, 100 MiB for a
    // 10M-line program in 4 GB, and 140 MiB for a 300,000-line program and a
    // 500,000-triangle torus with their points in 400 MB.
    static constexpr std::uint64_t kDriverBytesPerArraysByte = 24;
    static constexpr std::uint64_t kDriverFramesBytes = std::uint64_t{160} << 20;

    // True when arrays of `bytes` fit, `reserved` of which the drawing set
    // aside before (and AvailableBytes leaves out); `drawn`: what the drawing
    // counted as drawn before, which these arrays replace.
    static bool Fits(std::uint64_t bytes, std::uint64_t reserved, std::uint64_t drawn);

    // Sets what one drawing counts among the arrays' bytes of the drawings
    // made and not dropped (built for a list, or drawn every frame), which
    // the driver's frames follow: `drawn`, kept by its object.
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
