// The scene's managers, built in the start-up order (pick manager,
// rendering-object manager, temporary-object manager) on a cleared profile
// and destroyed in reverse; plus small NC programs for the tool-path tests.
#pragma once

#include "core/QvNcCodePtrArray.h"
#include "scene/ManagerPickObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"

#include <gtest/gtest.h>

#include <memory>

class SceneTest : public ::testing::Test {
public:
    // Empties the profile file of the suite.
    static void ClearProfile();

protected:
    SceneTest();
    ~SceneTest() override;

    std::unique_ptr<CManagerPickObject> m_picks;
    std::unique_ptr<CManagerRenderingObject> m_manager;
    std::unique_ptr<CManagerTemporaryObject> m_overlays;
};

// Appends codes to an NC program, each starting where the previous ended.
class NcProgramBuilder {
public:
    explicit NcProgramBuilder(CQvNcCodePtrArray& codes) : m_codes(codes) {}

    // A straight move under `modal` (NCM_G00 or NCM_G01) to `end`.
    NcProgramBuilder& Line(std::uint32_t modal, const TQvVector3f& end, float feed = 100.0f);
    // A line without motion at the current position.
    NcProgramBuilder& NoMotion();
    // A G02 arc in the XY plane about `center`, `sweep` radians on.
    NcProgramBuilder& Arc(const TQvVector3f& center, float sweep, float feed = 100.0f);
    // A G02 quarter arc in the XY plane about `center` ending a quarter turn on.
    NcProgramBuilder& QuarterArc(const TQvVector3f& center, float feed = 100.0f);

private:
    TQvVector3f Current() const;

    CQvNcCodePtrArray& m_codes;
};
