// The progress function and its dialog: percentages, texts, modality,
// cancel and the calls without a dialog.
#include "app/DialogProgress.h"
#include "app/ProgressCallback.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <climits>

namespace {

// Drives a progress dialog through one function whose arguments double as commands: -1, 0 opens a
// dialog, 0, -1 closes it, and other pairs report a position and a total. The result is 1 to go on
// and 0 once after a cancel. The current dialog is state shared by the whole program, so the
// fixture opens one before a test and closes it afterwards, while the tests without the fixture
// start with none. Those also cover a dialog made by its host, its ownership and the repaint of
// its owner.
class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ProgressCallback(-1, 0), 1);
        dialog = CDialogProgress::Current();
        ASSERT_NE(dialog, nullptr);
    }
    // Harmless when the test has already lost its dialog, since closing without one just returns
    // 1.
    void TearDown() override { ProgressCallback(0, -1); }

    int Bar() const { return dialog->findChild<QProgressBar*>(QStringLiteral("IDC_PROGRESS"))->value(); }
    QString Text() const { return dialog->findChild<QLabel*>(QStringLiteral("IDC_PERCENT"))->text(); }
    QPushButton* CancelButton() const { return dialog->findChild<QPushButton*>(QStringLiteral("IDCANCEL")); }

    // Turns null by itself when the dialog is deleted, which is how the tests see a deletion. It
    // does not move on to a newer dialog, so a test that opens another must assign it again.
    QPointer<CDialogProgress> dialog;
};

TEST_F(Progress, DialogTextsAndModality)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("進捗"));
    EXPECT_EQ(CancelButton()->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(Text(), QStringLiteral("0%"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.data());
    dialog->SetFileName(QStringLiteral("/tmp/<b>部品</b>.nc"));
    auto* file = dialog->findChild<QLabel*>(QStringLiteral("IDC_FILE_NAME"));
    // With automatic format detection the label could take the b tags in a file name for markup
    // and hide them.
    EXPECT_EQ(file->textFormat(), Qt::PlainText);
    EXPECT_EQ(file->text(), QStringLiteral("/tmp/<b>部品</b>.nc"));
}

TEST_F(Progress, PercentOnTheBarAndInTheText)
{
    // The bar stops at 100 while the text goes on with the last two digits: 240 of 200 is 120
    // percent, shown as 20%, yet exactly 100 stays 100%. 199 of 200 is 99.5 and rounds up. INT_MAX
    // of 1 ends in 47 like INT_MAX itself, where the full product with 100 would end in 00. The
    // pairs -5, 0 and 3, -7 must not act as commands, because the dialog is read after each call.
    const struct {
        int current;
        int total;
        int bar;
        const char* text;
    } cases[] = {
        {50, 200, 25, "25%"},  {199, 200, 100, "100%"}, {0, 200, 0, "0%"},     {120, 100, 100, "20%"},
        {100, 100, 100, "100%"}, {240, 200, 100, "20%"}, {5, 0, 100, "100%"},  {0, 0, 0, "0%"},
        {-5, 0, 0, "0%"},      {3, -7, 0, "0%"},        {INT_MAX, 1, 100, "47%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressCallback(c.current, c.total), 1);
        EXPECT_EQ(Bar(), c.bar) << c.current << "/" << c.total;
        EXPECT_EQ(Text(), QString::fromLatin1(c.text)) << c.current << "/" << c.total;
    }
}

TEST_F(Progress, CancelBetweenTwoCallsReturnsZeroOnce)
{
    ASSERT_EQ(ProgressCallback(1, 100), 1);
    CancelButton()->click();
    // The next call sees the flag at once, whether or not it pumps events.
    EXPECT_EQ(ProgressCallback(2, 100), 0);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(CDialogProgress::Current(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The cancel went away with its dialog, so a caller that ignores the 0 is not told again.
    EXPECT_EQ(ProgressCallback(3, 100), 1);
    EXPECT_EQ(ProgressCallback(0, -1), 1);
}

TEST_F(Progress, EscapeAndCloseOnlyAskToCancel)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog, &escape);
    // A plain QDialog would hide on Escape; here the key only leaves a request that the next call
    // answers with 0.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ProgressCallback(1, 2), 0);
    EXPECT_TRUE(dialog.isNull());

    ASSERT_EQ(ProgressCallback(-1, 0), 1);
    dialog = CDialogProgress::Current();
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ProgressCallback(1, 2), 0);
}

TEST_F(Progress, CloseFormDeletesTheDialogAndANewOneReplacesTheOld)
{
    ASSERT_EQ(ProgressCallback(-1, 0), 1);
    // Opening while a dialog is up deletes the old one first, so two never coexist.
    EXPECT_TRUE(dialog.isNull());
    dialog = CDialogProgress::Current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ProgressCallback(0, -1), 1);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(CDialogProgress::Current(), nullptr);
}

TEST(ProgressWithoutDialog, CallsDoNothingAndReturnOne)
{
    ASSERT_EQ(CDialogProgress::Current(), nullptr);
    EXPECT_EQ(ProgressCallback(10, 20), 1);
    EXPECT_EQ(ProgressCallback(0, -1), 1);
    EXPECT_EQ(CDialogProgress::Current(), nullptr);
    // There must be a current dialog before its window can be created.
    EXPECT_FALSE(CDialogProgress::CreateModeless(nullptr));
}

TEST(ProgressWithoutDialog, HostMadeDialogBelongsToItsOwner)
{
    QWidget owner;
    owner.show();
    // Made without a parent; the next call gives it the owner, and it must still be a window of
    // its own.
    CDialogProgress::SetCurrent(new CDialogProgress);
    ASSERT_TRUE(CDialogProgress::CreateModeless(&owner));
    QPointer<CDialogProgress> dialog = CDialogProgress::Current();
    EXPECT_EQ(dialog->parentWidget(), &owner);
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.data());
    // The NC import deletes the dialog itself; the pointer follows.
    delete dialog.data();
    EXPECT_EQ(CDialogProgress::Current(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace

namespace {

// Counts its paints.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

}  // namespace

TEST(ProgressDialog, TheOwnerWindowIsPaintedAsTheDialogGoes)
{
    PaintCounter owner;
    owner.resize(300, 200);
    owner.show();
    // A window not yet on screen has nothing to repaint.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    CDialogProgress::SetCurrent(new CDialogProgress);
    ASSERT_TRUE(CDialogProgress::CreateModeless(&owner));
    // Drains the paints still pending from showing both windows, so that they are not counted
    // later.
    QApplication::processEvents();
    const int before = owner.paints;
    // No event is handled in between: long work may follow at once.
    CDialogProgress::DeleteCurrent();
    EXPECT_EQ(CDialogProgress::Current(), nullptr);
    // A repaint merely queued by update() would not have run yet, so the count grows only if the
    // owner is painted before DeleteCurrent returns.
    EXPECT_GT(owner.paints, before);
}
