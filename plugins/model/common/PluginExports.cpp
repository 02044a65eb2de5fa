/*
 * Copies a format's constant texts into global memory blocks for the host and matches path
 * extensions against the format's own. FilterInfo and DefaultExtension build each block through
 * TextBlock and set the caller's handles only once every needed block exists. HasFormatExtension
 * turns HasExtension's answer into the int that exports return.
 */
#include "PluginExports.h"

#include "platform/GlobalMemory.h"

#include <cstring>
#include <string_view>
#include <strings.h>

namespace {

// A movable block holding `text` and its terminating zero; null on failure.
HGLOBAL TextBlock(const char* text)
{
    std::size_t bytes = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!block)
        return nullptr;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(data, text, bytes);
    GlobalUnlock(block);
    return block;
}

}  // namespace

int FilterInfo(const ModelFormat& format, HGLOBAL* description, HGLOBAL* patterns)
{
    if (!description || !patterns)
        return 0;
    HGLOBAL first = TextBlock(format.description);
    // The second block is tried only after the first, so a null second covers both failures.
    HGLOBAL second = first ? TextBlock(format.pattern) : nullptr;
    if (!second) {
        if (first)
            GlobalFree(first);
        return 0;
    }
    *description = first;
    *patterns = second;
    return 1;
}

int DefaultExtension(const ModelFormat& format, HGLOBAL* extension)
{
    if (!extension)
        return 0;
    HGLOBAL block = TextBlock(format.extension);
    if (!block)
        return 0;
    *extension = block;
    return 1;
}

bool HasExtension(const char* path, const char* wanted)
{
    if (!path)
        return false;
    std::string_view name(path);
    // Cutting the folders off keeps a dot in them from counting: "a.obj/b" has no extension.
    std::size_t slash = name.rfind('/');
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    std::string_view extension = name.substr(dot);
    constexpr std::size_t kMaxPart = 255;
    if (extension.size() > kMaxPart)
        return false;
    // Equal lengths are required first, as comparing ".ob" over its three bytes alone would match
    // ".obj".
    return extension.size() == std::strlen(wanted) && strncasecmp(extension.data(), wanted, extension.size()) == 0;
}

int HasFormatExtension(const ModelFormat& format, const char* path)
{
    return HasExtension(path, format.extension) ? 1 : 0;
}
