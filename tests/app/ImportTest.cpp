// Every import road and the export, with the real plug-ins beside the program.
#include "AppTestSupport.h"
#include "FileSizeLimit.h"
#include "FolderWatch.h"
#include "ProgressBarWatch.h"
#include "ViewerProcess.h"
#include "app/DialogProgress.h"
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "core/ManagerMaterialLibrary.h"
#include "core/PluginModel.h"
#include "core/QvModel.h"
#include "platform/MemoryBudget.h"
#include "platform/MemoryReservation.h"
#include "platform/TerminationRequest.h"
#include "scene/DrawingRoom.h"
#include "scene/GlDisplayList.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObjectGeometricModel.h"
#include "scene/RenderingObjectModel.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "tests/platform/EnvironmentScope.h"
#include "tests/platform/KeptCopiesScope.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CVesk3DApp& App() { return *CVesk3DApp::Instance(); }
CTreeCtrlRenderingObject& Tree() { return *CManagerRenderingObject::GetInstance()->Tree; }
const QString kData = QStringLiteral(VESK_TEST_DATA_DIR);
const QString kExamples = QStringLiteral(VESK_EXAMPLES_DIR);

class Import : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(App().InitInstance());
        ASSERT_TRUE(WaitFor([this] { return View().isVisible(); }));
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        App().MainFrame()->close();
        App().ExitInstance();
    }
    CVesk3DView& View() { return *App().MainFrame()->GetActiveView(); }
    CRenderingObject* Root(int i) { return CTreeCtrlRenderingObject::GetObject(Tree().topLevelItem(i)); }
    bool IsSelectedAlone(int i)
    {
        return Tree().GetSelection() == std::set<QTreeWidgetItem*>{Tree().topLevelItem(i)};
    }
    // A copy of a fixture in the scratch folder under `name`.
    QString Copy(const QString& from, const QString& name)
    {
        const QString to = dir.filePath(name);
        QFile::copy(from, to);
        return to;
    }
    // The OBJ writer's place among the writers (every writer is listed); -1 without it.
    int ObjWriterPosition()
    {
        const std::vector<PluginWriterRecord>& writers = View().Plugins().Writers();
        for (int i = 0; i < static_cast<int>(writers.size()); ++i)
            if (writers[i].defaultExtension == QStringLiteral(".obj"))
                return i;
        return -1;
    }
    // The bracket model imported as the first root item; null when it did not open.
    CRenderingObjectModel* ImportBracket()
    {
        const QString stl = Copy(kData + QStringLiteral("/models/bracket.stl"), QStringLiteral("bracket.stl"));
        return View().ImportFile(stl, 0) == 1 ? dynamic_cast<CRenderingObjectModel*>(Root(0)) : nullptr;
    }

    QTemporaryDir dir;
};

// A model of `n` separate triangles in one group, large enough that a
// writer reports progress, and so pumps events, many times.
std::unique_ptr<CQvModel> SeparateTriangles(int n)
{
    auto model = std::make_unique<CQvModel>();
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i);
        model->Vertices.push_back({x, 0, 0});
        model->Vertices.push_back({x + 1, 0, 0});
        model->Vertices.push_back({x, 1, 0});
    }
    auto group = std::make_unique<CQvGroup>();
    for (int i = 0; i < n; ++i) {
        CQvIndexedTriangle triangle{};
        triangle.Vertex[0] = 3 * i;
        triangle.Vertex[1] = 3 * i + 1;
        triangle.Vertex[2] = 3 * i + 2;
        for (int k = 0; k < 3; ++k)
            triangle.Normal[k] = -1;
        triangle.FaceNormal = -1;
        model->Triangles.push_back(triangle);
        group->TriangleIndices.push_back(i);
    }
    group->Owner = model.get();
    model->Groups.push_back(std::move(group));
    return model;
}

// Makes the drawings' memory figure (CGlDisplayList::AvailableBytes) start
// from `bytes` while it lives.
struct AvailableBytesForTest {
    explicit AvailableBytesForTest(std::uint64_t bytes) { CGlDisplayList::SetAvailableBytesForTest(bytes); }
    ~AvailableBytesForTest() { CGlDisplayList::SetAvailableBytesForTest(std::nullopt); }
    AvailableBytesForTest(const AvailableBytesForTest&) = delete;
    AvailableBytesForTest& operator=(const AvailableBytesForTest&) = delete;
};

