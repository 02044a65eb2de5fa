#include "PluginModelLoading.h"

#include "DialogProgress.h"
#include "ProgressCallback.h"
#include "UserMessage.h"

#include "core/PluginModelConversion.h"
#include "platform/LoadBudget.h"
#include "platform/MemoryBudget.h"

void OpenProgress(QWidget* owner, const QString& path)
{
    CDialogProgress::DeleteCurrent();
    CDialogProgress::SetCurrent(new CDialogProgress);
    CDialogProgress::CreateModeless(owner);
    if (CDialogProgress* dialog = CDialogProgress::Current())
        dialog->SetFileName(path);
}

PluginLoadResult LoadModelWithPlugin(const PluginLoaderRecord& loader, const QString& longPath,
                                     const QByteArray& path, CQvModel& model, QWidget* owner)
{
    // What the plug-in allocates (its own work model and the blocks it asks
    // for) and what the conversion adds are counted against what the
    // machine can give now; a load that would take more fails for memory.
    LoadBudget budget(FileLoadBudgetBytes());
    const LoadBudget::Scope budgetScope(&budget);
    PluginModelScope scope;
    OpenProgress(owner, longPath);
    const int result = loader.LoadModel(path.constData(), &ProgressCallback, &scope.block);
    // A large block takes seconds to convert: the read's dialog shows that
    // too, and its Cancel (or the end of the program) stops it as a read's.
    const int converted = result == 1 ? TakePluginModel(&scope.block, &model, &ProgressCallback) : result;
    ProgressCallback(0, -1);
    if (converted == kPluginModelStopped)
        return PluginLoadResult::Cancelled;
    if (result != 1) {
        ShowFileMessage(QString::fromUtf8(kReadPluginFailed), longPath, owner);
        return PluginLoadResult::Failed;
    }
    if (converted != kPluginModelMade) {
        // Memory that is not there says nothing of the file's data.
        const char* headline = converted == kPluginModelNoMemory ? kReadFailed : kReadPluginData;
        ShowFileMessage(QString::fromUtf8(headline), longPath, owner);
        return PluginLoadResult::Failed;
    }
    return PluginLoadResult::Loaded;
}
