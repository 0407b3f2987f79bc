// The native behaviour classes: every hook an empty routine, constructors that take the engine
// object's handle, a destructor that releases it.
#include "script/binding/behaviour_classes.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/type_names.h"
#include "script/binding/handle_natives.h"
#include "script/binding/qel_handles.h"
#include "script/binding/registration_parts.h"
#include "script/builtins/native_classes.h"
#include "script/runtime/script_objects.h"

#include <new>

namespace {

// Supplies the native side of the behaviour classes: virtual tables filled with empty hooks,
// constructors and destructors, and the calls through a table's slots.
// InstallBehaviourNativeClasses publishes the tables first; once the library classes exist,
// CompleteBehaviourClasses adds the members to them. At run time a caller takes a slot number from
// BehaviourSlotsOf and hands it to CallBehaviourHook, which does nothing if the slot is absent.
// The count covers the two destructor slots 0 and 1 plus the longest hook list, Game's nine in
// slots 2 to 10.
constexpr int32_t kSlotCount = 11;

void NoDestructor(void*) {}
void DeletingDestructor(void* self) { ScriptFree(self); }
// One routine stands in for hooks of every signature, as it reads none of its arguments. Its
// address also marks a slot as not overridden, see OverridesBehaviourHook.
void EmptyHook() {}

/// One table per class: the word before the address point (no class record), then the slots.
struct TNativeTable {
  // Slot n lies in words[n + 1], because word 0 sits before the address point; Game's
  // sceneChanged, slot 10, is words[11].
  void* words[kSlotCount + 1];
  TNativeTable() {
    words[0] = nullptr;
    words[1] = reinterpret_cast<void*>(&NoDestructor);
    words[2] = reinterpret_cast<void*>(&DeletingDestructor);
    for (int32_t slot = 2; slot < kSlotCount; ++slot) words[slot + 1] = reinterpret_cast<void*>(&EmptyHook);
  }
  // Objects point here, not at words[0], so slot 0 is the first destructor and the class record
  // word is found at index -1.
  void* AddressPoint() { return &words[1]; }
};

// Indexed by TBehaviourKind, with AudioSource at kBehaviourKindCount.
TNativeTable gNativeTables[kBehaviourKindCount + 1];  // the last one is AudioSource's

// The hook slots of each class, in its descriptor record's order from slot 2 on.
const TBehaviourSlots kSlots[kBehaviourKindCount] = {
    // Game: Awake OnDestroy FixedUpdate Update Render MouseEvent KeyboardEvent ControllerEvent SceneChanged
    {.awake = 2, .onDestroy = 3, .fixedUpdate = 4, .update = 5, .render = 6, .mouseEvent = 7, .keyboardEvent = 8,
     .controllerEvent = 9, .sceneChanged = 10},
    // Object: Awake OnDestroy FixedUpdate Update Render MouseEvent OnContact OnContactEnd
    {.awake = 2, .onDestroy = 3, .fixedUpdate = 4, .update = 5, .render = 6, .mouseEvent = 7, .onContact = 8,
     .onContactEnd = 9},
    // Character: Awake OnDestroy OnStateChange MouseEvent Render Update FixedUpdate
    {.awake = 2, .onDestroy = 3, .fixedUpdate = 8, .update = 7, .render = 6, .mouseEvent = 5, .onStateChange = 4},
    // Scene: BeginScene EndScene MouseEvent Render Update FixedUpdate
    {.fixedUpdate = 7, .update = 6, .render = 5, .mouseEvent = 4, .beginScene = 2, .endScene = 3},
    // Button and Interface: Awake OnDestroy MouseEvent Render Update FixedUpdate
    {.awake = 2, .onDestroy = 3, .fixedUpdate = 7, .update = 6, .render = 5, .mouseEvent = 4},
    {.awake = 2, .onDestroy = 3, .fixedUpdate = 7, .update = 6, .render = 5, .mouseEvent = 4},
};

// This and the two arrays below are indexed by TBehaviourKind, so a new kind needs an entry at the
// same position in each, and in kSlots.
const char* const kClassNames[kBehaviourKindCount] = {"GameBehaviour",  "ObjectBehaviour", "CharacterBehaviour",
                                                      "SceneBehaviour", "ButtonBehaviour", "InterfaceBehaviour"};
const char* const kOwnerClassNames[kBehaviourKindCount] = {"Game", "Object", "Character", "Scene", "Button", "Interface"};
const char* const kOwnerParameterNames[kBehaviourKindCount] = {"game",  "object", "character",
                                                               "scene", "button", "interface"};

/// Sets the plain handle table and the count, and holds the owner's engine object.
BehaviourHandle* ConstructHandle(BehaviourHandle* self, const QelObj* owner) {
  if (!self) return self;
  self->vtable = QelObjPlainTable();
  self->count = 1;
  // The memory is raw at this point, so the reference is constructed in place; assigning would
  // treat leftover bytes as a live reference.
  new (&self->object) TQelObjRef(ObjectOf(owner));
  return self;
}

// Takes no id and leaves the id field unwritten.
BehaviourHandle* ConstructGameBehaviour(BehaviourHandle* self, const QelObj* game) { return ConstructHandle(self, game); }

BehaviourHandle* ConstructBehaviour(BehaviourHandle* self, const QelObj* owner, int32_t id) {
  if (ConstructHandle(self, owner)) self->id = id;
  return self;
}

// Ends only the engine reference; the object's memory is not freed here. The second argument is
// ignored.
void ReleaseBehaviour(BehaviourHandle* self, int32_t) {
  if (self) self->object.~TQelObjRef();
}

struct AudioSourceObject {
  void** vtable;
  uint64_t word;
};

AudioSourceObject* ConstructAudioSource(AudioSourceObject* self) {
  if (!self) return self;
  self->vtable = static_cast<void**>(gNativeTables[kBehaviourKindCount].AddressPoint());
  self->word = 0;
  return self;
}

ClassDef* Library(const char* name) {
  auto* found = LibraryClasses().Find(name);
  return found ? found->value : nullptr;
}

// The types include the object itself first, while the names cover only the parameters after it.
// The list of names must therefore be at least one shorter than that of the types.
void AddConstructor(ClassDef& cls, void* entry, std::initializer_list<bpType> types,
                    std::initializer_list<const char*> names) {
  const bpType self = bpType::Named(kClassKind, static_cast<uint16_t>(cls.nameId));
  Owned<FunctionDef> constructor = MakeNative("", entry, self, types);
  constructor->functionKind = kConstructorFunction;
  constructor->ownerClass = &cls;
  auto type = types.begin();
  for (const char* name : names) {
    auto parameter = MakeNode<bpParam>();
    parameter->name = name;
    // The increment comes first to step over the self type: with {self, owner, int} and {"object",
    // "id"}, "object" gets owner and "id" gets int.
    parameter->type = *++type;
    constructor->parameters.push_back(std::move(parameter));
  }
  // Requires cls.constructors to be an existing OverloadNode; CompleteBehaviourClasses checks for
  // null before calling.
  static_cast<OverloadNode&>(*cls.constructors).overloads.push_back(std::move(constructor));
}

void AddIdField(ClassDef& cls) {
  auto field = MakeNode<VariableDef>();
  field->owner = &cls;
  field->name = "ID";
  field->type = std::make_unique<bpType>(IntType);
  cls.fields.push_back(std::move(field));
}

}  // namespace

