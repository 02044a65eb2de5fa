/*
 * Saves one picked model to a file named in a save dialog. Constructing or activating the window
 * puts the view in export pick mode, and OnDestroy sets mode 0. OnOK turns the pick into a model,
 * clears the picks, asks for a path and hands both to the view's ExportModel.
 */
#include "DialogExport.h"

#include "DialogButtons.h"
#include "FileDialogFilter.h"
#include "MainFrame.h"
#include "UserMessage.h"
#include "Vesk3DApp.h"
#include "Vesk3DView.h"
#include "scene/RenderingObjectModel.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QPushButton>

namespace {

// Null while there is no application object or no main frame, so the caller has to test the
// result.
CVesk3DView* MainView()
{
    const CVesk3DApp* app = CVesk3DApp::Instance();
    return app && app->MainFrame() ? app->MainFrame()->GetActiveView() : nullptr;
}

// The one picked model, or null.
CRenderingObjectModel* PickedModel(CManagerPickObject& picks)
{
    if (picks.GetPicks().GetSize() != 1)
        return nullptr;
    // The cast gives null for a picked object of another kind, so OnOK shows the same message for
    // no pick, several picks and a pick that is not a model.
    return dynamic_cast<CRenderingObjectModel*>(picks.GetPicks()[0].GetRenderingObject());
}

}  // namespace

CDialogExport::CDialogExport(QWidget* parent) : CQvDialogModeless(parent)
{
    setWindowTitle(QStringLiteral("エクスポート"));
    QPushButton* exportButton = CommandButton(1, "エクスポート", this);
    exportButton->setDefault(true);
    connect(exportButton, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton* close = CommandButton(2, "閉じる", this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* reset = CommandButton(1113, "ピックリセット", this);
    connect(reset, &QPushButton::clicked, this, &CQvDialogModeless::ResetPickAndInvalidate);
    auto* layout = new QGridLayout(this);
    layout->addWidget(exportButton, 0, 0);
    layout->addWidget(close, 0, 1);
    layout->addWidget(reset, 1, 0, 1, 2);
    // Window managers need not activate a new window: the mode is set at
    // once, as a first activation would.
    OnActivate();
}

void CDialogExport::OnActivate() { SetPickModeAndInvalidate(CVesk3DManagerPickObject::PM_EXPORT); }

void CDialogExport::OnDestroy() { SetPickModeAndInvalidate(0); }

void CDialogExport::OnOK()
{
    CManagerPickObject* picks = CManagerPickObject::GetInstance();
    CRenderingObjectModel* model = picks ? PickedModel(*picks) : nullptr;
    if (!model) {
        ShowMessage(QStringLiteral("モデルをピックしてください。"), this);
        return;
    }
    // The picks go before the file dialog opens; the model stays.
    picks->ResetPick();
    // The model pointer was read out of the pick list before the reset, so it can still be used
    // from here on.
    CVesk3DView* view = MainView();
    if (!view)
        return;
    const QString path = AskExportPath(*view);
    if (!path.isEmpty())
        view->ExportModel(model, path);
    // Reached after a cancel too: the picks were reset in either case, and the view must be drawn
    // without them.
    view->update();
}

QString CDialogExport::AskExportPath(CVesk3DView& view)
{
    const std::vector<FileFilterEntry> entries = ExportFilterEntries(view.Plugins().Writers());
    const QStringList filters = ToQtNameFilters(entries);
    QFileDialog dialog(view.window(), QString(), view.InitialDir);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    const int index = CVesk3DView::ExportFilterIndex();
    // The stored index counts from 1. With three filters, 1 to 3 select filters[0] to filters[2],
    // while 0 or 4 leaves the dialog's own default.
    if (index >= 1 && index <= filters.size())
        dialog.selectNameFilter(filters[index - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Stored only after a file was accepted, so a cancel does not change the filter offered next
    // time.
    CVesk3DView::SetExportFilterIndex(FilterIndexOf(entries, dialog.selectedNameFilter()));
    return dialog.selectedFiles().front();
}
