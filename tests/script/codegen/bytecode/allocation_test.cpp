// Bytecode calls take all their memory from the native stack: a recursive run allocates
// nothing on the heap.
#include "base/script_guard.h"
#include "script/ast/bp_type.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/stackcode/operator_routines.h"
#include "script/codegen/bytecode/bytecode_registry.h"
#include "script/codegen/bytecode/interpreter.h"
#include "script/codegen/bytecode/interpreter_generator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
  if (gCounting) ++gAllocations;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

uint64_t Word(int32_t value) { return static_cast<uint64_t>(value); }

/// A two-operand operator routine applied to what the two emitters leave in acc.
template <class TLeft, class TRight>
void Operator(Generator& generator, uint64_t code, TLeft&& left, TRight&& right) {
  generator.EmitOp(sBeginCall);
  left();
  generator.EmitOp(sPush);
  right();
  generator.EmitOp(sPush);
  generator.Emit(sPointer, OperatorRoutineWord(code));
  generator.Emit(sCallValue, 0);
}

TEST(BytecodeCalls, ARecursiveRunAllocatesNothing) {
  constexpr uint64_t kLessThan = 79, kAdd = 14, kSubtract = 18;
  FunctionDef fib;
  InterpreterGenerator generator;
  generator.EmitParameters(IntType, {&IntType}, false);
  const int32_t recurse = generator.NewLabel();
  auto parameter = [&] { generator.Emit(sLoadParam4, 0); };
  auto constant = [&](uint64_t value) { return [&generator, value] { generator.Emit(sValue, value); }; };
  Operator(generator, kLessThan, parameter, constant(2));
  generator.Emit(sJmpIfFalse, Word(recurse));
  parameter();
  generator.EmitOp(sRet);
  generator.PlaceLabel(recurse);
  auto call = [&](uint64_t less) {
    return [&, less] {
      generator.EmitOp(sBeginCall);
      Operator(generator, kSubtract, parameter, constant(less));
      generator.EmitOp(sPush);
      generator.EmitFunction(fib);
      generator.Emit(sCallValue, 0);
    };
  };
  Operator(generator, kAdd, call(1), call(2));
  generator.EmitOp(sRet);
  void* code = generator.Assemble(nullptr);
  RegisterBytecode(&fib, code);
  generator.Link();
  const uint64_t argument = 15;
  uint64_t result = 0;
  gAllocations = 0;
  gCounting = true;
  const bool finished = GuardedCall([&] { result = InterpreterRun(code, {&argument, 1}); });
  gCounting = false;
  ClearBytecodeRegistry();
  EXPECT_TRUE(finished);
  EXPECT_EQ(result, 610u);
  EXPECT_EQ(gAllocations.load(), 0);
}

}  // namespace
