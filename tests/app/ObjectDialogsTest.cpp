// The per-object dialogs of the object tree: which menu entry opens which
// dialog for which kind of object, the value dialogs with their sliders and
// up-downs, the colour dialogs, the tool path's numbers, the model position
// question and the property text.
#include "ObjectDialogTestSupport.h"
#include "app/ColorSwatch.h"
#include "app/CommandTable.h"
#include "app/DialogRenderingObjectArcPrecision.h"
#include "app/DialogRenderingObjectFaceAlpha.h"
#include "app/DialogRenderingObjectLineColor.h"
#include "app/DialogRenderingObjectLineWidth.h"
#include "app/DialogRenderingObjectMachiningStartPoint.h"
#include "app/DialogRenderingObjectModelPosition.h"
#include "app/DialogRenderingObjectProperty.h"
#include "app/DialogRenderingObjectRapidFeedrate.h"
#include "app/DockablePaneObjectTree.h"
#include "app/UpDown.h"

#include <QAction>
#include <QColorDialog>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

using ObjectDialogs = ObjectDialogTest;

}  // namespace

// Runs every menu entry against every kind of object, wanted or not. An entry outside its kinds
// must open nothing, and a repeated one must not open a second dialog.
TEST_F(ObjectDialogs, EachMenuEntryOpensItsDialogForItsKindsOncePerObject)
{
    ImportCube();
    ImportQuarterArc();
    CRenderingObjectToolPath* otherPath =
        Import({QStringLiteral("G01 X1. F100.")}, QStringLiteral("other.nc"));
    ASSERT_NE(otherPath, nullptr);
    CDockablePaneObjectTree& pane = *App().MainFrame()->ObjectTreePane();
    // Single bits, so that one entry can name several kinds: S | P is 3, and 3 & M is 0, which
    // means not offered for a model.
    constexpr int S = 1, P = 2, M = 4;  // shape model, tool path, model
    const struct {
        int command;
        int dialog;
        int kinds;
    } entries[] = {
        {32831, 364, S | P}, {32832, 365, S | P}, {32827, 360, S}, {32828, 361, S | P},
        {32825, 357, S},     {32826, 359, S},     {32830, 363, M}, {32838, 368, P},
        {32818, 352, P},     {32829, 362, P},     {32834, 367, P}, {32833, 366, S | P},
    };
    const struct {
        CRenderingObject* object;
        int kind;
    } objects[] = {{shape, S}, {path, P}, {model, M}};
    // Makes the object's tree item current, since the menu actions work on the current item. The
    // iterator also walks nested items, which is how the shape model under its model's item is
    // found.
    const auto select = [&](CRenderingObject* object) {
        QTreeWidgetItemIterator it(&Tree());
        while (*it && CTreeCtrlRenderingObject::GetObject(*it) != object)
            ++it;
        Tree().setCurrentItem(*it);
    };
    for (const auto& entry : entries) {
        QAction* action = pane.Action(entry.command);
        ASSERT_NE(action, nullptr);
        // Checked before anything is selected for this entry: the action stays enabled whatever
        // the kind, and a kind it does not serve shows up as no dialog after the trigger.
        EXPECT_TRUE(action->isEnabled()) << entry.command;
        for (const auto& o : objects) {
            select(o.object);
            action->trigger();
            action->trigger();  // again: the open one is fronted
            const bool offered = entry.kinds & o.kind;
            // Two triggers must leave a count of one, not two. The count covers all dialogs of the
            // object, so the dialog of the previous entry has to be gone by now.
            EXPECT_EQ(o.object->GetDialogCount(), offered ? 1u : 0u)
                << entry.command << " " << o.kind;
            auto* dialog =
                dynamic_cast<CDialogRenderingObject*>(o.object->FindDialog(entry.dialog, o.object));
            EXPECT_EQ(dialog != nullptr, offered) << entry.command << " " << o.kind;
            // Closes the dialog before the next round, which expects to start from a count of
            // zero.
            if (dialog)
                dialog->DestroyWindow();
            Flush();
        }
    }
    // One dialog each for two objects.
    select(path);
    pane.Action(32818)->trigger();
    select(otherPath);
    pane.Action(32818)->trigger();
    EXPECT_NE(path->FindDialog(352, path), nullptr);
    EXPECT_NE(otherPath->FindDialog(352, otherPath), nullptr);
    // Both paths have dialog 352 open at the same time, so a dialog is told apart by its number
    // together with its object.
    EXPECT_NE(path->FindDialog(352, path), otherPath->FindDialog(352, otherPath));
}

