// The ring sets of the polygon union benchmarks, and a file form of them so
// that separate processes (ours and Clipper's) unite the same rings.
//
// - "traced1000", "traced4000": the outline rings traced from a perforated
//   plate of 1M jittered triangles at that division count, united as rings
//   (MergeRings);
// - "staircases": 400 overlapping staircase polygons (MergePolygons);
// - "perforated": two squares of 100 × 100 square holes each, the second
//   shifted by half a pitch (MergePolygons).
#pragma once

#include "core/PolygonWithHoles.h"

#include <memory>
#include <string>
#include <vector>

class CQvModel;

// Rows of 1000 jittered quads of 0.1 × 0.1 (two triangles each) from y = 0
// upwards, with 40 discs punched out, until the model holds the triangles
// (about 54 units high for 1M): a plate with round holes.
std::unique_ptr<CQvModel> MakePerforatedPlate(size_t triangles);

struct RingSet {
    // United as rings (each polygon then has an outer ring only) or as polygons with holes.
    bool asRings = false;
    std::vector<PolygonWithHoles> polygons;
    // Clipper's integer coordinates are model units scaled by 2^scaleBits,
    // exact for the set's coordinates.
    int scaleBits = 0;
};

// The set of that name; false for an unknown name.
bool MakeRingSet(const std::string& name, RingSet& set);

// Little-endian binary: a header, then every polygon's rings as point counts
// and float pairs. False on a write or read error or a malformed file.
bool WriteRingSet(const std::string& path, const RingSet& set);
bool ReadRingSet(const std::string& path, RingSet& set);

// Our union of the set: MergeRings or MergePolygons.
bool UniteRingSet(const RingSet& set, std::vector<PolygonWithHoles>& out);

// Every ring of the polygons, outer rings and holes alike.
std::vector<Ring> AllRings(const std::vector<PolygonWithHoles>& polygons);

// The covered area, summed in double from the rings' signed areas.
double AreaOf(const std::vector<PolygonWithHoles>& polygons);
