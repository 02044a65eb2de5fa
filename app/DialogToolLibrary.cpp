/*
 * Edits a sorted list of cutting tools and builds the chosen one into the scene. Each tree item
 * owns a tool setting, while one shared set of controls shows the current tool through m_shown.
 * Before the user moves to another tool, and before most commands, the controls are validated and
 * stored back into the item, and a refused number stops the action. Tools enter the tree through
 * AddTool, which keeps names unique. Saving writes the settings held by the items, so the controls
 * have to be stored first for the latest edits to reach the file.
 */
#include "DialogToolLibrary.h"

#include "DataExchange.h"
#include "DialogButtons.h"
#include "FileDialogFilter.h"
#include "PluginModelLoading.h"
#include "SaveMessages.h"
#include "ToolLibraryCsv.h"
#include "ToolModelBuilding.h"
#include "UserMessage.h"

#include "platform/SaveFailure.h"
#include "scene/ManagerRenderingObject.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

const char* const kSaveQuestion = "設定が変更されています。\n保存しますか？";
const char* const kMovementQuestion = "移動描画が無効になっています。\n移動描画を有効に変更しますか？";
const char* const kSelectTool = "工具を選択してください";
const char* const kNameExists = "同じ名前が既に存在します。";
const char* const kCreateFailed = "工具作成に失敗しました";

// The object name "c<id>" is a lookup key as well: ConnectControls finds the command buttons by
// names of this form.
template <class Control>
Control* Named(int id, QWidget* parent)
{
    auto* control = new Control(parent);
    control->setObjectName(QStringLiteral("c%1").arg(id));
    return control;
}

QLineEdit* NumberEdit(int id, QWidget* parent)
{
    auto* edit = Named<QLineEdit>(id, parent);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QRadioButton* Radio(int id, const char* text, QWidget* parent)
{
    auto* radio = Named<QRadioButton>(id, parent);
    radio->setText(QString::fromUtf8(text));
    return radio;
}

QLabel* Label(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

// One tool of the list; the item owns it and shows its name.
class ToolItem : public QTreeWidgetItem {
public:
    explicit ToolItem(CToolModelSetting tool) : setting(std::move(tool))
    {
        setText(0, setting.ToolName);
        // Without the editable flag editItem would open no editor, and neither renaming nor naming
        // a new tool would work.
        setFlags(flags() | Qt::ItemIsEditable);
    }
    // Names ignoring case, then with case, so the order is total.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // "drill" and "Drill" compare equal at first, so the second comparison decides and the two
        // keep a fixed order.
        const QString a = text(0);
        const QString b = other.text(0);
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.compare(b, Qt::CaseSensitive) < 0;
    }

    CToolModelSetting setting;
};

// The unchecked cast holds because AddTool is the one place that puts items into the tree, and it
// creates ToolItem objects.
ToolItem* AsTool(QTreeWidgetItem* item) { return static_cast<ToolItem*>(item); }

// Hands an edited name to the dialog once the editor has gone, so that the
// dialog may refuse it with a message and open the editor again.
class ToolNameDelegate : public QStyledItemDelegate {
public:
    using EndEdit = std::function<void(QTreeWidgetItem*, const QString&)>;
    ToolNameDelegate(QTreeWidget* tree, EndEdit endEdit)
        : QStyledItemDelegate(tree), m_tree(tree), m_endEdit(std::move(endEdit))
    {
    }
    // Leaves the model untouched, so the item keeps its old name until OnEndLabelEdit accepts the
    // new one.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        // Qt can commit the same editor more than once, for instance on Enter and again on losing
        // focus. Without this test the name would be handled twice and a refusal shown twice.
        if (!edit || edit == m_ended)
            return;
        m_ended = edit;
        // A persistent index follows its row if the list is sorted before the timer fires, and
        // turns invalid if the tool is deleted, in which case the name is dropped.
        const QPersistentModelIndex target(index);
        const QString name = edit->text();
        // A zero timer runs on the next pass of the event loop. With the tree as context object,
        // the call is cancelled if the tree is destroyed first.
        QTimer::singleShot(0, m_tree, [this, target, name] {
            if (target.isValid())
                m_endEdit(m_tree->topLevelItem(target.row()), name);
        });
    }

private:
    QTreeWidget* m_tree;
    EndEdit m_endEdit;
    // A QPointer becomes null when the editor is destroyed, so a later editor created at the same
    // address is not mistaken for the finished one.
    mutable QPointer<QLineEdit> m_ended;  // the editor whose end is handed on: once per editor
};

