// The modal "工具ライブラリ" dialog: edits the tool library (a sorted list of
// tools with their dimensions or part files), saves it to the per-user
// library file, imports and exports other library files, and with "作成"
// builds the selected tool into the scene's tool model and ends with OK.
#pragma once

#include "PluginHost.h"
#include "ToolLibraryCsv.h"
#include "ToolModelSetting.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class CDialogToolLibrary : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 373;
    // `selectName`: the tool selected at opening (compared ignoring case);
    // `loaders`: the reader plug-ins for part files, kept by reference.
    CDialogToolLibrary(const QString& selectName, const std::vector<PluginLoaderRecord>& loaders,
                       QWidget* parent = nullptr);
    ~CDialogToolLibrary() override;

    // Set by any stored change, addition, deletion or rename; cleared after
    // opening and after a successful save.
    bool IsModified() const { return m_modified; }
    // The tools in tree order.
    std::vector<CToolModelSetting> CollectSettings() const;

protected:
    // The first showing reads the library (OnInitDialog).
    void showEvent(QShowEvent* event) override;
    // "作成" (the default button, Enter) and "閉じる" (Escape, the close
    // box); both leave a name edit alone.
    void accept() override;
    void reject() override;

private:
    // Each part's controls: radios "ﾌｧｲﾙ名：" / "径：", the file name with
    // its browse button, the diameter.
    struct PartControls {
        QRadioButton* fileRadio;
        QRadioButton* diameterRadio;
        QLineEdit* fileName;
        QPushButton* browse;
        QLineEdit* diameter;
    };

    void CreateControls();
    void LayoutControls();
    void ConnectControls();
    void OnInitDialog();

    QTreeWidgetItem* AddTool(CToolModelSetting setting);
    QString MakeUniqueName(const QString& name, const QTreeWidgetItem* except) const;
    CToolModelSetting* SelectedSetting() const;
    void SelectAndEdit(QTreeWidgetItem* item);
    bool IsEditingName() const;

    // The controls' exchange with m_shown; false when a number is refused.
    bool UpdateData(bool saveAndValidate);
    // Validates the controls and stores them into the selected tool when
    // they differ from it; false when a number was refused.
    bool StoreControlsToSetting();
    // The controls stored, the selected tool; null when a number was refused
    // or, with the message, when no tool is selected.
    const CToolModelSetting* StoredSelection();
    void LoadSettingToControls(const CToolModelSetting& setting);
    void UpdateControls();
    // Whether the selection may move on: the controls stored into the tool
    // being left.
    bool CanLeaveSelection();
    void OnSelectionChanged(QTreeWidgetItem* current);
    void OnEndLabelEdit(QTreeWidgetItem* item, const QString& name);

    bool SaveLibrary();
    // The save question of a modified library: false when the dialog stays
    // (Cancel, or Yes and a failed save).
    bool ConfirmSave();
    // The question to switch "MovementRendering" on: false for Cancel.
    bool ConfirmMovementRendering();

    void OnCreate();
    void OnSave();
    void OnNewTool();
    void OnDelete();
    void OnCopy();
    void OnRename();
    void OnImport();
    void OnExport();
    void OnBrowse(int part);

    QString m_selectName;
    const std::vector<PluginLoaderRecord>& m_loaders;
    bool m_modified = false;
    bool m_initialized = false;
    // The library's encoding as read; its saves and exports keep it.
    ToolLibraryEncoding m_encoding = ToolLibraryEncoding::kCp932;
    // What the controls show: the numbers and file names as exchanged, the
    // flags as the radios stand (1 for "ﾌｧｲﾙ名：").
    CToolModelSetting m_shown;

    QTreeWidget* m_tree;             // 1265; each item owns its tool
    QLineEdit* m_zmove;              // 1201
    QLineEdit* m_effectiveLength;    // 1168
    QLineEdit* m_overhangLength;     // 1187
    QLineEdit* m_cornerR;            // 1167
    QLineEdit* m_taperAngle;         // 1196
    QLineEdit* m_holderLength;       // 1174
    PartControls m_parts[3];         // tip, shank, holder (ToolPart order)
};
