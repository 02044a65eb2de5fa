// A running program with models and tool paths placed in the object tree
// directly, and the hand that drives the analysis and transform dialogs:
// picks made as the view makes them, buttons and edits found by control id,
// message boxes read and answered.
#pragma once

#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "core/QvNcCodeLine.h"
#include "scene/DisplayObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/PickObject.h"
#include "scene/RenderingObjectModel.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"
#include "tests/models/ModelFixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class ModelDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(App().InitInstance());
        ASSERT_TRUE(WaitFor([] { return View().isVisible(); }));
    }
    void TearDown() override
    {
        App().MainFrame()->close();
        App().ExitInstance();
    }
    static CVesk3DApp& App() { return *CVesk3DApp::Instance(); }
    static CVesk3DView& View() { return *App().MainFrame()->GetActiveView(); }
    static CVesk3DManagerPickObject& Picks() { return *CVesk3DManagerPickObject::GetInstance(); }
    static CDisplayObjectPtrArray& Overlays() { return CManagerTemporaryObject::GetInstance()->GetList(); }
    static CManagerRenderingObject& Manager() { return *CManagerRenderingObject::GetInstance(); }

    // The model, as the import places it: under its own item, one shape model per group.
    static CRenderingObjectModel* AddModel(std::unique_ptr<CQvModel> data)
    {
        OwnedModelObject owned(std::move(data), *Manager().GetGeometricDefault());
        const std::vector<CRenderingObject*> objects = owned.Release();
        QTreeWidgetItem* item = Manager().Tree->InsertObject(objects[0], nullptr);
        for (std::size_t i = 1; i < objects.size(); ++i)
            Manager().Tree->InsertObject(objects[i], item);
        return static_cast<CRenderingObjectModel*>(objects[0]);
    }
    // A tool path of one cutting line from the origin to `end`.
    static CRenderingObjectToolPath* AddToolPath(const TQvVector3f& end)
    {
        auto* path = new CRenderingObjectToolPath(*Manager().GetToolPathDefault());
        path->GetCodes().push_back(new CQvNcCodeLine("G01", NCM_G01 | NCM_G90, NCW_XYZ, 100.0f, end));
        path->ResetCodeRange();
        Manager().Tree->InsertObject(path, nullptr);
        return path;
    }

    // Picks `object` with the hit names after its id, and optionally an exact point.
    static void Pick(CRenderingObject* object, std::initializer_list<std::uint32_t> names,
                     const TQvVector3f* exactPoint = nullptr)
    {
        CPickInformation hit;
        hit.names[hit.nameCount++] = static_cast<std::uint32_t>(object->GetObjectId());
        for (std::uint32_t name : names)
            hit.names[hit.nameCount++] = name;
        auto pick = std::make_unique<CPickObject>();
        pick->SetRenderingObject(object);
        pick->SetInformation(hit);
        if (exactPoint)
            pick->SetExactPoint(std::make_unique<CDisplayObject>(*exactPoint));
        Picks().TogglePickObject(std::move(pick));
    }
    static void PickWhole(CRenderingObject* object)
    {
        Pick(object, {static_cast<std::uint32_t>(object->GetType())});
    }

    // Runs the menu command that opens a tool dialog and returns that dialog.
    template <class Dialog> static Dialog* Open(int commandId)
    {
        View().RunToolDialogCommand(commandId);
        for (Dialog* dialog : View().findChildren<Dialog*>())
            if (!dialog->IsWindowDestroyed())
                return dialog;
        return nullptr;
    }
    static void Click(QWidget* dialog, int id)
    {
        dialog->findChild<QPushButton*>(QStringLiteral("c%1").arg(id))->click();
    }
    static QLineEdit* Edit(QWidget* dialog, int id)
    {
        return dialog->findChild<QLineEdit*>(QStringLiteral("c%1").arg(id));
    }
    // Runs `action` and returns the text of the message box it shows, answered
    // with `answer`; empty when it shows none.
    static QString MessageOf(const std::function<void()>& action,
                             QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        QString text;
        WithModalWindow(action, [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            text = box ? box->text() : QStringLiteral("(not a message box)");
            if (box && box->button(answer))
                box->button(answer)->click();
            else
                modal->close();
        });
        return text;
    }
};