// Sets or clears a file's immutable flag (ext4 and others, as root); false
// where the file system or the user cannot.
bool SetImmutable(const QString& path, bool immutable)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return done;
}

}  // namespace

TEST_F(Import, DroppedNcProgramEndsInTheTreeSelectedAndFitted)
{
    const float rateBefore = View().GetRenderingRate();
    View().OnDropFiles({kExamples + QStringLiteral("/bracket.nc")});
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    auto* path = dynamic_cast<CRenderingObjectToolPath*>(Root(0));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetName(), QStringLiteral("bracket.nc"));
    EXPECT_GT(path->GetCodeCount(), 10u);
    EXPECT_TRUE(IsSelectedAlone(0));
    EXPECT_NE(View().GetRenderingRate(), rateBefore);  // fitted: the tree was empty
    EXPECT_EQ(App().RecentFileList().Entries().value(0), kExamples + QStringLiteral("/bracket.nc"));
    EXPECT_EQ(View().InitialDir, kExamples);
}

TEST_F(Import, NcExtensionIgnoresLetterCaseAndAnyExtensionSettingOpensOtherText)
{
    const QString upper = Copy(kExamples + QStringLiteral("/bracket.nc"), QStringLiteral("PART.NC"));
    const QString other = Copy(kExamples + QStringLiteral("/bracket.nc"), QStringLiteral("part.tap"));
    EXPECT_EQ(View().ImportFile(upper, 0), 1);
    EXPECT_EQ(Messages([&] { EXPECT_EQ(View().ImportFile(other, 0), 0); }),
              QStringList{QStringLiteral("ファイル読み込み失敗（未対応な拡張子）\n") + other});
    View().AnyExtNcFile = 1;
    EXPECT_EQ(View().ImportFile(other, 0), 1);
    View().AnyExtNcFile = 0;
    EXPECT_EQ(Tree().topLevelItemCount(), 2);
}

TEST_F(Import, FailuresAreReportedInTheSystemsWords)
{
    const QString missing = dir.filePath(QStringLiteral("absent.nc"));
    const QString empty = Copy(QStringLiteral("/dev/null"), QStringLiteral("empty.nc"));
    QFile(empty).open(QIODevice::WriteOnly);
    // A GTS file of no records: the reader refuses a model without vertices.
    const QString noVertices = dir.filePath(QStringLiteral("novertices.gts"));
    QFile file(noVertices);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 0 0\n");
    file.close();
    struct Case { QString path; QString message; };
    const Case cases[] = {
        {missing, QStringLiteral("ファイル読み込み失敗\n") + missing},
        {empty, QStringLiteral("ファイル読み込み失敗\n") + empty},
        {noVertices, QStringLiteral("ファイル読み込み失敗（読み込みプラグイン内で読み込み失敗）\n") + noVertices},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Messages([&] { EXPECT_EQ(View().ImportFile(c.path, 0), 0); }), QStringList{c.message});
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_TRUE(App().RecentFileList().Entries().isEmpty() ||
                !App().RecentFileList().Entries().contains(missing));
}

// A FIFO given as a file is refused with its reader's message, never waited
// on (a wait would hang the suite until its timeout), and the next file of
// the same drop opens.
TEST_F(Import, AFifoIsRefusedWithItsReadersMessageAndTheNextFileOpens)
{
    const QString nc = dir.filePath(QStringLiteral("fifo.nc"));
    const QString stl = dir.filePath(QStringLiteral("fifo.stl"));
    for (const QString& fifo : {nc, stl})
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString program = Copy(kExamples + QStringLiteral("/bracket.nc"), QStringLiteral("part.nc"));
    EXPECT_EQ(Messages([&] { View().OnDropFiles({nc, stl, program}); }),
              (QStringList{QStringLiteral("ファイル読み込み失敗\n") + nc,
                           QStringLiteral("ファイル読み込み失敗（読み込みプラグイン内で読み込み失敗）\n") + stl}));
    EXPECT_EQ(CDialogProgress::Current(), nullptr);
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    EXPECT_EQ(Root(0)->GetName(), QStringLiteral("part.nc"));
    EXPECT_FALSE(App().RecentFileList().Entries().contains(nc));
    EXPECT_FALSE(App().RecentFileList().Entries().contains(stl));
}

