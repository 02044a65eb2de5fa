// The property dialog of a shape model or a tool path: the object's
// information text, read-only, under the object's name as caption. The text
// is taken once, when the dialog is made, and fills the resizable window.
#pragma once

#include "DialogRenderingObject.h"

class QPlainTextEdit;

class CDialogRenderingObjectProperty : public CDialogRenderingObject {
    Q_OBJECT
public:
    static constexpr int IDD = 366;
    explicit CDialogRenderingObjectProperty(CRenderingObject* object);

    QPlainTextEdit* TextField() const { return m_text; }

private:
    QPlainTextEdit* m_text;  // 1181
};
