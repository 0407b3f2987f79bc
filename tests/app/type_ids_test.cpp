#include "app/type_ids.h"

#include "ecs/type_id.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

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
struct AnimationStartedEvent;
struct AnimationRemovedEvent;
struct PhysicsStepEvent;
struct AuxiliaryEvent;
struct ContactBeginEvent;
struct ContactEndEvent;

namespace {

std::vector<uint64_t> Iota(size_t n) {
  std::vector<uint64_t> ids(n);
  std::iota(ids.begin(), ids.end(), 0);
  return ids;
}

TEST(EngineTypeIds, FamiliesGetTheFixedDenseNumbering) {
  RegisterEngineTypeIds();
  RegisterEngineTypeIds();
  using ObjectMap = std::unique_ptr<
      Dictionary<int, EComponent*, DefaultEqualityComparer<int>, DefaultMemoryAllocator>>;
  std::vector<uint64_t> components = {
      ComponentTypeId<EEvents>(), ComponentTypeId<TButton*>(),
      ComponentTypeId<RSceneScroll>(), ComponentTypeId<TQuenvalineObject*>(),
      ComponentTypeId<RTransform>(), ComponentTypeId<RAlphaField>(),
      ComponentTypeId<RSprite>(), ComponentTypeId<RColor>(),
      ComponentTypeId<RParticles>(), ComponentTypeId<ERenderable>(),
      ComponentTypeId<TShader*>(), ComponentTypeId<RMovie>(),
      ComponentTypeId<RObjBehRender>(), ComponentTypeId<EActive>(),
      ComponentTypeId<RAnimation>(), ComponentTypeId<RAnimations>(),
      ComponentTypeId<EWalkPosition>(), ComponentTypeId<EParent>(),
      ComponentTypeId<EInteractable>(), ComponentTypeId<EInteractWithAnimation>(),
      ComponentTypeId<TGCharacter*>(), ComponentTypeId<TGWaySystem*>(),
      ComponentTypeId<RLightmapAffected>(), ComponentTypeId<RToDestAlpha>(),
      ComponentTypeId<RTransforms>(), ComponentTypeId<EInteractionArea>(),
      ComponentTypeId<EPhysicsBody>(), ComponentTypeId<RText>(),
      ComponentTypeId<RSnoop>(), ComponentTypeId<RParticlesLuaIndex>(),
      ComponentTypeId<RBrightness>(), ComponentTypeId<TGScene*>(),
      ComponentTypeId<TObject*>(), ComponentTypeId<TextScrollPane*>(),
      ComponentTypeId<RScrollFactor>(), ComponentTypeId<ECharacterOnScene>(),
      ComponentTypeId<TGInterface*>(), ComponentTypeId<EPlaceholder>(),
      ComponentTypeId<ESnoopField>(), ComponentTypeId<ObjectMap>(),
  };
  std::vector<uint64_t> events = {
      EntityEventId<AnimationStartedEvent>(), EntityEventId<AnimationRemovedEvent>(),
      EntityEventId<PhysicsStepEvent>(), EntityEventId<AuxiliaryEvent>(),
      EntityEventId<ContactBeginEvent>(), EntityEventId<ContactEndEvent>(),
  };
  std::vector<uint64_t> classes = {
      EComponentClassId<TButton>(), EComponentClassId<TGCharacter>(),
      EComponentClassId<TCursorControl>(), EComponentClassId<TGInterface>(),
      EComponentClassId<TItem>(), EComponentClassId<TObject>(),
      EComponentClassId<TGScene>(),
  };
  EXPECT_EQ(components, Iota(40));
  EXPECT_EQ(events, Iota(6));
  EXPECT_EQ(classes, Iota(7));
  EXPECT_EQ(FamilyIdCount(kComponentTypeFamily), 40u);
  EXPECT_EQ(FamilyIdCount(kEntityEventFamily), 6u);
  EXPECT_EQ(FamilyIdCount(kEComponentClassFamily), 7u);
}

}  // namespace
