// The colour-scheme dialogs and their pages: what "適用" writes whatever the
// mode, what "閉じる" leaves alone, the two changes made at once (a slider on
// the tool path's single-colour page, a material from the library), which
// display lists an apply drops, and the material page's conversions and ranges.
#include "ObjectDialogTestSupport.h"
#include "app/ColorSwatch.h"
#include "app/DialogRenderingObjectGeometricModelColor.h"
#include "app/DialogRenderingObjectToolPathColor.h"
#include "app/FormviewGeometricModelColorMaterial.h"
#include "app/SettingsPage.h"
#include "core/ManagerMaterialLibrary.h"

#include <QComboBox>

namespace {

// Counts the events of one type that `watched` receives while it lives.
struct EventCounter : QObject {
    // Keeps a reference to `watched`, which must therefore outlive the counter, because the
    // destructor uses it again.
    EventCounter(QObject& watched, QEvent::Type type) : m_watched(watched), m_type(type)
    {
        m_watched.installEventFilter(this);
    }
    ~EventCounter() override { m_watched.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a matching event and 0 for others.
        count += event->type() == m_type;
        // Returning false passes the event on, so counting does not change how the watched object
        // behaves.
        return false;
    }

    // Open to the tests, which set it back to 0 to count from a chosen moment.
    int count = 0;

private:
    QObject& m_watched;
    QEvent::Type m_type;
};

class ColorPages : public ObjectDialogTest {
protected:
    // Moves `modal` off the main window, so that its going uncovers nothing
    // there, and waits until what the move uncovered is painted: the main
    // window's expose (when the modal covered it), then no view paint
    // (counted by `paints`) for a while.
    static void MoveOffTheMainWindow(QWidget* modal, const EventCounter& paints)
    {
        QWidget* frame = App().MainFrame();
        // The ASSERT macros in this function return from the function only, not from the test that
        // called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(modal));
        const bool covered = modal->frameGeometry().intersects(frame->frameGeometry());
        // Installed before the move, so that an expose that the move causes at once is not missed.
        const EventCounter exposes(*frame->windowHandle(), QEvent::Expose);
        // A point 50 pixels right of and below the main window's lower right corner, so the two
        // frames no longer overlap.
        modal->move(frame->frameGeometry().bottomRight() + QPoint(50, 50));
        // A modal that covered nothing uncovers nothing, and waiting for an expose would then run
        // into the timeout.
        if (covered) {
            ASSERT_TRUE(WaitFor([&] { return exposes.count > 0; }));
        }
        // Starting at -1 makes the loop run at least once. It ends when 50 ms bring no new paint:
        // with 2 paints seen and 3 counted after the wait it goes round again, and if the count is
        // still 3 it stops.
        for (int seen = -1; seen != paints.count;) {
            seen = paints.count;
            WaitFor([] { return false; }, 50);
        }
    }
    CDialogRenderingObjectGeometricModelColor* OpenFaceColor()
    {
        return OpenFor<CDialogRenderingObjectGeometricModelColor>(shape);
    }
    CDialogRenderingObjectToolPathColor* OpenLineColor()
    {
        return OpenFor<CDialogRenderingObjectToolPathColor>(path);
    }
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the signal is sent by hand. The mode's number serves as the index in the list.
    static void ChooseMode(CDialogRenderingObjectColorScheme* dialog, int mode)
    {
        dialog->ModeList()->setCurrentIndex(mode);
        emit dialog->ModeList()->activated(mode);
    }
    static CQvMaterial MaterialOf(const CRenderingObjectGeometricModel& object)
    {
        CQvMaterial material;
        object.GetMaterial(material);
        return material;
    }
    // Compares floats exactly, without a tolerance, so that even a rounding through bytes would be
    // noticed.
    static bool SameMaterial(const CQvMaterial& a, const CQvMaterial& b)
    {
        return std::equal(a.Ambient, a.Ambient + 3, b.Ambient) &&
               std::equal(a.Diffuse, a.Diffuse + 3, b.Diffuse) &&
               std::equal(a.Specular, a.Specular + 3, b.Specular) && a.Shininess == b.Shininess;
    }
};

}  // namespace

