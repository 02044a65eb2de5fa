// The frame bins a software GL driver keeps after large frames.
//
// Mesa's llvmpipe bins a frame's primitives into scenes of up to 36 MiB; a
// full scene is flushed to the rasterizer threads and binning goes on in the
// next idle scene, so the frames of a large object spread over several
// scenes. A scene's bins are freed only when the driver takes the scene up
// again, and it always takes the lowest idle one: once the large objects
// are closed, the light frames that follow reuse the first scene and every
// other keeps its last bins (36 MiB each) for the rest of the process.
// Other drivers keep no such bins.
#pragma once

// Whether the driver that names itself `renderer` (GL_RENDERER) keeps such
// bins: llvmpipe does; nullptr (no context) does not.
bool DriverKeepsSceneBins(const char* renderer);

// With the context current, before a frame, where the driver keeps such
// bins: submits cleared frames in rounds, each faster than the rasterizer
// empties them, so that the driver takes up one scene after another and
// drops their bins, until two rounds running give nothing back (a round only
// reaches the scenes that the rasterizer is still busy before; with a bound).
// The frame drawn next clears the target again. The frames submitted (0 for
// other drivers).
int CycleDriverScenes();
