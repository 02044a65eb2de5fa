// A libFuzzer target of one model reader plug-in, built with the plug-in's
// sources: the input is written to a private temporary file and read through
// the plug-in's LoadModel as the program reads it; a model handed over is
// converted by the core, and every block is freed.
//
// VESK_FUZZ_EXTENSION names the file (".stl"). With VESK_FUZZ_COMPANION_EXTENSION
// (".mtl") the input is split at its first zero byte: before it the model
// file, after it the companion file beside it ("model.obj", "model.mtl").
//
// The load budget is the machine's, as in the program: what a reader makes
// stays within a multiple of its file, so that a header asking for more than
// its file holds is a finding of the fuzzer's memory limit (-rss_limit_mb)
// instead of hiding under a small budget.
#include "FuzzScratch.h"
#include "core/PluginModel.h"
#include "core/PluginModelConversion.h"
#include "core/ProgressCallback.h"
#include "core/QvModel.h"

#include <cstring>
#include <string>

VESK_EXPORT int VESK_CALL LoadModel(const char* path, ProgressCallbackProc callback,
                                    PluginModel* model);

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
