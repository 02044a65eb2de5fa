/*
 * Pushes and pops one entry of Qt's override cursor stack, so nested scopes unwind in order.
 */
#include "WaitCursorScope.h"

#include <QApplication>
#include <QCursor>

CWaitCursorScope::CWaitCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }

CWaitCursorScope::~CWaitCursorScope() { Restore(); }

void CWaitCursorScope::Restore()
{
    if (m_restored)
        return;
    m_restored = true;
    QApplication::restoreOverrideCursor();
}
