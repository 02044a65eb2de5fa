// The model exchange block: how triangle models cross between the program
// and the model plug-ins. This header and PluginModel.cpp are compiled into
// the program (libvesk_core) and into each model plug-in, so they depend on
// nothing but the platform's movable memory and the standard library.
//
// Memory rules: every block is allocated with GMEM_MOVEABLE | GMEM_ZEROINIT
// and crosses the interface unlocked. For a load the plug-in allocates every
// block and the program frees them all with FreePluginModel, whatever the
// result; for a save the program builds the block and frees it afterwards.
// The plug-in frees nothing it is handed.
//
// Layout: the field order and types of the 32-bit interface, with handles
// the width of a pointer here (PluginModel 64 bytes, PluginGroup 80).
// Records without handles keep their sizes (kPlugin*Bytes).
//
// The functions here carry no VESK_API: libvesk_core exports them, while in a
// plug-in (built with hidden symbols) they stay the plug-in's own copies.
#pragma once

#include "platform/GlobalMemory.h"

#include <cstddef>
#include <cstdint>

// float x, y, z
constexpr std::size_t kPluginVertexBytes = 12;
// int32 v0, v1, v2 (0-based vertex indices), n0, n1, n2 (0-based normal indices)
constexpr std::size_t kPluginTriangleBytes = 24;
// NUL-terminated 8-bit text in the system code page
constexpr std::size_t kPluginNameBytes = 256;
constexpr std::size_t kPluginIndexBytes = 4;

// Owned by the caller, who zeroes it before use. A handle is null when its count is 0.
struct PluginModel {
    std::uint32_t vertexCount;
    HGLOBAL vertices;  // vertexCount vertex records
    std::uint32_t normalCount;  // 0 is allowed
    HGLOBAL normals;  // normalCount vertex records
    std::uint32_t triangleCount;
    HGLOBAL triangles;  // triangleCount triangle records
    std::uint32_t groupCount;
    HGLOBAL groups;  // groupCount PluginGroup records
};

// The material fields mean what CQvMaterial's do.
struct PluginGroup {
    HGLOBAL name;  // a kPluginNameBytes block
    std::uint32_t indexCount;
    HGLOBAL indices;  // indexCount int32 triangle indices (0-based)
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float shininess;  // 0 to 128
};

static_assert(sizeof(float[3]) == kPluginVertexBytes);
static_assert(sizeof(std::int32_t[6]) == kPluginTriangleBytes);
static_assert(sizeof(void*) != 8 || (sizeof(PluginModel) == 64 && sizeof(PluginGroup) == 80));

// Zeroes the header, stores the four counts and allocates the four blocks
// (a zero count allocates nothing); each block whose out pointer is given is
// locked once and its data returned there. 1 on success; -1 for a null block
// or a failed allocation, with everything freed and the header zeroed.
int AllocPluginModel(PluginModel* block, std::uint32_t vertexCount, float** vertices, std::uint32_t normalCount,
                     float** normals, std::uint32_t triangleCount, std::int32_t** triangles, std::uint32_t groupCount,
                     PluginGroup** groups);

// Zeroes the record, allocates the name block and (for a non-zero count) the
// index block, writes "(NoName)" and the default material. The name block is
// returned locked through `name` (required), the index block through
// `indices` when given. -1 for a null group or name pointer, or a failed
// allocation (both blocks freed, the count 0).
int InitPluginGroup(PluginGroup* group, char** name, std::uint32_t indexCount, std::int32_t** indices);

// Brings every block's lock count to 0, so the block can cross the interface. -1 for null, else 1.
int UnlockPluginModel(PluginModel* block);

// Frees every block, zeroing counts and handles. Safe on a zeroed, partly
// built or broken block (handles are checked by the memory layer; the group
// array is read only as far as it is large). -1 for null, else 1.
int FreePluginModel(PluginModel* block);
