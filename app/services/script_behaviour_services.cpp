// Attaching script behaviours to the running game, and making those of behaviour components.
#include "app/services/script_behaviour_services.h"

#include "app/game_control.h"
#include "app/services/component_arguments.h"
#include "app/services/component_constructor_call.h"
#include "app/services/script_behaviour_adapters.h"
#include "base/log.h"
#include "data/game/game_fields.h"
#include "data/quenvalineobject.h"
#include "ecs/entity_registry.h"
#include "scene/characters/character.h"
#include "scene/button.h"
#include "scene/interface.h"
#include "scene/component_description.h"
#include "scene/objects/object.h"
#include "scene/scene.h"
#include "script/ast/box_info.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/frontend/code_generation.h"
#include "script/frontend/compile_program.h"
#include "script/runtime/script_objects.h"

#include <rapidjson/document.h>

#include <algorithm>

namespace {

// The fComponentType value that CreateComponentBehaviour accepts; a component of another type
// yields null.
constexpr int32_t kBehaviourComponent = 8;
// Where a closure object keeps its code. CallGuarded passes it as a hook slot, so a callback is
// called the same way as a behaviour's hook.
constexpr int32_t kClosureCodeSlot = 2;

// A base other than button, interface or scene counts as an object's; the game and character kinds
// never come from here.
TBehaviourKind KindOf(TBehaviourBase base) {
  switch (base) {
    case kButtonBehaviour: return kButtonBehaviourKind;
    case kInterfaceBehaviour: return kInterfaceBehaviourKind;
    case kSceneBehaviour: return kSceneBehaviourKind;
    default: return kObjectBehaviourKind;
  }
}

const wchar_t* OwnerText(TBehaviourKind kind) {
  // Indexed by the kind's value, so the texts must stay in the order of TBehaviourKind.
  static const wchar_t* const kNames[kBehaviourKindCount] = {L"the game", L"an object", L"a character",
                                                             L"a scene",  L"a button",  L"an interface"};
  return kind >= 0 && kind < kBehaviourKindCount ? kNames[kind] : L"an owner";
}

// The game's own classes are searched first, so one of them wins over a loaded script class of the
// same name.
ClassDef* ScriptClassNamed(const std::string& name) {
  if (auto* found = GameClasses().Find(name); found && found->value) return found->value;
  for (ClassDef* cls : LoadedScriptClasses)
    if (cls && cls->Name() == name) return cls;
  return nullptr;
}

bool DerivesFrom(const ClassDef& cls, const char* baseName) {
  // The walk starts at the base class, so a class that itself bears baseName does not count as
  // derived from it. The depth limit ends the walk even if the chain of bases were a loop.
  int32_t depth = 0;
  for (const ClassDef* base = cls.baseClass; base && depth < kMaxBaseDepth; base = base->baseClass, ++depth)
    if (base->Name() == baseName) return true;
  return false;
}

// Takes the first function among the overloads, whatever its parameters. The pointer refers into
// the class definition and is not the caller's to free.
const FunctionDef* FirstConstructor(const ClassDef& cls) {
  if (!cls.constructors || cls.constructors->kind != kOverloadNode) return nullptr;
  for (const NodePtr& node : static_cast<const OverloadNode&>(*cls.constructors).overloads)
    if (node && node->kind == kFunctionDefNode) return static_cast<const FunctionDef*>(node.get());
  return nullptr;
}

/// The names and types of the constructor's arguments, in order.
std::vector<const bpParam*> Parameters(const FunctionDef& constructor) {
  // For a constructor with the instance and two arguments the type has four entries. If the list
  // names all three, 3 + 1 = 4 and the first is dropped; if it names only the two arguments, 2 + 1
  // is not 4 and both stay.
  std::vector<const bpParam*> parameters;
  for (const NodePtr& node : constructor.parameters)
    if (node && node->kind == kParamNode) parameters.push_back(static_cast<const bpParam*>(node.get()));
  // The list may start with the instance, which takes no argument: the type then has one
  // entry per parameter and one for the result.
  if (!parameters.empty() && parameters.size() + 1 == constructor.functionType.templateArgs.size())
    parameters.erase(parameters.begin());
  return parameters;
}

template <class TOwner>
void ReleaseBehavioursOf(TEntityRegistry& registry) {
  TStorage<TOwner*>& owners = registry.GetStorage<TOwner*>();
  // Goes by position and reads the size again each time, since the script code run by a release
  // may change the storage.
  for (uint32_t position = 0; position < owners.Size(); ++position) {
    TOwner* owner = owners.ValueAt(position);
    if (!owner) continue;
    // A behaviour's destructor runs script code, which must find the list whole.
    std::vector<std::unique_ptr<TComponentBehaviour>> released = std::move(owner->GetBehaviours());
    // Leaves the owner's list certainly empty before released goes out of scope and the
    // destructors run.
    owner->GetBehaviours().clear();
  }
}

}  // namespace

