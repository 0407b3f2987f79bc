// The behaviour base classes that scripts derive from: their native objects and virtual tables,
// the slot of each hook per class, and the calls of those slots.
#pragma once

#include "data/qelobjref.h"

#include <cstdint>

/// The classes in the order the engine names their owners.
enum TBehaviourKind {
  kGameBehaviourKind,
  kObjectBehaviourKind,
  kCharacterBehaviourKind,
  kSceneBehaviourKind,
  kButtonBehaviourKind,
  kInterfaceBehaviourKind,
  kBehaviourKindCount
};

/// A behaviour object as its native constructor leaves it; script classes add their fields after.
struct BehaviourHandle {
  void** vtable;
  uint64_t count;
  TQelObjRef object;
  int32_t id;  ///< not read for a GameBehaviour
};

/// The virtual-table slot of each hook in one class; -1 where the class has no such hook.
struct TBehaviourSlots {
  int32_t awake = -1;
  int32_t onDestroy = -1;
  int32_t fixedUpdate = -1;
  int32_t update = -1;
  int32_t render = -1;
  int32_t mouseEvent = -1;
  int32_t keyboardEvent = -1;
  int32_t controllerEvent = -1;
  int32_t sceneChanged = -1;
  int32_t onContact = -1;
  int32_t onContactEnd = -1;
  int32_t onStateChange = -1;
  int32_t beginScene = -1;
  int32_t endScene = -1;
};
const TBehaviourSlots& BehaviourSlotsOf(TBehaviourKind kind);
/// AudioSource's one hook, FillBuffer(buffer: float[], count: int).
inline constexpr int32_t kFillBufferSlot = 2;
/// The script class name of the kind ("GameBehaviour" ...).
const char* BehaviourClassName(TBehaviourKind kind);

/// A slot's entry: the script's override, the empty native, or null (no such slot).
void* BehaviourSlot(const void* behaviour, int32_t slot);
/// Calls the hook in the slot with the arguments after the object; nothing for slot -1 or an
/// empty entry. A script failure raises through the caller's guard.
void CallBehaviourHook(void* behaviour, int32_t slot);
void CallBehaviourHook(void* behaviour, int32_t slot, int32_t value);
void CallBehaviourHook(void* behaviour, int32_t slot, const void* record);
void CallBehaviourHook(void* behaviour, int32_t slot, const void* record, int32_t value);
/// Whether the slot holds a script override rather than the class's empty native.
bool OverridesBehaviourHook(const void* behaviour, int32_t slot);

/// Points the native-class globals of the descriptor table at the behaviour classes' tables, so
/// that the hooks a script does not override keep the empty natives. Before the registration.
void InstallBehaviourNativeClasses();
/// The members the descriptor table's records lack: the constructor taking the engine object
/// (and the id), the destructor releasing it, and the field ID.
void CompleteBehaviourClasses();
