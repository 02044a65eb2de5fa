// A libFuzzer target of one model reader plug-in, built with the plug-in's
// sources: the input is written to a private temporary file and read through
// the plug-in's LoadModel as the program reads it; a model handed over is
// converted by the core, and every block is freed.
//
// VESK_FUZZ_EXTENSION names the file (".stl"). With VESK_FUZZ_COMPANION_EXTENSION
// (".mtl") the input is split at its first zero byte: before it the model
// file, after it the companion file beside it ("model.obj", "model.mtl").
#include "FuzzScratch.h"
#include "core/PluginModel.h"
#include "core/PluginModelConversion.h"
#include "core/ProgressCallback.h"
#include "core/QvModel.h"
#include "platform/MemoryBudget.h"

#include <cstring>
#include <string>

VESK_EXPORT int VESK_CALL LoadModel(const char* path, ProgressCallbackProc callback,
                                    PluginModel* model);

// Far below the machine's budget, within the fuzzer's memory limit: a header
// that asks for more fails as on a machine of less memory.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static FileLoadBudgetOverride budget(std::uint64_t{64} << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t modelSize = size;
#ifdef VESK_FUZZ_COMPANION_EXTENSION
    if (const void* zero = std::memchr(data, 0, size)) {
        modelSize = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data);
        WriteScratchFile(std::string("model") + VESK_FUZZ_COMPANION_EXTENSION,
                         data + modelSize + 1, size - modelSize - 1);
    }
#endif
    std::string path = WriteScratchFile(std::string("model") + VESK_FUZZ_EXTENSION, data, modelSize);
    PluginModel block{};
    if (LoadModel(path.c_str(), nullptr, &block) == 1) {
        CQvModel model;
        PluginModelToModel(&block, &model);
    }
    FreePluginModel(&block);
    return 0;
}
