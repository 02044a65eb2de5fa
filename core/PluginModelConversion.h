// Conversions between the model exchange block and CQvModel, and the 8-bit
// copy of the program's UTF-16 paths that the plug-ins receive.
#pragma once

#include "core/PluginModel.h"
#include "core/ProgressCallback.h"
#include "core/QvModel.h"

// The results of the conversions into a model.
// Made: the model holds the block's contents.
constexpr int kPluginModelMade = 1;
// Stopped: cancelled by the user or by the end of the program (only
// TakePluginModel stops).
constexpr int kPluginModelStopped = 0;
// Refused: the block breaks its limits (see below) or holds no vertex.
constexpr int kPluginModelRefused = -1;
// The memory is not there: the load's budget (platform/LoadBudget.h), from
// which the conversion takes what it adds to the block (the triangles'
// face-normal indices, the face normals, the group entries, and whatever it
// copies rather than adopts), has no more, or an allocation failed.
constexpr int kPluginModelNoMemory = -2;

// Fills a new, empty model from a plug-in's block: kPluginModelMade, or
// kPluginModelRefused or kPluginModelNoMemory with the model left empty. The
// block is trusted in nothing: a missing or short block for a non-zero
// count, a vertex index other than -1 or below the vertex count, a normal
// index out of range while the block has normals, an unterminated name or a
// non-finite vertex coordinate refuses the whole block (the model is left
// empty). A triangle with a -1 vertex index comes in deleted; group entries
// that are -1 or out of range are dropped. Face normals are computed here;
// the block's normals become the vertex normals.
VESK_API int PluginModelToModel(const PluginModel* block, CQvModel* model);

// The same conversion as the program's load makes it, freeing each of the
// block's memory blocks as soon as it has been read, so that the block and
// the model are never both held whole; the vertex and triangle blocks that
// are list storage become the model's lists (adopted, not copied).
// Afterwards the header is zeroed as by FreePluginModel, whatever the result.
// It reports its progress to `progress` (when given) as per-mille, current of
// 1000, and stops once that answers 0 or the program is asked to end
// (platform/TerminationRequest.h): kPluginModelStopped, the model left empty
// (handled as a reader's own cancel). Otherwise as PluginModelToModel; a null
// model or block: kPluginModelRefused.
VESK_API int TakePluginModel(PluginModel* block, CQvModel* model, ProgressCallbackProc progress = nullptr);

// One face normal per triangle, at the triangle's own index: (v1 - v0) x
// (v2 - v1) normalised, (0, 0, 1) for a deleted or zero-area triangle.
VESK_API void MakeFaceNormals(CQvModel& model);

// Builds an unlocked block from a model for a writer plug-in: 1 built, -1
// failed (blocks made so far stay in the header for FreePluginModel). The
// groups are written in reverse order, the writers walk them back to front.
VESK_API int ModelToPluginModel(const CQvModel* model, PluginModel* block);

// An allocated 8-bit (UTF-8) copy of `text`, exactly as long as its encoding
// needs; "" for a null text, nullptr when the memory is not there. The
// caller frees it with free().
VESK_API char* WideToAnsiAlloc(const char16_t* text);