TEST_F(ColorPages, FaceColorAppliesAllFourPagesWhateverTheModeAndShowsOnePage)
{
    ImportCube();
    shape->SetFaceColorMode(FCM_MATERIAL);
    auto* dialog = OpenFaceColor();
    EXPECT_EQ(dialog->GetMode(), FCM_MATERIAL);
    EXPECT_TRUE(dialog->Page(FCM_MATERIAL)->isVisible());
    // The field takes a byte, the material stores a fraction: 51 / 255 is the 0.2 expected after
    // the apply.
    ASSERT_TRUE(Type(Edit(dialog->Page(FCM_MATERIAL), 1019), QStringLiteral("51")));
    ChooseMode(dialog, FCM_SINGLE);
    ASSERT_TRUE(Type(Edit(dialog->Page(FCM_SINGLE), 1013), QStringLiteral("10")));
    ChooseMode(dialog, FCM_DRAFT);
    ASSERT_TRUE(Type(Edit(dialog->Page(FCM_DRAFT), 1157), QStringLiteral("12.5")));
    ASSERT_TRUE(Type(Edit(dialog->Page(FCM_DRAFT), 1009), QStringLiteral("-1")));
    ChooseMode(dialog, FCM_AREA);
    EXPECT_TRUE(dialog->Page(FCM_AREA)->isVisible());
    // Only the chosen page may show, although the others still hold edits that the apply has to
    // write.
    for (int mode : {FCM_SINGLE, FCM_MATERIAL, FCM_DRAFT})
        EXPECT_FALSE(dialog->Page(mode)->isVisible()) << mode;
    // Small whole numbers have exact float values, so they come back equal after the way through
    // text.
    const std::vector<float> areas = {1, 2, 3, 4, 5, 6, 7};
    // The seven border fields have consecutive ids, 1157 to 1163, for the borders 0 to 6.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(Type(Edit(dialog->Page(FCM_AREA), 1157 + i), QString::number(areas[i])));
    // Taken before the click on the box, which must flip the lowest bit and leave the other seven
    // as they were.
    const std::uint32_t areaFlags = shape->GetAreaColorFlags() & 0xFF;
    Click(dialog->Page(FCM_AREA), 1125);
    EXPECT_EQ(shape->GetFaceColorMode(), FCM_MATERIAL);  // nothing before "適用"

    Click(dialog, 1);
    // The mode applied is the one chosen last, while the values below come from the pages that
    // were left on the way.
    EXPECT_EQ(shape->GetFaceColorMode(), FCM_AREA);
    // Red is the lowest byte of the colour, so the typed 10 shows there.
    EXPECT_EQ(shape->GetFaceColor() & 0xFF, 10u);
    EXPECT_EQ(MaterialOf(*shape).Ambient[0], 0.2f);
    EXPECT_EQ(shape->GetDraftColorThresholds()[0], 12.5f);
    EXPECT_EQ(shape->GetDraftDirection()[2], -1.0f);
    EXPECT_TRUE(std::equal(areas.begin(), areas.end(), shape->GetAreaColorThresholds()));
    EXPECT_EQ(shape->GetAreaColorFlags() & 0xFF, areaFlags ^ 1u);
    // Each triangle of the cube (area 50) falls into the class above border 6.
    EXPECT_EQ(shape->GetColorClass(0), 7);
}

TEST_F(ColorPages, ClosingAfterEditingPagesLeavesTheObjectsUnchanged)
{
    ImportCube();
    ImportQuarterArc();
    // Border 3 belongs to field 1160, that is 1157 + 3, which is edited below.
    const float draftBorder = shape->GetDraftColorThresholds()[3];
    const float feedBorder = path->GetFeedrateColorThresholds()[3];
    auto* faces = OpenFaceColor();
    // Sets the text directly, without key events, so the page need not be showing.
    Edit(faces->Page(FCM_DRAFT), 1160)->setText(QStringLiteral("77"));
    ChooseMode(faces, FCM_SINGLE);
    Click(faces, 2);
    auto* lines = OpenLineColor();
    Edit(lines->Page(LCM_FEEDRATE), 1160)->setText(QStringLiteral("77"));
    Click(lines, 2);
    Flush();
    EXPECT_EQ(shape->GetDialogCount(), 0u);
    EXPECT_EQ(path->GetDialogCount(), 0u);
    EXPECT_EQ(shape->GetDraftColorThresholds()[3], draftBorder);
    // The mode chosen in the list is dropped on closing too, like the edited border.
    EXPECT_EQ(shape->GetFaceColorMode(), FCM_MATERIAL);
    EXPECT_EQ(path->GetFeedrateColorThresholds()[3], feedBorder);
}

TEST_F(ColorPages, SingleColorSlidersChangeTheToolPathAtOnceButTheShapeModelOnlyOnApply)
{
    ImportCube();
    ImportQuarterArc();
    path->SetLineColor(MakeColorValue(0, 0, 255));
    auto* lines = OpenLineColor();
    Slider(lines->Page(LCM_SINGLE), 1224)->setValue(200);
    // Only red changes; the blue of 255 set before the dialog opened is kept.
    EXPECT_EQ(path->GetLineColor(), MakeColorValue(200, 0, 255));
    Click(lines, 2);
    Flush();
    // Closing does not take back what the slider has already written.
    EXPECT_EQ(path->GetLineColor(), MakeColorValue(200, 0, 255));

    const ColorValue face = shape->GetFaceColor();
    auto* faces = OpenFaceColor();
    // Moves the second colour byte by 100 and wraps within 0 to 255, so the new value differs from
    // the old one whatever that was: 100 becomes 200, and 200 becomes 44.
    Slider(faces->Page(FCM_SINGLE), 1221)->setValue(((face >> 8 & 0xFF) + 100) % 256);
    EXPECT_EQ(shape->GetFaceColor(), face);
    Click(faces, 1);
    EXPECT_NE(shape->GetFaceColor(), face);
}

