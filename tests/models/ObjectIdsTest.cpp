// The object ids of the scene's fixed objects in a fresh process: the
// manager's construction order gives them 0 to 6, and file objects follow.
// Alone in its program, so that no object is made before the managers.
#include "scene/ManagerPickObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObjectAxis.h"
#include "scene/RenderingObjectGeometricModel.h"
#include "scene/RenderingObjectToolPath.h"

#include <gtest/gtest.h>

TEST(ObjectIds, FixedObjectsTakeZeroToSixInConstructionOrder)
{
    ASSERT_EQ(CRenderingObject::PeekNextObjectId(), 0);
    CManagerPickObject picks;
    CManagerRenderingObject manager;
    CToolModelRenderingObject& tool = manager.GetToolModel();
    EXPECT_EQ(tool.GetTemplate(TP_TIP)->GetObjectId(), 0);
    EXPECT_EQ(tool.GetTemplate(TP_SHANK)->GetObjectId(), 1);
    EXPECT_EQ(tool.GetTemplate(TP_HOLDER)->GetObjectId(), 2);
    EXPECT_EQ(manager.GetMainAxis()->GetObjectId(), 3);
    EXPECT_EQ(manager.GetSubAxis()->GetObjectId(), 4);
    EXPECT_EQ(manager.GetToolPathDefault()->GetObjectId(), 5);
    EXPECT_EQ(manager.GetGeometricDefault()->GetObjectId(), 6);
    CRenderingObjectToolPath path(*manager.GetToolPathDefault());
    EXPECT_EQ(path.GetObjectId(), 7);
}
