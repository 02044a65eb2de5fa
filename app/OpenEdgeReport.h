// The solid test's report of a model's open edges. A model of a million
// separate triangles has three million of them, so the lines are formatted
// here without the C runtime's format parsing, digit for digit as printf's
// "%3d" and "%9.4lf" give them in the "C" locale.
#pragma once

#include "core/MeshMeasures.h"

#include <QString>

#include <vector>

// Two header lines, then per edge "[%3d](%9.4lf, %9.4lf, %9.4lf) - (...)"
// with its number and the coordinates of its two vertices; every line ends
// in "\r\n".
QString OpenEdgeReport(const CQvModel& model, const std::vector<OpenEdge>& edges);
