// The engine's type ids: each family numbered densely in its fixed order.
#include "app/startup/type_ids.h"

#include "app/engine_types_fwd.h"
#include "ecs/type_id.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {

// Registers the engine's type ids, reads the ids of three families in the order they are meant to
// have, and compares them with the run 0, 1, 2 that Iota builds. One vector comparison for each
// family thus checks order, gaps and duplicates together. Registration comes before the first id
// is read, and the family counts are checked last.
std::vector<uint64_t> Iota(size_t n) {
  std::vector<uint64_t> ids(n);
  std::iota(ids.begin(), ids.end(), 0);
  return ids;
}

TEST(EngineTypeIds, FamiliesGetTheFixedDenseNumbering) {
  RegisterEngineTypeIds();
  // The second call must change nothing: numbering the types again or growing a family would break
  // the comparisons or the counts below.
  RegisterEngineTypeIds();
  using ObjectMap = std::unique_ptr<EObjectMap>;
  // A type's place in this list is the id expected of it: EEvents is 0, TButton* is 1 and
  // ObjectMap, the last, is 39.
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
  // Families number on their own: TButton is 0 here, while the component TButton* above is 1.
  std::vector<uint64_t> classes = {
      EComponentClassId<TButton>(), EComponentClassId<TGCharacter>(),
      EComponentClassId<TCursorControl>(), EComponentClassId<TGInterface>(),
      EComponentClassId<TItem>(), EComponentClassId<TObject>(),
      EComponentClassId<TGScene>(),
  };
  EXPECT_EQ(components, Iota(40));
  EXPECT_EQ(events, Iota(6));
  EXPECT_EQ(classes, Iota(7));
  // The counts catch a type that is registered but not listed here: a 41st component with id 40
  // would still leave the vector equal to Iota(40).
  EXPECT_EQ(FamilyIdCount(kComponentTypeFamily), 40u);
  EXPECT_EQ(FamilyIdCount(kEntityEventFamily), 6u);
  EXPECT_EQ(FamilyIdCount(kEComponentClassFamily), 7u);
}

}  // namespace
