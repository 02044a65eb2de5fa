// The frame bins a software GL driver keeps after large frames.
//
// Mesa's llvmpipe bins a frame's primitives into scenes of up to 36 MiB; a
// full scene is flushed to the rasterizer threads and binning goes on in the
// next idle scene, so the frames of a large object spread over several
// scenes. A scene's bins are freed only when the driver takes the scene up
// again, and it always takes the lowest idle one: once the large objects
// are closed, the light frames that follow reuse the first scene and every
// other keeps its last bins (36 MiB each) for the rest of the process.
#pragma once

// With the context current, before a frame: submits a short run of cleared
// frames, faster than the rasterizer empties them, so that the driver takes
// up each of its scenes in turn and drops their bins. The frame drawn next
// clears the target again; other drivers only see a few clears.
void CycleDriverScenes();
