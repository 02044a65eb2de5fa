// The options dialog: its page tree per edition, OK that checks every page
// before anything is written, Cancel that writes nothing (but the tool
// path's single-colour slider), the values the pages write, and the command
// that runs the dialog.
#include "ObjectDialogTestSupport.h"
#include "app/ColorSwatch.h"
#include "app/DialogOption.h"
#include "app/FormviewOptionFileExtension.h"
#include "app/FormviewOptionToolPathDefaultNcCodeCheck.h"
#include "app/ReportList.h"
#include "app/SettingsPage.h"
#include "core/ProductEdition.h"
#include "scene/ManagerPickObject.h"
#include "scene/SettingsProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <map>

namespace {

using Snapshot = std::map<QString, QString>;

CManagerRenderingObject& Manager() { return *CManagerRenderingObject::GetInstance(); }

// The tests press OK for real, so the fixture takes a snapshot of the settings before each test
// and puts it back afterwards. Every call of Open() builds a new dialog, which lets a test go
// through several openings; page and control pointers from an earlier opening are dead by then.
class OptionDialog : public ObjectDialogTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because Settings() asks the live view and managers for
        // their values.
        ObjectDialogTest::SetUp();
        initial = Settings();
    }
    // The settings go back to what they were, so that the frame's close
    // stores them for the suites that follow.
    void TearDown() override
    {
        // The dialog goes before the settings are put back and before the base closes the frame.
        // If a test has left no dialog, the QPointer is null and the delete does nothing.
        delete dialog;
        {
            // The values go into the batch's profile first and the objects load them from there,
            // so both steps have to stay inside this block.
            const CSettingsProfileBatch batch;
            for (const auto& [key, value] : initial)
                CSettingsProfileBatch::Current()->setValue(key, value);
            // With false the objects load, with true they save. Putting back the profile alone
            // would not be enough: the objects would still hold the test's values and would save
            // those at the next LoadSaveSettings(true).
            View().LoadSaveSettings(false);
            Manager().LoadSaveSettings(false);
            CManagerPickObject::GetInstance()->LoadSaveSettings(false);
            CManagerTemporaryObject::GetInstance()->LoadSaveSettings(false);
        }
        ObjectDialogTest::TearDown();
    }

    // Every setting of the view, the managers and the templates, as the
    // profile takes them.
    static Snapshot Settings()
    {
        // The objects first save their live state, then the profile is read back as text. A
        // snapshot therefore shows what is in memory now, even when nothing has been stored since
        // the last change, and taking one writes to the profile.
        const CSettingsProfileBatch batch;
        View().LoadSaveSettings(true);
        CManagerRenderingObject::GetInstance()->LoadSaveSettings(true);
        CManagerPickObject::GetInstance()->LoadSaveSettings(true);
        CManagerTemporaryObject::GetInstance()->LoadSaveSettings(true);
        Snapshot snapshot;
        QSettings* settings = CSettingsProfileBatch::Current();
        for (const QString& key : settings->allKeys())
            snapshot[key] = settings->value(key).toString();
        return snapshot;
    }
    // The keys whose values differ between two snapshots, in order, blank-separated.
    static std::string Changed(const Snapshot& before, const Snapshot& after)
    {
        // A key that is new in `after` counts as changed; one that has vanished is not reported.
        // The map walks its keys in sorted order, which fixes the order in the expected strings:
        // {A:1, B:2} against {A:1, B:3, C:4} gives "B C".
        QStringList keys;
        for (const auto& [key, value] : after)
            if (!before.count(key) || before.at(key) != value)
                keys.append(key);
        return keys.join(u' ').toStdString();
    }

    // The edition is a parameter, so a test can build either page tree whatever edition the build
    // has.
    void Open(bool ncEdition = IsNcEdition())
    {
        delete dialog;
        dialog = new CDialogOption(&View(), ncEdition, dir.filePath(QStringLiteral("VeskNcViewer")), &View());
        dialog->show();
    }
    // The n-th page made from template `id`, or null.
    CSettingsPage* Page(int id, int n = 0) const
    {
        // The count goes down only on a matching id, since && stops before `n--` otherwise.
        // Page(390, 2) passes over two text-area pages and returns the third, the one for the
        // lower left corner.
        for (CSettingsPage* page : dialog->Pages())
            if (page->GetDialogId() == id && n-- == 0)
                return page;
        return nullptr;
    }
    // PageOf() maps from item to page, so the way back is a search through parents and children
    // alike. A page that the tree does not list gives null.
    QTreeWidgetItem* ItemOf(const CSettingsPage* page) const
    {
        for (QTreeWidgetItemIterator it(dialog->Tree()); *it; ++it)
            if (dialog->PageOf(*it) == page)
                return *it;
        return nullptr;
    }
    // Shows the page as a click on its item does.
    CSettingsPage* Show(int id, int n = 0)
    {
        // Changing the current item makes the dialog switch pages. Tests that need a page's
        // controls visible or focused come through here; those that merely set values can use
        // Page() on a hidden page.
        CSettingsPage* page = Page(id, n);
        dialog->Tree()->setCurrentItem(ItemOf(page));
        return page;
    }
    // OK with the texts of the messages it showed.
    QStringList PressOk()
    {
        // Button 1 is OK and button 2 is Cancel. An empty list means that OK raised no message.
        return Messages([this] { Click(dialog, 1); });
    }

    QPointer<CDialogOption> dialog;
    Snapshot initial;
};

