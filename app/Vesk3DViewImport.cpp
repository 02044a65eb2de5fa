// The main view's import and export: every file enters the scene through
// ImportFile and every model leaves it through ExportModel.
#include "Vesk3DView.h"

#include "CommandTable.h"
#include "DialogProgress.h"
#include "DockablePaneObjectTree.h"
#include "ExportTarget.h"
#include "FileDialogFilter.h"
#include "MainFrame.h"
#include "PluginModelLoading.h"
#include "ProgressCallback.h"
#include "SaveMessages.h"
#include "UserMessage.h"
#include "Vesk3DApp.h"
#include "WaitCursorScope.h"

#include "core/ManagerMaterialLibrary.h"
#include "core/NcReader.h"
#include "core/PluginModel.h"
#include "core/PluginModelConversion.h"
#include "core/ProductEdition.h"
#include "core/QvModel.h"
#include "platform/SaveFailure.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObjectGeometricModel.h"
#include "scene/RenderingObjectModel.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <cstring>
#include <memory>

namespace {

const QString kReadUnsupported = QStringLiteral("ファイル読み込み失敗（未対応な拡張子）");
const QString kSaveFailed = QStringLiteral("ファイル保存失敗");
const QString kSaveUnsupported = QStringLiteral("ファイル保存失敗（未対応な拡張子）");

// The entries last chosen in the import and the export dialogs, for the
// whole process; the export's is the one ExportModel uses.
int g_importFilterIndex = 2;
int g_exportFilterIndex = 2;

// Filter indices 0 (no dialog), 1 (all files) and 2 (supported files) ask the plug-ins.
bool AsksPlugins(int filterIndex) { return filterIndex >= 0 && filterIndex <= 2; }

bool IsDefaultMaterial(const CQvMaterial& material)
{
    const CQvMaterial standard;
    return std::memcmp(material.Ambient, standard.Ambient, sizeof standard.Ambient) == 0 &&
           std::memcmp(material.Diffuse, standard.Diffuse, sizeof standard.Diffuse) == 0 &&
           std::memcmp(material.Specular, standard.Specular, sizeof standard.Specular) == 0 &&
           material.Shininess == standard.Shininess;
}

}  // namespace

int CVesk3DView::ExportFilterIndex() { return g_exportFilterIndex; }

void CVesk3DView::SetExportFilterIndex(int index) { g_exportFilterIndex = index; }

// Returns 1 when the file was loaded or the user cancelled, and 0 otherwise. Plug-ins are asked
// first, and the NC reader gets only what ChooseLoader turned down. The view is not refitted here;
// callers run FinishImport once after their last file.
int CVesk3DView::ImportFile(const QString& path, int filterIndex)
{
    // A null path ends silently, while an empty one gets the read-failed message below. A null
    // QString is also empty, so this test has to come first.
    if (path.isNull())
        return 0;
    const QFileInfo file(path);
    // InsertModel and ImportNcProgram use the manager's Tree without checking it, so a missing
    // tree must stop the import here.
    if (IsTreeMissing())
        return 0;
    if (path.isEmpty() || !file.exists()) {
        ShowFileMessage(QString::fromUtf8(kReadFailed), path, window());
        return 0;
    }
    const QString longPath = file.absoluteFilePath();
    const QByteArray bytes = QFile::encodeName(longPath);
    // Set before any loading is tried, so the next import dialog starts in this folder even if the
    // file turns out to be unreadable.
    InitialDir = file.absolutePath();

    if (const PluginLoaderRecord* loader = ChooseLoader(bytes, filterIndex))
        return ImportModel(*loader, longPath, bytes);
    if (!IsNcImport(file, filterIndex)) {
        ShowFileMessage(kReadUnsupported, longPath, window());
        return 0;
    }
    return ImportNcProgram(longPath, bytes);
}