// The list of tools. The user moves the selection only when the controls
// could be stored into the tool being left: a refused move leaves the
// selection and the focus where they were.
class ToolTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    void SetLeaveCheck(std::function<bool()> canLeave) { m_canLeave = std::move(canLeave); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        // m_canLeave also stores the controls, so it is tested last: a click on empty space or on
        // the current tool stores nothing and cannot be refused.
        if (index.isValid() && index != currentIndex() && !m_canLeave()) {
            event->accept();
            return;
        }
        QTreeWidget::mousePressEvent(event);
    }
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        // The base class only computes the target here. Returning the current index after a
        // refusal makes the key press a move to the same place.
        const QModelIndex next = QTreeWidget::moveCursor(action, modifiers);
        return next.isValid() && next != currentIndex() && !m_canLeave() ? currentIndex() : next;
    }
    void keyboardSearch(const QString& search) override
    {
        // The target of a search is not known beforehand, so the controls must be storable before
        // any search starts, even one that would stay on the current tool.
        if (m_canLeave())
            QTreeWidget::keyboardSearch(search);
    }

private:
    // Allows each move until SetLeaveCheck is called, so the function is never empty when an event
    // arrives.
    std::function<bool()> m_canLeave = [] { return true; };
};

const std::vector<FileFilterEntry> kCsvFilter = {{QStringLiteral("CSV ファイル (*.csv)"), QStringLiteral("*.csv")}};

// Qt's own file dialog with `entries`, the entry at `selected` chosen: the
// path chosen, or an empty string. A save adds `suffix` to a name without one
// before it asks about replacing a file.
QString ChooseFile(QWidget* parent, QFileDialog::AcceptMode mode, const std::vector<FileFilterEntry>& entries,
                   int selected, const QString& directory, const QString& suffix = QString())
{
    // Runs the dialog modally. Cancelling and an empty selection both give an empty string, which
    // callers take as a silent end of the command.
    const QStringList filters = ToQtNameFilters(entries);
    QFileDialog dialog(parent, QString(), directory);
    // Set before the other properties, since Qt expects the choice between native and own dialog
    // to be made first.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // value() gives an empty string for an index outside the list instead of failing.
    dialog.selectNameFilter(filters.value(selected));
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

}  // namespace

CDialogToolLibrary::CDialogToolLibrary(const QString& selectName, const std::vector<PluginLoaderRecord>& loaders,
                                       QWidget* parent)
    : QDialog(parent), m_selectName(selectName), m_loaders(loaders)
{
    setWindowTitle(QStringLiteral("工具ライブラリ"));
    // The order matters: LayoutControls places the fields made by CreateControls and adds the
    // command buttons, which ConnectControls then looks up by name.
    CreateControls();
    LayoutControls();
    ConnectControls();
}

CDialogToolLibrary::~CDialogToolLibrary() = default;

