// Forward declarations of the engine's component types, entity events and entity-owning classes.
#pragma once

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