// Changes every control of a page that writes only on OK.
void EditEveryControl(CSettingsPage* page)
{
    // Text that is no number reads as 0 and becomes "7", while "1.5" becomes "8.5". Either way the
    // new text differs from a plain number shown before.
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        edit->setText(QString::number(edit->text().toDouble() + 7));
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        box->click();
    // The step wraps from the last entry to the first, so a list with two or more entries ends on
    // another one. The remainder needs at least one entry.
    for (QComboBox* list : page->findChildren<QComboBox*>())
        list->setCurrentIndex((list->currentIndex() + 1) % list->count());
    for (QPlainTextEdit* text : page->findChildren<QPlainTextEdit*>())
        text->setPlainText(QStringLiteral("edited"));
    // A click on a radio button that is already checked changes nothing; pages without radio
    // buttons are passed over.
    const QList<QRadioButton*> radios = page->findChildren<QRadioButton*>();
    if (!radios.isEmpty())
        radios.back()->click();
}

}  // namespace

TEST_F(OptionDialog, TreeHoldsTheEditionsPagesInOrderAndStartsOnTheView)
{
    // A leading "-" marks a child item, in the same form that the loop below builds from the tree.
    const QStringList common = {"表示", "-左上テキスト領域", "-右上テキスト領域", "-左下テキスト領域",
                                "-右下テキスト領域", "軸", "形状モデル", "-デフォルト", "-デフォルト単色",
                                "-デフォルト勾配別色", "-デフォルト面積別色"};
    const QStringList nc = {"ツールパス", "-デフォルト", "-デフォルト単色", "-デフォルトコード別色",
                            "-デフォルト速度別色", "-デフォルト長さ別色", "-デフォルトコードチェック",
                            "工具モデル", "-工具先端モデル色", "-工具先端モデルマテリアル", "-シャンクモデル色",
                            "-シャンクモデルマテリアル", "-ホルダモデル色", "-ホルダモデルマテリアル"};
    const QStringList rest = {"解析", "マウス", "その他"};
    // These ids run parallel to `nc`. The pair 392, 380 comes three times because tip, shank and
    // holder each have a colour page and a material page made from the same two templates.
    const std::vector<int> ncPages = {393, 394, 400, 397, 398, 399, 395, 391, 392, 380, 392, 380, 392, 380};
    for (const bool ncEdition : {true, false}) {
        Open(ncEdition);
        QStringList items;
        std::vector<int> itemPages;
        // The iterator visits a parent before its children, so the flat lists follow the tree from
        // top to bottom.
        for (QTreeWidgetItemIterator it(dialog->Tree()); *it; ++it) {
            items << ((*it)->parent() ? u'-' + (*it)->text(0) : (*it)->text(0));
            itemPages.push_back(dialog->PageOf(*it)->GetDialogId());
        }
        EXPECT_EQ(items, common + (ncEdition ? nc : QStringList()) + rest) << ncEdition;
        std::vector<int> expectedPages = {396, 390, 390, 390, 390, 384, 386, 387, 381, 379, 378};
        if (ncEdition)
            expectedPages.insert(expectedPages.end(), ncPages.begin(), ncPages.end());
        expectedPages.insert(expectedPages.end(), {403, 389, 388});
        EXPECT_EQ(itemPages, expectedPages);
        // The file-extension page is made, just before the last page, but listed nowhere.
        ASSERT_EQ(dialog->Pages().size(), expectedPages.size() + 1);
        // In the smaller edition 14 pages are listed and 15 are made: index 13 is the unlisted
        // page 385 and index 14 the last page, 388. With the NC pages the numbers are 28, 29 and
        // 27.
        EXPECT_EQ(dialog->Pages()[expectedPages.size() - 1]->GetDialogId(), 385);
        EXPECT_EQ(dialog->Tree()->currentItem()->text(0), QStringLiteral("表示"));
        EXPECT_EQ(dialog->CurrentPage()->GetDialogId(), 396);
        EXPECT_TRUE(dialog->CurrentPage()->isVisible());
        EXPECT_TRUE(dialog->Tree()->topLevelItem(0)->isExpanded());
        // A parent item shows its own page.
        dialog->Tree()->setCurrentItem(dialog->Tree()->topLevelItem(2));
        // The third top-level item is 形状モデル, after 表示 and 軸, and its page is 386 rather than that
        // of its first child, 387.
        EXPECT_EQ(dialog->CurrentPage()->GetDialogId(), 386);
    }
}

