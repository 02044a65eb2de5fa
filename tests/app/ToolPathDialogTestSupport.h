// A running program with one small NC program imported (through the real
// plug-ins beside it), for the suites of the tool path's dialogs.
#pragma once

#include "AppTestSupport.h"
#include "app/DialogRenderingObject.h"
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"

#include <QFile>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// True when `list` shows `text` whole in `column`, not cut with an ellipsis.
inline bool ShowsWhole(const QTableView& list, int column, const QString& text)
{
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return list.fontMetrics().elidedText(text, Qt::ElideRight, list.columnWidth(column) - 2 * margin) == text;
}

class ToolPathDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(App().InitInstance());
        ASSERT_TRUE(WaitFor([this] { return View().isVisible(); }));
        ASSERT_TRUE(dir.isValid());
        View().ShowCodeListAfterImport = 0;  // the profile may hold another suite's choice
    }
    void TearDown() override
    {
        App().MainFrame()->close();
        App().ExitInstance();
    }
    static CVesk3DApp& App() { return *CVesk3DApp::Instance(); }
    static CVesk3DView& View() { return *App().MainFrame()->GetActiveView(); }
    static CTreeCtrlRenderingObject& Tree() { return *CManagerRenderingObject::GetInstance()->Tree; }
    static CDisplayObjectPtrArray& Overlays() { return CManagerTemporaryObject::GetInstance()->GetList(); }

    // Imports `program` (lines joined by CR LF) and returns its tool path.
    CRenderingObjectToolPath* Import(const QStringList& program, const QString& name = QStringLiteral("part.nc"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(program.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        file.close();
        if (View().ImportFile(path, 0) != 1)
            return nullptr;
        return dynamic_cast<CRenderingObjectToolPath*>(
            CTreeCtrlRenderingObject::GetObject(Tree().topLevelItem(Tree().topLevelItemCount() - 1)));
    }
    // The open dialog of kind `id` for the path, or null.
    template <class Dialog> static Dialog* Open(CRenderingObjectToolPath* path, int id)
    {
        return dynamic_cast<Dialog*>(path->FindDialog(id, path));
    }
    // Deletes dialogs that were closed.
    static void Flush() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir dir;
};
