// The dispatch loop of the bytecode interpreter.
#include "script/codegen/bytecode/interpreter.h"

#include "script/ast/class_records.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/codegen/bytecode/opcodes.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/script_objects.h"

#include <alloca.h>
#include <cstring>

namespace {

using W = uint64_t;

// Beyond these a function's frame is refused rather than overflowing the native stack.
constexpr W kMaxFrameBytes = W{4} << 20;
constexpr W kMaxArgumentWords = W{1} << 16;

inline W Word(const uint8_t* at) {
  W value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
inline uint32_t Load4(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
inline void Store4(uint8_t* at, W value) {
  const auto narrow = static_cast<uint32_t>(value);
  std::memcpy(at, &narrow, sizeof narrow);
}
inline void Store8(uint8_t* at, W value) { std::memcpy(at, &value, sizeof value); }
inline W Round16(W bytes) { return (bytes + 15) & ~W{15}; }

bool IsBytecode(W target) { return target >= kUnboundRoutineLimit && *reinterpret_cast<const uint8_t*>(target) == oMaxStack; }

W Execute(const uint8_t* code, const W* parameters);

W CallTarget(W target, bool asMethod, const W* end, int32_t count) {
  if (target < kUnboundRoutineLimit) ScriptFail("call of a function without code");
  if (IsBytecode(target)) return Execute(reinterpret_cast<const uint8_t*>(target), end - count);
  return asMethod ? CallNativeThis(reinterpret_cast<void*>(target), end, count)
                  : CallNative(reinterpret_cast<void*>(target), end, count);
}

/// The object acc points into, or 0 once its last strong reference is gone.
W CheckWeak(W reference) {
  if (!reference) return 0;
  ScriptObject* object = ObjectStart(reinterpret_cast<void*>(reference));
  return (object->count & kStrongMask) == 0 ? 0 : reinterpret_cast<W>(object);
}

/// Parameters are read from the start of the caller's pushes: the first pushed first.
W Execute(const uint8_t* code, const W* parameters) {
  const uint8_t* pc = code;
  W acc = 0, save = 0, save1 = 0, self = 0, thisOffset = 0;
  uint8_t* locals = nullptr;
  W* argumentArea = nullptr;
  W* push = nullptr;
  W* argumentEnd = nullptr;
  W** lists = nullptr;
  W** listTop = nullptr;
  W** listEnd = nullptr;
  for (;;) {
    const uint8_t op = *pc;
    switch (op) {
      case oJmpZ: pc += acc == 0 ? Word(pc + 1) : 9; break;
      case oJmp: pc = reinterpret_cast<const uint8_t*>(Word(pc + 1)); break;
      case oJmpLabel: pc += Word(pc + 1); break;
      case oJmpIfEq:
        pc += static_cast<uint32_t>(acc) == static_cast<uint32_t>(Word(pc + 9)) ? Word(pc + 1) : 17;
        break;
      case oJmpIfNeq:
        pc += static_cast<uint32_t>(acc) != static_cast<uint32_t>(Word(pc + 9)) ? Word(pc + 1) : 17;
        break;
      case oJmpIfTrue: pc += acc == 1 ? Word(pc + 1) : 9; break;
      case oJmpIfFalse: pc += acc == 0 ? Word(pc + 1) : 9; break;
      case oJmpIfLeq:
        pc += static_cast<int32_t>(acc) <= static_cast<int32_t>(Load4(locals + Word(pc + 9))) ? Word(pc + 1) : 17;
        break;
      case oJmpIfGe:
        pc += static_cast<int32_t>(acc) > static_cast<int32_t>(Load4(locals + Word(pc + 9))) ? Word(pc + 1) : 17;
        break;
      case oValue: acc = Word(pc + 1), pc += 9; break;
      case oLoadLocal4: acc = Load4(locals + Word(pc + 1)), pc += 9; break;
      case oLoadLocal8: acc = Word(locals + Word(pc + 1)), pc += 9; break;
      case oLoadParam: acc = *parameters++, pc += 9; break;
      case oLoadLocalPtr: acc = reinterpret_cast<W>(locals + Word(pc + 1)), pc += 9; break;
      case oLoadMemOffset4: acc = Load4(reinterpret_cast<const uint8_t*>(acc + Word(pc + 1))), pc += 9; break;
      case oLoadMemOffset8: acc = Word(reinterpret_cast<const uint8_t*>(acc + Word(pc + 1))), pc += 9; break;
      case oSaveLocal4: Store4(locals + Word(pc + 1), acc), pc += 9; break;
      case oSaveLocal8: Store8(locals + Word(pc + 1), acc), pc += 9; break;
      case oSavePToE4: Store4(reinterpret_cast<uint8_t*>(acc), save), ++pc; break;
      case oSavePToE8: Store8(reinterpret_cast<uint8_t*>(acc), save), ++pc; break;
      case oSaveToP4: Store4(reinterpret_cast<uint8_t*>(save), acc), ++pc; break;
      case oSaveToP8: Store8(reinterpret_cast<uint8_t*>(save), acc), ++pc; break;
      case oSaveThisToLocal: {
        const W incoming = *parameters++;
        if (!self) self = incoming - thisOffset;
        Store8(locals + Word(pc + 1), self);
        pc += 9;
        break;
      }
      case oCall:
      case oCallThis:
      case oCallI:
      case oCallValue:
      case oCallThisValue: {
        if (listTop == lists) ScriptFail("a call without its argument list");
        W* start = *--listTop;
        const auto count = static_cast<int32_t>(push - start);
        const bool fromAcc = op == oCallValue || op == oCallThisValue;
        const W target = fromAcc ? acc : Word(pc + 1);
        acc = CallTarget(target, op == oCallThis || op == oCallThisValue, push, count);
        push = start;
        pc += fromAcc ? 1 : 9;
        break;
      }
      case oBeginCall:
        if (listTop == listEnd) ScriptFail("argument lists nested deeper than the function declared");
        *listTop++ = push, ++pc;
        break;
      case oNull: acc = 0, ++pc; break;
      case oDeref: StructDeref(reinterpret_cast<void*>(acc)), ++pc; break;
      case oIncref: StructIncref(reinterpret_cast<void*>(acc)), ++pc; break;
      case oDec: --acc, ++pc; break;
      case oInc: ++acc, ++pc; break;
      case oThisOffset: thisOffset = Word(pc + 1), pc += 9; break;
      case oOr: acc |= Word(pc + 1), pc += 9; break;
      case oAnd: acc &= Word(pc + 1), pc += 9; break;
      case oPush:
      case oPushThis:
        if (push == argumentEnd) ScriptFail("more arguments pushed than the function declared");
        *push++ = acc, ++pc;
        break;
      case oStack: {
        const W bytes = Round16(Word(pc + 1));
        if (bytes > kMaxFrameBytes) ScriptFail("a function's locals are too large");
        locals = static_cast<uint8_t*>(alloca(bytes ? bytes : 16));
        pc += 9;
        break;
      }
      case oMaxStack: {
        const W words = Word(pc + 1), nesting = Word(pc + 9);
        if (words > kMaxArgumentWords || nesting > kMaxArgumentWords) ScriptFail("a function's argument area is too large");
        argumentArea = static_cast<W*>(alloca(Round16(8 * (words ? words : 1))));
        push = argumentArea, argumentEnd = argumentArea + (words ? words : 1);
        lists = static_cast<W**>(alloca(Round16(8 * (nesting ? nesting : 1))));
        listTop = lists, listEnd = lists + (nesting ? nesting : 1);
        pc += 17;
        break;
      }
      case oSave: save = acc, ++pc; break;
      case oRestore: acc = save, ++pc; break;
      case oSave1: save1 = acc, ++pc; break;
      case oRestore1: acc = save1, ++pc; break;
      case oAdd: acc += Word(pc + 1), pc += 9; break;
      case oSetThis: self = acc, ++pc; break;
      case oRet: return acc;
      case oNullCheck:
        if (!acc) nullcheck_fail();
        ++pc;
        break;
      case oIncrefWeak: StructWeakIncref(reinterpret_cast<void*>(acc)), ++pc; break;
      case oCheckWeak: acc = CheckWeak(acc), ++pc; break;
      default: ++pc; break;  // not an opcode: a one-byte instruction that does nothing
    }
  }
}

}  // namespace

uint64_t InterpreterRun(void* code, std::span<const uint64_t> arguments) {
  if (!code) ScriptFail("call of a function without code");
  return Execute(static_cast<const uint8_t*>(code), arguments.data());
}

uint64_t CallInterpreted(void* code, const uint64_t* end, int32_t count) {
  if (!code) ScriptFail("call of a function without code");
  return Execute(static_cast<const uint8_t*>(code), end - count);
}
