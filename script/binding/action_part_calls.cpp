// Finding "__ActionPartsOX::__ap<id>" and calling it, and the resume of its coroutines.
#include "script/binding/action_part_calls.h"

#include "base/tstring.h"
#include "script/ast/class_def.h"
#include "script/ast/coroutine_lowering.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/type_names.h"
#include "script/frontend/code_generation.h"
#include "script/frontend/script_calls.h"
#include "script/runtime/script_objects.h"

#include <memory>

namespace {

/// A statement's coroutine object (one counted reference) and the table slot of its resume.
struct TPartCoroutine {
  void* object = nullptr;
  // -1 means no slot was found; ResumeActionPartCoroutine then returns false without a call.
  int32_t resumeSlot = -1;
};

const FunctionDef* FindPartFunction(int32_t partId) {
  const auto* actionParts = GameClasses().Find(TypeNameById(kActionPartsName));
  if (!actionParts || !actionParts->value) return nullptr;
  // The id is part of the member name: part 12 is looked up as "__ap12".
  const auto* member = actionParts->value->members.Find(ToUTF8(TString::Format(L"__ap%d", partId)));
  if (!member || !member->value || member->value->kind != kFunctionDefNode) return nullptr;
  return static_cast<const FunctionDef*>(member->value);
}

void* CodeOf(const FunctionDef& function) {
  TCodeGeneration* codeGeneration = ScriptEngine().FindCodeGeneration();
  return codeGeneration ? codeGeneration->CodeOf(function).entry : nullptr;
}

/// The slot of "Resume" in the coroutine's class, which every state machine overrides.
int32_t ResumeSlot(const ClassDef& coroutineClass) {
  const INode* resume = FindMember(&coroutineClass, "Resume");
  return resume && resume->kind == kFunctionDefNode ? static_cast<const FunctionDef*>(resume)->vtableSlot : -1;
}

}  // namespace

// The return value only tells whether the part exists. When it doesn't, holds is left untouched;
// when the call fails, the result is still true, with holds false.
bool RunActionPartCondition(int32_t partId, bool& holds) {
  const FunctionDef* function = FindPartFunction(partId);
  if (!function) return false;
  uint64_t result = 0;
  const bool returned = TryRunScriptNative(CodeOf(*function), result);
  // A condition that waits made a coroutine, not an answer.
  if (returned && IsCoroutineType(function->returnType)) {
    // Nothing will resume this coroutine, so the reference the call returned is dropped here and
    // the condition counts as false.
    StructDeref(reinterpret_cast<void*>(result));
    result = 0;
  }
  // Only the low byte carries a bool result, the rest may be leftovers: 0x1200 reads as false,
  // 0x1201 as true.
  holds = returned && (result & 0xFF) != 0;
  return true;
}

void* StartActionPartStatement(int32_t partId) {
  const FunctionDef* function = FindPartFunction(partId);
  if (!function) return nullptr;
  uint64_t result = 0;
  const bool returned = TryRunScriptNative(CodeOf(*function), result);
  const ClassDef* coroutineClass = function->returnType.definition;
  if (!returned || !result || !IsCoroutineType(function->returnType) || !coroutineClass) return nullptr;
  auto coroutine = std::make_unique<TPartCoroutine>();
  // The returned reference passes to the handle, and ReleaseActionPartCoroutine gives it back.
  coroutine->object = reinterpret_cast<void*>(result);
  coroutine->resumeSlot = ResumeSlot(*coroutineClass);
  return coroutine.release();
}

bool ResumeActionPartCoroutine(void* handle) {
  const auto* coroutine = static_cast<const TPartCoroutine*>(handle);
  if (!coroutine || coroutine->resumeSlot < 0) return false;
  // Goes through the object's own table, so the state machine's override of "Resume" runs,
  // whatever class the slot was found in.
  void* code = ObjectStart(coroutine->object)->vtable[coroutine->resumeSlot];
  uint64_t result = 0;
  // False covers both a finished coroutine and a failed call; the handle must be released in
  // either case.
  return TryRunScriptMethod(code, reinterpret_cast<uint64_t>(coroutine->object), result) && (result & 0xFF) != 0;
}

void ReleaseActionPartCoroutine(void* handle) {
  // Takes the handle back into ownership, so it is freed on return; null is accepted and does
  // nothing.
  std::unique_ptr<TPartCoroutine> coroutine(static_cast<TPartCoroutine*>(handle));
  if (coroutine) StructDeref(coroutine->object);
}