// The program itself, given a FIFO on its command line: it opens the FIFO
// without waiting and lets it go, and then still ends on SIGTERM (a program
// waiting in open for a writer never let go of it and ignored the signal).
// The FIFO follows a file that opens and sits in a folder of its own: once
// that file is read and closed, the program goes on to the FIFO, refuses it
// without opening it and shows its message, where SIGTERM ends it. The folder
// it remembers at its end, the FIFO's, shows that it got there.
TEST(ImportOfTheCommandLine, AFifoIsLetGoAndTheProgramStillEndsOnSigterm)
{
    struct Case { QString fifo; QString first; };
    const Case cases[] = {
        {QStringLiteral("fifo.nc"), kExamples + QStringLiteral("/bracket.nc")},
        {QStringLiteral("fifo.stl"), kData + QStringLiteral("/models/bracket.stl")},
    };
    for (const Case& c : cases) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("fifos")));
        const QString fifos = home.filePath(QStringLiteral("fifos"));
        const QString fifo = fifos + u'/' + c.fifo;
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString firstName = QFileInfo(c.first).fileName();
        ASSERT_TRUE(QFile::copy(c.first, home.filePath(firstName)));
        FolderWatch reads(home.path(), IN_CLOSE_NOWRITE);
        FolderWatch opens(fifos, IN_OPEN);
        QProcess viewer;
        ASSERT_TRUE(StartViewer(viewer, home.filePath(QStringLiteral("config")), {home.filePath(firstName), fifo}));
        ASSERT_GE(reads.Count(firstName, 60000), 1) << qPrintable(c.fifo);
        EXPECT_TRUE(EndsOnSigterm(viewer)) << qPrintable(c.fifo);
        EXPECT_EQ(opens.Count(c.fifo), 0) << qPrintable(c.fifo);
        const QSettings settings(home.filePath(QStringLiteral("config/Quelm ORSTAVEN/") +
                                               QString::fromUtf8(VESK_PRODUCT_TITLE) + QStringLiteral(".conf")),
                                 QSettings::IniFormat);
        EXPECT_EQ(settings.value(QStringLiteral("Vesk3DView/InitialDir")).toString(), fifos) << qPrintable(c.fifo);
    }
}

// A model's conversion moves the read's progress bar once more, and its
// Cancel, like the end of the program, stops the load as a cancelled read
// does: no message, nothing in the tree, no recent file. The end of the
// program asked as the conversion ends leaves the new shapes' boxes
// uncomputed.
TEST_F(Import, AModelsConversionShowsItsProgressAndStopsOnCancelOrTheEndOfTheProgram)
{
    const QString whole = dir.filePath(QStringLiteral("whole.stl"));
    WriteFacetsStl(whole, 40000);
    const QString stopped = Copy(whole, QStringLiteral("stopped.stl"));
    {
        ProgressBarWatch watch;
        ASSERT_EQ(View().ImportFile(whole, 0), 1);
        EXPECT_TRUE(watch.SawConversion());
        ASSERT_EQ(Tree().topLevelItemCount(), 1);
        Tree().DeleteAllItems();
    }
    const auto cancel = [] {
        if (CDialogProgress* dialog = CDialogProgress::Current())
            dialog->findChild<QAbstractButton*>()->click();
    };
    const struct {
        const char* what;
        std::function<void()> stop;
    } cases[] = {
        {"Cancel", cancel},
        {"the end of the program", &RequestTermination},
    };
    for (const auto& c : cases) {
        ProgressBarWatch watch;
        watch.atConversionStart = c.stop;
        const QStringList shown = Messages([&] { EXPECT_EQ(View().ImportFile(stopped, 0), 1) << c.what; });
        ClearTerminationRequest();
        EXPECT_TRUE(watch.SawConversion()) << c.what;
        EXPECT_TRUE(shown.isEmpty()) << c.what;
        EXPECT_EQ(Tree().topLevelItemCount(), 0) << c.what;
        EXPECT_FALSE(App().RecentFileList().Entries().contains(stopped)) << c.what;
        EXPECT_EQ(CDialogProgress::Current(), nullptr) << c.what;
    }

    ProgressBarWatch watch;
    watch.atConversionEnd = &RequestTermination;
    ASSERT_EQ(View().ImportFile(stopped, 0), 1);
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    CRenderingObject* shape = CTreeCtrlRenderingObject::GetObject(Tree().topLevelItem(0)->child(0));
    ASSERT_NE(shape, nullptr);
    TQvVector3f min, max;
    EXPECT_FALSE(shape->GetBoundingBox(min, max));
    ClearTerminationRequest();
    EXPECT_TRUE(shape->GetBoundingBox(min, max));
}

