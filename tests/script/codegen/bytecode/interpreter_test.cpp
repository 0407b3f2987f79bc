// The interpreter on assembled stack code: argument order, jumps, weak references, failures
// inside nested calls, interface thunks, scope releases on jumps and native float calls.
#include "base/script_guard.h"
#include "script/ast/bp_type.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/codegen/bytecode/bytecode_registry.h"
#include "script/codegen/bytecode/interpreter.h"
#include "script/codegen/bytecode/interpreter_generator.h"
#include "script/codegen/bytecode/native_trampolines.h"
#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/runtime/script_objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

uint64_t Word(int32_t value) { return static_cast<uint64_t>(value); }

/// Generators kept for as long as their code runs.
class BytecodeTest : public ::testing::Test {
protected:
  void TearDown() override { ClearBytecodeRegistry(); }
  InterpreterGenerator& Make() {
    kept_.push_back(std::make_unique<InterpreterGenerator>());
    return *kept_.back();
  }
  void* Finish(InterpreterGenerator& generator) {
    void* code = generator.Assemble(nullptr);
    generator.Link();
    return code;
  }
  uint64_t Run(void* code, std::vector<uint64_t> arguments = {}) {
    uint64_t result = 0;
    finished_ = GuardedCall([&] { result = InterpreterRun(code, arguments); });
    return result;
  }
  bool finished_ = false;

private:
  std::vector<std::unique_ptr<InterpreterGenerator>> kept_;
};

std::vector<uint64_t> gRecorded;
uint64_t Record(uint64_t a, uint64_t b, uint64_t c) {
  gRecorded = {a, b, c};
  return a * 100 + b * 10 + c;
}

TEST_F(BytecodeTest, ArgumentsRunAndArriveInTheirWrittenOrder) {
  FunctionDef callee;
  InterpreterGenerator& inner = Make();
  inner.EmitParameters(VoidType, {&IntType, &IntType, &IntType}, false);
  inner.EmitOp(sBeginCall);
  for (int parameter = 0; parameter < 3; ++parameter) {
    inner.Emit(sLoadParam4, Word(parameter));
    inner.EmitOp(sPush);
  }
  inner.Emit(sPointer, reinterpret_cast<uint64_t>(&Record));
  inner.Emit(sCallValue, 0);
  inner.EmitOp(sRet);
  RegisterBytecode(&callee, Finish(inner));

  InterpreterGenerator& outer = Make();
  outer.EmitOp(sBeginCall);
  for (uint64_t value : {1, 2, 3}) {
    outer.Emit(sValue, value);
    outer.EmitOp(sPush);
  }
  outer.EmitFunction(callee);
  outer.Emit(sCallValue, 0);
  outer.EmitOp(sRet);
  // The words of the call as they run: 1, 2, 3 as written (side effects keep their order), then
  // the callee.
  const std::vector<uint64_t> expected{sBeginCall, 3, sValue, 1, sPush, sValue, 2, sPush, sValue, 3, sPush};
  ASSERT_GE(outer.ops.size(), expected.size());
  EXPECT_EQ(std::vector<uint64_t>(outer.ops.begin(), outer.ops.begin() + 11), expected);
  EXPECT_EQ(Run(Finish(outer)), 123u);
  EXPECT_EQ(gRecorded, (std::vector<uint64_t>{1, 2, 3}));
}

/// if acc <op> then 20 else 10, with acc set first.
void* Branching(BytecodeTest& test, InterpreterGenerator& generator, uint64_t jump, uint64_t acc, int32_t local,
                int32_t localValue) {
  const int32_t taken = generator.NewLabel();
  if (local >= 0) {
    generator.Emit(sValue, static_cast<uint64_t>(static_cast<uint32_t>(localValue)));
    generator.Emit(sSaveLocal4, Word(local));
  }
  generator.Emit(sValue, acc);
  if (local >= 0) generator.Emit2(jump, Word(local), Word(taken));
  else generator.Emit(jump, Word(taken));
  generator.Emit(sValue, 10);
  generator.EmitOp(sRet);
  generator.PlaceLabel(taken);
  generator.Emit(sValue, 20);
  generator.EmitOp(sRet);
  (void)test;
  return generator.Assemble(nullptr);
}

