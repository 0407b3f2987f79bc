// Guarded entries into script code, in either execution mode.
#include "script/frontend/script_calls.h"

#include "base/log.h"
#include "base/script_guard.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_names.h"
#include "script/frontend/code_generation.h"

#include <initializer_list>
#include <span>

namespace {

using TNoArguments = uint64_t (*)();
using TOneArgument = uint64_t (*)(uint64_t);
using TTwoArguments = uint64_t (*)(uint64_t, uint64_t);
using TThreeArguments = uint64_t (*)(uint64_t, uint64_t, uint64_t);
using TFourArguments = uint64_t (*)(uint64_t, uint64_t, uint64_t, uint64_t);
using TFiveArguments = uint64_t (*)(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t);

/// Runs call under a new guard level; 0 when a failure report ended it or it was refused.
template <class TCall>
uint64_t Guarded(void* code, TCall&& call) {
  // CodeEntry yields null for a function it finds no code for, so its callers rely on this check
  // instead of testing the pointer themselves.
  if (!code) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"A script function without code was called");
    return 0;
  }
  // The level is declared outside the try block, so it still stands while a handler below runs and
  // ends only when this function returns.
  TScriptGuardLevel level(__builtin_frame_address(0));
  if (!level.Entered()) return 0;
  try {
    return call();
  } catch (const TScriptError&) {
    // The failure reports log their message and stack trace before they throw TScriptError, so
    // nothing is logged a second time here.
    return 0;
  } catch (const std::exception& failure) {
    // Out of memory in a native, or a run-time error of a context without a handler.
    ReportGuardedFailure(failure.what());
    return 0;
  }
}

/// As Guarded, telling a call that returned 0 from one that failed or was refused.
template <class TCall>
bool TryGuarded(void* code, uint64_t& result, TCall&& call) {
  // The flag is set only after call() has come back. A null code, a refused level or an exception
  // skips that line, so result is 0 and the flag stays false, while a script that really returned
  // 0 leaves it true.
  bool returned = false;
  result = Guarded(code, [&call, &returned] {
    const uint64_t value = call();
    returned = true;
    return value;
  });
  return returned;
}

uint64_t Interpret(void* code, std::span<const uint64_t> arguments) {
  TCodeGeneration* codeGeneration = ScriptEngine().GetCodeGeneration();
  return codeGeneration ? codeGeneration->InterpreterRun(code, arguments) : 0;
}

// Lets callers write the arguments in braces. The span refers to the list's own array, which lives
// until the calling expression ends, so it must not be kept beyond the run.
uint64_t Interpret(void* code, std::initializer_list<uint64_t> arguments) {
  return Interpret(code, std::span(arguments.begin(), arguments.size()));
}

// Calls machine code through a pointer type chosen by the argument count, each argument being
// passed as a 64-bit integer. The default case reads a[4], so a caller must not pass more than
// five; CallScriptFunction checks this beforehand, and the other callers here pass none or one.
uint64_t CallNative(void* code, std::span<const uint64_t> a) {
  switch (a.size()) {
    case 0: return reinterpret_cast<TNoArguments>(code)();
    case 1: return reinterpret_cast<TOneArgument>(code)(a[0]);
    case 2: return reinterpret_cast<TTwoArguments>(code)(a[0], a[1]);
    case 3: return reinterpret_cast<TThreeArguments>(code)(a[0], a[1], a[2]);
    case 4: return reinterpret_cast<TFourArguments>(code)(a[0], a[1], a[2], a[3]);
    default: return reinterpret_cast<TFiveArguments>(code)(a[0], a[1], a[2], a[3], a[4]);
  }
}

void* CodeEntry(const FunctionDef& definition) {
  TCodeGeneration* codeGeneration = ScriptEngine().GetCodeGeneration();
  return codeGeneration ? codeGeneration->CodeOf(definition).entry : nullptr;
}

