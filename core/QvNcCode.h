// CQvNcCode: one line of an NC program (its text, modal state, words, feed
// and the tool position after it); the base of straight and arc moves.
//
// Field order, field types and the order of the virtual operations are the
// contract with the check plug-ins, which read the fields at fixed offsets,
// call the virtual operations and dynamic_cast to the derived classes. The
// sizes are asserted in QvNcCodePtrArray.h.
#pragma once

#include "core/NcCodeArena.h"
#include "core/QvVector3.h"
#include "platform/VeskPlatform.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

// Modal state in force after a line. At most one bit per group is set:
// motion 0x1-0x8, plane 0x10-0x40 (none: XY), distance 0x100-0x200 (none:
// absolute).
enum NcModalFlags : std::uint32_t {
    NCM_G00 = 0x1,
    NCM_G01 = 0x2,
    NCM_G02 = 0x4,
    NCM_G03 = 0x8,
    NCM_G17 = 0x10,
    NCM_G18 = 0x20,
    NCM_G19 = 0x40,
    NCM_G90 = 0x100,
    NCM_G91 = 0x200,
    NCM_MOTION = NCM_G00 | NCM_G01 | NCM_G02 | NCM_G03,
    NCM_CUTTING = NCM_G01 | NCM_G02 | NCM_G03,
    NCM_PLANE = NCM_G17 | NCM_G18 | NCM_G19,
    NCM_DISTANCE = NCM_G90 | NCM_G91,
};

// Words present in a line.
enum NcWordFlags : std::uint32_t {
    NCW_X = 0x1000,
    NCW_Y = 0x2000,
    NCW_Z = 0x4000,
    NCW_I = 0x10000,
    NCW_J = 0x20000,
    NCW_K = 0x40000,
    NCW_F = 0x100000,
    NCW_XYZ = NCW_X | NCW_Y | NCW_Z,
    NCW_COORDINATES = NCW_XYZ | NCW_I | NCW_J | NCW_K,
};

// Result of GetType.
enum NcCodeType : int {
    NCT_NONE = 0,
    NCT_LINE = 1,
    NCT_ARC = 2,
};

class VESK_API CQvNcCode {
public:
    // A text that already lies in the code's own block, right behind the
    // object (see NewWithText).
    struct TextInBlock {
        char* text;
    };

    // Copies text (null is stored as ""); throws std::bad_alloc when the copy
    // cannot be made.
    CQvNcCode(const char* text, std::uint32_t modalFlags, std::uint32_t wordFlags, float feedrate,
              const TQvVector3f& endPoint);
    CQvNcCode(TextInBlock text, std::uint32_t modalFlags, std::uint32_t wordFlags, float feedrate,
              const TQvVector3f& endPoint);
    CQvNcCode(const CQvNcCode&) = delete;
    CQvNcCode& operator=(const CQvNcCode&) = delete;

    // Makes a code of class T (arguments as for its constructor after the
    // text) with its text in the same block as the object, placed in the
    // arena of the load when one is in scope (NcCodeArena.h), else on the
    // heap. Deleted like any other code.
    template <typename T, typename... Args>
    static T* NewWithText(std::string_view text, Args&&... args);

    // Codes made with new come from the heap; every code's block is freed
    // whole, also one longer than the object or placed in an arena.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* block) { FreeNcBlock(block); }

    // Virtual operations in their binding order.
    virtual ~CQvNcCode();
    virtual int GetType() const;
    // Path length from the previous code's end point.
    virtual float GetLength(const TQvVector3f& previousEnd) const;
    // Box of the path from the previous code's end point.
    virtual void GetBoundingBox(const TQvVector3f& previousEnd, TQvVector3f& min, TQvVector3f& max) const;
    virtual void Translate(const TQvVector3f& delta);

    // The line as read (8-bit system code page, line end removed); never null.
    char* Text;
    // NcModalFlags after the line.
    std::uint32_t ModalFlags;
    // NcWordFlags of the line.
    std::uint32_t WordFlags;
    // mm/min: the rapid feed for G00, the modal F for G01 to G03, else 0.
    float Feedrate;
    // Tool position after the line (the position in force for a line
    // without motion). A code's start point is the previous code's end
    // point, or the array's machining start point for the first code.
    TQvVector3f EndPoint;

    // Widens the box [min, max] to hold p.
    static void ExtendBox(TQvVector3f& min, TQvVector3f& max, const TQvVector3f& p);

protected:
    // Whether Text lies right behind an object of objectSize bytes, in the
    // object's own block. A separately allocated text never lies there.
    bool IsTextBehind(std::size_t objectSize) const
    {
        return Text == reinterpret_cast<const char*>(this) + objectSize;
    }
};

template <typename T, typename... Args>
T* CQvNcCode::NewWithText(std::string_view text, Args&&... args)
{
    void* block = AllocateNcBlock(sizeof(T) + text.size() + 1);
    char* behind = static_cast<char*>(block) + sizeof(T);
    if (!text.empty())
        std::memcpy(behind, text.data(), text.size());
    behind[text.size()] = '\0';
    try {
        return ::new (block) T(TextInBlock{behind}, std::forward<Args>(args)...);
    } catch (...) {
        FreeNcBlock(block);
        throw;
    }
}