TEST_F(BytecodeTest, ConditionalJumpsCompareAsSettled) {
  struct Case {
    const char* what;
    uint64_t jump;
    uint64_t acc;
    int32_t local;  ///< its value, for the compares with a local
    bool withLocal;
    bool taken;
  };
  const Case cases[] = {
      {"true on exactly 1", sJmpIfTrue, 1, 0, false, true},
      {"not true on 2", sJmpIfTrue, 2, 0, false, false},
      {"false on 0", sJmpIfFalse, 0, 0, false, true},
      {"5 is not at most -1, signed", sJmpIfLeq, 5, -1, true, false},
      {"-2 is at most -1", sJmpIfLeq, static_cast<uint32_t>(-2), -1, true, true},
      {"0 is greater than -1", sJmpIfGreater, 0, -1, true, true},
      {"-1 is not greater than 0", sJmpIfGreater, static_cast<uint32_t>(-1), 0, true, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    InterpreterGenerator& generator = Make();
    const int32_t local = each.withLocal ? generator.AllocLocal(4, false) : -1;
    EXPECT_EQ(Run(Branching(*this, generator, each.jump, each.acc, local, each.local)), each.taken ? 20u : 10u);
  }
}

TEST_F(BytecodeTest, CaseComparesTakeTheLow32Bits) {
  for (int32_t value : {-1, 7}) {
    InterpreterGenerator& generator = Make();
    const int32_t match = generator.NewLabel();
    // A 4-byte load leaves -1 zero-extended; the case value is written sign-extended.
    generator.Emit(sValue, static_cast<uint32_t>(value));
    generator.Emit2(sJmpIfEq, static_cast<uint64_t>(static_cast<int64_t>(value)), Word(match));
    generator.Emit(sValue, 10);
    generator.EmitOp(sRet);
    generator.PlaceLabel(match);
    generator.Emit(sValue, 20);
    generator.EmitOp(sRet);
    EXPECT_EQ(Run(Finish(generator)), 20u) << value;
  }
}

TEST_F(BytecodeTest, CheckWeakGivesNullOnceTheStrongCountIsZero) {
  for (uint64_t count : {uint64_t{0x10001}, uint64_t{0x10000}}) {
    ScriptObject object{nullptr, count};
    InterpreterGenerator& generator = Make();
    generator.Emit(sValue, reinterpret_cast<uint64_t>(&object));
    generator.EmitOp(sCheckWeak);
    generator.EmitOp(sRet);
    EXPECT_EQ(Run(Finish(generator)), count & kStrongMask ? reinterpret_cast<uint64_t>(&object) : 0u);
  }
}

void* gInnermost = nullptr;
uint64_t gInnerResult = 99;
bool gInnerFinished = true;
uint64_t GuardsTheInnermost() {
  gInnerFinished = GuardedCall([] { gInnerResult = InterpreterRun(gInnermost, {}); });
  if (!gInnerFinished) gInnerResult = 0;
  return 42;
}

TEST_F(BytecodeTest, NullCheckThreeCallsDeepReturnsToTheInnermostGuard) {
  FunctionDef middle, deepest;
  InterpreterGenerator& failing = Make();
  failing.Emit(sValue, 0);
  failing.EmitOp(sNullCheck);
  failing.Emit(sValue, 5);
  failing.EmitOp(sRet);
  RegisterBytecode(&deepest, Finish(failing));
  InterpreterGenerator& calling = Make();  // calls the deepest function, then a guard around it again
  calling.EmitOp(sBeginCall);
  calling.EmitFunction(deepest);
  calling.Emit(sCallValue, 0);
  calling.EmitOp(sRet);
  RegisterBytecode(&middle, Finish(calling));
  gInnermost = BytecodeOf(&middle);
  InterpreterGenerator& outer = Make();
  outer.EmitOp(sBeginCall);
  outer.Emit(sPointer, reinterpret_cast<uint64_t>(&GuardsTheInnermost));
  outer.Emit(sCallValue, 0);
  outer.EmitOp(sRet);
  EXPECT_EQ(Run(Finish(outer)), 42u);
  EXPECT_TRUE(finished_);
  EXPECT_FALSE(gInnerFinished);
  EXPECT_EQ(gInnerResult, 0u);
}

TEST_F(BytecodeTest, InterfaceThunkReachesTheMethodWithThisAdjusted) {
  InterpreterGenerator& method = Make();
  method.EmitParameters(VoidType, {&IntType}, true);  // this only
  method.Emit(sLoadParam8, 0);
  method.EmitOp(sRet);
  void* target = Finish(method);
  alignas(16) uint8_t object[256] = {};
  for (uint64_t offset : {0, 16, 208}) {
    InterpreterGenerator& thunk = Make();
    thunk.Emit(sThisOffset, offset);
    thunk.Emit(sJmp, reinterpret_cast<uint64_t>(target));
    void* code = Finish(thunk);
    EXPECT_EQ(Run(code, {reinterpret_cast<uint64_t>(object) + offset}), reinterpret_cast<uint64_t>(object)) << offset;
  }
}

std::vector<uint64_t> gReleased;
void CountRelease(uint64_t value) { gReleased.push_back(value); }

TEST_F(BytecodeTest, AJumpOutOfThreeScopesReleasesEachOnce) {
  gReleased.clear();
  InterpreterGenerator& generator = Make();
  const int32_t out = generator.NewLabel();
  for (uint64_t value : {1, 2, 3}) {
    generator.EnterScope();
    const int32_t slot = generator.AllocLocalWithRelease(8, reinterpret_cast<uint64_t>(&CountRelease), false);
    generator.Emit(sValue, value);
    generator.Emit(sSaveLocal8, Word(slot));
  }
  generator.Emit(sJmpLabel, Word(out));
  for (int scope = 0; scope < 3; ++scope) generator.LeaveScope();
  generator.PlaceLabel(out);
  generator.Emit(sValue, 7);
  generator.EmitOp(sEndFunction);
  EXPECT_EQ(Run(Finish(generator)), 7u);
  EXPECT_EQ(gReleased, (std::vector<uint64_t>{1, 2, 3}));
}

double Half(double value) { return value / 2; }

float Third(float value) { return value / 3; }

// The definition a signature came from may be unloaded while its native stays; a later
// signature of another shape allocated where it lay must not give its prototype to the native.
TEST_F(BytecodeTest, NativesKeepTheirPrototypeAfterTheirDefinitionIsGone) {
  auto gone = std::make_unique<bpType>(kFuncPtrKind, FloatType, FloatType);
  RegisterNativeSignature(reinterpret_cast<uint64_t>(&Third), gone.get());
  gone.reset();
  auto other = std::make_unique<bpType>(kFuncPtrKind, DoubleType, DoubleType);
  RegisterNativeSignature(reinterpret_cast<uint64_t>(&Half), other.get());
  const float six = 6.0f;
  uint32_t bits;
  std::memcpy(&bits, &six, sizeof bits);
  InterpreterGenerator& generator = Make();
  generator.EmitOp(sBeginCall);
  generator.Emit(sBits, bits);
  generator.EmitOp(sPush);
  generator.Emit(sPointer, reinterpret_cast<uint64_t>(&Third));
  generator.Emit(sCallValue, 0);
  generator.EmitOp(sRet);
  const auto result = static_cast<uint32_t>(Run(Finish(generator)));
  float third = 0;
  std::memcpy(&third, &result, sizeof third);
  EXPECT_EQ(third, 2.0f);
}

TEST_F(BytecodeTest, NativesGetTheirDoublesThroughTheirPrototype) {
  static const bpType prototype(kFuncPtrKind, DoubleType, DoubleType);
  RegisterNativeSignature(reinterpret_cast<uint64_t>(&Half), &prototype);
  double three = 3.0, half = 0;
  uint64_t bits;
  std::memcpy(&bits, &three, sizeof bits);
  InterpreterGenerator& generator = Make();
  generator.EmitOp(sBeginCall);
  generator.Emit(sBits, bits);
  generator.EmitOp(sPush);
  generator.Emit(sPointer, reinterpret_cast<uint64_t>(&Half));
  generator.Emit(sCallValue, 0);
  generator.EmitOp(sRet);
  const uint64_t result = Run(Finish(generator));
  std::memcpy(&half, &result, sizeof half);
  EXPECT_EQ(half, 1.5);
}

uint64_t Weigh(uint64_t a, uint64_t b, uint64_t c, uint64_t d, uint64_t e, uint64_t f, uint64_t g, uint64_t h,
               uint64_t i, uint64_t j) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j;
}

