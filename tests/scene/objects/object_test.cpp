// A running scene object: its components follow its fields, its condition and the animations
// that run on its entity.
#include "ecs/entity_events.h"
#include "ecs/type_id.h"
#include "scene/behaviour_components.h"
#include "tests/scene/scene_dump.h"
#include "tests/scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

using runscene::RunningSceneFixture;

// Runs a scene with one door and checks how field writes, its condition, its animations and its
// behaviour components show up on its entity. For the table of field changes, the component dump
// is taken before and after, split at white space into sets, and compared, so a case states just
// what came and went. Other tests call the running object directly and read the registry and the
// fakes. Data must be complete before StartScene, since the running object is built there, and a
// lookup from data to running object needs a live scene.
std::set<std::string> Tokens(const std::string& text) {
  std::istringstream in(text);
  std::set<std::string> tokens;
  for (std::string token; in >> token;) tokens.insert(token);
  return tokens;
}

/// "+X" for what came, "-X" for what went, in name order.
std::string Difference(const std::string& before, const std::string& after) {
  // Sets give a fixed order and drop repeats. A changed value appears as one removal and one
  // addition, removals first: "-alpha=1.00 +alpha=0.40". Component names begin with a capital and
  // so sort before the lower-case values, as in "+RTransforms +walk=5,-5".
  const std::set<std::string> a = Tokens(before), b = Tokens(after);
  std::string out;
  for (const std::string& t : a) if (!b.count(t)) out += (out.empty() ? "-" : " -") + t;
  for (const std::string& t : b) if (!a.count(t)) out += (out.empty() ? "+" : " +") + t;
  return out;
}

// Gives each test a fresh door in a started scene, and keeps pointers to its data, its condition
// and its animation for later changes.
class ObjectTest : public RunningSceneFixture {
protected:
  void SetUp() override {
    MakeDoor();
    StartScene();
  }
  /// A door with a picture, shown while its condition "Open" holds, as the only scene object.
  void MakeDoor() {
    // Emptying the object list first lets MakeDoor run repeatedly on the same scene data: the door
    // of an earlier call drops out and the new one stands alone.
    TQelObjList none;
    sceneData->SetLinkList(fSceneObjects, none, false);
    door = AddObject("Door", 3);
    TQuenvalineObject* sprite = Create(door, eSprites, fObjectSprites, "picture");
    TSprite picture;
    picture.GetPath() = TCharString("door.png");
    sprite->SetSprite(fSpriteSprite, picture, smAlways);
    door->SetLink(fObjectSprite, sprite->GetKey(), false);
    // Each call makes another condition with this name. The door is tied to the new one by key, so
    // an earlier "Open" has no say. It holds before the scene starts, so the door begins active.
    open = Create(sceneData, eConditions, fSceneConditions, "Open");
    open->SetBool(fConditionValue, true, smAlways);
    door->SetLink(fObjectCondition, open->GetKey(), false);
    // The animation is listed but not linked as the door's own, so no test has it running unless
    // it sets fObjectAnimation itself.
    walk = Create(door, eAnimations, fObjectAnimations, "Swing");
  }
  // Looks the running object up at every call, because a restarted scene has a new one. The result
  // is dereferenced unchecked, so the scene must be running and the door in it.
  TObject& Door() { return *RunningObject(door); }
  std::string State() { return runscene::DumpComponents(registry, Door().GetEntity()); }

  TQuenvalineObject* door = nullptr;
  TQuenvalineObject* open = nullptr;
  TQuenvalineObject* walk = nullptr;
};

