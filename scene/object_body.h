// The physics body of a running scene object, as scripts ask for it.
#pragma once

#include "data/qelobjref.h"

class b2Body;
class TInteractionHost;

/// The body of the entity that shows the object now, as the game control finds it; null when no
/// entity shows it (an object of another scene), that entity has no body, or without a host.
b2Body* GetObjectBody(TInteractionHost* host, const TQelObjRef& object);
