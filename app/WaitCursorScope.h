// Shows the wait cursor for a piece of work and puts back the cursor shown
// before exactly once: at Restore or at the end of the scope.
#pragma once

class CWaitCursorScope {
public:
    CWaitCursorScope();
    ~CWaitCursorScope();
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

    // Puts the previous cursor back; a second call does nothing.
    void Restore();

private:
    bool m_restored = false;
};