TEST_F(ObjectTest, EachFieldChangeGivesItsComponentDifference) {
  struct Case {
    const char* name;
    std::function<void(TQuenvalineObject*, TQuenvalineObject*)> change;  // door, condition
    const char* difference;
  };
  // Each row names the exact difference, so an extra component fails as well as a missing one.
  // Visibility 250 leaves nothing, since the door already stands at the upper limit 1.00. An
  // offset moves the door and adds RTransforms, where a position just moves it.
  const std::vector<Case> cases = {
      {"scroll factor x 50", [](auto* d, auto*) { d->SetInt(fObjectScrollFactorX, 50, smChanged); },
       "+RScrollFactor +factor=0.50,1.00"},
      {"scroll factor back to 100",
       [](auto* d, auto*) {
         // The first write alone would leave RScrollFactor behind. Back at 100 on both axes the
         // component has to be gone again, hence the empty difference.
         d->SetInt(fObjectScrollFactorY, 50, smChanged);
         d->SetInt(fObjectScrollFactorY, 100, smChanged);
       },
       ""},
      {"visibility 40", [](auto* d, auto*) { d->SetInt(fObjectVisibility, 40, smChanged); }, "-alpha=1.00 +alpha=0.40"},
      {"visibility 250", [](auto* d, auto*) { d->SetInt(fObjectVisibility, 250, smChanged); }, ""},
      {"fade to 0",
       [](auto* d, auto*) {
         // The duration is written first, so it is in place when the new destination arrives.
         d->SetInt(fObjectTimeToDestVisibility, 500, smAlways);
         d->SetInt(fObjectDestVisibility, 0, smChanged);
       },
       "+RToDestAlpha"},
      {"visibility during a fade",
       [](auto* d, auto*) {
         // Starts the same fade as the row before, then sets the opacity directly. RToDestAlpha is
         // missing from the difference, so the direct value ends the fade; a TItem keeps its fade
         // in the same situation.
         d->SetInt(fObjectTimeToDestVisibility, 500, smAlways);
         d->SetInt(fObjectDestVisibility, 0, smChanged);
         d->SetInt(fObjectVisibility, 30, smChanged);
       },
       "-alpha=1.00 +alpha=0.30"},
      {"position", [](auto* d, auto*) { d->SetPoint(fObjectPosition, TPoint(10, 20), smChanged); },
       "-walk=0,0 +walk=10,20"},
      {"offset", [](auto* d, auto*) { d->SetPoint(fObjectOffset, TPoint(5, -5), smChanged); },
       "-walk=0,0 +RTransforms +walk=5,-5"},
      {"scale", [](auto* d, auto*) { d->SetFloat(fObjectScale, 2.0f, smChanged); }, "+RTransforms"},
      {"light map", [](auto* d, auto*) { d->SetBool(fObjectLightmapAffected, true, smChanged); }, "+RLightmapAffected"},
      {"condition false", [](auto*, auto* c) { c->SetBool(fConditionValue, false, smChanged); }, "-EActive -ERenderable"},
      {"negated, not re-evaluated", [](auto* d, auto*) { d->SetBool(fObjectConditionNegate, true, smChanged); }, ""},
      {"a field without a reaction", [](auto* d, auto*) { d->SetInt(fObjectCenter, 50, smChanged); }, ""},
  };
  for (const Case& c : cases) {
    // Door and scene are both rebuilt for every row, because the previous change is still in the
    // old data and would shift the starting state.
    MakeDoor();
    StartScene();
    const std::string before = State();
    c.change(door, open);
    EXPECT_EQ(Difference(before, State()), c.difference) << c.name;
  }
}

TEST_F(ObjectTest, ScaleAndVisibilityWriteTheirDependentFields) {
  door->SetFloat(fObjectScale, 2.0f, smChanged);
  EXPECT_EQ(door->GetFloat(fObjectScaleX), 2.0f);
  EXPECT_EQ(door->GetFloat(fObjectScaleY), 2.0f);
  EXPECT_EQ(registry.Get<RTransforms>(Door().GetEntity())->scaleX, 2.0f);
  // The direct value is copied to the destination as well, so both fields agree at 30 and no older
  // target remains.
  door->SetInt(fObjectVisibility, 30, smChanged);
  EXPECT_EQ(door->GetInt(fObjectDestVisibility), 30);
}

TEST_F(ObjectTest, TheConditionActivatesTheObjectAndRestartsItsOwnAnimation) {
  // Linking the animation while the scene runs starts nothing here. The start comes when the
  // condition turns from false to true.
  door->SetLink(fObjectAnimation, walk->GetKey(), false);
  open->SetBool(fConditionValue, false, smChanged);
  EXPECT_FALSE(registry.Has<EActive>(Door().GetEntity()));
  EXPECT_TRUE(animations.started.empty());
  EXPECT_EQ(interaction.repeats, 1);  // hover and action text follow

  open->SetBool(fConditionValue, true, smChanged);
  EXPECT_EQ(animations.started, std::vector<std::string>{"Swing from -1"});
  ASSERT_NE(Door().GetCurrentAnimation(), nullptr);
  EXPECT_EQ(registry.Get<RAnimation>(Door().GetEntity())->animation, Door().GetCurrentAnimation());
  // Losing the condition removes the animation and its component, so the next activation has to
  // make a second start and cannot resume the first.
  open->SetBool(fConditionValue, false, smChanged);
  EXPECT_EQ(animations.removed, std::vector<std::string>{"Swing"});
  EXPECT_FALSE(registry.Has<RAnimation>(Door().GetEntity()));
  open->SetBool(fConditionValue, true, smChanged);
  EXPECT_EQ(animations.started.size(), 2u);  // anew, from the first frame
}

TEST_F(ObjectTest, AnimationsOfOtherDataAreListedOnceAndTheListGoesWhenEmpty) {
  TQuenvalineObject* sparkle = Create(door, eAnimations, fObjectAnimations, "Sparkle");
  TGAnimation* running = animations.Make(TQelObjRef(sparkle));
  // Sparkle is not the door's own animation, so it goes into RAnimations. Reporting the same one
  // twice leaves one entry, and removing that entry takes the whole component away.
  Door().OnAnimationStarted(running);
  Door().OnAnimationStarted(running);
  const RAnimations* list = registry.Get<RAnimations>(Door().GetEntity());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->animations->size(), 1u);
  Door().OnAnimationRemoved(running);
  EXPECT_FALSE(registry.Has<RAnimations>(Door().GetEntity()));

  // The link is what makes Swing the door's own animation. It therefore becomes current and stays
  // out of the list of others.
  door->SetLink(fObjectAnimation, walk->GetKey(), false);
  TGAnimation* own = animations.Make(TQelObjRef(walk));
  Door().OnAnimationStarted(own);
  EXPECT_EQ(Door().GetCurrentAnimation(), own);
  EXPECT_TRUE(Door().GetOtherAnimations().empty());
}