TEST_F(Import, TheChosenNcEntryOpensAnyExtensionAndIsRememberedByTheNextDialog)
{
    // ".ngc" is no NC extension of the list: only the "NC ファイル" entry opens it.
    const QString program = Copy(kExamples + QStringLiteral("/bracket.nc"), QStringLiteral("bracket.ngc"));
    View().NcExtensions = {QStringLiteral(".nc"), QStringLiteral(".ncd")};
    View().AnyExtNcFile = 0;
    WithModalWindow([&] { View().OnFileImport(); },
                    [&](QWidget* modal) {
                        auto* dialog = qobject_cast<QFileDialog*>(modal);
                        ASSERT_NE(dialog, nullptr);
                        dialog->selectNameFilter(dialog->nameFilters().constLast());
                        dialog->selectFile(program);  // hidden by the entry: typed by name
                        static_cast<QDialog*>(dialog)->accept();  // "開く"
                    });
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    EXPECT_NE(dynamic_cast<CRenderingObjectToolPath*>(Root(0)), nullptr);
    EXPECT_EQ(Root(0)->GetName(), QStringLiteral("bracket.ngc"));

    QString shownNext;
    WithModalWindow([&] { View().OnFileImport(); },
                    [&](QWidget* modal) {
                        shownNext = static_cast<QFileDialog*>(modal)->selectedNameFilter();
                        static_cast<QFileDialog*>(modal)->reject();
                    });
    EXPECT_EQ(shownNext, QStringLiteral("NC ファイル (*.nc;*.ncd)"));
    EXPECT_EQ(Tree().topLevelItemCount(), 1);
}

// A load that passes its budget (the plug-in's blocks, or the conversion
// after them, or an NC program's codes) fails with the read failure naming
// the file, leaves nothing in the tree, and the next file opens. A
// conversion short of memory says the read failed, not that the data is wrong.
TEST_F(Import, LoadsPastTheirBudgetFailWithTheReadMessageAndLeaveNothing)
{
    const QString stl = Copy(kData + QStringLiteral("/models/bracket.stl"), QStringLiteral("bracket.stl"));
    const QString obj = Copy(kData + QStringLiteral("/models/groups.obj"), QStringLiteral("groups.obj"));
    const QString nc = Copy(kExamples + QStringLiteral("/bracket.nc"), QStringLiteral("bracket.nc"));
    // The text STL's exchange block: three vertices, a triangle record and a
    // group entry a facet, one group record with its name.
    const qsizetype facets = ReadBytes(stl).toLower().count("facet normal");
    ASSERT_GT(facets, 0);
    const std::uint64_t blockBytes = facets * (3 * 12 + 24 + 4) + sizeof(PluginGroup) + kPluginNameBytes;
    const QString plugin = QStringLiteral("ファイル読み込み失敗（読み込みプラグイン内で読み込み失敗）\n");
    const QString read = QStringLiteral("ファイル読み込み失敗\n");
    const struct {
        QString path;
        std::uint64_t budget;
        QString message;
    } cases[] = {
        {stl, blockBytes - 1, plugin + stl},
        {stl, blockBytes, read + stl},
        {obj, 0, plugin + obj},
        {nc, 0, read + nc},
    };
    const int materials = CManagerRenderingObject::GetInstance()->MaterialCounter;
    for (const auto& c : cases) {
        const FileLoadBudgetOverride budget(c.budget);
        EXPECT_EQ(Messages([&] { EXPECT_EQ(View().ImportFile(c.path, 0), 0); }), QStringList{c.message});
        EXPECT_EQ(Tree().topLevelItemCount(), 0);
        EXPECT_EQ(CDialogProgress::Current(), nullptr);
    }
    EXPECT_EQ(CManagerRenderingObject::GetInstance()->MaterialCounter, materials);
    for (const auto& c : cases)
        EXPECT_FALSE(App().RecentFileList().Entries().contains(c.path));
    EXPECT_EQ(View().ImportFile(stl, 0), 1);
    EXPECT_EQ(Tree().topLevelItemCount(), 1);
}

