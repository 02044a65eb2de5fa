/*
 * Builds the surroundings of the scene tests and the small NC programs they run on. The profile is
 * emptied before any manager exists, so no test starts with settings an earlier one saved. The
 * builder functions append one code at a time, working out its start from the program so far and
 * returning the builder, so that calls can be chained.
 */
#include "SceneFixture.h"

#include "core/ProductEdition.h"

#include <QSettings>

#include <cmath>

SceneTest::SceneTest()
{
    ClearProfile();
    m_picks = std::make_unique<CManagerPickObject>();
    m_manager = std::make_unique<CManagerRenderingObject>();
    m_overlays = std::make_unique<CManagerTemporaryObject>();
}

// Members of derived fixtures, such as a tool path, are already gone when this runs, so they never
// outlive the managers made here.
SceneTest::~SceneTest()
{
    m_overlays.reset();
    m_manager.reset();
    m_picks.reset();
}

void SceneTest::ClearProfile()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quelm ORSTAVEN"),
                       QString::fromUtf8(ProductTitle()));
    settings.clear();
    // Writes the emptied settings out at once, so that a profile opened next does not find the old
    // values.
    settings.sync();
}

TQvVector3f NcProgramBuilder::Current() const
{
    // Asks for the point one past the last code, which is where the next code starts; in an empty
    // program that is the machining start point.
    return m_codes.GetPoint(static_cast<unsigned>(m_codes.size()));
}

NcProgramBuilder& NcProgramBuilder::Line(std::uint32_t modal, const TQvVector3f& end, float feed)
{
    m_codes.push_back(new CQvNcCodeLine("G", modal | NCM_G90, NCW_XYZ, feed, end));
    return *this;
}

NcProgramBuilder& NcProgramBuilder::NoMotion()
{
    m_codes.push_back(new CQvNcCode("M", NCM_G90, 0, 0.0f, Current()));
    return *this;
}

NcProgramBuilder& NcProgramBuilder::Arc(const TQvVector3f& center, float sweep, float feed)
{
    const TQvVector3f start = Current();
    const float dx = start.x - center.x;
    const float dy = start.y - center.y;
    const float radius = std::sqrt(dx * dx + dy * dy);
    // Angles from +Y towards +X; G02 sweeps are positive.
    const float startAngle = std::atan2(dx, dy);
    // With the angle taken from +Y, x goes with the sine and y with the cosine. Example: centre
    // (0, 0), start (0, 10) and a quarter turn give angle 0, radius 10 and the end (10, 0), up to
    // rounding. z keeps its start value.
    const TQvVector3f end(center.x + radius * std::sin(startAngle + sweep),
                          center.y + radius * std::cos(startAngle + sweep), start.z);
    m_codes.push_back(new CQvNcCodeArc("G02", NCM_G02 | NCM_G17 | NCM_G90, NCW_XYZ | NCW_I | NCW_J, feed, end,
                                       center, radius, startAngle, sweep, 0.5f));
    return *this;
}

NcProgramBuilder& NcProgramBuilder::QuarterArc(const TQvVector3f& center, float feed)
{
    return Arc(center, static_cast<float>(M_PI / 2), feed);
}