// Slot numbers differ between classes: update is 5 for Game, 7 for Character and 6 for Scene.
// Callers must look them up by the object's own kind. A kind out of range gets a record with -1
// everywhere, which turns hook calls into no-ops.
const TBehaviourSlots& BehaviourSlotsOf(TBehaviourKind kind) {
  static const TBehaviourSlots none;
  return kind >= 0 && kind < kBehaviourKindCount ? kSlots[kind] : none;
}

const char* BehaviourClassName(TBehaviourKind kind) {
  return kind >= 0 && kind < kBehaviourKindCount ? kClassNames[kind] : "";
}

void* BehaviourSlot(const void* behaviour, int32_t slot) {
  if (!behaviour || slot < 0) return nullptr;
  // The table pointer is the first word of the object. The slot has no upper bound check, so it
  // must come from the record of the object's own class.
  void* const* table = *static_cast<void* const* const*>(behaviour);
  return table ? table[slot] : nullptr;
}

void CallBehaviourHook(void* behaviour, int32_t slot) {
  // The overloads differ only in the arguments passed on. The caller must choose the one matching
  // the hook's signature, since the cast leaves nothing to check it.
  if (void* entry = BehaviourSlot(behaviour, slot)) reinterpret_cast<void (*)(void*)>(entry)(behaviour);
}

