// Small reads and writes the interaction files share (internal to the scene library).
#pragma once

#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <cstdint>

class TEntityRegistry;
class TGScene;
class TInteractionHost;

namespace interaction {

/// The game object; null without a host.
TQelObjRef Game(TInteractionHost* host);
TGScene* CurrentScene(TInteractionHost* host);
bool IsMenuScene(TInteractionHost* host);
/// The entity's data object, null for none.
TQelObjRef EntityData(TEntityRegistry& registry, EntityId entity);
/// Writes a link field to the object (or to the any object, or clears it for null).
void WriteLink(const TQelObjRef& owner, int32_t field, const TQelObjRef& target, bool notify);
/// Equal objects, or both none (the any object equals only itself).
bool SameObject(const TQelObjRef& a, const TQelObjRef& b);
/// The InterfaceStandardCommand of the button's interface.
TQelObjRef StandardCommandOf(const TQelObjRef& command);

}  // namespace interaction