void CDialogToolLibrary::CreateControls()
{
    auto* tree = Named<ToolTree>(1265, this);
    tree->SetLeaveCheck([this] { return CanLeaveSelection(); });
    m_tree = tree;
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the edit key opens the name editor from the tree itself. A double click is left free
    // because it creates the tool.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // With sorting on, the tree places added items by ToolItem's comparison, so AddTool needs no
    // insert position.
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    m_tree->setItemDelegate(new ToolNameDelegate(
        m_tree, [this](QTreeWidgetItem* item, const QString& name) { OnEndLabelEdit(item, name); }));

    m_zmove = NumberEdit(1201, this);
    m_effectiveLength = NumberEdit(1168, this);
    m_overhangLength = NumberEdit(1187, this);
    m_cornerR = NumberEdit(1167, this);
    m_taperAngle = NumberEdit(1196, this);
    m_holderLength = NumberEdit(1174, this);
    // Ids in ToolPart order: file radio, diameter radio, file name, browse, diameter.
    const int ids[3][5] = {{1208, 1209, 1199, 1124, 1198}, {1206, 1207, 1194, 1123, 1193},
                           {1204, 1205, 1173, 1107, 1172}};
    // The index k is the ToolPart value used throughout: m_parts, the group titles and the file
    // and flag tables in UpdateData all depend on the same order.
    for (int k = 0; k < 3; ++k) {
        PartControls& part = m_parts[k];
        part.fileRadio = Radio(ids[k][0], "ﾌｧｲﾙ名：", this);
        part.diameterRadio = Radio(ids[k][1], "径：", this);
        part.fileName = Named<QLineEdit>(ids[k][2], this);
        part.browse = CommandButton(ids[k][3], "...", this);
        part.diameter = NumberEdit(ids[k][4], this);
    }
}

void CDialogToolLibrary::LayoutControls()
{
    auto* commands = new QVBoxLayout;
    const std::pair<int, const char*> buttons[] = {{1110, "新規工具"},       {1102, "コピー"},
                                                   {1103, "削除"},           {1116, "名前の変更"},
                                                   {1108, "インポート..."}, {1105, "エクスポート..."},
                                                   {1121, "保存"}};
    for (const auto& [id, text] : buttons)
        commands->addWidget(CommandButton(id, text, this));
    commands->addStretch();

    auto* lengths = new QGridLayout;
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Z移動：", m_zmove}, {"有効長：", m_effectiveLength}, {"突き出し：", m_overhangLength}};
    for (int row = 0; row < 3; ++row) {
        lengths->addWidget(Label(rows[row].first, this), row, 0);
        lengths->addWidget(rows[row].second, row, 1);
    }
    const char* const titles[3] = {"工具先端モデル", "シャンクモデル", "ホルダモデル"};
    auto* right = new QVBoxLayout;
    right->addLayout(lengths);
    for (int k = 0; k < 3; ++k) {
        auto* box = new QGroupBox(QString::fromUtf8(titles[k]), this);
        auto* grid = new QGridLayout(box);
        const PartControls& part = m_parts[k];
        // Radio buttons exclude each other among siblings of one parent. Left under the dialog,
        // all six would form one group and only one part could have a choice; a box for each part
        // gives three independent pairs.
        part.fileRadio->setParent(box);
        part.diameterRadio->setParent(box);
        grid->addWidget(part.fileRadio, 0, 0);
        grid->addWidget(part.fileName, 0, 1);
        grid->addWidget(part.browse, 0, 2);
        grid->addWidget(part.diameterRadio, 1, 0);
        grid->addWidget(part.diameter, 1, 1);
        // Only the tip and the holder have dimensions beyond the diameter, so the shank's box ends
        // after two rows.
        if (k == TP_TIP) {
            grid->addWidget(Label("ｺｰﾅｰR：", box), 2, 0);
            grid->addWidget(m_cornerR, 2, 1);
            grid->addWidget(Label("ﾃｰﾊﾟｰ角[度]：", box), 3, 0);
            grid->addWidget(m_taperAngle, 3, 1);
        } else if (k == TP_HOLDER) {
            grid->addWidget(Label("ホルダ長：", box), 2, 0);
            grid->addWidget(m_holderLength, 2, 1);
        }
        right->addWidget(box);
    }

    QPushButton* create = CommandButton(1, "作成", this);
    // Enter in a number field therefore presses this button and arrives in accept().
    create->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(create);
    bottom->addWidget(CommandButton(2, "閉じる", this));

    auto* top = new QHBoxLayout;
    top->addWidget(m_tree, 1);
    top->addLayout(commands);
    top->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
}