// The result points into the plug-in manager's own vector and is valid only while that vector
// stays unchanged. Null means no loader applies.
const PluginLoaderRecord* CVesk3DView::ChooseLoader(const QByteArray& path, int filterIndex) const
{
    const std::vector<PluginLoaderRecord>& loaders = m_plugins.Loaders();
    if (AsksPlugins(filterIndex)) {
        // The first loader that accepts the path wins, so the order of the records decides when
        // several support one extension.
        for (const PluginLoaderRecord& loader : loaders)
            if (loader.IsSupported(path.constData()))
                return &loader;
        return nullptr;
    }
    // The three indices 0 to 2 come before the plug-in entries, so filter index 3 asks for listed
    // position 0 and index 5 for position 2.
    const int position = ListedRecordPosition(loaders, filterIndex - 3);
    return position < 0 ? nullptr : &loaders[position];
}

bool CVesk3DView::IsNcImport(const QFileInfo& file, int filterIndex) const
{
    if (!IsNcEdition())
        return false;
    // The NC entry follows the listed loaders: with four of them, indices 3 to 6 are loaders and 7
    // is NC. Choosing it explicitly skips the extension test below.
    if (!AsksPlugins(filterIndex))
        return filterIndex == 3 + ListedRecordCount(m_plugins.Loaders());
    if (AnyExtNcFile)
        return true;
    // The extension with its dot, as the list keeps it; none without a dot.
    const QString name = file.fileName();
    // The last dot counts, so "part.v2.NC" yields ".NC", which matches a listed ".nc" because the
    // comparison ignores case.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot);
    for (const QString& nc : NcExtensions)
        if (nc.compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int CVesk3DView::ImportModel(const PluginLoaderRecord& loader, const QString& longPath, const QByteArray& path)
{
    auto model = std::make_unique<CQvModel>();
    switch (LoadModelWithPlugin(loader, longPath, path, *model, window())) {
    // A cancel reports 1 like a success, but the half-filled model is freed and the recent file
    // list stays as it was.
    case PluginLoadResult::Cancelled:
        return 1;
    case PluginLoadResult::Failed:
        return 0;
    case PluginLoadResult::Loaded:
        break;
    }
    CWaitCursorScope wait;
    if (!InsertModel(std::move(model), QFileInfo(longPath).fileName())) {
        // The normal cursor has to return before the message box opens; otherwise the wait cursor
        // would last until the scope ends.
        wait.Restore();
        ShowFileMessage(QString::fromUtf8(kReadFailed), longPath, window());
        return 0;
    }
    CVesk3DApp::Instance()->RecentFileList().Add(longPath);
    return 1;
}

// Takes over the model and either inserts it with its shapes or returns false, leaving the tree
// and the material counter unchanged. On failure the local smart pointers free what was built.
bool CVesk3DView::InsertModel(std::unique_ptr<CQvModel> model, const QString& name)
{
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    CTreeCtrlRenderingObject* tree = manager->Tree;
    // Kept because the next line empties the smart pointer; the loop still needs to reach the
    // groups.
    CQvModel* groups = model.get();
    auto object = std::make_unique<CRenderingObjectModel>(model.release());
    object->SetName(name);
    // The shape models are made and their drawings reserved before any of
    // them joins the tree; the material counter moves on only then.
    int materialCounter = manager->MaterialCounter;
    // Declared after the object on purpose: locals are destroyed in reverse order, so on failure
    // the shapes go before the model whose groups they were built from.
    std::vector<std::unique_ptr<CRenderingObjectGeometricModel>> shapes;
    for (const std::unique_ptr<CQvGroup>& group : groups->Groups) {
        // A group without triangles gets no shape and uses up no library material.
        if (group->TriangleIndices.empty())
            continue;
        // Only groups without a material of their own draw from the library. With the counter at 4
        // and groups default, coloured, default, the first and third get materials 4 and 5, and 6
        // is stored later.
        if (IsDefaultMaterial(group->Material))
            group->Material = CManagerMaterialLibrary::GetInstance()->GetMaterial(materialCounter++);
        shapes.push_back(
            std::make_unique<CRenderingObjectGeometricModel>(group.get(), *manager->GetGeometricDefault()));
        if (!shapes.back()->ReserveDrawing())
            return false;
    }
    // From here on nothing returns false, so the shared counter and the tree change together.
    manager->MaterialCounter = materialCounter;
    CRenderingObjectModel* parent = object.get();
    QTreeWidgetItem* item = tree->InsertObject(object.release(), nullptr);
    tree->SelectItem(item);
    for (std::unique_ptr<CRenderingObjectGeometricModel>& shape : shapes) {
        // The tree is given a plain pointer while the smart pointer still owns the shape;
        // ownership then passes to the parent through AddChild.
        tree->InsertObject(shape.get(), item);
        parent->AddChild(shape.release());
    }
    return true;
}

int CVesk3DView::ImportNcProgram(const QString& longPath, const QByteArray& path)
{
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    auto toolPath = std::make_unique<CRenderingObjectToolPath>(*manager->GetToolPathDefault());
    OpenProgress(window(), longPath);
    const int result = LoadNcFile(path.constData(), &toolPath->GetCodes(), &ProgressCallback);
    // Closed before the result is examined, so the progress dialog is gone when a failure message
    // appears.
    CDialogProgress::DeleteCurrent();
    // A result of 0 ends quietly and counts as handled, as a cancelled plug-in load does. Only 1
    // goes on to the scene; other values are reported as failures.
    if (result == 0)
        return 1;
    if (result != 1) {
        ShowFileMessage(QString::fromUtf8(kReadFailed), longPath, window());
        return 0;
    }
    // The extent of a large program takes a while.
    CWaitCursorScope wait;
    toolPath->SetName(QFileInfo(longPath).fileName());
    toolPath->ResetCodeRange();
    // Done while the tool path is still owned here, so a failure frees it without the tree having
    // seen it.
    if (!toolPath->ReserveDrawing()) {
        wait.Restore();
        ShowFileMessage(QString::fromUtf8(kReadFailed), longPath, window());
        return 0;
    }
    CTreeCtrlRenderingObject* tree = manager->Tree;
    tree->SelectItem(tree->InsertObject(toolPath.release(), nullptr));
    if (ShowCodeListAfterImport)
        OpenCodeListAfterImport();
    CVesk3DApp::Instance()->RecentFileList().Add(longPath);
    return 1;
}

bool CVesk3DView::IsTreeMissing() const { return !CManagerRenderingObject::GetInstance()->Tree; }

// The new tool path is the tree's selected item: the tree's own command opens its list.
void CVesk3DView::OpenCodeListAfterImport()
{
    if (CMainFrame* frame = CVesk3DApp::Instance()->MainFrame(); frame && frame->ObjectTreePane())
        frame->ObjectTreePane()->Action(TreeCommandId::CodeList)->trigger();
}

// A missing tree counts as empty, which also keeps FinishImport from fitting the view to nothing.
bool CVesk3DView::IsTreeEmpty() const
{
    CTreeCtrlRenderingObject* tree = CManagerRenderingObject::GetInstance()->Tree;
    return !tree || tree->topLevelItemCount() == 0;
}

// Runs once per batch. The view is fitted only when the scene went from empty to filled, so adding
// to an existing scene keeps the user's scale and centres. The depth range and the repaint follow
// even if no file was loaded.
void CVesk3DView::FinishImport(bool treeWasEmpty)
{
    if (treeWasEmpty && !IsTreeEmpty()) {
        FitRenderingRate();
        SetRenderingCenterToObjects();
        SetRotationCenterToObjects();
    }
    FitDepthRange();
    update();
    // The keys turn and zoom the new scene, wherever the focus was before.
    setFocus(Qt::OtherFocusReason);
}

void CVesk3DView::OnFileImport()
{
    const std::vector<FileFilterEntry> entries =
        ImportFilterEntries(m_plugins.Loaders(), IsNcEdition(), AnyExtNcFile != 0, NcExtensions);
    const QStringList filters = ToQtNameFilters(entries);
    QFileDialog dialog(window(), QString(), InitialDir);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    // The remembered index is one-based: 2 selects filters[1]. An index outside the current list
    // leaves the dialog's own default in place.
    if (g_importFilterIndex >= 1 && g_importFilterIndex <= filters.size())
        dialog.selectNameFilter(filters[g_importFilterIndex - 1]);
    if (dialog.exec() != QDialog::Accepted)
        return;
    g_importFilterIndex = FilterIndexOf(entries, dialog.selectedNameFilter());
    // Must be read before the loop, since the first successful import fills the tree.
    const bool treeWasEmpty = IsTreeEmpty();
    for (const QString& path : dialog.selectedFiles())
        ImportFile(path, g_importFilterIndex);
    FinishImport(treeWasEmpty);
}

// Dropped files use index 0, so the plug-ins are asked by path and the filter remembered for the
// dialog is left alone.
void CVesk3DView::OnDropFiles(const QStringList& paths)
{
    const bool treeWasEmpty = IsTreeEmpty();
    for (const QString& path : paths)
        ImportFile(path, 0);
    FinishImport(treeWasEmpty);
}

// Returns 1 when the model was saved, when the user declined to replace a file, and when a cancel
// left nothing to report; otherwise 0.
int CVesk3DView::ExportModel(CRenderingObjectModel* model, const QString& path)
{
    const int filterIndex = g_exportFilterIndex;
    if (!model || path.isEmpty())
        return 0;
    PluginModelScope scope;
    if (ModelToPluginModel(model->GetModel(), &scope.block) != 1) {
        ShowFileMessage(kSaveFailed, path, window());
        return 0;
    }
    InitialDir = QFileInfo(path).absolutePath();
    QString target;
    const PluginWriterRecord* writer = ChooseWriter(path, filterIndex, target);
    if (!writer) {
        ShowFileMessage(kSaveUnsupported, path, window());
        return 0;
    }
    // Only a name that ChooseWriter altered is asked about, because the caller passed a different
    // one. The path as given is used without a question here.
    if (target != path && QFileInfo::exists(target) && !ConfirmReplace(target))
        return 1;
    if (!CanWriteExportTarget(target)) {
        ShowFileMessage(kSaveFailed, target, window());
        return 0;
    }
    // Created before the writer runs and consulted afterwards for any result but 1.
    const CExportTargetGuard guard(target);
    OpenProgress(window(), target);
    // The writer notes which file failed and what became of old contents it
    // wrote in place, in the platform library it shares with the program.
    ClearSaveFailure();
    const int result = writer->SaveModel(QFile::encodeName(target).constData(), &ProgressCallback, &scope.block);
    ProgressCallback(0, -1);
    if (result == 1)
        return 1;
    guard.DiscardWhatThisSaveCreated();
    // A cancel is silent unless it could not give an old file back.
    if (result == 0 && LastSaveFailure().keptCopies.empty())
        return 1;
    // Reached by a failed save, and by a cancelled one that left kept copies the user must hear
    // about.
    ShowSaveFailure(target, window());
    return 0;
}

// Sets target on each path, even when it returns null. If the plug-ins are asked, target stays the
// given path; for a listed writer it is rebuilt with that writer's default extension, so the
// caller must save to target.
const PluginWriterRecord* CVesk3DView::ChooseWriter(const QString& path, int filterIndex, QString& target) const
{
    const std::vector<PluginWriterRecord>& writers = m_plugins.Writers();
    target = path;
    if (AsksPlugins(filterIndex)) {
        const QByteArray bytes = QFile::encodeName(path);
        for (const PluginWriterRecord& writer : writers)
            if (writer.IsSupported(bytes.constData()))
                return &writer;
        return nullptr;
    }
    const int position = ListedRecordPosition(writers, filterIndex - 3);
    if (position < 0)
        return nullptr;
    target = ExportTargetName(path, writers[position].defaultExtension);
    return &writers[position];
}

bool CVesk3DView::ConfirmReplace(const QString& target)
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(ProductTitle()),
                    target + QStringLiteral("\nは既に存在します。\n上書きしますか？"),
                    QMessageBox::Yes | QMessageBox::No, window());
    // Shows the file name literally; with automatic detection, a name containing markup could be
    // rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    // Pressing Escape counts as No, so dismissing the box keeps the existing file.
    return box.exec() == QMessageBox::Yes;
}
