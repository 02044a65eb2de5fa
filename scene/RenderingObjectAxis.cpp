/*
 * Draws three coloured axis lines from the origin, with optional points and text labels, and
 * answers picks on them. GetAxisPoint is the shared source of geometry: index 0 is the origin and
 * 1 to 3 are the ends on X, Y and Z. The selection branches push that same index as the last name,
 * so a hit's names[3] leads the pick methods back to the point or line. A new length must go
 * through SetLength, which keeps the labels and display lists in step.
 */
#include "RenderingObjectAxis.h"

#include "ManagerRenderingObject.h"
#include "PrintfText.h"
#include "SettingsProfile.h"
#include "WindowProjection.h"

#include <GL/gl.h>

namespace {

// Indexed like GetAxisPoint: white for the origin, then red, green and blue for X, Y and Z.
const GLubyte kPointColors[4][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

}  // namespace

// The base colours are all 0 because drawing takes its colours from kPointColors. Alpha 1 puts the
// axes in the opaque pass.
CRenderingObjectAxis::CRenderingObjectAxis(float length, float pointSize, bool detail, float lineWidth,
                                           float fontSize)
    : CRenderingObject(QStringLiteral("Axis"), pointSize, lineWidth, 1.0f, fontSize, 0, 0, 0, 0),
      m_detail(detail),
      m_length(length)
{
    for (std::unique_ptr<COGLJText>& label : m_labels)
        label = std::make_unique<COGLJText>(GetFontFaceName(), fontSize, 2);
    // Must follow the loop above, since it writes through the label pointers.
    UpdateLabelTexts();
}

CRenderingObjectAxis::~CRenderingObjectAxis()
{
    for (std::unique_ptr<COGLJText>& label : m_labels)
        label.reset();
}

void CRenderingObjectAxis::UpdateLabelTexts()
{
    const char letters[3] = {'X', 'Y', 'Z'};
    for (int i = 0; i < 3; ++i) {
        const QString letter(QLatin1Char(letters[i]));
        // A length of 100 gives "X(100)" with detail and plain "X" without. The format keeps no
        // decimals, so 12.6 shows as 13.
        m_labels[i]->SetText(m_detail ? letter + PrintfText("(%0.0lf)", static_cast<double>(m_length))
                                      : letter);
    }
}

void CRenderingObjectAxis::SetLength(float length)
{
    if (length == m_length)
        return;
    m_length = length;
    UpdateLabelTexts();
    // The point and line lists have the old end positions recorded in them.
    DeleteDisplayLists(DL_ALL);
}

TQvVector3f CRenderingObjectAxis::GetAxisPoint(unsigned index) const
{
    switch (index) {
    case 1:
        return {m_length, 0.0f, 0.0f};
    case 2:
        return {0.0f, m_length, 0.0f};
    case 3:
        return {0.0f, 0.0f, m_length};
    default:
        return {};
    }
}

bool CRenderingObjectAxis::GetBoundingBox(TQvVector3f& min, TQvVector3f& max)
{
    // The box spans both directions although the axes run only one way from the origin, so its
    // centre is the origin: length 10 gives -10 to 10 on each side.
    min = {-m_length, -m_length, -m_length};
    max = {m_length, m_length, m_length};
    return true;
}

bool CRenderingObjectAxis::GetPickPoint(const CPickInformation& hit, TQvVector3f& point, int x, int y) const
{
    // names[1] to names[3] are the type, element kind and index pushed while drawing for
    // selection; fewer than four names cannot identify an element.
    if (hit.nameCount < 4 || hit.names[3] > 3)
        return false;
    if (hit.names[2] == PEK_POINT) {
        point = GetAxisPoint(hit.names[3]);
        return true;
    }
    // Index 0 is refused for lines, as its segment would run from the origin to itself.
    if (hit.names[2] == PEK_LINE && hit.names[3] >= 1) {
        GetNearestPointOnSegmentFromWindow(point, x, y, TQvVector3f(), GetAxisPoint(hit.names[3]));
        return true;
    }
    return false;
}

bool CRenderingObjectAxis::GetPickLineVertices(const CPickInformation& hit,
                                               std::vector<TQvVector3f>& vertices) const
{
    if (hit.nameCount < 4 || hit.names[2] != PEK_LINE || hit.names[3] < 1 || hit.names[3] > 3)
        return false;
    vertices = {TQvVector3f(), GetAxisPoint(hit.names[3])};
    return true;
}

// Sets no colour or size, so the element appears with whatever the caller has made current.
void CRenderingObjectAxis::DrawPickedElement(const CPickInformation& hit) const
{
    if (hit.nameCount < 4 || hit.names[3] > 3)
        return;
    const TQvVector3f end = GetAxisPoint(hit.names[3]);
    if (hit.names[2] == PEK_POINT) {
        glBegin(GL_POINTS);
        // Passing &end.x requires x, y and z to lie one after another in memory.
        glVertex3fv(&end.x);
        glEnd();
    } else if (hit.names[2] == PEK_LINE) {
        glBegin(GL_LINES);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3fv(&end.x);
        glEnd();
    }
}

void CRenderingObjectAxis::DrawPoints(int mode)
{
    if (mode != DM_RENDER && mode != DM_SELECT)
        return;
    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    // Written as !(size > 0) so that a NaN size is refused along with zero and negative ones.
    if (!m_detail || !(GetPointSize() > 0.0f) || !IsPartShown(manager && manager->AxisRenderPoint, PEK_POINT))
        return;
    // Saves the current colour, which the per-vertex colours below would otherwise leave changed
    // for later drawing.
    glPushAttrib(GL_CURRENT_BIT);
    glPointSize(GetPointSize());
    if (mode == DM_RENDER) {
        DrawThroughList(DL_POINTS, MayUseList(mode), false, [this] {
            glBegin(GL_POINTS);
            for (unsigned i = 0; i < 4; ++i) {
                const TQvVector3f p = GetAxisPoint(i);
                glColor3ubv(kPointColors[i]);
                glVertex3fv(&p.x);
            }
            glEnd();
        });
    } else {
        glPushName(ROT_AXIS);
        glPushName(PEK_POINT);
        for (unsigned i = 0; i < 4; ++i) {
            const TQvVector3f p = GetAxisPoint(i);
            glPushName(i);
            // Names cannot be changed between glBegin and glEnd, so each point needs a pair of its
            // own here, while rendering puts all four in one.
            glBegin(GL_POINTS);
            glVertex3fv(&p.x);
            glEnd();
            glPopName();
        }
        glPopName();
        glPopName();
    }
    glPopAttrib();
}

void CRenderingObjectAxis::DrawLines(int mode)
{
    if (mode != DM_RENDER && mode != DM_SELECT)
        return;
    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    if (!(GetLineWidth() > 0.0f) || !IsPartShown(manager && manager->AxisRenderLine, PEK_LINE))
        return;
    glPushAttrib(GL_CURRENT_BIT);
    glLineWidth(GetLineWidth());
    if (mode == DM_RENDER) {
        DrawThroughList(DL_LINES, MayUseList(mode), false, [this] {
            glBegin(GL_LINES);
            // Starts at 1 because index 0 is the origin, where each line begins.
            for (unsigned k = 1; k <= 3; ++k) {
                const TQvVector3f end = GetAxisPoint(k);
                glColor3ubv(kPointColors[k]);
                glVertex3f(0.0f, 0.0f, 0.0f);
                glVertex3fv(&end.x);
            }
            glEnd();
        });
    } else {
        glPushName(ROT_AXIS);
        glPushName(PEK_LINE);
        for (unsigned k = 1; k <= 3; ++k) {
            const TQvVector3f end = GetAxisPoint(k);
            glPushName(k);
            glBegin(GL_LINES);
            glVertex3f(0.0f, 0.0f, 0.0f);
            glVertex3fv(&end.x);
            glEnd();
            glPopName();
        }
        glPopName();
        glPopName();
    }
    glPopAttrib();
}

void CRenderingObjectAxis::DrawLabel(int mode)
{
    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    if (mode != DM_RENDER || !manager || !manager->AxisRenderLabel)
        return;
    for (unsigned k = 1; k <= 3; ++k) {
        const TQvVector3f end = GetAxisPoint(k);
        // The colour has to come before glRasterPos, which captures the current colour together
        // with the position; a later glColor would not affect the raster text.
        glColor3ubv(kPointColors[k]);
        glRasterPos3fv(&end.x);
        m_labels[k - 1]->Draw();
    }
}

void CRenderingObjectAxis::LoadSaveSettings(bool save, const QString& settingsName)
{
    CRenderingObject::LoadSaveSettings(save, settingsName);
    CSettingsProfile profile(SettingsSection(QStringLiteral("RenderingObjectAxis"), settingsName));
    if (save) {
        profile.WriteReal(QStringLiteral("Length"), m_length);
    } else if (const std::optional<float> length = profile.GetFloat(QStringLiteral("Length"))) {
        // Goes through SetLength so that a changed value also renews the label texts and drops the
        // lists; with no stored length the current one stays.
        SetLength(*length);
    }
}
