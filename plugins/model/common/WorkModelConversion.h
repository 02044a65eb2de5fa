// Conversions between the working model and the exchange block.
#pragma once

#include "WorkModel.h"
#include "core/PluginModel.h"

// Reader side: fills the caller's zeroed block from the working model and
// unlocks it; groups come out in the order they were made. 1, or -1 when a
// block cannot be allocated (what was made stays for the caller to free).
int WorkModelToPluginModel(WorkModel& work, PluginModel* block);

// Writer side: fills a new working model from the program's block. Each
// record becomes a material; records become groups by name, the list
// running from the last record to the first; a record whose name an earlier
// record has already taken adds its triangles to that group, which keeps the
// earlier record's material. Group entries that are -1, out of range or
// refer to a deleted triangle are dropped. 1, or -1 for a block without vertices.
int PluginModelToWorkModel(const PluginModel* block, WorkModel& work);
