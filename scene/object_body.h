// The physics body of a running scene object, as scripts ask for it.
#pragma once

#include "data/qelobjref.h"

class b2Body;

/// The body of the entity that shows the object now; null when no entity shows it (an object
/// of another scene) or that entity has no body.
b2Body* GetObjectBody(const TQelObjRef& object);