// Files opened together all load before the first frame: each load sets
// aside what its drawing will take, and a later load that no longer fits
// beside it is refused with the read failure, leaving the tree and the
// material counter as they were. The first drawing gives its share back.
TEST_F(Import, ALoadSetsAsideItsDrawingAndTheNextLoadSeesIt)
{
    const QString programs[] = {Copy(kExamples + QStringLiteral("/bracket.nc"), QStringLiteral("a.nc")),
                                Copy(kExamples + QStringLiteral("/bracket.nc"), QStringLiteral("b.nc"))};
    const QString models[] = {Copy(kData + QStringLiteral("/models/bracket.stl"), QStringLiteral("a.stl")),
                              Copy(kData + QStringLiteral("/models/bracket.stl"), QStringLiteral("b.stl"))};
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    for (const QString* files : {programs, models}) {
        int materials = manager->MaterialCounter;
        ASSERT_EQ(View().ImportFile(files[0], 0), 1);
        const int presets = manager->MaterialCounter - materials;
        CRenderingObject* drawn = Root(0);
        if (auto* model = dynamic_cast<CRenderingObjectModel*>(drawn))
            drawn = *model->GetChildren().begin();
        const std::uint64_t drawing = drawn->GetDrawingReservation();
        ASSERT_GT(drawing, 0u);
        View().OnFileCloseAll();
        const std::uint64_t reserved = ReservedMemoryBytes();
        // Room for both drawings' arrays, one byte short of the driver's
        // frames of both.
        const std::uint64_t frames = std::min(CDrawingRoom::kDriverFramesBytes,
                                              CDrawingRoom::kDriverBytesPerArraysByte * 2 * drawing);
        std::optional<AvailableBytesForTest> available;
        available.emplace(reserved + 2 * drawing + frames - 1);
        materials = manager->MaterialCounter;
        // No frame between the loads (a read's progress dialog lets the view
        // paint), as before the first frame.
        View().setUpdatesEnabled(false);
        EXPECT_EQ(Messages([&] { View().OnDropFiles({files[0], files[1]}); }),
                  QStringList{QStringLiteral("ファイル読み込み失敗\n") + files[1]});
        View().setUpdatesEnabled(true);
        EXPECT_EQ(Tree().topLevelItemCount(), 1);
        EXPECT_EQ(Root(0)->GetName(), QFileInfo(files[0]).fileName());
        EXPECT_EQ(ReservedMemoryBytes(), reserved + drawing);
        EXPECT_EQ(manager->MaterialCounter - materials, presets);
        ASSERT_TRUE(NextFrame(View()));
        EXPECT_EQ(ReservedMemoryBytes(), reserved);
        available.reset();
        View().OnFileCloseAll();
    }
}

