// Entries from native code into compiled script code. Each runs under a guarded call: a
// failure report inside ends only that call, which then yields 0, and a call nested past
// kMaxGuardDepth or made off the main thread is refused with a logged error and yields 0.
#pragma once

#include <cstdint>
#include <span>
#include <string>

class ClassDef;

/// Calls the code at code without arguments; its 64-bit result.
uint64_t RunScriptNative(void* code);
/// As RunScriptNative, telling a failed call from one that returned 0: false when the call
/// was refused or a failure report ended it.
bool TryRunScriptNative(void* code, uint64_t& result);
/// The most arguments CallScriptFunction passes.
constexpr size_t kMaxScriptFunctionArguments = 5;
/// Calls the code with the arguments as 64-bit words; its result, 0 when the call failed or was
/// not made (more than kMaxScriptFunctionArguments arguments: logged, nothing called).
uint64_t CallScriptFunction(void* code, std::span<const uint64_t> arguments);
/// As TryRunScriptNative, for the code of a method taking only its object.
bool TryRunScriptMethod(void* code, uint64_t object, uint64_t& result);
/// Runs the class's constructor that takes no arguments; its result, 0 when it has none.
uint64_t CallConstructor(const ClassDef& cls);
/// Runs the class's constructor that takes one value of the type named typeName (UTF-8).
uint64_t CallConstructorWith(const ClassDef& cls, const std::string& typeName, uint64_t value);
/// Calls the named member function with the two values; nothing happens when the class has no
/// function of that name.
void CallMember(const ClassDef& cls, const std::string& name, uint64_t first, uint64_t second);
