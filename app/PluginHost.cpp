/*
 * Sorts plug-in modules into readers, writers and NC checks by the exports they offer. LoadPlugins
 * tries the roles in that order with a fresh record each time, and the Bind functions look up the
 * exports and fetch the texts. A bound module stays loaded as long as its record is in a table,
 * because the record's function pointers lead into it; UnloadPlugins ends both together.
 */
#include "PluginHost.h"

#include "core/ProductEdition.h"
#include "platform/CodePage.h"
#include "platform/GlobalMemory.h"

#include <cstring>

namespace {

template <typename Proc>
Proc Bind(HMODULE module, const char* name)
{
    return reinterpret_cast<Proc>(GetExport(module, name));
}

// The text of a string block from a plug-in (8-bit system code page); the
// block is freed. The text ends at the first NUL or at the block's end, so a
// block without a terminator is never read past.
QString TakeText(HGLOBAL block)
{
    if (!block)
        return {};
    QString text;
    // When the lock fails the text stays empty, but the block is still freed below.
    if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
        std::size_t size = GlobalSize(block);
        std::size_t length = strnlen(bytes, size);
        text = QString::fromStdU16String(AnsiToWide(std::string_view(bytes, length)));
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return text;
}

// GetFilterInfo's two texts; a zero result leaves them empty and the handles untouched.
bool BindFilterInfo(HMODULE module, QString& description, QString& patterns)
{
    auto getFilterInfo = Bind<GetFilterInfoProc>(module, "GetFilterInfo");
    if (!getFilterInfo)
        return false;
    HGLOBAL first = nullptr;
    HGLOBAL second = nullptr;
    // A zero result does not refuse the module: only a missing export does, and the role is then
    // bound with empty texts.
    if (getFilterInfo(&first, &second)) {
        description = TakeText(first);
        patterns = TakeText(second);
    }
    return true;
}

}  // namespace

// On 0 the record may be partly filled and the module is still loaded; freeing it, or trying
// another role, is left to the caller.
int BindLoaderPlugin(HMODULE module, PluginLoaderRecord& record)
{
    record.module = module;
    if (!module || !BindFilterInfo(module, record.description, record.patterns))
        return 0;
    record.IsSupported = Bind<IsSupportedProc>(module, "IsSupported");
    if (!record.IsSupported)
        return 0;
    record.LoadModel = Bind<LoadModelProc>(module, "LoadModel");
    return record.LoadModel ? 1 : 0;
}

// A writer has usually been asked for its filter texts once before, by the reader attempt that
// failed for want of LoadModel, so GetFilterInfo can run twice on one module.
int BindWriterPlugin(HMODULE module, PluginWriterRecord& record)
{
    record.module = module;
    if (!module || !BindFilterInfo(module, record.description, record.patterns))
        return 0;
    auto getDefExt = Bind<GetDefExtProc>(module, "GetDefExt");
    if (!getDefExt)
        return 0;
    HGLOBAL extension = nullptr;
    if (getDefExt(&extension))
        record.defaultExtension = TakeText(extension);
    record.IsSupported = Bind<IsSupportedProc>(module, "IsSupported");
    if (!record.IsSupported)
        return 0;
    record.SaveModel = Bind<SaveModelProc>(module, "SaveModel");
    return record.SaveModel ? 1 : 0;
}

int BindNcCheckPlugin(HMODULE module, PluginNcCheckRecord& record)
{
    record.module = module;
    if (!module)
        return 0;
    auto getPluginInfo = Bind<GetPluginInfoProc>(module, "GetPluginInfo");
    if (!getPluginInfo)
        return 0;
    HGLOBAL name = nullptr;
    HGLOBAL label = nullptr;
    // The plug-in writes the default reference straight into the record, while the two texts come
    // as blocks that TakeText copies and frees.
    if (getPluginInfo(&name, &label, &record.defaultReference)) {
        record.name = TakeText(name);
        record.label = TakeText(label);
    }
    record.CheckNcCode = Bind<CheckNcCodeProc>(module, "CheckNcCode");
    return record.CheckNcCode ? 1 : 0;
}

void CPluginHost::LoadPlugins(const std::string& folder, const char* title)
{
    const bool stlOnly = std::strcmp(title, kStlViewerTitle) == 0;
    const bool ncChecks = std::strcmp(title, kNcViewerTitle) == 0;
    // Each module ends in one table at most, so it is freed once for its load. One exporting both
    // LoadModel and SaveModel, with the other reader exports, becomes a reader and is never tried
    // as a writer.
    for (const std::string& path : ListModuleFiles(folder, stlOnly)) {
        HMODULE module = LoadModule(path);
        if (!module)
            continue;
        if (PluginLoaderRecord loader; BindLoaderPlugin(module, loader)) {
            m_loaders.push_back(std::move(loader));
            continue;
        }
        if (PluginWriterRecord writer; BindWriterPlugin(module, writer)) {
            m_writers.push_back(std::move(writer));
            continue;
        }
        // `ncChecks` is tested before the bind, so under other titles GetPluginInfo is not even
        // called.
        if (PluginNcCheckRecord check; ncChecks && BindNcCheckPlugin(module, check)) {
            m_ncChecks.push_back(std::move(check));
            continue;
        }
        FreeModule(module);
    }
}

// The texts in the records are the program's own copies, so clearing a table after its modules are
// gone touches no plug-in memory. With the tables empty, a second call, such as the destructor's,
// does nothing.
void CPluginHost::UnloadPlugins()
{
    for (const PluginLoaderRecord& record : m_loaders)
        FreeModule(record.module);
    m_loaders.clear();
    for (const PluginWriterRecord& record : m_writers)
        FreeModule(record.module);
    m_writers.clear();
    for (const PluginNcCheckRecord& record : m_ncChecks)
        FreeModule(record.module);
    m_ncChecks.clear();
}