// A drawing that does not fit in memory when it is built (the tool path's
// points switched on) is left out of the frame, and the view says so after
// the frame, once; the lines drawn before stay.
TEST_F(Import, ADrawingThatDoesNotFitIsLeftOutAndToldAfterItsFrame)
{
    ASSERT_EQ(View().ImportFile(kExamples + QStringLiteral("/bracket.nc"), 0), 1);
    ASSERT_TRUE(NextFrame(View()));
    ASSERT_NE(Root(0)->GetDisplayList(DL_LINES), 0u);
    std::optional<AvailableBytesForTest> available;
    available.emplace(0);
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    const std::uint8_t pointsShown = manager->ToolPathRenderPoint;
    manager->ToolPathRenderPoint = 1;
    const auto frames = [&] {
        for (int k = 0; k < 3; ++k)
            NextFrame(View());
        WaitFor([] { return false; }, 200);
    };
    EXPECT_EQ(Messages(frames), QStringList{QStringLiteral("描画失敗（メモリ不足）\nbracket.nc")});
    EXPECT_EQ(Root(0)->GetDisplayListPieces(DL_POINTS), (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_NE(Root(0)->GetDisplayList(DL_LINES), 0u);
    available.reset();
    Root(0)->DeleteDisplayLists(DL_POINTS);
    EXPECT_TRUE(Messages(frames).isEmpty());
    EXPECT_NE(Root(0)->GetDisplayListPieces(DL_POINTS).second, 0u);
    manager->ToolPathRenderPoint = pointsShown;
}

TEST_F(Import, ModelGroupsBecomeChildrenWithPresetsContinuingTheCounter)
{
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    manager->MaterialCounter = 5;
    const QString stl = Copy(kData + QStringLiteral("/models/bracket.stl"), QStringLiteral("bracket.stl"));
    ASSERT_EQ(View().ImportFile(stl, 0), 1);
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    auto* model = dynamic_cast<CRenderingObjectModel*>(Root(0));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetName(), QStringLiteral("bracket.stl"));
    QTreeWidgetItem* item = Tree().topLevelItem(0);
    ASSERT_EQ(item->childCount(), static_cast<int>(model->GetChildren().size()));
    ASSERT_GE(item->childCount(), 1);
    for (int i = 0; i < item->childCount(); ++i) {
        auto* shape = dynamic_cast<CRenderingObjectGeometricModel*>(CTreeCtrlRenderingObject::GetObject(item->child(i)));
        ASSERT_NE(shape, nullptr);
        const CQvMaterial expected = CManagerMaterialLibrary::GetInstance()->GetMaterial(5 + i);
        EXPECT_EQ(shape->GetGroup()->Material.Diffuse[0], expected.Diffuse[0]) << i;
        EXPECT_EQ(shape->GetGroup()->Material.Diffuse[1], expected.Diffuse[1]) << i;
    }
    EXPECT_EQ(manager->MaterialCounter, 5 + item->childCount());
    EXPECT_TRUE(IsSelectedAlone(0));
}

TEST_F(Import, RecentFileThatFailsIsRemovedAndOneThatOpensIsFitted)
{
    const QString good = Copy(kExamples + QStringLiteral("/bracket.nc"), QStringLiteral("good.nc"));
    const QString gone = dir.filePath(QStringLiteral("gone.nc"));
    App().RecentFileList().Add(good);
    App().RecentFileList().Add(gone);
    Messages([] { App().OnOpenRecentFile(0); });
    EXPECT_FALSE(App().RecentFileList().Entries().contains(gone));
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    const float rateBefore = View().GetRenderingRate();
    App().OnOpenRecentFile(App().RecentFileList().Entries().indexOf(good));
    EXPECT_EQ(Tree().topLevelItemCount(), 1);
    EXPECT_NE(View().GetRenderingRate(), rateBefore);
}

TEST_F(Import, ExportWritesAFileTheReaderReadsBackEqual)
{
    CRenderingObjectModel* model = ImportBracket();
    ASSERT_NE(model, nullptr);
    const QString saved = dir.filePath(QStringLiteral("saved.obj"));
    CVesk3DView::SetExportFilterIndex(2);
    ASSERT_EQ(View().ExportModel(model, saved), 1);
    ASSERT_EQ(View().ImportFile(saved, 0), 1);
    auto* back = dynamic_cast<CRenderingObjectModel*>(Root(1));
    ASSERT_NE(back, nullptr);
    const CQvModel& a = *model->GetModel();
    const CQvModel& b = *back->GetModel();
    EXPECT_EQ(a.Triangles.size(), b.Triangles.size());
    EXPECT_EQ(a.Vertices, b.Vertices);
    EXPECT_EQ(Tree().topLevelItem(0)->childCount(), Tree().topLevelItem(1)->childCount());
}

TEST_F(Import, ExportByEntryAppendsTheExtensionAndAsksBeforeReplacing)
{
    CRenderingObjectModel* model = ImportBracket();
    ASSERT_NE(model, nullptr);
    const int obj = ObjWriterPosition();
    ASSERT_GE(obj, 0);
    CVesk3DView::SetExportFilterIndex(3 + obj);  // every writer is listed

    const QString name = dir.filePath(QStringLiteral("part"));
    ASSERT_EQ(View().ExportModel(model, name), 1);
    EXPECT_TRUE(QFile::exists(name + QStringLiteral(".obj")));

    QFile existing(name + QStringLiteral(".obj"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
    existing.write("keep me");
    existing.close();
    QString question;
    WithModalWindow([&] { EXPECT_EQ(View().ExportModel(model, name), 1); },
                    [&](QWidget* modal) {
                        auto* box = qobject_cast<QMessageBox*>(modal);
                        ASSERT_NE(box, nullptr);
                        question = box->text();
                        box->button(QMessageBox::No)->click();
                    });
    EXPECT_TRUE(question.startsWith(name + QStringLiteral(".obj")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));

    CVesk3DView::SetExportFilterIndex(1);  // all files: no writer takes a name without extension
    EXPECT_EQ(Messages([&] { EXPECT_EQ(View().ExportModel(model, name), 0); }),
              QStringList{QStringLiteral("ファイル保存失敗（未対応な拡張子）\n") + name});
    CVesk3DView::SetExportFilterIndex(2);
}

// A save that fails over old files (a full disk, here a file-size limit)
// keeps them; where they were written in place (they have second names),
// their old contents were written back, and the message says so. The
// material file, written out first, is the one named.
TEST_F(Import, FailedExportOverOldFilesKeepsThemAndSaysSo)
{
    CRenderingObjectModel* model = ImportBracket();
    ASSERT_NE(model, nullptr);
    const QString obj = dir.filePath(QStringLiteral("old.obj"));
    const QString mtl = dir.filePath(QStringLiteral("old.mtl"));
    struct Case { const char* name; bool inPlace; QString message; };
    const Case cases[] = {
        {"replaced", false, QStringLiteral("ファイル保存失敗\n") + mtl},
        {"written in place", true, QStringLiteral("ファイル保存失敗（元の内容に戻しました）\n") + mtl},
    };
    for (const Case& c : cases) {
        QTemporaryDir elsewhere;
        for (const QString& path : {obj, mtl}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QFile::encodeName(path));
            file.close();
            if (c.inPlace) {
                ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                                 QFile::encodeName(elsewhere.filePath(QFileInfo(path).fileName())).constData()),
                          0);
            }
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        const KeptCopiesScope copies;
        CVesk3DView::SetExportFilterIndex(2);
        QStringList messages;
        {
            const FileSizeLimit limit(64);
            messages = Messages([&] { EXPECT_EQ(View().ExportModel(model, obj), 0); });
        }
        EXPECT_EQ(messages, QStringList{c.message}) << c.name;
        for (const QString& path : {obj, mtl})
            EXPECT_EQ(ReadBytes(path), QFile::encodeName(path)) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before) << c.name;
        EXPECT_TRUE(copies.Entries().empty()) << c.name;
        QFile::remove(obj);
        QFile::remove(mtl);
    }
}

