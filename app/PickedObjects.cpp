/*
 * Answers what the pick list refers to, as typed scene objects. The results point to the objects
 * the picks refer to, so callers do not own them.
 */
#include "PickedObjects.h"

#include "scene/ManagerPickObject.h"
#include "scene/RenderingObjectModel.h"
#include "scene/RenderingObjectToolPath.h"

namespace {

template <class Object>
Object* WholeObjectOf(const CPickObject& pick, int type)
{
    CRenderingObject* object = pick.GetRenderingObject();
    // `names[1]` is read only once the pick is known to be a whole-object one, since `||` stops at
    // the first true test. The cast below then confirms the class.
    if (!pick.IsWholeObject() || pick.GetInformation().names[1] != static_cast<std::uint32_t>(type) || !object
        || object->GetType() != type)
        return nullptr;
    return dynamic_cast<Object*>(object);
}

}  // namespace

CManagerPickObject& CurrentPickManager() { return *CManagerPickObject::GetInstance(); }

CRenderingObjectModel* PickedModel()
{
    const CPickObjectPtrArray& picks = CurrentPickManager().GetPicks();
    if (picks.GetSize() != 1)
        return nullptr;
    return dynamic_cast<CRenderingObjectModel*>(picks[0].GetRenderingObject());
}

CRenderingObjectModel* WholeModelOf(const CPickObject& pick)
{
    return WholeObjectOf<CRenderingObjectModel>(pick, ROT_MODEL);
}

CRenderingObjectToolPath* WholeToolPathOf(const CPickObject& pick)
{
    return WholeObjectOf<CRenderingObjectToolPath>(pick, ROT_TOOLPATH);
}