void CDialogToolLibrary::ConnectControls()
{
    const std::pair<int, void (CDialogToolLibrary::*)()> commands[] = {
        {1, &CDialogToolLibrary::accept},        {2, &CDialogToolLibrary::reject},
        {1121, &CDialogToolLibrary::OnSave},     {1110, &CDialogToolLibrary::OnNewTool},
        {1103, &CDialogToolLibrary::OnDelete},   {1102, &CDialogToolLibrary::OnCopy},
        {1116, &CDialogToolLibrary::OnRename},   {1108, &CDialogToolLibrary::OnImport},
        {1105, &CDialogToolLibrary::OnExport},
    };
    // Each id in the table must belong to a button created in LayoutControls, as findChild gives
    // null for an unknown name and nothing would be connected.
    for (const auto& [id, handler] : commands)
        connect(findChild<QPushButton*>(QStringLiteral("c%1").arg(id)), &QPushButton::clicked, this, handler);
    for (int k = 0; k < 3; ++k) {
        connect(m_parts[k].browse, &QPushButton::clicked, this, [this, k] { OnBrowse(k); });
        // clicked is emitted for user actions, not for setChecked, so code that sets the radios
        // has to call UpdateControls itself, as LoadSettingToControls does.
        connect(m_parts[k].fileRadio, &QRadioButton::clicked, this, &CDialogToolLibrary::UpdateControls);
        connect(m_parts[k].diameterRadio, &QRadioButton::clicked, this, &CDialogToolLibrary::UpdateControls);
    }
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnSelectionChanged(current); });
    // Goes straight to OnCreate, without the name-editing test in accept().
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CDialogToolLibrary::OnCreate);
    // The widget context limits the shortcut to the tree's own focus, so Delete in a number field
    // or in the name editor still removes characters.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, m_tree, nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &CDialogToolLibrary::OnDelete);
}

void CDialogToolLibrary::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_initialized) {
        // Set before the call, so that a further show event raised while OnInitDialog displays a
        // message cannot load the library a second time.
        m_initialized = true;
        OnInitDialog();
    }
}

void CDialogToolLibrary::OnInitDialog()
{
    const QString path = ToolLibraryReadPath();
    std::vector<CToolModelSetting> tools;
    if (!ReadToolLibraryCsv(path, tools, &m_encoding)) {
        ShowFileMessage(QString::fromUtf8(kReadFailed), path, this);
        // Queued so that the dialog closes after the show event has finished, not in the middle of
        // it. The base class reject is used to skip the save question.
        QMetaObject::invokeMethod(this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
        return;
    }
    for (CToolModelSetting& tool : tools)
        AddTool(std::move(tool));
    // AddTool has marked the library as modified for each tool read, so the flag is cleared after
    // the loop.
    m_modified = false;
    // The first tool is the fallback when no name matches. In an empty library this is null and
    // nothing gets selected.
    QTreeWidgetItem* selected = m_tree->topLevelItem(0);
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->text(0).compare(m_selectName, Qt::CaseInsensitive) == 0)
            selected = m_tree->topLevelItem(i);
    if (selected)
        m_tree->setCurrentItem(selected);
    // Needed for an empty library, where no selection change occurs to set the enabled states.
    UpdateControls();
}

// Takes the setting by value, so OnCopy can pass the tool it is copying. The returned item stays
// valid when sorting moves it to another row.
QTreeWidgetItem* CDialogToolLibrary::AddTool(CToolModelSetting setting)
{
    setting.ToolName = MakeUniqueName(setting.ToolName, nullptr);
    auto* item = new ToolItem(std::move(setting));
    m_tree->addTopLevelItem(item);
    m_modified = true;
    return item;
}