// The edit, slider and arrows are three ways to one pending value, with the slider counting
// hundredths: 0.25 stands at 25. The shape changes only when button 1 is clicked.
TEST_F(ObjectDialogs, FaceAlphaFollowsTypingSliderAndSpinAndIsStoredByApply)
{
    ImportCube();
    // Set before the dialog opens, because the fields take their first values from the object
    // then.
    shape->SetFaceAlpha(1.0f, false);
    auto* dialog = OpenFor<CDialogRenderingObjectFaceAlpha>(shape);
    QLineEdit* edit = Edit(dialog, 1169);
    QSlider* slider = Slider(dialog, 1220);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(slider->value(), 100);

    // "0." stays as typed, an empty or half-typed field shows no message.
    bool typedAsIs = false;
    // Type() deletes the old text first, so the edit passes through empty, "0", "0.", "0.2" and
    // "0.25". None of these may raise a message or be rewritten under the typist.
    EXPECT_TRUE(Messages([&] { typedAsIs = Type(edit, QStringLiteral("0.25")); }).isEmpty());
    EXPECT_TRUE(typedAsIs);
    EXPECT_EQ(slider->value(), 25);
    EXPECT_EQ(shape->GetFaceAlpha(), 1.0f);  // nothing before "適用"

    slider->setValue(73);
    EXPECT_EQ(edit->text(), QStringLiteral("0.73"));
    slider->setValue(0);
    // At the lower end the down arrow has no room and the value stays 0; one step up then adds
    // 0.01.
    Spin(dialog, 1235, false);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    EXPECT_EQ(slider->value(), 0);
    Spin(dialog, 1235, true);
    EXPECT_EQ(edit->text(), QStringLiteral("0.01"));
    EXPECT_EQ(shape->GetFaceAlpha(), 1.0f);

    ASSERT_TRUE(Type(edit, QStringLiteral("1.5")));
    EXPECT_EQ(slider->value(), 100);
    // Moves the stored value away from 1 behind the dialog's back. Without this the shape would
    // already hold 1, and the check after the click could not tell whether 1.5 was applied and
    // limited to 1.
    shape->SetFaceAlpha(0.5f, false);
    Click(dialog, 1);
    EXPECT_EQ(shape->GetFaceAlpha(), 1.0f);
    EXPECT_TRUE(dialog->isVisible());  // "適用" leaves it open

    // Text that is no number is reported when applied, and the stored value survives.
    ASSERT_TRUE(Type(edit, QStringLiteral("x")));
    EXPECT_EQ(Messages([&] { Click(dialog, 1); }),
              QStringList(QString::fromUtf8(kParseRealMessage)));
    EXPECT_EQ(shape->GetFaceAlpha(), 1.0f);
}

// The slider ends at 10 but the edit does not: the up arrow stops at 10, while a typed 12 pins the
// slider at 10 and is still stored as 12. Storing the slider's position instead would lose the
// typed width.
TEST_F(ObjectDialogs, LineWidthTypedBeyondTheSliderIsAppliedAsTyped)
{
    ImportQuarterArc();
    path->SetLineWidth(10.0f);
    auto* dialog = OpenFor<CDialogRenderingObjectLineWidth>(path);
    Spin(dialog, 1237, true);
    EXPECT_EQ(Edit(dialog, 1179)->text(), QStringLiteral("10"));
    ASSERT_TRUE(Type(Edit(dialog, 1179), QStringLiteral("12")));
    EXPECT_EQ(Slider(dialog, 1222)->value(), 10);
    Click(dialog, 1);
    EXPECT_EQ(path->GetLineWidth(), 12.0f);
}