// A file to be written in place whose old contents no folder can take (a
// file-size limit below their size, as a full disk) is refused untouched,
// and the message says that they could not be copied aside, and where.
TEST_F(Import, AnExportInPlaceWhoseOldContentsCannotBeCopiedAsideIsRefusedAndSaysWhere)
{
    CRenderingObjectModel* model = ImportBracket();
    ASSERT_NE(model, nullptr);
    QTemporaryDir elsewhere, temporary;
    const QString target = dir.filePath(QStringLiteral("old.dxf"));
    const QByteArray old(1000, 'o');
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                     QFile::encodeName(elsewhere.filePath(QStringLiteral("old.dxf"))).constData()),
              0);
    const KeptCopiesScope copies;
    const EnvironmentScope temporaryScope("TMPDIR", temporary.path().toStdString());
    CVesk3DView::SetExportFilterIndex(2);
    QStringList messages;
    {
        const FileSizeLimit limit(500);
        messages = Messages([&] { EXPECT_EQ(View().ExportModel(model, target), 0); });
    }
    EXPECT_EQ(messages, QStringList{QStringLiteral("ファイル保存失敗（元の内容を退避できませんでした）\n") + target +
                                    QStringLiteral("\n退避先：") + QString::fromStdString(copies.FolderPath()) +
                                    QStringLiteral("\n退避先：") + temporary.path()});
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_TRUE(copies.Entries().empty());
    EXPECT_TRUE(QDir(temporary.path()).isEmpty());
}