// Returns the name unchanged when it is free, which OnEndLabelEdit uses as its duplicate test.
// `except` lets a tool being renamed ignore its own entry.
QString CDialogToolLibrary::MakeUniqueName(const QString& name, const QTreeWidgetItem* except) const
{
    auto taken = [this, except](const QString& candidate) {
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = m_tree->topLevelItem(i);
            if (item != except && item->text(0).compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString unique = name;
    // With "drill" and "Drill(2)" in the list, "Drill" is taken, n = 2 gives "Drill(2)", also
    // taken, and n = 3 gives "Drill(3)". The number is added to the original name each time, so
    // suffixes do not pile up within one call.
    for (int n = 2; taken(unique); ++n)
        unique = name + u'(' + QString::number(n) + u')';
    return unique;
}

// Points into the item itself: writing through it changes the tool, and it must not be used after
// the item is deleted.
CToolModelSetting* CDialogToolLibrary::SelectedSetting() const
{
    QTreeWidgetItem* item = m_tree->currentItem();
    return item ? &AsTool(item)->setting : nullptr;
}

std::vector<CToolModelSetting> CDialogToolLibrary::CollectSettings() const
{
    std::vector<CToolModelSetting> tools;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        tools.push_back(AsTool(m_tree->topLevelItem(i))->setting);
    return tools;
}

void CDialogToolLibrary::SelectAndEdit(QTreeWidgetItem* item)
{
    // setCurrentItem bypasses the checks in ToolTree and loads the new tool over the controls, so
    // callers store the controls beforehand.
    m_tree->setCurrentItem(item);
    if (m_tree->currentItem() == item)
        m_tree->editItem(item);
}

bool CDialogToolLibrary::IsEditingName() const
{
    const QWidget* focus = focusWidget();
    // The name editor is a child of the tree's viewport, whereas the tree itself is the viewport's
    // parent, so plain focus on the list does not count as editing.
    return focus && m_tree->viewport()->isAncestorOf(focus);
}

// With true the controls are read into m_shown, with false m_shown is written to the controls. The
// tree's items are not touched here.
bool CDialogToolLibrary::UpdateData(bool saveAndValidate)
{
    const std::pair<QLineEdit*, float*> reals[] = {
        {m_zmove, &m_shown.Zmove},
        {m_effectiveLength, &m_shown.EffectiveLength},
        {m_overhangLength, &m_shown.OverhangLength},
        {m_parts[TP_TIP].diameter, &m_shown.ToolDiameter},
        {m_cornerR, &m_shown.CornerR},
        {m_taperAngle, &m_shown.TaperAngle},
        {m_parts[TP_SHANK].diameter, &m_shown.ShankDiameter},
        {m_parts[TP_HOLDER].diameter, &m_shown.HolderDiameter},
        {m_holderLength, &m_shown.HolderLength},
    };
    // All nine numbers are read whatever the radios say, so a bad value in a disabled field is
    // refused too. Reading stops at the first refusal and leaves m_shown partly updated, which is
    // why StoreControlsToSetting copies it only on success.
    for (const auto& [edit, value] : reals)
        if (!DDX_Text(edit, *value, saveAndValidate))
            return false;
    QString* const files[3] = {&m_shown.ToolFileName, &m_shown.ShankFileName, &m_shown.HolderFileName};
    int* const flags[3] = {&m_shown.ToolIsFile, &m_shown.ShankIsFile, &m_shown.HolderIsFile};
    for (int k = 0; k < 3; ++k) {
        const PartControls& part = m_parts[k];
        if (saveAndValidate) {
            *files[k] = part.fileName->text();
            *flags[k] = part.fileRadio->isChecked() ? 1 : 0;
        } else {
            // Both the file name and the diameter are shown whichever is in use, so switching the
            // radio loses neither. Checking one radio unchecks its sibling.
            part.fileName->setText(*files[k]);
            (*flags[k] ? part.fileRadio : part.diameterRadio)->setChecked(true);
        }
    }
    return true;
}

bool CDialogToolLibrary::StoreControlsToSetting()
{
    if (!UpdateData(true))
        return false;
    CToolModelSetting* selected = SelectedSetting();
    // With no tool selected there is nothing to store, and the caller may go on.
    if (!selected)
        return true;
    CToolModelSetting stored = m_shown;
    // The name is edited in the tree, not in the controls, so after a rename m_shown still holds
    // the old one. Copying it would undo the rename.
    stored.ToolName = selected->ToolName;
    // Comparing first keeps mere browsing through the tools from marking the library as modified.
    if (!(stored == *selected)) {
        *selected = stored;
        m_modified = true;
    }
    return true;
}

void CDialogToolLibrary::LoadSettingToControls(const CToolModelSetting& setting)
{
    // m_shown must be filled first, as UpdateData(false) copies from it to the controls.
    m_shown = setting;
    UpdateData(false);
    UpdateControls();
}

void CDialogToolLibrary::UpdateControls()
{
    for (const PartControls& part : m_parts) {
        const bool file = part.fileRadio->isChecked();
        part.fileName->setEnabled(file);
        part.browse->setEnabled(file);
        part.diameter->setEnabled(!file);
    }
    // Corner radius and taper angle can be edited only for a tip given by diameter, and the holder
    // length only for a holder given by diameter. Disabled fields keep their text.
    const bool tipDiameter = m_parts[TP_TIP].diameterRadio->isChecked();
    m_cornerR->setEnabled(tipDiameter);
    m_taperAngle->setEnabled(tipDiameter);
    m_holderLength->setEnabled(m_parts[TP_HOLDER].diameterRadio->isChecked());
}

bool CDialogToolLibrary::CanLeaveSelection() { return StoreControlsToSetting(); }

// Runs for moves made by the program too. When the last tool is deleted, current is null and the
// fields keep their contents.
void CDialogToolLibrary::OnSelectionChanged(QTreeWidgetItem* current)
{
    if (current)
        LoadSettingToControls(AsTool(current)->setting);
    else
        UpdateControls();
}

void CDialogToolLibrary::OnEndLabelEdit(QTreeWidgetItem* item, const QString& name)
{
    if (!item || name.isEmpty() || name == AsTool(item)->setting.ToolName)
        return;
    // The item is excluded from the comparison, so changing only the case, from "drill" to
    // "Drill", is accepted.
    if (MakeUniqueName(name, item) != name) {
        ShowMessage(QString::fromUtf8(kNameExists), this);
        // The item still has its old text, so the new editor opens with the old name, not the
        // refused one.
        m_tree->editItem(item);
        return;
    }
    // The setting's name goes to the file and the item's text serves sorting and duplicate tests,
    // so both must change together.
    AsTool(item)->setting.ToolName = name;
    item->setText(0, name);
    m_tree->sortItems(0, Qt::AscendingOrder);
    m_modified = true;
}

bool CDialogToolLibrary::SaveLibrary()
{
    const QString path = UserToolLibraryPath();
    // The per-user folder may not exist before the first save, and writing a file does not create
    // it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ClearSaveFailure();
    if (!WriteToolLibraryCsv(path, CollectSettings(), m_encoding)) {
        ShowSaveFailure(path, this);
        return false;
    }
    // Cleared only after a successful write, so closing after a failed save asks again.
    m_modified = false;
    return true;
}

bool CDialogToolLibrary::ConfirmSave()
{
    if (!m_modified)
        return true;
    switch (AskYesNoCancel(QString::fromUtf8(kSaveQuestion), this)) {
    case QMessageBox::Yes:
        return SaveLibrary();
    case QMessageBox::No:
        // Declining reverts nothing: the edits stay in the tree and the flag stays set, and
        // OnCreate goes on to build the tool from them.
        return true;
    default:
        return false;
    }
}

bool CDialogToolLibrary::ConfirmMovementRendering()
{
    // A reference to the scene's own flag, so the assignment below takes effect directly.
    // Answering No also continues, with the flag left off.
    std::uint8_t& movement = CManagerRenderingObject::GetInstance()->MovementRendering;
    if (movement)
        return true;
    switch (AskYesNoCancel(QString::fromUtf8(kMovementQuestion), this)) {
    case QMessageBox::Yes:
        movement = 1;
        return true;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void CDialogToolLibrary::accept()
{
    // Enter while a name is edited ends the edit, not the dialog.
    if (!IsEditingName())
        OnCreate();
}

void CDialogToolLibrary::reject()
{
    if (ConfirmSave())
        QDialog::reject();
}

const CToolModelSetting* CDialogToolLibrary::StoredSelection()
{
    if (!StoreControlsToSetting())
        return nullptr;
    const CToolModelSetting* tool = SelectedSetting();
    if (!tool)
        ShowMessage(QString::fromUtf8(kSelectTool), this);
    return tool;
}

void CDialogToolLibrary::OnCreate()
{
    const CToolModelSetting* tool = StoredSelection();
    // Tested from left to right: a refused number, a missing selection or a Cancel ends the
    // command before the scene's tool model is fetched. The save question comes after storing, so
    // it covers the latest edits.
    if (!tool || !ConfirmSave() || !ConfirmMovementRendering())
        return;
    CToolModelRenderingObject& toolModel = CManagerRenderingObject::GetInstance()->GetToolModel();
    // The parts are collected in local lists and handed to the tool model by Set only after the
    // build succeeds. After a failure the dialog stays open, but a save or a movement switch
    // already confirmed remains.
    ToolPartLists parts;
    if (!CreateToolModel(*tool, toolModel, m_loaders, this, parts)) {
        ShowMessage(QString::fromUtf8(kCreateFailed), this);
        return;
    }
    const std::array<TQvVector3f, 3> offsets = ToolPartOffsets(*tool);
    toolModel.Set(tool->ToolName, std::move(parts[TP_TIP]), std::move(parts[TP_SHANK]), std::move(parts[TP_HOLDER]),
                  offsets[TP_TIP], offsets[TP_SHANK], offsets[TP_HOLDER]);
    // The base class version is called because this class's accept() would lead back into
    // OnCreate.
    QDialog::accept();
}

void CDialogToolLibrary::OnSave()
{
    if (StoreControlsToSetting())
        SaveLibrary();
}

void CDialogToolLibrary::OnNewTool()
{
    // Adding selects the new tool and overwrites the controls, so the edits to the current one are
    // stored first.
    if (!StoreControlsToSetting())
        return;
    CToolModelSetting tool;
    tool.ToolName = QStringLiteral("NewTool");
    // A second new tool becomes "NewTool(2)", and the name editor opens at once.
    SelectAndEdit(AddTool(std::move(tool)));
}

void CDialogToolLibrary::OnDelete()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) {
        ShowMessage(QString::fromUtf8(kSelectTool), this);
        return;
    }
    // The tree moves the current item on by itself, without storing the
    // edits shown for the deleted tool.
    delete item;
    m_modified = true;
    // The tree may make another item current without highlighting it, so the selection is set to
    // match.
    if (QTreeWidgetItem* next = m_tree->currentItem())
        next->setSelected(true);
}

void CDialogToolLibrary::OnCopy()
{
    if (const CToolModelSetting* tool = StoredSelection())
        SelectAndEdit(AddTool(*tool));
}

void CDialogToolLibrary::OnRename()
{
    // The selection does not move, so the controls need not be stored.
    if (QTreeWidgetItem* item = m_tree->currentItem())
        m_tree->editItem(item);
    else
        ShowMessage(QString::fromUtf8(kSelectTool), this);
}

void CDialogToolLibrary::OnImport()
{
    if (!StoreControlsToSetting())
        return;
    const QString path = ChooseFile(this, QFileDialog::AcceptOpen, kCsvFilter, 0, QString());
    if (path.isEmpty())
        return;
    std::vector<CToolModelSetting> tools;
    // The file is read in full before the tree changes, so a failed read adds no tools. No
    // encoding is taken from it, and the library keeps its own.
    if (!ReadToolLibraryCsv(path, tools)) {
        ShowFileMessage(QString::fromUtf8(kReadFailed), path, this);
        return;
    }
    for (CToolModelSetting& tool : tools)
        AddTool(std::move(tool));
}

void CDialogToolLibrary::OnExport()
{
    if (!StoreControlsToSetting())
        return;
    const QString path =
        ChooseFile(this, QFileDialog::AcceptSave, kCsvFilter, 0, QString(), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    ClearSaveFailure();
    // m_modified is left as it is, because an export does not write the library file itself.
    if (!WriteToolLibraryCsv(path, CollectSettings(), m_encoding))
        ShowSaveFailure(path, this);
}

void CDialogToolLibrary::OnBrowse(int part)
{
    // "すべてのファイル", "サポートされたファイル" (chosen), then each listed reader.
    const std::vector<FileFilterEntry> entries = ImportFilterEntries(m_loaders, false, false, QStringList());
    QLineEdit* edit = m_parts[part].fileName;
    const QString path = ChooseFile(this, QFileDialog::AcceptOpen, entries, 1, QFileInfo(edit->text()).absolutePath());
    if (!path.isEmpty())
        edit->setText(path);
}
