// The fixed registration order of the engine's type ids; the text dump of entities follows it.
#include "app/type_ids.h"

#include "ecs/type_id.h"

#include <memory>

// Component types (their definitions live with the store, the renderer and the scene objects).
struct EEvents;
struct RSceneScroll;
struct RTransform;
struct RAlphaField;
struct RSprite;
struct RColor;
struct RParticles;
struct ERenderable;
struct RMovie;
struct RObjBehRender;
struct EActive;
struct RAnimation;
struct RAnimations;
struct EWalkPosition;
struct EParent;
struct EInteractable;
struct EInteractWithAnimation;
struct RLightmapAffected;
struct RToDestAlpha;
struct RTransforms;
struct EInteractionArea;
struct EPhysicsBody;
struct RText;
struct RSnoop;
struct RParticlesLuaIndex;
struct RBrightness;
struct RScrollFactor;
struct ECharacterOnScene;
struct EPlaceholder;
struct ESnoopField;
class EComponent;
template <class T> struct DefaultEqualityComparer;
struct DefaultMemoryAllocator;
template <class Key, class Value, class Equality, class Allocator> class Dictionary;
using EObjectMap =
    Dictionary<int, EComponent*, DefaultEqualityComparer<int>, DefaultMemoryAllocator>;

// Objects reached through pointer components; the entity-owning classes among them.
class TButton;
class TQuenvalineObject;
class TShader;
class TGCharacter;
class TGWaySystem;
class TGScene;
class TObject;
class TextScrollPane;
class TGInterface;
class TCursorControl;
class TItem;

// Entity events.
struct AnimationStartedEvent;
struct AnimationRemovedEvent;
struct PhysicsStepEvent;
struct AuxiliaryEvent;
struct ContactBeginEvent;
struct ContactEndEvent;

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
