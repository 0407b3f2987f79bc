/*
 * Gives the interaction code reads of the game, the scene and an entity's data that yield null
 * when a link in the chain is missing, so callers can chain them without testing each step. Links
 * are written and compared with null and the any object as cases of their own, apart from ordinary
 * keys.
 */
#include "scene/interaction_access.h"

#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "scene/interaction_services.h"
#include "scene/scene.h"

namespace interaction {

TQelObjRef Game(TInteractionHost* host) {
  return host ? TQelObjRef(host->GetGameObject()) : TQelObjRef();
}

TGScene* CurrentScene(TInteractionHost* host) {
  return host ? host->GetCurrentScene() : nullptr;
}

bool IsMenuScene(TInteractionHost* host) {
  const TGScene* scene = CurrentScene(host);
  return scene && scene->IsMenu();
}

TQelObjRef EntityData(TEntityRegistry& registry, EntityId entity) {
  if (entity == kNoEntity) return TQelObjRef();
  TQuenvalineObject** object = registry.Get<TQuenvalineObject*>(entity);
  return object ? TQelObjRef(*object) : TQelObjRef();
}

// The any test precedes the null test, so an any reference never clears the field. An owner
// without an object is ignored.
void WriteLink(const TQelObjRef& owner, int32_t field, const TQelObjRef& target, bool notify) {
  TQuenvalineObject* object = owner.Get();
  if (!object) return;
  if (target.IsAny())
    object->SetLinkAny(field, notify);
  else if (target.IsNull())
    object->ClearLink(field, notify);
  else
    object->SetLink(field, target.GetKey(), notify);
}

// Two nulls count as equal, so a caller for whom two missing objects are no match must test for
// null first, as CommandMatches does.
bool SameObject(const TQelObjRef& a, const TQelObjRef& b) {
  if (a.IsAny() || b.IsAny()) return a.IsAny() && b.IsAny();
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  return a == b;
}

TQelObjRef StandardCommandOf(const TQelObjRef& command) {
  return command.IsNull() ? TQelObjRef() : command.GetParent().GetLink(fInterfaceStandardCommand);
}

}  // namespace interaction
