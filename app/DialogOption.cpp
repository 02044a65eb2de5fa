/*
 * Edits the program's settings on a stack of pages chosen from a tree. CreatePages fills m_pages
 * and, in the same order, m_steps, which pairs each page with the function that writes it.
 * CreateTree must run afterwards, because it takes pages from the front of m_pages and records in
 * m_itemPages which item shows which. Selecting an item switches the frame; OK walks m_steps
 * twice, first to check all fields and then to write them.
 */
#include "DialogOption.h"

#include "DialogButtons.h"
#include "FormviewGeometricModelColorArea.h"
#include "FormviewGeometricModelColorDraft.h"
#include "FormviewGeometricModelColorMaterial.h"
#include "FormviewGeometricModelColorSingleColor.h"
#include "FormviewOptionAnalyze.h"
#include "FormviewOptionAxis.h"
#include "FormviewOptionFileExtension.h"
#include "FormviewOptionGeometricModel.h"
#include "FormviewOptionGeometricModelDefault.h"
#include "FormviewOptionMisc.h"
#include "FormviewOptionMouse.h"
#include "FormviewOptionTextField.h"
#include "FormviewOptionToolModel.h"
#include "FormviewOptionToolModelDefault.h"
#include "FormviewOptionToolPath.h"
#include "FormviewOptionToolPathDefault.h"
#include "FormviewOptionToolPathDefaultNcCodeCheck.h"
#include "FormviewOptionView.h"
#include "FormviewToolPathColorCode.h"
#include "FormviewToolPathColorFeedrate.h"
#include "FormviewToolPathColorLength.h"
#include "FormviewToolPathColorSingleColor.h"
#include "Vesk3DView.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObjectGeometricModel.h"
#include "scene/RenderingObjectToolPath.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

// Dereferences the instance directly, so the manager must exist before the dialog is made.
CManagerRenderingObject& Manager() { return *CManagerRenderingObject::GetInstance(); }

// The single-colour pages have no apply of their own: the dialog writes
// their colour when their values are accepted.
std::function<void()> WriteSingleColor(CFormviewSingleColor* page, CRenderingObject* object,
                                       void (CRenderingObject::*set)(ColorValue))
{
    // Captures plain pointers, so page and object must outlive the step. When GetColor returns
    // false the object keeps its colour.
    return [page, object, set] {
        ColorValue color = 0;
        if (page->GetColor(color))
            (object->*set)(color);
    };
}

}  // namespace