TEST_F(ColorPages, SingleColorUpDownReadsThePageFirstTheMaterialUpDownDoesNot)
{
    ImportCube();
    shape->SetFaceColor(MakeColorValue(30, 0, 0));
    auto* dialog = OpenFaceColor();
    QWidget* single = dialog->Page(FCM_SINGLE);
    ASSERT_TRUE(Type(Edit(single, 1013), QStringLiteral("300")));
    // The arrow first reads the typed 300, which is outside the range, so the message appears and
    // no step is made. Text and slider both stay as they were.
    EXPECT_EQ(Messages([&] { Spin(single, 1037, true); }), QStringList(RangeMessage(255)));
    EXPECT_EQ(Edit(single, 1013)->text(), QStringLiteral("300"));
    EXPECT_EQ(Slider(single, 1224)->value(), 30);
    ASSERT_TRUE(Type(Edit(single, 1013), QStringLiteral("7")));
    Spin(single, 1037, true);
    // The typed 7 was read before the step, so the result is 8 and not 31, which a step from the
    // old 30 would give.
    EXPECT_EQ(Edit(single, 1013)->text(), QStringLiteral("8"));

    // The material page's arrows step the value last taken, reading nothing.
    ChooseMode(dialog, FCM_MATERIAL);
    QWidget* material = dialog->Page(FCM_MATERIAL);
    ASSERT_TRUE(Type(Edit(material, 1019), QStringLiteral("300")));
    // No message, because the typed 300 is not read here. The step starts from the value of 30
    // held by the page and overwrites the text with 31.
    EXPECT_TRUE(Messages([&] { Spin(material, 1043, true); }).isEmpty());
    EXPECT_EQ(Edit(material, 1019)->text(), QStringLiteral("31"));
}

TEST_F(ColorPages, UnchangedAreaPageDropsTheModelsListsUnchangedToolPathPagesNone)
{
    ImportCube();
    ImportQuarterArc();
    auto* faces = OpenFaceColor();
    auto* lines = OpenLineColor();
    // The lists are created while painting, so without this there would be no ids to compare.
    Paint();
    const GLuint faceList = shape->GetDisplayList(DL_FACES);
    const GLuint lineList = path->GetDisplayList(DL_LINES);
    // OpenGL does not give out 0 as a list name, so 0 stands for no list.
    ASSERT_NE(faceList, 0u);
    ASSERT_NE(lineList, 0u);
    for (int mode : {LCM_CODE, LCM_FEEDRATE, LCM_LENGTH})
        lines->Page(mode)->ApplySettings(true);
    // The same id shows that applying unchanged values did not drop the list.
    EXPECT_EQ(path->GetDisplayList(DL_LINES), lineList);
    // The call with false comes first: it must leave the list in place, and after the call with
    // true there would be none left to check.
    faces->Page(FCM_AREA)->ApplySettings(false);
    EXPECT_EQ(shape->GetDisplayList(DL_FACES), faceList);
    faces->Page(FCM_AREA)->ApplySettings(true);
    EXPECT_EQ(shape->GetDisplayList(DL_FACES), 0u);
}

