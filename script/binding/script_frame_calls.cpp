// Delayed script calls through the game control, and the lists of Qel.MainLoop and Qel.IIEvent.
#include "script/binding/script_frame_calls.h"

#include "base/log.h"
#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/binding/handler_lists.h"
#include "script/binding/script_game_hosts.h"
#include "script/frontend/script_calls.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/script_objects.h"

#include <vector>

namespace {

// The list is built on first use and stays at one address for the whole process, because
// QelIIEvent hands that address to scripts.
TScriptHandlerList& IIEventHandlers() {
  static TScriptHandlerList handlers;
  return handlers;
}

/// A coroutine's "Resume"; slot 2, a closure's body, for anything else.
void* DelayedCode(void* object) {
  // The code is picked from the object's own table, since closures and coroutines arrive here as
  // the same untyped pointer.
  void** table = ObjectStart(object)->vtable;
  const ClassHeader* header = HeaderOfTable(table);
  // A definition is read only behind a header that carries the script mark; a table without one
  // goes straight to slot 2.
  const ClassDef* cls = header && header->mark == kScriptHeaderMark ? header->definition : nullptr;
  const INode* resume = cls ? FindMember(cls, "Resume") : nullptr;
  if (resume && resume->kind == kFunctionDefNode) {
    const int32_t slot = static_cast<const FunctionDef*>(resume)->vtableSlot;
    if (slot >= 2) return table[slot];
  }
  return table[2];
}

// Common path of the three natives, with caller naming the script function in messages. A null
// object or a full list fails the script, while a missing host only logs and drops the call. No
// reference is taken here, as the host takes its own.
void Queue(void* object, double delayMs, const char* caller) {
  if (!object) ScriptFail((std::string(caller) + ": nothing to call").c_str());
  TScriptDelayHost* host = ScriptGameHosts().delays;
  if (!host) {
    if (gLogLevel >= kLogWarning) LogWithUTF8(kLogWarning, L"%s: no game runs to call it", std::string(caller));
    return;
  }
  // Calls that queue more of themselves fail the script once the list is full, not the frame.
  if (!host->AddDelayedCall(object, delayMs))
    ScriptFail((std::string(caller) + ": too many delayed calls are waiting").c_str());
}

// The entries are swapped out before the first deref, so a destructor that reaches the list again
// finds it empty instead of changing the vector being walked.
void Release(TScriptHandlerList& list) {
  std::vector<void*> entries;
  entries.swap(list.entries);
  for (void* entry : entries) StructDeref(entry);
}

}  // namespace

void RunDelayedScriptObject(void* object) {
  if (!object) return;
  // The result and the outcome of the call are both dropped: a delayed call that fails is not
  // queued again here.
  uint64_t ignored = 0;
  TryRunScriptMethod(DelayedCode(object), reinterpret_cast<uint64_t>(object), ignored);
}

void QelSetDelay(float delayMs, void* closure) { Queue(closure, static_cast<double>(delayMs), "Qel.SetDelay"); }

void DelayScriptObject(void* coroutine, int32_t delayMs) { Queue(coroutine, static_cast<double>(delayMs), "Delay"); }

void DelayToNextFrame(void* coroutine) { Queue(coroutine, 0.0, "NextFrame"); }

void QelMainLoop(TScriptHandlerList** result) { *result = &ScriptMainLoopHandlers(); }

void QelIIEvent(TScriptHandlerList** result) { *result = &IIEventHandlers(); }

TScriptHandlerList& ScriptMainLoopHandlers() {
  static TScriptHandlerList handlers;
  return handlers;
}

void CallScriptMainLoop() {
  if (ScriptMainLoopHandlers().entries.empty()) return;
  // The loop walks the retained entries and not the live list, which a running closure may change.
  const TRetainedEntries closures(ScriptMainLoopHandlers());
  for (void* closure : closures.Entries()) {
    uint64_t ignored = 0;
    TryRunScriptMethod(ListedMethod(closure), reinterpret_cast<uint64_t>(closure), ignored);
  }
}

void ReleaseScriptFrameLists() {
  Release(ScriptMainLoopHandlers());
  Release(IIEventHandlers());
}
