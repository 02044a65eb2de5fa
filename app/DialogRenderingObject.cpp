#include "DialogRenderingObject.h"

CDialogRenderingObject::CDialogRenderingObject(int dialogId, CRenderingObject* targetObject)
    : CQvDialogModeless(nullptr), m_dialogId(dialogId), m_targetObject(targetObject)
{
}

void CDialogRenderingObject::PostNcDestroy()
{
    // When the object closes its dialogs it has taken this one out already.
    if (m_targetObject)
        m_targetObject->RemoveDialog(this);
    m_targetObject = nullptr;
    CQvDialogModeless::PostNcDestroy();
}
