// What the tool dialogs take from the pick list: the one picked model, and a
// pick taken as the whole model or whole tool path it stands for.
#pragma once

class CManagerPickObject;
class CPickObject;
class CRenderingObjectModel;
class CRenderingObjectToolPath;

// The live pick manager (it exists for the program's whole run).
CManagerPickObject& CurrentPickManager();

// The model when the list holds exactly one pick and its object is a model;
// otherwise null.
CRenderingObjectModel* PickedModel();

// The object of a whole-object pick (two names) whose type name, the type its
// object reports and the object's class all agree; otherwise null.
CRenderingObjectModel* WholeModelOf(const CPickObject& pick);
CRenderingObjectToolPath* WholeToolPathOf(const CPickObject& pick);
