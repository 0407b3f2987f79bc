// Calling script behaviour hooks from the engine's lists.
#include "app/services/script_behaviour_adapters.h"

#include "scene/interaction_services.h"
#include "script/runtime/script_objects.h"

#include <unordered_map>

namespace {

// Keyed by the address of the script object. The map does not own the adapters: For makes them,
// and Deref takes the entry out and deletes the adapter with its last list entry.
std::unordered_map<const BehaviourHandle*, TScriptGameBehaviour*>& GameAdapters() {
  static std::unordered_map<const BehaviourHandle*, TScriptGameBehaviour*> adapters;
  return adapters;
}

const TBehaviourSlots& GameSlots() { return BehaviourSlotsOf(kGameBehaviourKind); }

/// Keeps the behaviour alive while its hook runs: the hook may remove it from its last list.
class TKeptForCall {
public:
  explicit TKeptForCall(BehaviourHandle& behaviour) : behaviour_(behaviour) { StructIncref(&behaviour_); }
  ~TKeptForCall() { StructDeref(&behaviour_); }
  TKeptForCall(const TKeptForCall&) = delete;
  TKeptForCall& operator=(const TKeptForCall&) = delete;

private:
  BehaviourHandle& behaviour_;
};

template <class... TArguments>
void CallKept(BehaviourHandle& behaviour, int32_t slot, TArguments... arguments) {
  // A local object, so the reference is also given back when the hook throws.
  TKeptForCall kept(behaviour);
  CallBehaviourHook(&behaviour, slot, arguments...);
}

}  // namespace

TScriptGameBehaviour& TScriptGameBehaviour::For(BehaviourHandle& behaviour) {
  // A reference to the map's own place, so the assignment below stores the new adapter. That
  // adapter starts with no entries and no script reference; Incref adds both.
  TScriptGameBehaviour*& adapter = GameAdapters()[&behaviour];
  if (!adapter) adapter = new TScriptGameBehaviour(behaviour);
  return *adapter;
}

TScriptGameBehaviour* TScriptGameBehaviour::Find(const BehaviourHandle& behaviour) {
  // Looks up without the index operator, which would leave an empty entry behind for a behaviour
  // that has no adapter.
  auto found = GameAdapters().find(&behaviour);
  return found == GameAdapters().end() ? nullptr : found->second;
}

void TScriptGameBehaviour::Incref() {
  ++entries_;
  StructIncref(&behaviour_);
}

void TScriptGameBehaviour::Deref() {
  // Taken out first because the member is gone after delete this, yet the script reference is
  // still to be released. For a behaviour listed twice, the first call goes from 2 to 1 and drops
  // one reference; the second reaches 0, erases the map entry, deletes the adapter and then drops
  // its reference. Erasing comes before that, so the map never holds the address of a freed
  // object.
  BehaviourHandle& behaviour = behaviour_;
  if (--entries_ <= 0) {
    GameAdapters().erase(&behaviour);
    delete this;
  }
  StructDeref(&behaviour);
}

// The game hooks run without GuardedCall, unlike those of the component adapter, so a script
// exception passes on to whoever called the hook.
void TScriptGameBehaviour::Awake() { CallKept(behaviour_, GameSlots().awake); }
void TScriptGameBehaviour::OnDestroy() { CallKept(behaviour_, GameSlots().onDestroy); }
void TScriptGameBehaviour::Update(int32_t frameMs) { CallKept(behaviour_, GameSlots().update, frameMs); }
void TScriptGameBehaviour::Render() { CallKept(behaviour_, GameSlots().render); }
void TScriptGameBehaviour::MouseEvent(const TScriptMouseEvent& event) {
  // The script receives the address of the caller's event, not a copy.
  CallKept(behaviour_, GameSlots().mouseEvent, static_cast<const void*>(&event));
}
void TScriptGameBehaviour::KeyboardEvent(const TScriptKeyEvent& event) {
  CallKept(behaviour_, GameSlots().keyboardEvent, static_cast<const void*>(&event));
}
void TScriptGameBehaviour::ControllerEvent(const TScriptControllerEvent& event) {
  CallKept(behaviour_, GameSlots().controllerEvent, static_cast<const void*>(&event));
}
void TScriptGameBehaviour::SceneChanged() { CallKept(behaviour_, GameSlots().sceneChanged); }

TScriptComponentBehaviour::~TScriptComponentBehaviour() { StructDeref(&behaviour_); }

template <class... TArguments>
void TScriptComponentBehaviour::Call(int32_t slot, TArguments... arguments) {
  // A negative slot means there is no hook to call for this kind, and the call is skipped.
  if (slot < 0) return;
  // The hook may remove this adapter from its list and so delete it. The lambda therefore uses
  // only locals and never the adapter's members, while CallKept keeps the script object alive.
  BehaviourHandle& behaviour = behaviour_;
  GuardedCall([&] { CallKept(behaviour, slot, arguments...); });
}

void TScriptComponentBehaviour::Awake() {
  const TBehaviourSlots& slots = BehaviourSlotsOf(kind_);
  // Scenes use another pair of slots, so calling Awake or OnDestroy on a scene's behaviour runs
  // beginScene or endScene.
  Call(kind_ == kSceneBehaviourKind ? slots.beginScene : slots.awake);
}
void TScriptComponentBehaviour::OnDestroy() {
  const TBehaviourSlots& slots = BehaviourSlotsOf(kind_);
  Call(kind_ == kSceneBehaviourKind ? slots.endScene : slots.onDestroy);
}
void TScriptComponentBehaviour::Update(void* value) {
  Call(BehaviourSlotsOf(kind_).update, value ? *static_cast<const int32_t*>(value) : 0);
}
void TScriptComponentBehaviour::FixedUpdate() { Call(BehaviourSlotsOf(kind_).fixedUpdate); }
void TScriptComponentBehaviour::MouseEvent(const TBehaviourMouseEvent& event) {
  Call(BehaviourSlotsOf(kind_).mouseEvent, static_cast<const void*>(&event));
}
void TScriptComponentBehaviour::Render() { Call(BehaviourSlotsOf(kind_).render); }
bool TScriptComponentBehaviour::OverridesRender() {
  // Asks about the class only and runs no script code, so it needs no guard.
  return OverridesBehaviourHook(&behaviour_, BehaviourSlotsOf(kind_).render);
}
void TScriptComponentBehaviour::OnContact(void* contact) {
  Call(BehaviourSlotsOf(kind_).onContact, static_cast<const void*>(contact));
}
void TScriptComponentBehaviour::OnContactEnd(void* contact) {
  Call(BehaviourSlotsOf(kind_).onContactEnd, static_cast<const void*>(contact));
}
void TScriptComponentBehaviour::OnStateChange() { Call(BehaviourSlotsOf(kind_).onStateChange); }