// A display list has the line colour compiled in, so a changed colour must drop it, while applying
// the same colour should keep it and spare the rebuild.
TEST_F(ObjectDialogs, LineColorRefusesBytesOutOfRangeAndDropsItsListOnlyWhenChanged)
{
    ImportCube();
    // Line drawing is switched on so that Paint() has lines to compile; the test needs a nonzero
    // list to compare against.
    CManagerRenderingObject::GetInstance()->GeometricModelRenderLine = 1;
    shape->SetLineColor(MakeColorValue(255, 0, 0));
    auto* dialog = OpenFor<CDialogRenderingObjectLineColor>(shape);
    Spin(dialog, 1037, true);
    EXPECT_EQ(Edit(dialog, 1013)->text(), QStringLiteral("255"));
    EXPECT_EQ(Slider(dialog, 1224)->value(), 255);

    Paint();
    const GLuint lines = shape->GetDisplayList(DL_LINES);
    ASSERT_NE(lines, 0u);
    // Nothing was edited, so the same list name must still be there afterwards.
    Click(dialog, 1);
    EXPECT_EQ(shape->GetDisplayList(DL_LINES), lines);

    // The swatch follows the typing up to "30" and never shows 300's low byte.
    ASSERT_TRUE(Type(Edit(dialog, 1013), QStringLiteral("300")));
    // Typing passes through 3, 30 and 300. The last is above 255 and is not taken over, so the
    // swatch stays at 30; cutting 300 to a byte would have shown 300 - 256 = 44.
    EXPECT_EQ(dialog->Swatch()->GetColor(), MakeColorValue(30, 0, 0));
    EXPECT_EQ(Messages([&] { Click(dialog, 1); }), QStringList(RangeMessage(255)));
    EXPECT_EQ(shape->GetLineColor(), MakeColorValue(255, 0, 0));

    // The click blocks while the colour dialog is modal, so the second function does the choosing
    // from inside that dialog's event loop.
    WithModalWindow([&] { QTest::mouseClick(dialog->Swatch(), Qt::LeftButton); },
                    [](QWidget* modal) {
                        auto* colors = qobject_cast<QColorDialog*>(modal);
                        ASSERT_NE(colors, nullptr);
                        colors->setCurrentColor(QColor(10, 20, 30));
                        colors->accept();
                    });
    EXPECT_EQ(Edit(dialog, 1013)->text(), QStringLiteral("10"));
    EXPECT_EQ(Edit(dialog, 1014)->text(), QStringLiteral("20"));
    EXPECT_EQ(Edit(dialog, 1015)->text(), QStringLiteral("30"));
    EXPECT_EQ(Slider(dialog, 1221)->value(), 20);
    // Red sits in the low byte: 10 is 0x0A, 20 is 0x14 and 30 is 0x1E, giving 0x1E140A.
    EXPECT_EQ(dialog->Swatch()->GetColor(), 0x1E140Au);
    const QImage swatch = dialog->Swatch()->grab().toImage();
    EXPECT_EQ(swatch.pixelColor(1, 1), QColor(10, 20, 30));  // inset by its one-pixel frame
    EXPECT_NE(swatch.pixelColor(0, 0), QColor(10, 20, 30));
    // Accepting the colour dialog fills only the fields and the swatch; the shape waits for the
    // click on button 1, which then also drops the list.
    EXPECT_EQ(shape->GetLineColor(), MakeColorValue(255, 0, 0));
    Click(dialog, 1);
    EXPECT_EQ(shape->GetLineColor(), 0x1E140Au);
    EXPECT_EQ(shape->GetDisplayList(DL_LINES), 0u);

    // A cancelled colour dialog changes nothing.
    WithModalWindow([&] { QTest::mouseClick(dialog->Swatch(), Qt::LeftButton); },
                    [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(dialog->Swatch()->GetColor(), 0x1E140Au);
}

// An arrow first reads all fields of its dialog, as applying does, and steps its own row only if
// every one is accepted. Otherwise the message appears once and the text stays as typed.
TEST_F(ObjectDialogs, UpDownReadsTheDialogFirstAndStepsNothingWhenAFieldIsRefused)
{
    ImportCube();
    shape->SetLineColor(MakeColorValue(30, 0, 0));
    shape->SetFaceAlpha(0.5f, false);
    QWidget* color = OpenFor<CDialogRenderingObjectLineColor>(shape);
    QWidget* alpha = OpenFor<CDialogRenderingObjectFaceAlpha>(shape);
    struct Case {
        QWidget* dialog;
        std::vector<std::pair<int, const char*>> typed;  // edit id, text, in order
        int edit, spin, slider;                          // the row whose up arrow is pressed
        QStringList messages;
        const char* shown;  // by the edit afterwards
        int position;       // of the slider afterwards
    };
    // Both dialogs stay open through all cases, so values carry over. In the "abc" case the slider
    // still shows 50 from the alpha of 0.5 set above, because unreadable text does not move it.
    const Case cases[] = {
        // Typing took "30" on the way to 300; the arrow must not step it.
        {color, {{1013, "300"}}, 1013, 1037, 1224, {RangeMessage(255)}, "300", 30},
        {color, {{1013, "41"}}, 1013, 1037, 1224, {}, "42", 42},
        // Another field of the dialog refused: this row steps nothing either.
        {color, {{1013, "5"}, {1014, "x"}}, 1013, 1037, 1224, {QString::fromUtf8(kParseIntMessage)}, "5", 5},
        {alpha, {{1169, "abc"}}, 1169, 1235, 1220, {QString::fromUtf8(kParseRealMessage)}, "abc", 50},
        {alpha, {{1169, "0.25"}}, 1169, 1235, 1220, {}, "0.26", 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.back().second);
        for (const auto& [id, text] : c.typed)
            ASSERT_TRUE(Type(Edit(c.dialog, id), QString::fromUtf8(text)));
        // One press is one read of the dialog, so a refused field gives exactly one message, and
        // an accepted one gives an empty list.
        EXPECT_EQ(Messages([&] { Spin(c.dialog, c.spin, true); }), c.messages);
        EXPECT_EQ(Edit(c.dialog, c.edit)->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(Slider(c.dialog, c.slider)->value(), c.position);
        // The dialog's fields made good again for the next case.
        ASSERT_TRUE(Type(Edit(color, 1014), QStringLiteral("0")));
    }
    EXPECT_EQ(shape->GetLineColor(), MakeColorValue(30, 0, 0));  // nothing before "適用"
}

// A held arrow repeats by timer. If the refusal did not also release the button, each repeat would
// read the bad field again and bring up another message.
TEST_F(ObjectDialogs, AnArrowHeldOverARefusedFieldAsksOnceAndIsLetGo)
{
    ImportCube();
    QWidget* color = OpenFor<CDialogRenderingObjectLineColor>(shape);
    ASSERT_TRUE(Type(Edit(color, 1013), QStringLiteral("300")));
    QToolButton* up = Find<UpDown>(color, 1037)->UpButton();
    // The button is pressed and no release is sent. The wait leaves room for about five repeats,
    // enough for extra messages to show up.
    const QStringList messages = Messages([&] {
        QTest::mousePress(up, Qt::LeftButton);
        // The first step comes after the repeat's delay, then one each interval.
        QTest::qWait(up->autoRepeatDelay() + 5 * up->autoRepeatInterval());
    });
    EXPECT_EQ(messages, QStringList{RangeMessage(255)});
    // With no release from the test, the button can only have come up through the dialog's own
    // handling of the refusal.
    EXPECT_FALSE(up->isDown());
    EXPECT_EQ(Edit(color, 1013)->text(), QStringLiteral("300"));
}

// The tolerance is the largest gap between arc and chord. A new value rebuilds the arc's points
// and drops the line list; an unchanged one leaves both as they are.
TEST_F(ObjectDialogs, ArcPrecisionTessellatesOnlyOnChangeAndStaysBoundedForTinyTolerances)
{
    ImportQuarterArc();
    auto* dialog = OpenFor<CDialogRenderingObjectArcPrecision>(path);
    QLineEdit* edit = Edit(dialog, 1166);
    EXPECT_EQ(edit->text(), QStringLiteral("0.001"));
    const std::size_t points = Arc().Points.size();
    // With radius 10 and tolerance 0.001 a chord may span 2 * acos(1 - 0.0001), about 0.0283
    // radians. The quarter turn of 1.5708 needs 55.5 of them, so 56 chords and 57 points.
    EXPECT_EQ(points, 57u);
    Paint();
    const GLuint lines = path->GetDisplayList(DL_LINES);
    ASSERT_NE(lines, 0u);
    Click(dialog, 1);
    EXPECT_EQ(path->GetDisplayList(DL_LINES), lines);

    edit->setText(QStringLiteral("20"));
    Click(dialog, 1);
    // A tolerance of twice the radius would allow any chord, yet the arc keeps its middle point:
    // two chords, three points.
    EXPECT_EQ(Arc().Points.size(), 3u);
    EXPECT_EQ(path->GetDisplayList(DL_LINES), 0u);

    // Held to the core's cap of chords per arc: the click returns.
    edit->setText(QStringLiteral("1e-12"));
    // By the same formula 1e-12 would ask for about 1.76 million chords. The bound below is 65536
    // chords plus one for the end point.
    Click(dialog, 1);
    EXPECT_GT(Arc().Points.size(), points);
    EXPECT_LE(Arc().Points.size(), 65537u);
    // The cap limits the points, not the setting: the tolerance is stored as typed.
    EXPECT_EQ(path->GetCodes().ArcPrecision, 1e-12f);
}

// Covers numbers that belong to the whole path, including one that must also be carried into its
// moves.
TEST_F(ObjectDialogs, ToolPathNumbersReachThePathAndAWrongObjectIsLeftAlone)
{
    ImportQuarterArc();
    auto* rapid = OpenFor<CDialogRenderingObjectRapidFeedrate>(path);
    EXPECT_EQ(Edit(rapid, 1192)->text(), QStringLiteral("16000"));
    Edit(rapid, 1192)->setText(QStringLiteral("8000"));
    Click(rapid, 1);
    EXPECT_EQ(path->GetCodes().RapidFeedrate, 8000.0f);
    // A rapid move holds its own copy of the rate, so changing the path's setting has to rewrite
    // the move too.
    EXPECT_EQ(path->GetCodes()[0]->Feedrate, 8000.0f);  // the G00 move

    auto* start = OpenFor<CDialogRenderingObjectMachiningStartPoint>(path);
    Edit(start, 1007)->setText(QStringLiteral("1"));
    Edit(start, 1008)->setText(QStringLiteral("2,5"));
    // The decimal comma in the second field is refused, and the valid 1 in the first is not stored
    // either: the three coordinates are applied together or not at all.
    EXPECT_EQ(Messages([&] { Click(start, 1); }), QStringList(QString::fromUtf8(kParseRealMessage)));
    EXPECT_EQ(path->GetCodes().MachiningStartPoint, TQvVector3f(0, 0, 200));
    Edit(start, 1008)->setText(QStringLiteral("2.5"));
    Click(start, 1);
    EXPECT_EQ(path->GetCodes().MachiningStartPoint, TQvVector3f(1, 2.5f, 200));

    // Opened for a shape model (only by misuse), it shows nothing and applies nothing.
    ImportCube();
    // The dialog works on tool paths and is handed a shape model. It must cope with having no path
    // to read from or write to.
    auto* misused = OpenFor<CDialogRenderingObjectArcPrecision>(shape);
    EXPECT_EQ(Edit(misused, 1166)->text(), QStringLiteral("0"));
    EXPECT_TRUE(Messages([&] { Click(misused, 1); }).isEmpty());
}

// Cancel stores nothing, No stores the position but leaves the switch off, and Yes stores it and
// turns the switch on.
TEST_F(ObjectDialogs, ModelPositionAsksWhileMovementRenderingIsOff)
{
    ImportCube();
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    const struct {
        QMessageBox::StandardButton answer;
        bool stored;
        std::uint8_t switchAfter;
    } cases[] = {
        {QMessageBox::Cancel, false, 0},
        {QMessageBox::No, true, 0},
        {QMessageBox::Yes, true, 1},
    };
    for (const auto& c : cases) {
        // Both values are reset each round, before the dialog opens and reads them; the Yes round
        // would otherwise leave the switch on and no question would be asked.
        manager->MovementRendering = 0;
        model->GetModel()->ModelPosition = TQvVector3f(0, 0, 0);
        auto* dialog = OpenFor<CDialogRenderingObjectModelPosition>(model);
        Edit(dialog, 1007)->setText(QStringLiteral("5"));
        Edit(dialog, 1009)->setText(QStringLiteral("-2.5"));
        EXPECT_EQ(Messages([&] { Click(dialog, 1); }, c.answer),
                  QStringList(QStringLiteral(
                      "移動描画が無効になっています。\n移動描画を有効に変更しますか？")));
        const TQvVector3f expected = c.stored ? TQvVector3f(5, 0, -2.5f) : TQvVector3f(0, 0, 0);
        EXPECT_EQ(model->GetModel()->ModelPosition, expected) << c.answer;
        EXPECT_EQ(manager->MovementRendering, c.switchAfter) << c.answer;
        // The shape is displaced only while the switch is on. After No, the position is stored as
        // (5, 0, -2.5) but the drawing offset stays zero.
        EXPECT_EQ(shape->GetDrawOffset(), c.switchAfter ? expected : TQvVector3f(0, 0, 0))
            << c.answer;
        dialog->DestroyWindow();
        Flush();
    }
    // With the switch on nothing is asked.
    auto* dialog = OpenFor<CDialogRenderingObjectModelPosition>(model);
    EXPECT_EQ(Edit(dialog, 1007)->text(), QStringLiteral("5"));
    Edit(dialog, 1008)->setText(QStringLiteral("1"));
    EXPECT_TRUE(Messages([&] { Click(dialog, 1); }).isEmpty());
    EXPECT_EQ(model->GetModel()->ModelPosition, TQvVector3f(5, 1, -2.5f));
}

TEST_F(ObjectDialogs, PropertyShowsTheInformationUnderTheNameAndFollowsResizes)
{
    ImportQuarterArc();
    auto* dialog = OpenFor<CDialogRenderingObjectProperty>(path);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("part.nc"));
    QString expected = path->GetInformation();
    // The information text ends its lines with "\r\n", while the text field hands back plain "\n",
    // so the two compare equal only after this.
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(dialog->TextField()->toPlainText(), expected);
    // The cursor stands at the start with nothing selected, so a long text opens at its top and
    // unmarked.
    EXPECT_EQ(dialog->TextField()->textCursor().position(), 0);
    EXPECT_FALSE(dialog->TextField()->textCursor().hasSelection());
    dialog->resize(500, 400);
    // Lets pending resize and layout events run before the geometry is read.
    QApplication::processEvents();
    // The field fills the dialog except for a one-pixel border: at 500 by 400 it starts at (1, 1)
    // and measures 498 by 398.
    EXPECT_EQ(dialog->TextField()->geometry(), dialog->rect().adjusted(1, 1, -1, -1));
}
