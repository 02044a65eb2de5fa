// The benchmark model: a height field over a 1000 x 1000 mm square, a regular
// grid of n x n quads split into two triangles each (2 n^2 triangles), with
// shared vertices, one normal per vertex and one per face, in one group.
#pragma once

#include "core/QvModel.h"

#include <cstdint>
#include <memory>
#include <string>

std::unique_ptr<CQvModel> MakeHeightField(int n);
// The grid size n whose field has about `triangles` triangles.
int HeightFieldGrid(std::int64_t triangles);
// Writes the model as a binary STL file (face normals, corners); false on a
// write error.
bool WriteStl(const CQvModel& model, const std::string& path);
