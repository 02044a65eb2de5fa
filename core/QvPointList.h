// TQvPointList: a list of points of a model (vertices, vertex and face
// normals). Its storage of model size is a mapping of its own in huge pages,
// which the conversion from an exchange block can take over without a copy
// (ListStorage.h).
#pragma once

#include "core/QvVector3.h"
#include "platform/ListStorage.h"

#include <vector>

using TQvPointList = std::vector<TQvVector3f, TQvListAllocator<TQvVector3f>>;
