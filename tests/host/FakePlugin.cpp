// One source, several modules: the FAKE_* definitions choose which plug-in
// exports a module has, so the host's binding by role can be tested.
#include "platform/GlobalMemory.h"

#include <cstdint>
#include <cstring>

struct PluginModel;
class CQvNcCodePtrArray;

namespace {
// Returns a movable block holding the text and its zero byte, strlen + 1 bytes, unlocked again so
// that the receiver can lock and free it. Modules built without a text-giving export do not call
// it, hence maybe_unused.
[[maybe_unused]] HGLOBAL Text(const char* text)
{
    HGLOBAL block = GlobalAlloc(GHND, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    return block;
}
}  // namespace

#if defined(FAKE_FILTER)
VESK_EXPORT int VESK_CALL GetFilterInfo(HGLOBAL* description, HGLOBAL* patterns)
{
    *description = Text(FAKE_FILTER);
    *patterns = Text("*.fake");
    return 1;
}
VESK_EXPORT int VESK_CALL IsSupported(const char*) { return 1; }
#endif

#if defined(FAKE_LOAD)
// Fails at once without touching its arguments: the binding tests need the export to exist, not to
// read a model.
VESK_EXPORT int VESK_CALL LoadModel(const char*, int(VESK_CALL*)(int, int), PluginModel*) { return -1; }
#endif

#if defined(FAKE_SAVE)
VESK_EXPORT int VESK_CALL SaveModel(const char*, int(VESK_CALL*)(int, int), PluginModel*) { return -1; }
#endif

#if defined(FAKE_DEFEXT)
VESK_EXPORT int VESK_CALL GetDefExt(HGLOBAL* extension)
{
    *extension = Text(".fake");
    return 1;
}
#endif

#if defined(FAKE_CHECK)
VESK_EXPORT int VESK_CALL GetPluginInfo(HGLOBAL* name, HGLOBAL* label, double* value)
{
    *name = Text("\xe9\x81\x8e\xe5\xa4\xa7\xe8\xa7\x92\xe5\xba\xa6\xe5\x86\x86\xe5\xbc\xa7");  // 過大角度円弧
    *label = Text("limit");
    *value = 2.5;
    return 1;
}
VESK_EXPORT int VESK_CALL CheckNcCode(const CQvNcCodePtrArray*, std::uint32_t* count, HGLOBAL*, double)
{
    *count = 0;
    return 1;
}
#endif

// Stands outside the #if blocks, so even a module with no FAKE_* definition exports one function
// while offering the host no role.
VESK_EXPORT int VESK_CALL FakeModuleMarker() { return 1; }