// Past the eight argument registers: the ninth and tenth words reach a native on the stack and
// a bytecode callee in its parameter order.
TEST_F(BytecodeTest, CallsOfTenArgumentsReachNativesAndBytecode) {
  FunctionDef callee;
  InterpreterGenerator& inner = Make();
  std::vector<const bpType*> parameters(10, &LongType);
  inner.EmitParameters(LongType, parameters, false);
  inner.EmitOp(sBeginCall);
  for (int parameter = 0; parameter < 10; ++parameter) {
    inner.Emit(sLoadParam8, Word(parameter));
    inner.EmitOp(sPush);
  }
  inner.Emit(sPointer, reinterpret_cast<uint64_t>(&Weigh));
  inner.Emit(sCallValue, 0);
  inner.EmitOp(sRet);
  RegisterBytecode(&callee, Finish(inner));

  InterpreterGenerator& outer = Make();
  outer.EmitOp(sBeginCall);
  for (uint64_t value = 1; value <= 10; ++value) {
    outer.Emit(sValue, value);
    outer.EmitOp(sPush);
  }
  outer.EmitFunction(callee);
  outer.Emit(sCallValue, 0);
  outer.EmitOp(sRet);
  EXPECT_EQ(Run(Finish(outer)), 385u);
  EXPECT_TRUE(finished_);
}