TEST_F(ObjectTest, ANewSpriteObjectIsFollowed) {
  TQuenvalineObject* other = Create(door, eSprites, fObjectSprites, "other");
  TSprite picture;
  picture.GetPath() = TCharString("open.png");
  other->SetSprite(fSpriteSprite, picture, smAlways);
  door->SetLink(fObjectSprite, other->GetKey(), true);
  const TSprite* shown = registry.Get<RSprite>(Door().GetEntity())->sprite;
  EXPECT_STREQ(shown->GetPath().CStr(), "open.png");
  // The sprite pointer from before is used again on purpose: a later change of the new sprite
  // object must arrive in the picture the entity already shows, without a new lookup.
  picture.GetPath() = TCharString("ajar.png");
  other->SetSprite(fSpriteSprite, picture, smChanged);
  EXPECT_STREQ(shown->GetPath().CStr(), "ajar.png");
}

/// Writes each hook it gets into the log.
struct LoggedBehaviour : TComponentBehaviour {
  // Holds a reference to the factory's log, so the factory has to outlive every behaviour, whose
  // destructor still writes to it.
  explicit LoggedBehaviour(std::vector<std::string>& log) : log(log) {}
  ~LoggedBehaviour() override { log.push_back("released"); }
  void Awake() override { log.push_back("awake"); }
  void OnDestroy() override { log.push_back("destroyed"); }
  // The argument is read as an int without a null check, so whoever raises this event must pass
  // the address of one. The contact hooks expect the same.
  void Update(void* value) override { log.push_back("update " + std::to_string(*static_cast<int*>(value))); }
  void FixedUpdate() override { log.push_back("fixed update"); }
  void MouseEvent(const TBehaviourMouseEvent&) override {}
  bool OverridesRender() override { return false; }
  void OnContact(void* contact) override { log.push_back("contact " + std::to_string(*static_cast<int*>(contact))); }
  void OnContactEnd(void* contact) override {
    log.push_back("contact end " + std::to_string(*static_cast<int*>(contact)));
  }
  std::vector<std::string>& log;
};

// Factory and behaviours write to one log, which puts creation and the later hooks in a single
// order.
struct LoggedFactory : TBehaviourFactory {
  std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject* owner, TQuenvalineObject*, EntityId,
                                                             TBehaviourBase base) override {
    log.push_back(std::string("create for ") + owner->GetName().CStr() + (base == kObjectBehaviour ? " as object" : ""));
    return std::make_unique<LoggedBehaviour>(log);
  }
  std::vector<std::string> log;
};

class ObjectBehaviours : public ObjectTest {
protected:
  // Replaces the base set-up without calling it, since that would start the scene before the
  // component exists. The factory is set before the start too, because behaviours are made there.
  void SetUp() override {
    components.behaviours = &factory;
    MakeDoor();
    TQuenvalineObject* component = Create(door, eComponents, fObjectComponents, "Creak");
    component->SetInt(fComponentType, 8, smAlways);
    component->SetString(fComponentData, L"{}", smAlways);  // a text that is no JSON is skipped
    StartScene();
  }
  // The factory is a member of this class and is destroyed before the base's scene. Ending the
  // scene here lets the behaviours write their last entries while the log still exists.
  void TearDown() override { scene.reset(); }
  template <class TEvent>
  void Raise(void* argument) {
    registry.DispatchEvent(static_cast<EventTypeId>(EntityEventId<TEvent>()), Door().GetEntity(), argument);
  }

  LoggedFactory factory;
};

// The object's behaviour components are made with it and get the entity's update and contact
// events, each with its argument, until the object goes.
TEST_F(ObjectBehaviours, GetTheEntitysUpdateAndContactEvents) {
  // Two different numbers show in the log that each hook got its own argument: "update 16" and
  // "contact 7".
  int value = 16, contact = 7;
  Raise<PhysicsStepEvent>(nullptr);
  Raise<AuxiliaryEvent>(&value);
  Raise<ContactBeginEvent>(&contact);
  Raise<ContactEndEvent>(&contact);
  // The scene ends inside the test, so "destroyed" and then "released" are in the log when it is
  // compared.
  scene.reset();
  EXPECT_EQ(factory.log, (std::vector<std::string>{"create for Door as object", "awake", "fixed update", "update 16",
                                                   "contact 7", "contact end 7", "destroyed", "released"}));
}

}  // namespace