CDialogOption::CDialogOption(CVesk3DView* view, bool ncEdition, const QString& programPath, QWidget* parent)
    : QDialog(parent), m_view(view), m_tree(new QTreeWidget(this)), m_frame(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("c%1").arg(IDD));
    setWindowTitle(QStringLiteral("オプション"));
    m_tree->setObjectName(QStringLiteral("c1265"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setMinimumWidth(200);
    m_tree->setMaximumWidth(240);
    m_frame->setObjectName(QStringLiteral("c1263"));
    m_frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    const OkCancelButtons buttons = MakeOkCancelButtons(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_tree, 0, 0);
    grid->addWidget(m_frame, 0, 1);
    grid->setColumnStretch(1, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(buttons.Ok);
    buttonRow->addWidget(buttons.Cancel);
    grid->addLayout(buttonRow, 1, 0, 1, 2);

    CreatePages(ncEdition, programPath);
    CreateTree(ncEdition);
}

// The frame is added as the last constructor argument, so a page class must take its parent last:
// AddPage<CFormviewOptionTextField>(m_view, 2) builds CFormviewOptionTextField(m_view, 2,
// m_frame).
template <class Page, class... Args>
Page* CDialogOption::AddPage(Args&&... args)
{
    auto* page = new Page(std::forward<Args>(args)..., m_frame);
    m_frame->addWidget(page);
    m_pages.push_back(page);
    return page;
}

void CDialogOption::AddStep(CSettingsPage* page, std::function<void()> apply)
{
    if (!apply)
        apply = [page] { page->ApplySettings(true); };
    m_steps.push_back({page, std::move(apply)});
}

// Each page gets its step right after it is made, so m_pages and m_steps stay parallel. Adding,
// removing or moving a page here needs the same change in CreateTree, which matches captions to
// pages by position alone. Without the NC edition there are 15 pages: 11 before the NC block and 4
// after it.
void CDialogOption::CreatePages(bool ncEdition, const QString& programPath)
{
    // The pages are applied in the order they are made.
    CRenderingObjectGeometricModel* geometricDefault = Manager().GetGeometricDefault();
    AddStep(AddPage<CFormviewOptionView>(m_view));
    for (int corner = 0; corner < 4; ++corner)
        AddStep(AddPage<CFormviewOptionTextField>(m_view, corner));
    AddStep(AddPage<CFormviewOptionAxis>(m_view));
    AddStep(AddPage<CFormviewOptionGeometricModel>(m_view));
    AddStep(AddPage<CFormviewOptionGeometricModelDefault>(geometricDefault));
    auto* faceColor = AddPage<CFormviewGeometricModelColorSingleColor>(geometricDefault);
    AddStep(faceColor, WriteSingleColor(faceColor, geometricDefault, &CRenderingObject::SetFaceColor));
    AddStep(AddPage<CFormviewGeometricModelColorDraft>(geometricDefault));
    AddStep(AddPage<CFormviewGeometricModelColorArea>(geometricDefault));

    if (ncEdition) {
        CRenderingObjectToolPath* toolPathDefault = Manager().GetToolPathDefault();
        AddStep(AddPage<CFormviewOptionToolPath>(m_view));
        AddStep(AddPage<CFormviewOptionToolPathDefault>(toolPathDefault));
        auto* lineColor = AddPage<CFormviewToolPathColorSingleColor>(toolPathDefault);
        AddStep(lineColor, WriteSingleColor(lineColor, toolPathDefault, &CRenderingObject::SetLineColor));
        AddStep(AddPage<CFormviewToolPathColorCode>(toolPathDefault));
        AddStep(AddPage<CFormviewToolPathColorFeedrate>(toolPathDefault));
        AddStep(AddPage<CFormviewToolPathColorLength>(toolPathDefault));
        AddStep(AddPage<CFormviewOptionToolPathDefaultNcCodeCheck>(toolPathDefault));

        CToolModelRenderingObject& toolModel = Manager().GetToolModel();
        auto* precision = AddPage<CFormviewOptionToolModel>(toolModel.MakingPrecision);
        // Capturing `toolModel` by reference binds to the manager's object, not to the local name,
        // so the step stays valid after this function returns. A refused field leaves the
        // precision unchanged.
        AddStep(precision, [precision, &toolModel] {
            if (precision->UpdateData(true))
                toolModel.MakingPrecision = precision->GetMakingPrecision();
        });
        // Makes two pages per part, going from TP_TIP to TP_HOLDER. CreateTree has six captions
        // for them in the same alternating order, so it relies on these being three consecutive
        // values.
        for (int part = TP_TIP; part <= TP_HOLDER; ++part) {
            AddStep(AddPage<CFormviewOptionToolModelDefault>(toolModel.GetTemplate(part)));
            AddStep(AddPage<CFormviewGeometricModelColorMaterial>(toolModel.GetTemplate(part)));
        }
    }

    auto* analysis = AddPage<CFormviewOptionAnalyze>(*m_view);
    AddStep(analysis, [analysis, view = m_view] {
        if (!analysis->UpdateData(true))
            return;
        // Mode 1 stores 1 and any other mode stores 0. The division count and the grid size are
        // both written whichever mode is chosen.
        view->CalcProjectionTerritorySpecifiedGridSize = analysis->GetMode() == 1 ? 1 : 0;
        view->CalcProjectionTerritoryDivisionCount = static_cast<std::int32_t>(analysis->GetDivisionCount());
        view->CalcProjectionTerritoryGridSize = analysis->GetGridSize();
    });
    auto* mouse = AddPage<CFormviewOptionMouse>(m_view->TrackingMode_MouseButton);
    AddStep(mouse, [mouse, view = m_view] {
        if (!mouse->UpdateData(true))
            return;
        // A list that shows nothing keeps the button's mode.
        for (int button = 0; button < 3; ++button)
            if (mouse->GetSelection(button) >= 0)
                view->TrackingMode_MouseButton[button] = mouse->GetSelection(button);
    });
    AddStep(AddPage<CFormviewOptionFileExtension>(*m_view, ncEdition, programPath));
    AddStep(AddPage<CFormviewOptionMisc>(m_view));
}

QTreeWidgetItem* CDialogOption::AddItem(QTreeWidgetItem* parent, const char* text, CSettingsPage* page)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, QString::fromUtf8(text));
    m_itemPages[item] = page;
    return item;
}