// Drops the adapters, and with them their script references, from the game's list and from the
// lists of all five owner types. OnDestroy is not called on the component behaviours here.
void ReleaseScriptBehaviours(TGameControl& control) {
  control.GetGameBehaviours().Clear();
  TEntityRegistry& registry = control.GetEntityRegistry();
  ReleaseBehavioursOf<TGScene>(registry);
  ReleaseBehavioursOf<TObject>(registry);
  ReleaseBehavioursOf<TGCharacter>(registry);
  ReleaseBehavioursOf<TButton>(registry);
  ReleaseBehavioursOf<TGInterface>(registry);
}

// Null when the owner is not running or the kind has no component list, as with the game's. The
// pointer leads into the live owner, so it must be fetched again after script code has run, as
// Attach and Remove do.
std::vector<std::unique_ptr<TComponentBehaviour>>* TScriptBehaviourServices::ComponentList(TBehaviourKind kind,
                                                                                         const TQelObjRef& owner) {
  if (kind == kCharacterBehaviourKind) {
    THCharacter* character = control_.FindRunningCharacter(owner);
    return character ? &character->GetBehaviours() : nullptr;
  }
  const EntityId entity = control_.GetObjectEntity(owner);
  if (entity == kNoEntity) return nullptr;
  TEntityRegistry& registry = control_.GetEntityRegistry();
  switch (kind) {
    case kSceneBehaviourKind:
      // Both tests are needed: the entity may have no such component, or have one whose pointer is
      // null.
      if (TGScene* const* scene = registry.Get<TGScene*>(entity); scene && *scene) return &(*scene)->GetBehaviours();
      return nullptr;
    case kObjectBehaviourKind:
      if (TObject* const* object = registry.Get<TObject*>(entity); object && *object) return &(*object)->GetBehaviours();
      return nullptr;
    case kButtonBehaviourKind:
      if (TButton* const* button = registry.Get<TButton*>(entity); button && *button) return &(*button)->GetBehaviours();
      return nullptr;
    case kInterfaceBehaviourKind:
      if (TGInterface* const* interface = registry.Get<TGInterface*>(entity); interface && *interface)
        return &(*interface)->GetBehaviours();
      return nullptr;
    default: return nullptr;
  }
}

void TScriptBehaviourServices::Attach(TBehaviourKind kind, const TQelObjRef& owner, BehaviourHandle& behaviour) {
  if (kind == kGameBehaviourKind) {
    control_.AttachBehaviour(kOwnerGame, owner, TScriptGameBehaviour::For(behaviour));
    return;
  }
  std::vector<std::unique_ptr<TComponentBehaviour>>* list = ComponentList(kind, owner);
  if (!list) {
    // A scene that is not the current one takes no behaviour; that is no error.
    if (kind != kSceneBehaviourKind && gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"AttachBehaviour: %s is not running; the behaviour was not attached",
                 OwnerText(kind));
    return;
  }
  // The adapter takes over a reference, so one is added for it here. If the adapter is never
  // stored, its destructor gives that reference back.
  StructIncref(&behaviour);
  auto adapter = std::make_unique<TScriptComponentBehaviour>(behaviour, kind);
  // Runs before the behaviour is in the list. A scene's is left out because its Awake would run
  // beginScene. If Awake ends the owner, the list is not found again and the adapter is simply
  // released.
  if (kind != kSceneBehaviourKind) adapter->Awake();
  // Awake may have changed the lists: find the owner's again.
  if ((list = ComponentList(kind, owner))) list->push_back(std::move(adapter));
}