/// The constructor of type MemFuncPtr<cls, argument>, or null.
const FunctionDef* FindConstructor(const ClassDef& cls, int32_t argumentNameId) {
  // A negative id has to be turned away before the cast to uint16_t below, which would make it a
  // valid-looking one: -1 would become 65535.
  if (argumentNameId < 0 || !cls.constructors || cls.constructors->kind != kOverloadNode) return nullptr;
  // The constructor is recognised by its whole signature. For a class C, CallConstructor passes
  // C's own id and so looks for MemFuncPtr<C, C>, while CallConstructorWith passes the id of its
  // type name X and looks for MemFuncPtr<C, X>.
  const bpType wanted(kMemFuncPtrKind, bpType::Named(kClassKind, static_cast<uint16_t>(cls.nameId)),
                      bpType::Named(kClassKind, static_cast<uint16_t>(argumentNameId)));
  for (const NodePtr& overload : static_cast<const OverloadNode&>(*cls.constructors).overloads)
    if (overload && overload->kind == kFunctionDefNode) {
      const auto& constructor = static_cast<const FunctionDef&>(*overload);
      if (TypesEqual(constructor.functionType, wanted)) return &constructor;
    }
  return nullptr;
}

}  // namespace

uint64_t RunScriptNative(void* code) {
  uint64_t result = 0;
  TryRunScriptNative(code, result);
  return result;
}

bool TryRunScriptNative(void* code, uint64_t& result) {
  return TryGuarded(code, result, [code] {
    // InterpreterMode decides what code means: the interpreter gets it as a handle to run,
    // otherwise it is jumped to as a machine address. The same choice is made in each entry below.
    return InterpreterMode ? Interpret(code, std::span<const uint64_t>()) : CallNative(code, {});
  });
}

bool TryRunScriptMethod(void* code, uint64_t object, uint64_t& result) {
  return TryGuarded(code, result, [code, object] {
    // The span points at the lambda's own copy of object, which lives until the guarded call is
    // over.
    const std::span<const uint64_t> arguments(&object, 1);
    return InterpreterMode ? Interpret(code, arguments) : CallNative(code, arguments);
  });
}

uint64_t CallScriptFunction(void* code, std::span<const uint64_t> arguments) {
  // Checked in both modes and before a guard level is taken, so too many arguments give the same
  // result whether the code is interpreted or native.
  if (arguments.size() > kMaxScriptFunctionArguments) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError, L"A script function was called with %d arguments; at most %d are passed",
                 static_cast<int>(arguments.size()), static_cast<int>(kMaxScriptFunctionArguments));
    return 0;
  }
  return Guarded(code, [code, arguments] {
    return InterpreterMode ? Interpret(code, arguments) : CallNative(code, arguments);
  });
}

uint64_t CallConstructor(const ClassDef& cls) {
  const FunctionDef* constructor = FindConstructor(cls, cls.nameId);
  return constructor ? RunScriptNative(CodeEntry(*constructor)) : 0;
}

uint64_t CallConstructorWith(const ClassDef& cls, const std::string& typeName, uint64_t value) {
  const FunctionDef* constructor = FindConstructor(cls, InternTypeName(typeName));
  if (!constructor) return 0;
  void* code = CodeEntry(*constructor);
  return Guarded(code, [code, value] {
    // The two modes take the value in different places. Native code gets 0 as its first argument
    // and the value as its second, the interpreter gets the value alone: for 7 that is code(0, 7)
    // against {7}.
    return InterpreterMode ? Interpret(code, {value}) : reinterpret_cast<TTwoArguments>(code)(0, value);
  });
}

void CallMember(const ClassDef& cls, const std::string& name, uint64_t first, uint64_t second) {
  const auto* member = cls.members.Find(name);
  // Only a single function definition is called. A name that holds something else, such as an
  // overload set, is passed over without a log entry.
  if (!member || !member->value || member->value->kind != kFunctionDefNode) return;
  void* code = CodeEntry(static_cast<const FunctionDef&>(*member->value));
  // The result is dropped, so the caller cannot tell a failed call from a completed one, except by
  // the log.
  Guarded(code, [code, first, second] {
    return InterpreterMode ? Interpret(code, {first, second}) : reinterpret_cast<TTwoArguments>(code)(first, second);
  });
}
