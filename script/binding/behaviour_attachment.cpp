// The natives of AttachBehaviour and RemoveBehaviour: the owner's handle first, the behaviour
// second; a null behaviour fails the script call.
#include "script/binding/behaviour_attachment.h"

#include "base/service.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_tables.h"
#include "script/binding/handle_natives.h"
#include "script/binding/qel_handles.h"
#include "script/binding/registration_parts.h"
#include "script/binding/script_game_hosts.h"
#include "script/frontend/script_failures.h"

#include <cstdio>

namespace {

// Adds the attach and remove methods to the owner classes and forwards their calls to the
// installed host. Each kind gets its own instantiation of the two natives, so the kind is fixed at
// compile time and the script passes only owner and behaviour. The names here are indexed by
// TBehaviourKind and must keep its order.
const char* const kOwnerClasses[kBehaviourKindCount] = {"Game", "Object", "Character", "Scene", "Button", "Interface"};

// The null check comes before the host lookup, so a null behaviour fails the call even when no
// host is installed. Without a host the call is logged and does nothing.
TScriptBehaviourHost* Host(BehaviourHandle* behaviour, const char* method) {
  if (!behaviour) {
    // Static, so the text outlives this frame when ScriptFail leaves it.
    static char message[64];
    std::snprintf(message, sizeof message, "%s: the behaviour is null", method);
    ScriptFail(message);
  }
  TScriptBehaviourHost* host = ScriptGameHosts().behaviours;
  if (!host) LogServiceMissing(L"script behaviour host");
  return host;
}

template <TBehaviourKind Kind>
void Attach(QelObj* owner, BehaviourHandle* behaviour) {
  // Dereferencing the behaviour relies on Host having already failed the call for null.
  if (TScriptBehaviourHost* host = Host(behaviour, "AttachBehaviour")) host->Attach(Kind, ObjectOf(owner), *behaviour);
}

template <TBehaviourKind Kind>
void Remove(QelObj* owner, BehaviourHandle* behaviour) {
  if (TScriptBehaviourHost* host = Host(behaviour, "RemoveBehaviour")) host->Remove(Kind, ObjectOf(owner), *behaviour);
}

template <TBehaviourKind Kind>
void AddMethods() {
  auto* owner = LibraryClasses().Find(kOwnerClasses[Kind]);
  // An owner class absent from the library is skipped, so the classes must be registered first.
  if (!owner || !owner->value) return;
  const bpType ownerType = ClassTypeNamed(kOwnerClasses[Kind]);
  const bpType behaviourType = ClassTypeNamed(BehaviourClassName(Kind));
  AddReceiverMethod(*owner->value, "AttachBehaviour", Routine(&Attach<Kind>), VoidType, {ownerType, behaviourType});
  AddReceiverMethod(*owner->value, "RemoveBehaviour", Routine(&Remove<Kind>), VoidType, {ownerType, behaviourType});
}

}  // namespace

void RegisterBehaviourAttachment() {
  AddMethods<kGameBehaviourKind>();
  AddMethods<kObjectBehaviourKind>();
  AddMethods<kCharacterBehaviourKind>();
  AddMethods<kSceneBehaviourKind>();
  AddMethods<kButtonBehaviourKind>();
  AddMethods<kInterfaceBehaviourKind>();
}
