// The base of the per-object dialogs: a modeless tool dialog bound to one
// rendering object and keyed by its dialog id; the object keeps the set of
// its open dialogs and closes them when it is destroyed.
#pragma once

#include "QvDialogModeless.h"
#include "scene/RenderingObject.h"
#include "scene/RenderingObjectDialog.h"

class CDialogRenderingObject : public CQvDialogModeless, public CRenderingObjectDialog {
    Q_OBJECT
public:
    // Made without a parent window; the opener gives it one when it shows it.
    CDialogRenderingObject(int dialogId, CRenderingObject* targetObject);

    int GetDialogId() const override { return m_dialogId; }
    CRenderingObject* GetRenderingObject() const override { return m_targetObject; }
    void DestroyDialog() override { DestroyWindow(); }

protected:
    // Leaves the object's dialog set, then the base's clean-up.
    void PostNcDestroy() override;

    CRenderingObject* TargetObject() const { return m_targetObject; }

private:
    int m_dialogId;                     // the resource id: first key of the object's set
    CRenderingObject* m_targetObject;   // not owned; outlives the dialog, null once gone
};

// Opens a per-object dialog: a new one for (its id, object) goes into the
// object's set and is shown with `parent` as its parent window; when one of
// its kind is open for the object the new one is deleted unshown and the open
// one comes to the front. Returns the dialog in the set.
template <class Dialog>
CDialogRenderingObject* OpenRenderingObjectDialog(CRenderingObject* object, QWidget* parent)
{
    auto* dialog = new Dialog(object);
    const auto [inSet, inserted] = object->InsertDialog(dialog);
    auto* open = static_cast<CDialogRenderingObject*>(inSet);
    if (!inserted) {
        delete dialog;
        open->SetForegroundWindow();
        return open;
    }
    dialog->setParent(parent, dialog->windowFlags() | Qt::Dialog);
    dialog->show();
    return open;
}