TEST_F(OptionDialog, CancelAfterEditingEveryPageWritesNothingButTheLineColourSlider)
{
    ImportQuarterArc();
    // The reference values of the checks are compared on their own, so the result does not depend
    // on whether the settings snapshot carries them.
    std::vector<double> references;
    for (const NcCodeCheckEntry& entry : Manager().GetToolPathDefault()->GetCheckEntries())
        references.push_back(entry.ReferenceValue);
    const Snapshot before = Settings();
    Open();
    // The loop runs over the dialog's pages and not over the tree, so the unlisted file-extension
    // page is edited as well.
    for (CSettingsPage* page : dialog->Pages())
        if (page->GetDialogId() != 400)  // its sliders write at once; typing does not
            EditEveryControl(page);
    for (QLineEdit* edit : Page(400)->findChildren<QLineEdit*>())
        edit->setText(QStringLiteral("1"));
    // In an edition without the NC pages Page(395) is null, the cast keeps it null and the block
    // is skipped.
    if (auto* checks = static_cast<CFormviewOptionToolPathDefaultNcCodeCheck*>(Page(395))) {
        ASSERT_FALSE(checks->Rows().empty());
        checks->List()->SelectRow(0);
        // OnReferenceValue() opens a modal editor and does not return until it closes. The second
        // function answers it from inside that wait.
        WithModalWindow([&] { checks->OnReferenceValue(); }, [](QWidget* modal) {
            modal->findChild<QLineEdit*>(QStringLiteral("c1188"))->setText(QStringLiteral("123"));
            modal->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        // The page's own row has taken the new value. The comparison after Cancel then shows that
        // the manager's entries did not.
        EXPECT_EQ(checks->Rows()[0].ReferenceValue, 123.0);
    }
    Click(dialog, 2);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Changed(before, Settings()), "");
    std::vector<double> after;
    for (const NcCodeCheckEntry& entry : Manager().GetToolPathDefault()->GetCheckEntries())
        after.push_back(entry.ReferenceValue);
    EXPECT_EQ(after, references);

    if (!IsNcEdition())
        return;
    // A slider of the tool path's single-colour page sets the colour at once; Cancel keeps it.
    Open();
    const ColorValue line = Manager().GetToolPathDefault()->GetLineColor();
    // The slider stands for the lowest byte of the colour. Adding 100 modulo 256 keeps it in range
    // and always gives another value: 200 becomes 300 % 256 = 44.
    Slider(Page(400), 1224)->setValue(static_cast<int>(((line & 0xFF) + 100) % 256));
    Click(dialog, 2);
    EXPECT_EQ(Changed(before, Settings()), "RenderingObject-ToolPathDefault/LineColor");
    // The mask keeps the two higher colour bytes, so the slider may have touched no other
    // component.
    EXPECT_EQ(Manager().GetToolPathDefault()->GetLineColor(), (line & 0xFFFF00) | (((line & 0xFF) + 100) % 256));
}

TEST_F(OptionDialog, ARefusedFieldKeepsTheDialogOnItsPageAndWritesNothing)
{
    // One field is wrong while the edits on the same and on other pages are good. None of them may
    // be written until the wrong one is put right, which shows that checking is finished before
    // writing starts.
    const Snapshot before = Settings();
    Open();
    QLineEdit* grid = Edit(Page(403), 1274);
    grid->setText(QStringLiteral("abc"));
    Find<QRadioButton>(Page(403), 1205)->click();
    Edit(Page(403), 1273)->setText(QStringLiteral("200"));
    Edit(Page(381), 1013)->setText(QStringLiteral("10"));
    Edit(Page(381), 1014)->setText(QStringLiteral("20"));
    Edit(Page(381), 1015)->setText(QStringLiteral("30"));
    Find<QComboBox>(Page(389), 1152)->setCurrentIndex(3);
    Find<QCheckBox>(Page(396), 1143)->click();
    EXPECT_EQ(PressOk(), QStringList({QString::fromUtf8(kParseRealMessage)}));
    EXPECT_TRUE(dialog->isVisible());
    // The dialog opened on 表示, so the refusal itself must have moved the tree to the page at
    // fault.
    EXPECT_EQ(dialog->Tree()->currentItem()->text(0), QStringLiteral("解析"));
    EXPECT_EQ(dialog->CurrentPage(), Page(403));
    // The dialog's own focus widget is asked, which does not need the window to be the active one
    // on the desktop.
    EXPECT_EQ(dialog->focusWidget(), grid);
    EXPECT_EQ(Changed(before, Settings()), "");

    // Nothing but the bad field is corrected here. The other edits must have survived the refusal
    // in the open dialog to appear in the list of changes below.
    grid->setText(QStringLiteral("0.5"));
    EXPECT_EQ(PressOk(), QStringList());
    EXPECT_FALSE(dialog->isVisible());
    // The accepted dialog is hidden but not destroyed, so its result can still be read.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Each edit, and nothing else.
    EXPECT_EQ(Changed(before, Settings()),
              "OpenGLUtilView/RenderScale[SP_TOP] RenderingObject-GeometricDefault/FaceColor "
              "Vesk3DView/CalcProjectionTerritoryDivisionCount Vesk3DView/CalcProjectionTerritoryGridSize "
              "Vesk3DView/CalcProjectionTerritorySpecifiedGridSize Vesk3DView/TrackingMode_MouseButton[0]");
    EXPECT_EQ(View().CalcProjectionTerritorySpecifiedGridSize, 1);
    EXPECT_EQ(View().CalcProjectionTerritoryDivisionCount, 200);
    EXPECT_EQ(View().CalcProjectionTerritoryGridSize, 0.5);
    EXPECT_EQ(View().TrackingMode_MouseButton[0], COpenGLTrackView::TM_ZOOM);
    // The three fields go from the lowest byte up: 10 is 0x0A, 20 is 0x14 and 30 is 0x1E, which
    // together make 0x1E140A.
    EXPECT_EQ(Manager().GetGeometricDefault()->GetFaceColor(), 0x1E140Au);
}

TEST_F(OptionDialog, ValuesTheSettingsWouldNotReadBackAreRefused)
{
    // The limits are filled into the dialogs' own message templates, so the test fails if either
    // the wording or a limit differs.
    const QString pickRange = QString::fromUtf8(kAboveRangeMessage).arg(0).arg(10000);
    const QString textRange = QString::fromUtf8(kRealRangeMessage).arg(1).arg(200);
    // Each case names a page, a field on it, the text to type and the one message expected. "nan"
    // gets the parse message: NaN compares false with any limit, so a range check cannot place it.
    // 3000000000 lies above 2147483647, the largest 32-bit int.
    const struct {
        int page;
        int field;
        const char* text;
        QString message;
    } cases[] = {
        {388, 1189, "0", pickRange},
        {388, 1189, "10000.5", pickRange},
        {388, 1189, "nan", QString::fromUtf8(kParseRealMessage)},
        {388, 1183, "0", QString::fromUtf8(kAboveMessage).arg(0)},
        {388, 1184, "-1", QString::fromUtf8(kAboveRangeMessage).arg(0).arg(10000000)},
        {388, 1184, "20000000", QString::fromUtf8(kAboveRangeMessage).arg(0).arg(10000000)},
        {390, 1171, "0.5", textRange},
        {390, 1171, "201", textRange},
        {403, 1273, "3000000000", QString::fromUtf8(kIntRangeMessage).arg(0).arg(2147483647)},
    };
    const Snapshot before = Settings();
    for (const auto& c : cases) {
        // A fresh dialog for each case drops the bad text of the case before, which would
        // otherwise be refused too.
        Open();
        QLineEdit* field = Edit(Page(c.page), c.field);
        // 1183 is raised to 10000000, the upper limit named in the message for 1184, so that the
        // expected message and focus concern 1184 itself.
        if (c.field == 1184)
            Edit(Page(c.page), 1183)->setText(QStringLiteral("10000000"));
        field->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(PressOk(), QStringList({c.message})) << c.field << " " << c.text;
        EXPECT_TRUE(dialog->isVisible()) << c.text;
        EXPECT_EQ(dialog->CurrentPage(), Page(c.page)) << c.text;
        EXPECT_EQ(dialog->focusWidget(), field) << c.text;
    }
    EXPECT_EQ(Changed(before, Settings()), "");
}

TEST_F(OptionDialog, PagesWriteWhatTheyShow)
{
    // The other edition makes no pages 393 and 394, so Page() would return null for them.
    if (!IsNcEdition())
        GTEST_SKIP() << "the tool-path pages belong to the NC edition";
    // The NC extensions: tokens longer than two characters that begin with ".", of the first 259 characters.
    const QString longText = QString(250, u';') + QStringLiteral("*.abc;*.def");
    // The first text loses "x", which has no dot, and ".a", which is too short; ".NCD" keeps its
    // case. The long one is cut after 250 + 9 characters and ends in "*.abc;*.d": ".abc" stays,
    // while ".d" has just two characters and goes.
    const std::pair<QString, QStringList> extensions[] = {
        {QStringLiteral("*.nc; *.NCD ;x;.a"), {".nc", ".NCD"}},
        {QString(), {}},
        {QStringLiteral("*.t"), {}},
        {longText, {".abc"}},
    };
    for (const auto& [text, expected] : extensions) {
        Open();
        Edit(Page(393), 1186)->setText(text);
        EXPECT_EQ(PressOk(), QStringList());
        EXPECT_EQ(View().NcExtensions, expected) << text.toStdString();
    }
    // The least input increment: 0 or below is stored as 0.0001.
    for (const auto& [text, expected] : {std::pair{"0", 0.0001f}, {"-1", 0.0001f}, {"0.5", 0.5f}}) {
        Open();
        Edit(Page(394), 1176)->setText(QString::fromLatin1(text));
        EXPECT_EQ(PressOk(), QStringList());
        EXPECT_EQ(Manager().GetToolPathDefault()->GetCodes().LeastInputIncrement, expected) << text;
    }
    // Equal depths and the background are set in the view's context at once.
    for (const bool equal : {false, true}) {
        Open();
        // The box must show the view's present state. In the second round that is the GL_LESS
        // which the first round left behind.
        EXPECT_EQ(Find<QCheckBox>(Page(388), 1136)->isChecked(), View().GetDepthFunc() == GL_LEQUAL);
        // A click toggles, so it is made only when the box does not yet show the wanted state.
        if (Find<QCheckBox>(Page(388), 1136)->isChecked() != equal)
            Click(Page(388), 1136);
        auto* background = Find<ColorSwatch>(Page(388), 1253);
        // The components are chosen to give plain fractions of 255: 51 is 0.2, 102 is 0.4, and the
        // blue of 255 or 0 is 1.0 or 0.0.
        background->SetColor(MakeColorValue(51, 102, equal ? 255 : 0));
        EXPECT_EQ(PressOk(), QStringList());
        EXPECT_EQ(View().GetDepthFunc(), GLenum(equal ? GL_LEQUAL : GL_LESS));
        // The glGet calls answer for the context that is current, so the view's has to be made
        // current first.
        ASSERT_TRUE(View().MakeContextCurrent());
        GLint func = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &func);
        GLfloat clear[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_EQ(func, equal ? GL_LEQUAL : GL_LESS);
        EXPECT_EQ(clear[1], 0.4f);
        EXPECT_EQ(clear[2], equal ? 1.0f : 0.0f);
        EXPECT_EQ(View().GetClearColor()[0], 0.2f);
    }
}

TEST_F(OptionDialog, TheBackFaceSwitchDropsTheFacesListsOnlyWhenItChanges)
{
    ImportCube();
    // A tool part on the same group: the tool model owns it.
    auto* part = new CRenderingObjectGeometricModel(shape->GetGroup(), *Manager().GetGeometricDefault());
    Manager().GetToolModel().Set(QStringLiteral("T"), {part}, {}, {}, {}, {}, {});
    // Painting compiles the shape's face list; the part is drawn by hand to get its own. OpenGL
    // gives no list the name 0, so 0 means that there is none. A failed ASSERT leaves this lambda
    // but not the test.
    const auto compile = [&] {
        Paint();
        ASSERT_TRUE(View().MakeContextCurrent());
        part->Draw(DM_RENDER, false);
        ASSERT_NE(shape->GetDisplayList(DL_FACES), 0u);
        ASSERT_NE(part->GetDisplayList(DL_FACES), 0u);
    };
    compile();
    Open();
    // OK without an edit must not throw the compiled lists away.
    EXPECT_EQ(PressOk(), QStringList());
    EXPECT_NE(shape->GetDisplayList(DL_FACES), 0u);
    EXPECT_NE(part->GetDisplayList(DL_FACES), 0u);
    const std::uint8_t backFace = Manager().GeometricModelRenderBackFace;
    Open();
    Click(Page(386), 1138);
    EXPECT_EQ(PressOk(), QStringList());
    EXPECT_NE(Manager().GeometricModelRenderBackFace, backFace);
    // A display list replays the commands it was compiled with, so the old ones would go on
    // showing the former back-face setting. Both lists must be gone, the tool part's as well as
    // the shape's.
    EXPECT_EQ(shape->GetDisplayList(DL_FACES), 0u);
    EXPECT_EQ(part->GetDisplayList(DL_FACES), 0u);
    // This gives up the tool model's parts, so `part` must not be used from here on.
    Manager().GetToolModel().Clear();
}

TEST_F(OptionDialog, AReferenceValueIsEditedOnlyForChecksThatTakeOne)
{
    if (!IsNcEdition())
        GTEST_SKIP() << "NC checks belong to the NC edition";
    // This is a reference to the manager's live entries. They are prepared before Open(), as the
    // page works on rows of its own; an empty name marks a check that takes no value.
    std::vector<NcCodeCheckEntry>& entries = Manager().GetToolPathDefault()->GetCheckEntries();
    ASSERT_GE(entries.size(), 2u);
    entries[0].ReferenceValueName.clear();
    entries[1].ReferenceValueName = QStringLiteral("角度");
    entries[1].ReferenceValue = 359.0;
    const double first = entries[0].ReferenceValue;
    Open();
    auto* page = static_cast<CFormviewOptionToolPathDefaultNcCodeCheck*>(Show(395));
    EXPECT_EQ(page->CellText(0, 1), QStringLiteral("N/A"));
    EXPECT_EQ(page->CellText(0, 2), QStringLiteral("N/A"));
    EXPECT_EQ(page->CellText(1, 1), QStringLiteral("角度"));
    // The number is shown nine characters wide with four decimals, hence one blank before 359.0000
    // and two before 12.0000.
    EXPECT_EQ(page->CellText(1, 2), QStringLiteral(" 359.0000"));
    // Row 0 offers no editor: no menu on a right click, nothing on a double click.
    page->List()->SelectRow(0);
    bool popup = false;
    QObject watch;  // a late timer dies with the test, not with the next one's locals
    // If a menu did open, the timer would note it and close it, so the test fails instead of
    // hanging in the menu's event loop.
    QTimer::singleShot(200, &watch, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            popup = true;
            menu->close();
        }
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), page->List()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(page->List()->viewport(), &click);
    emit page->List()->doubleClicked(page->List()->model()->index(0, 0));
    // The wait of 300 ms outlasts the 200 ms timer, so the timer has fired before the flag is
    // read.
    QTest::qWait(300);
    EXPECT_FALSE(popup);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    page->List()->SelectRow(1);
    WithModalWindow([&] { emit page->List()->doubleClicked(page->List()->model()->index(1, 0)); },
                    [](QWidget* modal) {
                        modal->findChild<QLineEdit*>(QStringLiteral("c1188"))->setText(QStringLiteral("12"));
                        modal->findChild<QPushButton*>(QStringLiteral("c1"))->click();
                    });
    EXPECT_EQ(page->CellText(1, 2), QStringLiteral("  12.0000"));
    // The cell already shows 12 while the manager still has 359; the value passes over on OK.
    EXPECT_EQ(entries[1].ReferenceValue, 359.0);
    EXPECT_EQ(PressOk(), QStringList());
    EXPECT_EQ(entries[1].ReferenceValue, 12.0);
    // Row 0 shows "N/A", yet its stored number has to come through OK unchanged.
    EXPECT_EQ(entries[0].ReferenceValue, first);
}

