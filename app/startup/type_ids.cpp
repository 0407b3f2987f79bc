// The fixed registration order of the engine's type ids; the text dump of entities follows it.
#include "app/startup/type_ids.h"

#include "app/engine_types_fwd.h"
#include "ecs/type_id.h"

#include <memory>

namespace {

template <class... T>
void RegisterComponents() { ((void)ComponentTypeId<T>(), ...); }
template <class... T>
void RegisterEvents() { ((void)EntityEventId<T>(), ...); }
template <class... T>
void RegisterClasses() { ((void)EComponentClassId<T>(), ...); }

}  // namespace

void RegisterEngineTypeIds() {
  RegisterComponents<EEvents, TButton*, RSceneScroll, TQuenvalineObject*, RTransform, RAlphaField,
                     RSprite, RColor, RParticles, ERenderable, TShader*, RMovie, RObjBehRender,
                     EActive, RAnimation, RAnimations, EWalkPosition, EParent, EInteractable,
                     EInteractWithAnimation, TGCharacter*, TGWaySystem*, RLightmapAffected,
                     RToDestAlpha, RTransforms, EInteractionArea, EPhysicsBody, RText, RSnoop,
                     RParticlesLuaIndex, RBrightness, TGScene*, TObject*, TextScrollPane*,
                     RScrollFactor, ECharacterOnScene, TGInterface*, EPlaceholder, ESnoopField,
                     std::unique_ptr<EObjectMap>>();
  RegisterEvents<AnimationStartedEvent, AnimationRemovedEvent, PhysicsStepEvent, AuxiliaryEvent,
                 ContactBeginEvent, ContactEndEvent>();
  RegisterClasses<TButton, TGCharacter, TCursorControl, TGInterface, TItem, TObject, TGScene>();
}

namespace {

// Before main, so no store or event user can take an id out of this order.
[[maybe_unused]] const bool gRegistered = (RegisterEngineTypeIds(), true);

}  // namespace
