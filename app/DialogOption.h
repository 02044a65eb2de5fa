// The modal options dialog: a tree of page names beside a frame that shows
// the chosen page. The pages read the live view, managers and templates when
// the dialog is made; OK checks every page and, only when all of them are
// accepted, writes them all in one fixed order; Cancel writes nothing (but
// for what two colour pages do at once). A page with a refused field is
// shown and selected, its field focused, and the dialog stays open.
//
// The NC edition adds the tool-path and tool-model pages. The file-extension
// page is made and applied but has no tree item.
#pragma once

#include <QDialog>

#include <functional>
#include <map>
#include <vector>

class CSettingsPage;
class CVesk3DView;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CDialogOption : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 348;
    // `programPath`: the program the file-extension page associates with.
    CDialogOption(CVesk3DView* view, bool ncEdition, const QString& programPath, QWidget* parent);

    QTreeWidget* Tree() const { return m_tree; }
    // The frame's pages in the order they were made.
    const std::vector<CSettingsPage*>& Pages() const { return m_pages; }
    // The page the frame shows.
    CSettingsPage* CurrentPage() const;
    // The page an item shows, or null.
    CSettingsPage* PageOf(const QTreeWidgetItem* item) const;

    // Every page's fields read, in the order they are applied; at the first
    // refused one its page is shown and selected and false returned.
    bool ValidateAll();
    // Each page applied in the fixed order (with false: nothing).
    void ApplyAll(bool ok);

    // OK: ValidateAll, then ApplyAll(true), a repaint of the view and the end.
    void accept() override;
    void reject() override;

private:
    void CreatePages(bool ncEdition, const QString& programPath);
    void CreateTree(bool ncEdition);
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const char* text, CSettingsPage* page);
    void OnTvnSelchangedTree(QTreeWidgetItem* current);
    // Makes the page, hidden in the frame.
    template <class Page, class... Args>
    Page* AddPage(Args&&... args);
    // Appends the page to the applying order; `apply` writes it (null: its
    // own ApplySettings(true)).
    void AddStep(CSettingsPage* page, std::function<void()> apply = nullptr);

    // One step of the applying order: a page and what writes it.
    struct ApplyStep {
        CSettingsPage* Page;
        std::function<void()> Apply;
    };

    CVesk3DView* m_view;  // not owned
    QTreeWidget* m_tree;  // 1265
    QStackedWidget* m_frame;  // 1263: owns the pages
    std::vector<CSettingsPage*> m_pages;  // in the order made
    std::vector<ApplyStep> m_steps;       // in the order applied
    std::map<QTreeWidgetItem*, CSettingsPage*, std::less<>> m_itemPages;  // the tree's items
};
