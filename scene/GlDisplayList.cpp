/*
 * Ties each display-list name to a global generation counter, so a name counts only while its
 * context lives. Drop, which Generate and the destructor also go through, feeds one shared queue
 * that DeleteDropped empties with the context current. Deferring pairs a frame-wide flag with one
 * in each list, and EndDeferringFrame reports whether a list was put off.
 */
#include "GlDisplayList.h"

#include "platform/MemoryBudget.h"
#include "platform/MemoryReservation.h"

#include <QObject>
#include <QOpenGLContext>

#include <utility>
#include <vector>

namespace {

// Names dropped since the last paint, all from the current context generation.
std::vector<GLuint>& DroppedNames()
{
    static std::vector<GLuint> names;
    return names;
}

// Starts at 1 so that a default-made list (generation 0) never exists.
unsigned g_generation = 1;

// Inside a frame that may defer compiling; whether it deferred any list.
bool g_deferring = false;
bool g_deferred = false;

// Set by the test hooks.
std::optional<std::uint64_t> g_availableForTest;
GLuint (*g_generateForTest)(GLsizei) = nullptr;

}  // namespace

bool CGlDisplayList::Exists() const
{
    return m_name != 0 && m_generation == g_generation;
}

GLuint CGlDisplayList::Generate()
{
    // Saved first because Drop clears the flag; it is restored only when no name was made.
    const bool due = m_compileDue;
    Drop();
    m_name = g_generateForTest ? g_generateForTest(1) : glGenLists(1);
    m_generation = g_generation;
    m_compileDue = due && m_name == 0;
    return m_name;
}

void CGlDisplayList::Drop()
{
    // A name of an older generation is not queued, since the living context may use the same
    // number for another list.
    if (Exists())
        DroppedNames().push_back(m_name);
    m_name = 0;
    m_compileDue = false;
}

bool CGlDisplayList::DeferCompile()
{
    if (!g_deferring || m_compileDue)
        return false;
    m_compileDue = true;
    g_deferred = true;
    return true;
}

void CGlDisplayList::BeginDeferringFrame()
{
    g_deferring = true;
    g_deferred = false;
}

bool CGlDisplayList::EndDeferringFrame()
{
    g_deferring = false;
    return std::exchange(g_deferred, false);
}

bool CGlDisplayList::IsDeferringFrame()
{
    return g_deferring;
}

void CGlDisplayList::DeleteDropped()
{
    for (GLuint name : DroppedNames())
        glDeleteLists(name, 1);
    DroppedNames().clear();
}

void CGlDisplayList::ForgetContext()
{
    DroppedNames().clear();
    ++g_generation;
}

void CGlDisplayList::WatchContext(QOpenGLContext* context)
{
    // A direct connection runs the handler during the signal, before the context is gone.
    QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, context, &CGlDisplayList::ForgetContext,
                     Qt::DirectConnection);
}

unsigned CGlDisplayList::DroppedCount()
{
    return static_cast<unsigned>(DroppedNames().size());
}

unsigned CGlDisplayList::ContextGeneration()
{
    return g_generation;
}

std::uint64_t CGlDisplayList::AvailableBytes()
{
    const std::uint64_t available = g_availableForTest ? *g_availableForTest : AvailableMemoryBytes();
    const std::uint64_t reserved = ReservedMemoryBytes();
    // Clamped because the subtraction is unsigned: 100 available with 150 reserved gives 0, not a
    // huge value.
    return available > reserved ? available - reserved : 0;
}

void CGlDisplayList::SetAvailableBytesForTest(std::optional<std::uint64_t> bytes)
{
    g_availableForTest = bytes;
}

void CGlDisplayList::SetNameGeneratorForTest(GLuint (*generate)(GLsizei range))
{
    g_generateForTest = generate;
}
