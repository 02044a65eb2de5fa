#include "DrawingRoom.h"

#include "GlDisplayList.h"
#include "platform/MemoryReservation.h"

#include <algorithm>
#include <utility>

namespace {

QStringList g_leftOut;
// The sum of what every drawing counts (SetDrawn).
std::uint64_t g_drawn = 0;
// Starts at 1: 0 means no refusal in the objects that keep a generation.
unsigned g_freedGeneration = 1;

}  // namespace

bool CDrawingRoom::Fits(std::uint64_t bytes, std::uint64_t reserved, std::uint64_t drawn)
{
    if (bytes <= reserved)
        return true;
    const std::uint64_t allReserved = ReservedMemoryBytes();
    const std::uint64_t others = allReserved > reserved ? allReserved - reserved : 0;
    // What frames will draw: the drawings made, this one in place of what
    // it drew before, and those reserved.
    const std::uint64_t toDraw = g_drawn - std::min(drawn, g_drawn) + others + bytes;
    const std::uint64_t frames = toDraw < kDriverFramesBytes / kDriverBytesPerArraysByte
                                     ? kDriverBytesPerArraysByte * toDraw
                                     : kDriverFramesBytes;
    return bytes - reserved + frames <= CGlDisplayList::AvailableBytes();
}

void CDrawingRoom::SetDrawn(std::uint64_t& drawn, std::uint64_t bytes)
{
    g_drawn = g_drawn - drawn + bytes;
    drawn = bytes;
}

void CDrawingRoom::NoteLeftOut(const QString& name)
{
    if (!g_leftOut.contains(name))
        g_leftOut.append(name);
}

QStringList CDrawingRoom::TakeLeftOut()
{
    return std::exchange(g_leftOut, QStringList());
}

unsigned CDrawingRoom::FreedGeneration()
{
    return g_freedGeneration;
}

void CDrawingRoom::NoteFreed()
{
    // Never 0, even after wrapping.
    if (++g_freedGeneration == 0)
        g_freedGeneration = 1;
}
