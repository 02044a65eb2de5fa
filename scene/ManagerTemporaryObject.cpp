/*
 * Draws the overlay list in one common colour, point size and line width, and stores only the
 * colour in the settings.
 */
#include "ManagerTemporaryObject.h"

#include "SettingsProfile.h"

#include <GL/gl.h>

CManagerTemporaryObject::CManagerTemporaryObject() = default;

CManagerTemporaryObject::~CManagerTemporaryObject()
{
    m_list.RemoveAll();
}

void CManagerTemporaryObject::Draw() const
{
    if (m_list.IsEmpty())
        return;
    // Set once as current OpenGL state for the whole loop, and not restored afterwards.
    glColor3ubv(DisplayObjectColor);
    glPointSize(PointSize);
    glLineWidth(LineWidth);
    for (std::size_t i = 0; i < m_list.GetSize(); ++i)
        m_list[i].Draw();
}

void CManagerTemporaryObject::LoadSaveSettings(bool save)
{
    CSettingsProfile profile(QStringLiteral("ManagerTemporaryObject"));
    for (int i = 0; i < 3; ++i)
        profile.ExchangeByte(save, QStringLiteral("DisplayObjectColor[%1]").arg(i), DisplayObjectColor[i]);
}
