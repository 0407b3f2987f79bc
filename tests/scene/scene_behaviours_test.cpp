// The script behaviours of a scene's components: made, woken, stepped and released with it.
#include "ecs/entity_events.h"
#include "ecs/type_id.h"
#include "scene/interface_services.h"
#include "tests/scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using runscene::RunningSceneFixture;

// Starts a scene whose components ask for script behaviours and follows those behaviours through a
// log shared by the fake factory and the fakes it makes. Components are added to the scene data
// first, then StartScene has the factory make and wake one behaviour at a time. Events dispatched
// to the scene's entity reach them in the order they were made, and each entry starts with the
// component's name to show this.
struct FakeBehaviour : TComponentBehaviour {
  FakeBehaviour(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  ~FakeBehaviour() override { log.push_back(name + " released"); }
  void Awake() override { log.push_back(name + " awake"); }
  void OnDestroy() override { log.push_back(name + " destroyed"); }
  void Update(void*) override { log.push_back(name + " update"); }
  void FixedUpdate() override { log.push_back(name + " fixed update"); }
  void MouseEvent(const TBehaviourMouseEvent&) override {}
  bool OverridesRender() override { return false; }
  std::string name;
  std::vector<std::string>& log;
};

// Logs every request before making the fake, so a component that is passed over leaves no trace at
// all.
struct FakeFactory : TBehaviourFactory {
  std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject* owner, TQuenvalineObject* component,
                                                             EntityId, TBehaviourBase base) override {
    log.push_back(std::string("create for ") + owner->GetName().CStr() + (base == kSceneBehaviour ? " as scene" : ""));
    return std::make_unique<FakeBehaviour>(component->GetName().CStr(), log);
  }
  std::vector<std::string> log;
};

class SceneBehavioursTest : public RunningSceneFixture {
protected:
  SceneBehavioursTest() { components.behaviours = &factory; }
  // Ends the scene while the factory member still exists, as the behaviours write to its log when
  // they are destroyed.
  ~SceneBehavioursTest() override { scene.reset(); }
  // Must be called before StartScene, which is where the components are read.
  void Component(const char* name, int32_t type, const char* data) {
    TQuenvalineObject* component = Create(sceneData, eComponents, fSceneComponents, name);
    component->SetInt(fComponentType, type, smAlways);
    component->SetString(fComponentData, runscene::Wide(data), smAlways);
  }

  FakeFactory factory;
};

TEST_F(SceneBehavioursTest, BehaviourComponentsWithReadableDataAreWokenSteppedAndReleased) {
  // Two of the four get a behaviour. Weather shows that single quotes are accepted, Broken is
  // dropped because its text breaks off, Physics because of its type, and Clock uses ordinary
  // double quotes. One unreadable component does not hold up those after it.
  Component("Weather", 8, "{'sh':'Rain','speed':3}");
  Component("Broken", 8, "{'sh':");
  Component("Physics", 1, "{}");
  Component("Clock", 8, "{\"sh\":\"Tick\"}");
  StartScene();
  EXPECT_EQ(factory.log, (std::vector<std::string>{"create for Hall as scene", "Weather awake",
                                                   "create for Hall as scene", "Clock awake"}));
  factory.log.clear();
  GetRegistry().DispatchEvent(static_cast<EventTypeId>(EntityEventId<PhysicsStepEvent>()), scene->GetEntity(), nullptr);
  GetRegistry().DispatchEvent(static_cast<EventTypeId>(EntityEventId<AuxiliaryEvent>()), scene->GetEntity(), nullptr);
  // Ending the scene releases its behaviours in the order they were made. No "destroyed" entry is
  // expected, unlike for the behaviours of an object.
  scene.reset();
  EXPECT_EQ(factory.log, (std::vector<std::string>{"Weather fixed update", "Clock fixed update", "Weather update",
                                                   "Clock update", "Weather released", "Clock released"}));
}

}  // namespace
