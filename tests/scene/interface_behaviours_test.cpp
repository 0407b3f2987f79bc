// Script behaviours of interfaces and their action areas, and bringing an interface back in
// step after the game state was replaced.
#include "scene/interface.h"

#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/button.h"
#include "scene/item.h"
#include "scene/scene_host.h"
#include "tests/scene/interface_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Writes each hook call except mouse events into a list it shares with the factory that made it,
// so one list shows the order of calls across several behaviours and not just within one.
class TFakeBehaviour : public TComponentBehaviour {
public:
  // The list is kept by reference, so the factory that owns it has to outlive its behaviours;
  // OnDestroy still writes to it.
  TFakeBehaviour(std::vector<std::string>& calls, std::string name, bool renders)
      : calls_(calls), name_(std::move(name)), renders_(renders) {}
  void Awake() override { calls_.push_back(name_ + " awake"); }
  void OnDestroy() override { calls_.push_back(name_ + " destroyed"); }
  // The payload has to point to a std::string; an event dispatched to these behaviours with any
  // other payload type would be misread here.
  void Update(void* value) override { calls_.push_back(name_ + " update " + *static_cast<std::string*>(value)); }
  void FixedUpdate() override { calls_.push_back(name_ + " step"); }
  void MouseEvent(const TBehaviourMouseEvent&) override {}
  bool OverridesRender() override { return renders_; }

private:
  std::vector<std::string>& calls_;
  std::string name_;
  bool renders_;
};

// Makes a behaviour named after the component, drawing itself when the name says "Render".
class TFakeFactory : public TBehaviourFactory {
public:
  // The creation is logged before the object is returned, so an entry such as "Menu interface
  // Clock" precedes "Clock awake".
  std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject* owner, TQuenvalineObject* component,
                                                            EntityId, TBehaviourBase base) override {
    const std::string name = component->GetName().CStr();
    // Returns before anything is logged, so a refused component shows up in the list only by its
    // absence.
    if (name == "Broken") return nullptr;
    calls.push_back(std::string(owner->GetName().CStr()) + (base == kButtonBehaviour ? " button " : " interface ") + name);
    return std::make_unique<TFakeBehaviour>(calls, name, name.find("Render") != std::string::npos);
  }
  // Filled by the factory and by its behaviours alike; the tests clear it between phases so that
  // each comparison covers one phase.
  std::vector<std::string> calls;
};

// Only the binding of running animations to entities is used here.
class TBindingRuntime : public TSceneRuntime {
public:
  void BindRunningAnimationsToEntity(const TQelObjRef& owner, EntityId entity) override {
    bound.emplace_back(owner.Get(), entity);
  }
  void SuspendAllTexts() override {}
  void ResumeAllTexts() override {}
  void ResumeSpeakersInScene(const TQelObjRef&) override {}
  void UpdateAnimations(int32_t) override {}
  TParticles* CreateParticleSystem(const TString&) override { return nullptr; }
  bool CallLightmapHook(const TQelObjRef&, const float*, float*) override { return false; }

  // Holds one pair per call, in call order and with repeats kept, so a test searches it for a pair
  // instead of comparing the whole list.
  std::vector<std::pair<TQuenvalineObject*, EntityId>> bound;
};

class InterfaceBehavioursTest : public interfacetest::InterfaceFixture {
protected:
  // The context keeps a plain pointer to the factory, which is destroyed before the context in the
  // base class. An interface built in a test therefore has to end with that test.
  InterfaceBehavioursTest() {
    components.behaviours = &factory;
    data = Interface("Menu");
  }

  // Adds a component under an interface or a button, depending on the owner and field passed. In
  // these tests type 8 makes a behaviour and type 0 does not.
  TQuenvalineObject* Component(TQuenvalineObject* owner, int32_t field, int32_t type, const std::string& name) {
    TQuenvalineObject* component = Create(eComponents, owner, field, name);
    component->SetInt(fComponentType, type, smAlways);
    component->SetString(fComponentData, L"{}", smAlways);  // a text that is no JSON is skipped
    return component;
  }

  TFakeFactory factory;
  TQuenvalineObject* data = nullptr;
};

// Follows behaviours from creation through events to destruction. Nothing clears the list before
// the first comparison, so a behaviour created too early or twice would show up there as well.
TEST_F(InterfaceBehavioursTest, BehavioursWakeInComponentOrderAndHearTheirEntitysEvents) {
  Component(data, fInterfaceComponents, 8, "Clock");
  Component(data, fInterfaceComponents, 0, "Transform");  // not a behaviour
  Component(data, fInterfaceComponents, 8, "Broken");
  Component(data, fInterfaceComponents, 8, "Render");
  TQuenvalineObject* area = Button(data, eButtonActionArea, "Area");
  Component(area, fButtonComponents, 8, "Hover");
  auto interface = std::make_unique<THInterface>(context, TQelObjRef(data));
  interface->LoadComponents();
  // Each behaviour wakes before the next one is created, and the interface's own come before those
  // of its areas. "Transform" and "Broken" leave no entry, and the refused one does not stop
  // "Render" after it.
  EXPECT_EQ(factory.calls, (std::vector<std::string>{"Menu interface Clock", "Clock awake", "Menu interface Render",
                                                     "Render awake", "Area button Hover", "Hover awake"}));
  EXPECT_TRUE(registry.Has<RObjBehRender>(interface->GetEntity()));
  EXPECT_FALSE(registry.Has<RObjBehRender>(interface->GetActionAreas()[0]->GetEntity()));

  factory.calls.clear();
  std::string value = "7";
  // Events go to one entity: the interface's reaches Clock and Render but not Hover, and the
  // area's reaches Hover alone.
  registry.DispatchEvent(EntityEventTypeId<AuxiliaryEvent>(), interface->GetEntity(), &value);
  registry.DispatchEvent(EntityEventTypeId<PhysicsStepEvent>(), interface->GetActionAreas()[0]->GetEntity(), nullptr);
  EXPECT_EQ(factory.calls, (std::vector<std::string>{"Clock update 7", "Render update 7", "Hover step"}));

  factory.calls.clear();
  interface.reset();
  EXPECT_EQ(factory.calls, (std::vector<std::string>{"Clock destroyed", "Render destroyed", "Hover destroyed"}));
}