TEST_F(ColorPages, MaterialPageConvertsBytesKeepsShininessInRangeAndSetsALibraryPresetAtOnce)
{
    ImportCube();
    auto* dialog = OpenFaceColor();
    ChooseMode(dialog, FCM_MATERIAL);
    auto* page = static_cast<CFormviewGeometricModelColorMaterial*>(dialog->Page(FCM_MATERIAL));

    // Applying the page untouched keeps the model's exact channels.
    const CQvMaterial before = MaterialOf(*shape);
    // Writing the bytes shown back to the model would round its channels: 0.3 is 76.5 as a byte,
    // and neither 76 nor 77 gives 0.3 again. Unedited fields must therefore not be converted back.
    page->ApplySettings(true);
    EXPECT_TRUE(SameMaterial(MaterialOf(*shape), before));

    ASSERT_TRUE(Type(Edit(page, 1028), QStringLiteral("128")));
    // 128 is the top of the range, so the upward arrow leaves it there without going to 129.
    Spin(page, 1052, true);
    EXPECT_EQ(Edit(page, 1028)->text(), QStringLiteral("128"));
    EXPECT_EQ(Slider(page, 1225)->value(), 128);
    ASSERT_TRUE(Type(Edit(page, 1028), QStringLiteral("200")));
    EXPECT_EQ(Messages([&] { page->ApplySettings(true); }), QStringList(RangeMessage(128)));
    // A refused value must stop the whole apply before anything is written to the model.
    EXPECT_TRUE(SameMaterial(MaterialOf(*shape), before));
    ASSERT_TRUE(Type(Edit(page, 1026), QStringLiteral("256")));
    // Brings the shininess back into range, so that the message can only come from the channel of
    // 256, whose limit is 255.
    ASSERT_TRUE(Type(Edit(page, 1028), QStringLiteral("64")));
    EXPECT_EQ(Messages([&] { page->ApplySettings(true); }), QStringList(RangeMessage(255)));
    EXPECT_TRUE(SameMaterial(MaterialOf(*shape), before));

    ASSERT_TRUE(Type(Edit(page, 1026), QStringLiteral("51")));
    page->ApplySettings(true);
    EXPECT_EQ(MaterialOf(*shape).Specular[1], 0.2f);
    // Shininess is stored as typed, not divided by 255 like the channels.
    EXPECT_EQ(MaterialOf(*shape).Shininess, 64.0f);

    const CQvMaterial preset = CManagerMaterialLibrary::GetInstance()->GetMaterial(2);
    WithModalWindow([&] { Click(page, 1109); },
                    [](QWidget* modal) {
                        // The list in the library window has the order of the presets, so index 2
                        // selects the material read above.
                        Find<QComboBox>(modal, 1153)->setCurrentIndex(2);
                        Click(modal, 1);
                    });
    // The page has not been applied since the choice, so the library itself has changed the model.
    EXPECT_TRUE(SameMaterial(MaterialOf(*shape), preset));
    // The fields must follow the preset, or they would go on showing the earlier values.
    EXPECT_EQ(Edit(page, 1019)->text(), QString::number(ChannelToByte(preset.Ambient[0])));
    Click(dialog, 2);
    Flush();
    // Closing the host does not bring the earlier material back.
    EXPECT_TRUE(SameMaterial(MaterialOf(*shape), preset));
}

TEST_F(ColorPages, MaterialChosenFromTheLibraryRedrawsTheViewByItself)
{
    ImportCube();
    shape->SetFaceColorMode(FCM_MATERIAL);
    auto* dialog = OpenFaceColor();
    QWidget* page = dialog->Page(FCM_MATERIAL);
    Paint();
    // The view's paints once the library, showing, has entry 2 chosen and
    // is closed with `button` (1 OK, 2 cancel), within `ms` milliseconds.
    auto paintsAfterClosingWith = [&](int button, int ms) {
        EventCounter paints(View(), QEvent::Paint);
        WithModalWindow([&] { Click(page, 1109); },
                        [&](QWidget* modal) {
                            MoveOffTheMainWindow(modal, paints);
                            // Drops the paints from opening and moving the library, so that only
                            // those after the choice count.
                            paints.count = 0;
                            // The entry is chosen before a cancel as well, so the two runs differ
                            // only in the button.
                            Find<QComboBox>(modal, 1153)->setCurrentIndex(2);
                            Click(modal, button);
                        });
        // Returns at the first paint, so the limit is used up only when none comes.
        WaitFor([&] { return paints.count > 0; }, ms);
        return paints.count;
    };
    // Cancelled, nothing changed: no paint, so that one after OK is the
    // redraw and no leftover of the library's coming and going.
    EXPECT_EQ(paintsAfterClosingWith(2, 300), 0);
    // The test asks for no redraw itself, so this paint must come from the program's handling of
    // the choice.
    EXPECT_GT(paintsAfterClosingWith(1, 1000), 0);
}

TEST_F(ColorPages, EnterAndEscapeInAPageReachTheHost)
{
    ImportQuarterArc();
    auto* dialog = OpenLineColor();
    ChooseMode(dialog, LCM_LENGTH);
    QLineEdit* border = Edit(dialog->Page(LCM_LENGTH), 1157);
    border->setText(QStringLiteral("0.5"));
    QTest::keyClick(border, Qt::Key_Return);
    // The key was sent to a line edit inside the page, so a changed border means that Return
    // reached the host's apply. The dialog stays open, as Escape is still sent through the same
    // field.
    EXPECT_EQ(path->GetLengthColorThresholds()[0], 0.5f);
    QTest::keyClick(border, Qt::Key_Escape);
    Flush();
    // With no dialog left on the tool path, Escape has closed the host and not just the page.
    EXPECT_EQ(path->GetDialogCount(), 0u);
}
