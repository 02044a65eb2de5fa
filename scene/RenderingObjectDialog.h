// What a rendering object needs of its open property dialogs: the dialog's
// kind (its template id), the object it serves and a way to close it. The
// per-object dialogs of the program implement it; the object keeps at most
// one open dialog of each kind and closes them when it is destroyed.
#pragma once

class CRenderingObject;

class CRenderingObjectDialog {
public:
    virtual ~CRenderingObjectDialog() = default;

    // The dialog's template id: one per kind of dialog.
    virtual int GetDialogId() const = 0;
    // The rendering object the dialog serves.
    virtual CRenderingObject* GetRenderingObject() const = 0;
    // Destroys the dialog's window (the dialog then deletes itself). Called by
    // the object after it took the dialog out of its set, possibly from the
    // object's destructor: the dialog must not call back into the object
    // beyond RemoveDialog.
    virtual void DestroyDialog() = 0;
};
