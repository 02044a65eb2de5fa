#include "DrawingRoom.h"

#include "GlDisplayList.h"

#include <utility>

namespace {

QStringList g_leftOut;
// Starts at 1: 0 means no refusal in the objects that keep a generation.
unsigned g_freedGeneration = 1;

}  // namespace

bool CDrawingRoom::Fits(std::uint64_t bytes, std::uint64_t reserved)
{
    if (bytes <= reserved)
        return true;
    return bytes - reserved + kDriverFramesBytes <= CGlDisplayList::AvailableBytes();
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
