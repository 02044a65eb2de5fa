// A running program with a cube model and a tool path to hand, for the
// suites of the per-object dialogs and the colour pages, and the ways they
// are driven: controls by id, typing key by key, message boxes answered.
#pragma once

#include "ToolPathDialogTestSupport.h"
#include "app/DataExchange.h"
#include "app/DockablePaneObjectTree.h"
#include "app/UpDown.h"
#include "core/QvNcCodeArc.h"
#include "scene/GlDisplayListPieces.h"
#include "scene/RenderingObjectGeometricModel.h"
#include "scene/RenderingObjectModel.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

class ObjectDialogTest : public ToolPathDialogTest {
protected:
    // Imports examples/cube.obj: its model object (a top-level item) and
    // the shape model of its one group.
    void ImportCube()
    {
        const QString path = dir.filePath(QStringLiteral("cube.obj"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_EXAMPLES_DIR "/cube.obj"), path));
        ASSERT_EQ(View().ImportFile(path, 0), 1);
        QTreeWidgetItem* item = Tree().topLevelItem(Tree().topLevelItemCount() - 1);
        model = dynamic_cast<CRenderingObjectModel*>(CTreeCtrlRenderingObject::GetObject(item));
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(item->childCount(), 1);
        shape = dynamic_cast<CRenderingObjectGeometricModel*>(
            CTreeCtrlRenderingObject::GetObject(item->child(0)));
        ASSERT_NE(shape, nullptr);
    }
    // A tool path of a rapid move to (0, 10) and a quarter arc of radius 10
    // to (10, 0): the arc is code 1.
    void ImportQuarterArc()
    {
        path = Import(
            {QStringLiteral("G00 X0. Y10. Z0."), QStringLiteral("G02 X10. Y0. I0. J-10. F100.")});
        ASSERT_NE(path, nullptr);
    }
    const CQvNcCodeArc& Arc() const
    {
        return *static_cast<const CQvNcCodeArc*>(path->GetCodes()[1]);
    }

    // The view draws what it shows and compiles its display lists: the first
    // frame draws a missing list from its arrays, the one after it compiles
    // a whole list, and the pieces of lists made in pieces are compiled
    // between frames.
    static void Paint()
    {
        View().grabFramebuffer();
        View().grabFramebuffer();
        EXPECT_TRUE(QTest::qWaitFor([] { return !CGlDisplayListPieces::IsAnyPending(); }));
    }

    template <class Dialog>
    static Dialog* OpenFor(CRenderingObject* object)
    {
        return static_cast<Dialog*>(
            OpenRenderingObjectDialog<Dialog>(object, App().MainFrame()->ObjectTreePane()));
    }
    template <class Control = QWidget>
    static Control* Find(QWidget* in, int id)
    {
        Control* control = in->findChild<Control*>(QStringLiteral("c%1").arg(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static QLineEdit* Edit(QWidget* in, int id) { return Find<QLineEdit>(in, id); }
    static QSlider* Slider(QWidget* in, int id) { return Find<QSlider>(in, id); }
    // Presses the up (or down) arrow of up-down `id` once.
    static void Spin(QWidget* in, int id, bool up)
    {
        auto* spin = Find<UpDown>(in, id);
        QTest::mouseClick(up ? spin->UpButton() : spin->DownButton(), Qt::LeftButton);
    }
    // Replaces the text of `edit` by typing `text` key by key (as the user
    // does, each key an edit); false when the edit ever showed anything but
    // what was typed so far.
    static bool Type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (int i = 0; i < text.size(); ++i) {
            QTest::keyClick(edit, text.at(i).toLatin1());
            if (edit->text() != text.left(i + 1))
                return false;
        }
        return true;
    }
    static void Click(QWidget* in, int id) { Find<QAbstractButton>(in, id)->click(); }

    // The range message of a whole number from 0 to `max`.
    static QString RangeMessage(int max)
    {
        return QString::fromUtf8(kIntRangeMessage).arg(0).arg(max);
    }

    CRenderingObjectModel* model = nullptr;
    CRenderingObjectGeometricModel* shape = nullptr;
    CRenderingObjectToolPath* path = nullptr;
};