TEST_F(OptionDialog, EnterAndEscapeReachTheDialogButNotFromTheUserText)
{
    Open();
    CSettingsPage* corner = Show(390, 2);
    // This radio button chooses the user's own text, and the text field has to be enabled before
    // keys can reach it.
    Click(corner, 1205);
    auto* text = Find<QPlainTextEdit>(corner, 1181);
    ASSERT_TRUE(text->isEnabled());
    text->clear();
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("a"));
    // The text field takes Return as a line break and keeps it from the dialog. In the one-line
    // field further down the same key goes on to the dialog and presses OK.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("b"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(text->toPlainText(), QStringLiteral("a\nb"));
    QTest::keyClick(Edit(corner, 1171), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(View().GetUserDefinedText(COGLJTextField::TFP_LEFTBOTTOM), QStringLiteral("a\nb"));
    EXPECT_TRUE(View().IsUserDefinedTextField(COGLJTextField::TFP_LEFTBOTTOM));

    Open();
    EXPECT_EQ(Find<QRadioButton>(Page(390, 3), 1204)->text(), QStringLiteral("システムデフォルト（バージョン番号）"));
    // Escape in a one-line field is passed on to the dialog, which closes as rejected.
    QTest::keyClick(Edit(Page(390, 0), 1171), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(OptionDialog, TheToolsMenuCommandRunsTheDialogModally)
{
    QAction* command = App().MainFrame()->Action(32840);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    QString title;
    // The trigger does not return until the dialog is closed, so the checks run inside the modal
    // wait. Button c2 is Cancel, which ends the dialog without writing.
    WithModalWindow([&] { command->trigger(); }, [&](QWidget* modal) {
        title = modal->windowTitle();
        EXPECT_NE(qobject_cast<CDialogOption*>(modal), nullptr);
        modal->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(title, QStringLiteral("オプション"));
}

TEST(OptionFileExtensions, ListedSortedWithTwinsKept)
{
    // The order ignores case: by character codes ".STL" would come before ".nc". One ".nc" comes
    // from the first list, the other from "x*.nc\r\n", whose text before the star and whose line
    // end are dropped. The empty pattern adds nothing.
    EXPECT_EQ(CFormviewOptionFileExtension::ListedExtensions(
                  {".nc"}, {QStringLiteral("*.obj"), QStringLiteral("*.STL;*.stl"), QString(), QStringLiteral("x*.nc\r\n")}),
              QStringList({".nc", ".nc", ".obj", ".STL", ".stl"}));
    EXPECT_EQ(CFormviewOptionFileExtension::ListedExtensions({}, {QStringLiteral("*.gts")}), QStringList({".gts"}));
}
