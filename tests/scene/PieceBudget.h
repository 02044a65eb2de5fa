// Sets the size of display-list pieces and the pieces a deferring frame may
// compile for one test, and restores both afterwards.
#pragma once

#include "scene/GlDisplayList.h"
#include "scene/GlDisplayListPieces.h"

#include <cstddef>

class PieceBudget {
public:
    PieceBudget(std::size_t pieceVertices, unsigned piecesPerFrame)
        : m_vertices(CGlDisplayListPieces::PieceVertices()), m_perFrame(CGlDisplayList::PiecesPerFrame())
    {
        CGlDisplayListPieces::SetPieceVertices(pieceVertices);
        CGlDisplayList::SetPiecesPerFrame(piecesPerFrame);
    }
    ~PieceBudget()
    {
        CGlDisplayListPieces::SetPieceVertices(m_vertices);
        CGlDisplayList::SetPiecesPerFrame(m_perFrame);
    }
    PieceBudget(const PieceBudget&) = delete;
    PieceBudget& operator=(const PieceBudget&) = delete;

private:
    std::size_t m_vertices;
    unsigned m_perFrame;
};