void TScriptBehaviourServices::Remove(TBehaviourKind kind, const TQelObjRef& owner, BehaviourHandle& behaviour) {
  if (kind == kGameBehaviourKind) {
    // Uses Find and not For, so removing a behaviour that was never attached makes no adapter.
    if (TScriptGameBehaviour* adapter = TScriptGameBehaviour::Find(behaviour))
      control_.RemoveBehaviour(kOwnerGame, owner, *adapter);
    return;
  }
  // For a scene OnDestroy would run endScene, so removal alone does not call it.
  const bool hook = kind != kSceneBehaviourKind;
  // Removes every entry of the behaviour, looking up the list afresh each round because OnDestroy
  // may change it or end the owner. A behaviour attached twice takes two rounds, and a third finds
  // nothing and returns.
  for (;;) {
    std::vector<std::unique_ptr<TComponentBehaviour>>* list = ComponentList(kind, owner);
    if (!list) return;
    auto found = std::find_if(list->begin(), list->end(), [&](const std::unique_ptr<TComponentBehaviour>& entry) {
      // The list may hold behaviours of other classes; the cast gives null for those and they are
      // passed over.
      const auto* script = dynamic_cast<const TScriptComponentBehaviour*>(entry.get());
      return script && &script->Behaviour() == &behaviour;
    });
    if (found == list->end()) return;
    // Moved out before the erase, so the hook runs on a live adapter while the list no longer
    // contains it.
    std::unique_ptr<TComponentBehaviour> removed = std::move(*found);
    list->erase(found);
    if (hook) removed->OnDestroy();
  }
}

// Goes from the component's data to a class name, then to the class, its first constructor and a
// new script object. The result is neither awakened nor put in a list; both are left to the
// caller.
std::unique_ptr<TComponentBehaviour> TScriptBehaviourServices::CreateComponentBehaviour(TQuenvalineObject* owner,
                                                                                        TQuenvalineObject* component,
                                                                                        EntityId entity,
                                                                                        TBehaviourBase base) {
  if (!owner || !component || component->GetInt(fComponentType) != kBehaviourComponent) return nullptr;
  std::string text = component->GetStringRaw(fComponentData).CStr();
  // The JSON parser needs double quotes, so {'sh':'Door'} becomes {"sh":"Door"} and names the
  // class Door.
  std::replace(text.begin(), text.end(), '\'', '"');
  rapidjson::Document data;
  if (data.Parse(text.c_str()).HasParseError() || !data.IsObject()) return nullptr;
  const auto shown = data.FindMember("sh");
  if (shown == data.MemberEnd() || !shown->value.IsString()) return nullptr;
  const std::string className = shown->value.GetString();
  const TBehaviourKind kind = KindOf(base);
  ClassDef* cls = ScriptClassNamed(className);
  // The kind decides which slots the adapter calls, so the class must derive from that kind's base
  // class; otherwise a slot could lead to some other method.
  if (!cls || !DerivesFrom(*cls, BehaviourClassName(kind))) {
    if (gLogLevel >= kLogError)
      LogWithUTF8(kLogError, L"%s",
                  "Behaviour component: no script class " + className + " derived from " + BehaviourClassName(kind));
    return nullptr;
  }
  const FunctionDef* constructor = FirstConstructor(*cls);
  TCodeGeneration* codeGeneration = ScriptEngine().GetCodeGeneration();
  // Stays null when the class has no constructor, when there is no code generation, or when the
  // constructor has no code; the component then yields no behaviour.
  void* code = constructor && codeGeneration ? codeGeneration->CodeOf(*constructor).entry : nullptr;
  if (!code) return nullptr;
  const std::vector<const bpParam*> parameters = Parameters(*constructor);
  const TComponentArguments arguments(parameters, TQelObjRef(owner), entity, data, GetComponentLinks(*component));
  const uint64_t made = CallComponentConstructor(code, parameters, arguments.Words());
  if (!made) return nullptr;
  // No reference is added, unlike in Attach: the adapter takes over the one that comes with the
  // new object.
  return std::make_unique<TScriptComponentBehaviour>(*reinterpret_cast<BehaviourHandle*>(made), kind);
}

void TScriptBehaviourServices::RenderBehaviours(TObject* object) {
  if (!object) return;
  ForEachBehaviour(object->GetBehaviours(), [](TComponentBehaviour& behaviour) { behaviour.Render(); });
}

void TScriptBehaviourServices::CallGuarded(TScriptObject* callback) {
  if (!callback) return;
  void* closure = callback;
  // Keeps the caller's reference to the callback; giving that up is the job of Release.
  GuardedCall([closure] { CallBehaviourHook(closure, kClosureCodeSlot); });
}

void TScriptBehaviourServices::Release(TScriptObject* callback) {
  if (callback) StructDeref(callback);
}
