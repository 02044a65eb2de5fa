// One display-list name of the view's OpenGL context, kept so that no GL call
// happens outside painting: dropping a list only queues its name, and the view
// deletes the queue at the start of its next paint, with its context current.
// When the context is about to be destroyed every name made in it is
// forgotten (the context frees them), so no later destructor or setter issues
// a GL call for it. A name of 0 means no list and never a GL call.
//
// A view may let a frame defer compiling: a list missing in that frame is
// drawn straight from its arrays (the same pixels) and compiled in the next
// frame, which the view asks for at once; so a large object shows before its
// lists are made. A list made in pieces (CGlDisplayListPieces) compiles no
// piece in a deferring frame: the view compiles the pieces between frames.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <optional>

class QOpenGLContext;

class CGlDisplayList {
public:
    CGlDisplayList() = default;
    // Dropped, not deleted: the destructor may run without a current context.
    ~CGlDisplayList() { Drop(); }
    CGlDisplayList(const CGlDisplayList&) = delete;
    CGlDisplayList& operator=(const CGlDisplayList&) = delete;

    // True when a list was made in the context that is still alive.
    bool Exists() const;
    // The list name, 0 when there is none.
    GLuint Name() const { return Exists() ? m_name : 0; }
    // Makes a new name (glGenLists) with the view's context current; the
    // previous list, if any, is dropped first. 0 when the driver makes none
    // (out of memory): no list, and a missing list that is due to compile
    // stays due, so that a deferring frame does not defer it again.
    GLuint Generate();
    // Queues the list for deletion at the next paint and forgets it.
    void Drop();
    // True when the missing list is to be drawn directly in this frame and
    // compiled in the next: in a deferring frame, once per missing list.
    bool DeferCompile();

    // Start and end of a view's frame that may defer compiling; EndFrame
    // tells whether a list was deferred (the view then paints again).
    static void BeginDeferringFrame();
    static bool EndDeferringFrame();
    static bool IsDeferringFrame();

    // Start of every paint, context current: deletes the queued lists.
    static void DeleteDropped();
    // The context is about to be destroyed: forgets every list made in it.
    static void ForgetContext();
    // Calls ForgetContext when `context` is about to be destroyed.
    static void WatchContext(QOpenGLContext* context);
    // Number of lists waiting for deletion (for tests and diagnostics).
    static unsigned DroppedCount();
    // Generation of the current context: changes at every ForgetContext.
    static unsigned ContextGeneration();

    // The bytes the process can still take (AvailableMemoryBytes) less what
    // loaded objects reserved for drawings not made yet (MemoryReservation),
    // which the lists made from arrays ask before they compile and the
    // arrays before they are built (CDrawingRoom).
    static std::uint64_t AvailableBytes();
    // Test hooks: what AvailableBytes takes for what the process can still
    // take (nullopt: the machine's), and a stand-in for glGenLists (null:
    // glGenLists itself).
    static void SetAvailableBytesForTest(std::optional<std::uint64_t> bytes);
    static void SetNameGeneratorForTest(GLuint (*generate)(GLsizei range));

private:
    GLuint m_name = 0;           // 0: none
    unsigned m_generation = 0;   // context generation the name belongs to
    bool m_compileDue = false;   // drawn directly once since it went missing: compile next time
};