// Native code calls an override through its slot's trampoline: the method is found through
// the record before the sub-object's table, and its bytecode gets the object's start and the
// native arguments in order.
TEST_F(BytecodeTest, TrampolinesRunTheSlotsOverrideWithTheObjectsStart) {
  auto definition = std::make_unique<ClassDef>();
  FunctionDef method;
  InterpreterGenerator& code = Make();
  code.EmitParameters(LongType, {&LongType, &LongType, &LongType}, false);
  // The three words it receives go to Record.
  code.EmitOp(sBeginCall);
  code.Emit(sLoadParam8, Word(0));
  code.EmitOp(sPush);
  code.Emit(sLoadParam8, Word(1));
  code.EmitOp(sPush);
  code.Emit(sLoadParam8, Word(2));
  code.EmitOp(sPush);
  code.Emit(sPointer, reinterpret_cast<uint64_t>(&Record));
  code.Emit(sCallValue, 0);
  code.EmitOp(sRet);
  RegisterBytecode(&method, Finish(code));
  definition->virtualFunctions = {nullptr, nullptr, nullptr, &method};

  ClassHeader header;
  header.offset = 16;  // the table belongs to a sub-object 16 bytes into the object
  header.definition = definition.get();
  void* table[5] = {&header, nullptr, nullptr, nullptr, nullptr};
  alignas(8) uint64_t object[4] = {0, 0, 0, 0};
  void** tablePoint = table + 1;
  std::memcpy(&object[2], &tablePoint, sizeof tablePoint);
  const auto subObject = reinterpret_cast<uint64_t>(&object[2]);

  using Slot3 = uint64_t (*)(uint64_t, uint64_t, uint64_t);
  auto trampoline = reinterpret_cast<Slot3>(SelectNativeTrampoline(3, 3, false));
  ASSERT_NE(trampoline, nullptr);
  uint64_t result = 0;
  EXPECT_TRUE(GuardedCall([&] { result = trampoline(subObject, 4, 5); }));
  EXPECT_EQ(gRecorded, (std::vector<uint64_t>{reinterpret_cast<uint64_t>(&object[0]), 4, 5}));

  struct Case {
    int32_t slot, count;
    bool hidden, exists;
  };
  const Case family[] = {{0, 1, false, true},  {10, 9, false, true}, {11, 1, false, false}, {3, 10, false, false},
                         {2, 3, true, true},   {2, 1, true, true},   {2, 0, true, false},   {4, 9, true, false},
                         {-1, 1, false, false}};
  for (const Case& each : family)
    EXPECT_EQ(SelectNativeTrampoline(each.slot, each.count, each.hidden) != nullptr, each.exists)
        << each.slot << " " << each.count << " " << each.hidden;
  EXPECT_NE(SelectNativeTrampoline(2, 3, true), SelectNativeTrampoline(2, 3, false));
  EXPECT_NE(SelectNativeTrampoline(2, 3, false), SelectNativeTrampoline(3, 3, false));
}

TEST_F(BytecodeTest, RefusedCallsFailTheScriptCallInsteadOfCrashing) {
  struct Case {
    const char* what;
    uint64_t target;
    int arguments;
  };
  const Case cases[] = {{"an unbound routine", StackRoutineWord(EStackRoutine::StringInit), 0},
                        {"an operator code", 14, 2},
                        {"a native of seventeen arguments", reinterpret_cast<uint64_t>(&Record), 17}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    InterpreterGenerator& generator = Make();
    generator.EmitOp(sBeginCall);
    for (int index = 0; index < each.arguments; ++index) {
      generator.Emit(sValue, 1);
      generator.EmitOp(sPush);
    }
    generator.Emit(sValue, each.target);
    generator.Emit(sCallValue, 0);
    generator.EmitOp(sRet);
    Run(Finish(generator));
    EXPECT_FALSE(finished_);
  }
}

}  // namespace
