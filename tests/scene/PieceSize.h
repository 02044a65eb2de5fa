// Sets the size of display-list pieces for one test and restores it
// afterwards.
#pragma once

#include "scene/GlDisplayListPieces.h"

#include <cstddef>

class PieceSize {
public:
    explicit PieceSize(std::size_t vertices) : m_vertices(CGlDisplayListPieces::PieceVertices())
    {
        CGlDisplayListPieces::SetPieceVertices(vertices);
    }
    ~PieceSize() { CGlDisplayListPieces::SetPieceVertices(m_vertices); }
    PieceSize(const PieceSize&) = delete;
    PieceSize& operator=(const PieceSize&) = delete;

private:
    std::size_t m_vertices;
};