// Stops everything with HideAll, changes the stored fields, and then checks that Restore rebuilds
// animations, pictures, fade and bindings from those fields.
TEST_F(InterfaceBehavioursTest, RestoreTakesTheSavedStateBack) {
  TQuenvalineObject* torch = Button(data, eButtonActionArea, "Torch");
  TQuenvalineObject* blink = Create(eAnimations, torch, fButtonAnimations, "Blink");
  torch->SetLink(fButtonAnimation, blink->GetKey(), false);
  TQuenvalineObject* look = Button(data, eButtonCommand, "Look");
  TQuenvalineObject* take = Button(data, eButtonCommand, "Take");
  Button(data, eButtonPlaceholder, "Slot", TRect(0, 0, 9, 9));
  auto interface = std::make_unique<THInterface>(context, TQelObjRef(data));
  TQelObjList items;
  items.PushBack(Item("Coin", "", true));
  interface->SetItems(items);
  TButton* torchButton = interface->GetActionAreas()[0];
  // Both animations have to run at first, or finding none after HideAll would prove nothing.
  ASSERT_NE(torchButton->GetCurrentAnimation(), nullptr);
  ASSERT_NE(interface->GetItems()[0]->GetCurrentAnimation(), nullptr);

  interface->HideAll();
  EXPECT_EQ(torchButton->GetCurrentAnimation(), nullptr);
  EXPECT_FALSE(registry.Has<EActive>(torchButton->GetEntity()));
  EXPECT_EQ(interface->GetItems()[0]->GetCurrentAnimation(), nullptr);

  // The saved state: the buttons active again, another command, a fade under way.
  interface->Refresh(false);
  data->SetLink(fInterfaceActiveCommand, take->GetKey(), false);
  data->SetInt(fInterfaceVisibility, 40, smChangedSilent);
  data->SetInt(fInterfaceDestVisibility, 90, smChangedSilent);
  // Together these fields describe a fade from 40 to 90 over 1000 ms: opacity is 0.4 at the start,
  // and halfway, at 500 ms, it is 0.4 + 0.5 * 0.5 = 0.65.
  data->SetInt(fInterfaceTimeToDestVisibility, 1000, smChangedSilent);
  uint64_t now = 0;
  // Set before Restore so that the resumed fade starts at time 0 of this clock.
  interface->SetClock([&] { return now; });
  TBindingRuntime runtime;
  components.runtime = &runtime;
  interface->Restore();
  // The runtime is declared after the interface and so is destroyed first; clearing the pointer
  // keeps the interface's destructor from reaching a dead object.
  components.runtime = nullptr;
  EXPECT_NE(torchButton->GetCurrentAnimation(), nullptr);
  EXPECT_NE(interface->GetItems()[0]->GetCurrentAnimation(), nullptr);
  EXPECT_FLOAT_EQ(interface->GetOpacity(), 0.4f);
  now = 500;
  interface->UpdateFade();
  EXPECT_FLOAT_EQ(interface->GetOpacity(), 0.65f);
  EXPECT_EQ(interface->GetActiveCommandButton()->Get(), take);
  EXPECT_EQ(registry.Get<RSprite>(interface->FindButtonEntity(look))->sprite,
            &interface->GetCommandButtons()[0]->GetInactivePicture());
  for (TButton* button : {torchButton, interface->GetCommandButtons()[0]}) {
    const std::pair<TQuenvalineObject*, EntityId> binding(button->Get(), button->GetEntity());
    EXPECT_NE(std::find(runtime.bound.begin(), runtime.bound.end(), binding), runtime.bound.end());
  }
}

// Each write leads to exactly one layout request, in the order of the writes; only the change of
// visibility also asks for the pointer to be placed.
TEST_F(InterfaceBehavioursTest, LayoutFieldsAskTheGameControlToPlaceTheInterfaceAgain) {
  THInterface interface{context, TQelObjRef(data)};
  data->SetPoint(fInterfaceOffset, TPoint(3, 4), smAlways);
  data->SetInt(fInterfaceSize, 2, smAlways);
  data->SetBool(fInterfaceVisible, false, smAlways);
  EXPECT_EQ(control.layouts, (std::vector<bool>{false, false, true}));
}

}  // namespace