void CDialogOption::CreateTree(bool ncEdition)
{
    // The pages in the order they were made, taken one by one.
    std::size_t next = 0;
    // Each call hands out the next page, so the calls below must follow CreatePages exactly: the
    // first item gets page 0, the four corners 1 to 4, the axis 5, the shape model 6 and its
    // children 7 to 10. A missing call would shift the later captions to wrong pages, and an extra
    // one would read past the end of m_pages.
    const auto page = [this, &next] { return m_pages[next++]; };
    QTreeWidgetItem* display = AddItem(nullptr, "表示", page());
    for (const char* corner : {"左上テキスト領域", "右上テキスト領域", "左下テキスト領域", "右下テキスト領域"})
        AddItem(display, corner, page());
    AddItem(nullptr, "軸", page());
    QTreeWidgetItem* shapeModel = AddItem(nullptr, "形状モデル", page());
    for (const char* child : {"デフォルト", "デフォルト単色", "デフォルト勾配別色", "デフォルト面積別色"})
        AddItem(shapeModel, child, page());
    std::vector<QTreeWidgetItem*> expanded = {display, shapeModel};
    if (ncEdition) {
        QTreeWidgetItem* toolPath = AddItem(nullptr, "ツールパス", page());
        for (const char* child : {"デフォルト", "デフォルト単色", "デフォルトコード別色", "デフォルト速度別色",
                                  "デフォルト長さ別色", "デフォルトコードチェック"})
            AddItem(toolPath, child, page());
        QTreeWidgetItem* toolModel = AddItem(nullptr, "工具モデル", page());
        for (const char* child : {"工具先端モデル色", "工具先端モデルマテリアル", "シャンクモデル色",
                                  "シャンクモデルマテリアル", "ホルダモデル色", "ホルダモデルマテリアル"})
            AddItem(toolModel, child, page());
        expanded.push_back(toolModel);
        expanded.push_back(toolPath);
    }
    AddItem(nullptr, "解析", page());
    AddItem(nullptr, "マウス", page());
    // The call is still needed to step over that page; without it the last item would open the
    // file-extension page.
    page();  // the file-extension page has no item
    AddItem(nullptr, "その他", page());
    for (QTreeWidgetItem* item : expanded)
        item->setExpanded(true);
    // Connected once the tree is filled, so building it does not switch pages. The setCurrentItem
    // that follows then runs the slot and brings up the first page.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CDialogOption::OnTvnSelchangedTree);
    m_tree->setCurrentItem(display);
}

CSettingsPage* CDialogOption::PageOf(const QTreeWidgetItem* item) const
{
    const auto found = m_itemPages.find(item);
    return found == m_itemPages.end() ? nullptr : found->second;
}

CSettingsPage* CDialogOption::CurrentPage() const
{
    // The cast checks nothing; it holds because AddPage is what fills the frame, and it adds
    // settings pages.
    return static_cast<CSettingsPage*>(m_frame->currentWidget());
}

void CDialogOption::OnTvnSelchangedTree(QTreeWidgetItem* current)
{
    // Qt passes null when no item is current. PageOf finds no entry for it, and the frame keeps
    // its page.
    if (CSettingsPage* page = PageOf(current))
        m_frame->setCurrentWidget(page);
}

bool CDialogOption::ValidateAll()
{
    for (const ApplyStep& step : m_steps) {
        // The page shows while its fields are read, so a refused one is seen with its message.
        QWidget* shown = m_frame->currentWidget();
        m_frame->setCurrentWidget(step.Page);
        if (step.Page->UpdateData(true)) {
            // Goes back to the page that was visible before the check, so a full pass leaves the
            // user's page in place.
            m_frame->setCurrentWidget(shown);
            continue;
        }
        // The frame already shows the refused page; this brings the tree in line with it. The
        // file-extension page has no item, so for that one the selection stays where it was while
        // the frame shows the page.
        for (const auto& [item, page] : m_itemPages)
            if (page == step.Page)
                m_tree->setCurrentItem(item);
        return false;
    }
    return true;
}

void CDialogOption::ApplyAll(bool ok)
{
    if (!ok)
        return;
    // Nothing here undoes earlier steps if a later one refuses its fields, which is why accept
    // runs ValidateAll over all pages first.
    for (const ApplyStep& step : m_steps)
        step.Apply();
}

void CDialogOption::accept()
{
    if (!ValidateAll())
        return;
    ApplyAll(true);
    m_view->update();
    QDialog::accept();
}

void CDialogOption::reject()
{
    ApplyAll(false);
    QDialog::reject();
}