TEST_F(Import, CancelledSaveLeavesNoFile)
{
    CRenderingObjectModel object(SeparateTriangles(300000).release());
    const QString target = dir.filePath(QStringLiteral("cancelled.dxf"));
    QTimer cancel;
    cancel.setInterval(1);
    QObject::connect(&cancel, &QTimer::timeout, [] {
        if (CDialogProgress* dialog = CDialogProgress::Current())
            if (auto* button = dialog->findChild<QAbstractButton*>())
                button->click();
    });
    cancel.start();
    EXPECT_EQ(View().ExportModel(&object, target), 1);
    EXPECT_FALSE(QFile::exists(target));
}

// The message names the file that failed: the OBJ target that would be its
// own material file (the writer refuses it, nothing is written), or the
// material file that cannot be made beside a target that can.
TEST_F(Import, AFailedObjExportNamesTheFileThatFailed)
{
    CRenderingObjectModel* model = ImportBracket();
    ASSERT_NE(model, nullptr);
    const int obj = ObjWriterPosition();
    ASSERT_GE(obj, 0);
    QDir(dir.path()).mkdir(QStringLiteral("m.mtl"));
    struct Case { const char* target; const char* failed; };
    const Case cases[] = {{"x.MTL", "x.MTL"}, {"x.mtl", "x.mtl"}, {"m.obj", "m.mtl"}};
    for (const Case& c : cases) {
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        CVesk3DView::SetExportFilterIndex(3 + obj);  // the OBJ entry: its writer is used without asking
        EXPECT_EQ(Messages([&] { EXPECT_EQ(View().ExportModel(model, dir.filePath(QString::fromUtf8(c.target))), 0); }),
                  QStringList{QStringLiteral("ファイル保存失敗\n") + dir.filePath(QString::fromUtf8(c.failed))})
            << c.target;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before) << c.target;
    }
    CVesk3DView::SetExportFilterIndex(2);
}

// A file written in place (it has a second name) that fails mid-save and
// cannot be given back (it became immutable meanwhile): the message says so
// and names it, then the copy that holds its old contents.
TEST_F(Import, AnOldFileThatCannotBeGivenBackIsNamedWithTheCopyOfItsContents)
{
    CRenderingObjectModel object(SeparateTriangles(300000).release());
    const QString target = dir.filePath(QStringLiteral("kept.obj"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old model");
    }
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath(QStringLiteral("second.obj"))).constData()), 0);
    if (!SetImmutable(target, true) || !SetImmutable(target, false))
        GTEST_SKIP() << "the immutable flag cannot be set here (it needs root and a file system that has it)";
    const KeptCopiesScope copies;
    bool madeImmutable = false;
    QTimer lock;
    lock.setInterval(1);
    QObject::connect(&lock, &QTimer::timeout, [&] {
        if (!madeImmutable && CDialogProgress::Current())
            madeImmutable = SetImmutable(target, true);
    });
    lock.start();
    CVesk3DView::SetExportFilterIndex(2);
    const QStringList messages = Messages([&] { EXPECT_EQ(View().ExportModel(&object, target), 0); });
    lock.stop();
    SetImmutable(target, false);
    ASSERT_TRUE(madeImmutable);
    const std::set<std::string> kept = copies.Entries();
    ASSERT_EQ(kept.size(), 2u);  // the copy, and its record marked as reported
    const QString copy = QString::fromStdString(copies.Path(*kept.begin()));
    EXPECT_TRUE(kept.begin()->starts_with("kept.obj."));
    EXPECT_EQ(messages, QStringList{QStringLiteral("ファイル保存失敗（元の内容を戻せませんでした）\n") + target +
                                    QStringLiteral("\n元の内容：") + copy});
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("old model"));
}