void CallBehaviourHook(void* behaviour, int32_t slot, int32_t value) {
  if (void* entry = BehaviourSlot(behaviour, slot)) reinterpret_cast<void (*)(void*, int32_t)>(entry)(behaviour, value);
}

void CallBehaviourHook(void* behaviour, int32_t slot, const void* record) {
  if (void* entry = BehaviourSlot(behaviour, slot))
    reinterpret_cast<void (*)(void*, const void*)>(entry)(behaviour, record);
}

void CallBehaviourHook(void* behaviour, int32_t slot, const void* record, int32_t value) {
  if (void* entry = BehaviourSlot(behaviour, slot))
    reinterpret_cast<void (*)(void*, const void*, int32_t)>(entry)(behaviour, record, value);
}

bool OverridesBehaviourHook(const void* behaviour, int32_t slot) {
  void* entry = BehaviourSlot(behaviour, slot);
  // An absent slot or null object gives false, so callers can use this to skip preparing arguments
  // for a hook that would do nothing.
  return entry && entry != reinterpret_cast<void*>(&EmptyHook);
}

void InstallBehaviourNativeClasses() {
  void** globals[] = {&gGameBehaviourNativeClass,  &gObjectBehaviourNativeClass, &gCharacterBehaviourNativeClass,
                      &gSceneBehaviourNativeClass, &gButtonBehaviourNativeClass, &gInterfaceBehaviourNativeClass,
                      &gAudioSourceNativeClass};
  // The order of globals must match that of gNativeTables: the kinds in enum order, then
  // AudioSource.
  for (size_t n = 0; n < std::size(globals); ++n) *globals[n] = gNativeTables[n].AddressPoint();
}

// Each run appends constructors and ID fields without looking for existing ones, so it must run
// once per set of class definitions.
void CompleteBehaviourClasses() {
  for (int32_t kind = 0; kind < kBehaviourKindCount; ++kind) {
    ClassDef* cls = Library(kClassNames[kind]);
    // A class that is missing or has no constructor node is passed over, and the rest are still
    // completed.
    if (!cls || !cls->constructors) continue;
    const bpType self = bpType::Named(kClassKind, static_cast<uint16_t>(cls->nameId));
    const bpType owner = ClassTypeNamed(kOwnerClassNames[kind]);
    if (kind == kGameBehaviourKind) {
      AddConstructor(*cls, Routine(&ConstructGameBehaviour), {self, owner}, {kOwnerParameterNames[kind]});
    } else {
      // Every kind but Game takes an id after the owner and exposes it to scripts as the field ID.
      AddConstructor(*cls, Routine(&ConstructBehaviour), {self, owner, IntType}, {kOwnerParameterNames[kind], "id"});
      AddIdField(*cls);
    }
    SetNativeDestructor(*cls, Routine(&ReleaseBehaviour));
  }
  if (ClassDef* audio = Library("AudioSource"); audio && audio->constructors) {
    const bpType self = bpType::Named(kClassKind, static_cast<uint16_t>(audio->nameId));
    AddConstructor(*audio, Routine(&ConstructAudioSource), {self}, {});
    // An AudioSource holds no engine reference, so there is nothing to release.
    SetNativeDestructor(*audio, Routine(&NoDestructor));
  }
}
