// Constructors and members called from native code, in both execution modes.
#include "script/frontend/script_calls.h"
#include "platform/mir/mir.h"
#include "script/frontend/script_failures.h"
#include "tests/script/code_generation_fixture.h"

#include <new>

namespace {

// Registers plain C++ functions as the compiled code of a class's constructors and members, then
// calls them through the script call functions. Each call finds a FunctionDef in hero_, takes its
// entry from codeGeneration_.code and runs it natively or hands it to the interpreter. gArguments
// records what native code received, so an empty list shows that TakesTwo did not run. A failure
// ends the guarded call with result 0 and a report in the log.
std::vector<uint64_t> gArguments;

uint64_t Plain() { return 42; }
uint64_t Failing() { ScriptFail("constructor"); }
uint64_t OutOfMemory() { throw std::bad_alloc(); }
uint64_t RunError() { throw MIR_run_error("division by zero in Hero::.ctor"); }
// The result 7 differs from Plain's 42 and from the 0 of a failed call, so a test can tell which
// code ran.
uint64_t TakesTwo(uint64_t first, uint64_t second) {
  gArguments = {first, second};
  return 7;
}

class ScriptCallsTest : public CodeGenerationTest {
protected:
  void SetUp() override {
    CodeGenerationTest::SetUp();
    gArguments.clear();
    Name(hero_, "Hero");
    // Constructor casts this node to OverloadNode and appends to it, so it must exist first.
    hero_.constructors = MakeNode<OverloadNode>();
    const bpType self = bpType::Named(kClassKind, uint16_t(hero_.nameId));
    // The two constructors differ only in the last part of their type: Sword here, the class
    // itself for the plain one. CallConstructorWith selects by the class name it is given.
    withSword_ = &Constructor(bpType(kMemFuncPtrKind, self, bpType::Named(kClassKind, uint16_t(InternTypeName("Sword")))),
                              reinterpret_cast<void*>(&TakesTwo));
    plain_ = &Constructor(bpType(kMemFuncPtrKind, self, self), reinterpret_cast<void*>(&Plain));
    FunctionDef& strike = Function(hero_, "Strike");
    codeGeneration_.code[&strike] = {reinterpret_cast<void*>(&TakesTwo), 0, 0, nullptr};
    hero_.members["Strike"] = &strike;
    hero_.members["health"] = &health_;
  }

  FunctionDef& Constructor(const bpType& type, void* code) {
    auto constructor = MakeNode<FunctionDef>();
    constructor->functionKind = kConstructorFunction;
    constructor->functionType = type;
    // The code record is keyed by the node's address, which the tests use again through plain_ and
    // withSword_ to exchange an entry.
    codeGeneration_.code[constructor.get()] = {code, 0, 0, nullptr};
    auto& overloads = static_cast<OverloadNode&>(*hero_.constructors).overloads;
    overloads.push_back(std::move(constructor));
    return static_cast<FunctionDef&>(*overloads.back());
  }

  ClassDef hero_;
  VariableDef health_;
  FunctionDef* plain_ = nullptr;
  FunctionDef* withSword_ = nullptr;
};

TEST_F(ScriptCallsTest, ConstructorsAreFoundByTheirTypeAndCalledNatively) {
  EXPECT_EQ(CallConstructor(hero_), 42u);
  EXPECT_EQ(CallConstructorWith(hero_, "Sword", 9), 7u);
  // Called natively, the constructor receives 0 ahead of the value passed.
  EXPECT_EQ(gArguments, (std::vector<uint64_t>{0, 9}));
  // No constructor has a type with Shield, so nothing is called and the result is 0.
  EXPECT_EQ(CallConstructorWith(hero_, "Shield", 9), 0u);
  ClassDef bare;
  EXPECT_EQ(CallConstructor(bare), 0u);
}

TEST_F(ScriptCallsTest, AFailingConstructorEndsItsOwnGuardedCall) {
  codeGeneration_.code[plain_].entry = reinterpret_cast<void*>(&Failing);
  codeGeneration_.code[withSword_].entry = reinterpret_cast<void*>(&Failing);
  EXPECT_EQ(CallConstructor(hero_), 0u);
  EXPECT_EQ(CallConstructorWith(hero_, "Sword", 1), 0u);
  // Depth -1 means no guarded call is open, so both failures closed their own.
  EXPECT_EQ(GetGuardDepth(), -1);
  EXPECT_NE(log_.Bytes().find("fail: constructor"), std::string::npos);
}

TEST_F(ScriptCallsTest, OtherFailuresEndTheCallWithTheirReportToo) {
  const struct {
    uint64_t (*code)();
    const char* report;
  } cases[] = {{&OutOfMemory, "fail: std::bad_alloc"}, {&RunError, "fail: division by zero in Hero::.ctor"}};
  for (const auto& failure : cases) {
    codeGeneration_.code[plain_].entry = reinterpret_cast<void*>(failure.code);
    uint64_t result = 1;
    // The false return tells a failure apart from code that returned 0, which CallConstructor's
    // result alone cannot do.
    EXPECT_FALSE(TryRunScriptNative(reinterpret_cast<void*>(failure.code), result)) << failure.report;
    EXPECT_EQ(CallConstructor(hero_), 0u);
    EXPECT_EQ(GetGuardDepth(), -1);
    EXPECT_NE(log_.Bytes().find(failure.report), std::string::npos) << failure.report;
  }
}

TEST_F(ScriptCallsTest, MembersAreCalledOnlyWhenTheyAreFunctions) {
  CallMember(hero_, "Strike", 3, 4);
  EXPECT_EQ(gArguments, (std::vector<uint64_t>{3, 4}));
  // Emptied so that the record of the Strike call cannot hide a wrong call below.
  gArguments.clear();
  CallMember(hero_, "health", 3, 4);
  CallMember(hero_, "Missing", 3, 4);
  EXPECT_TRUE(gArguments.empty());
}

TEST_F(ScriptCallsTest, InInterpreterModeEveryCallGoesThroughTheInterpreter) {
  InterpreterMode = true;
  codeGeneration_.interpreterResult = 11;
  const auto address = [](uint64_t (*code)(uint64_t, uint64_t)) { return reinterpret_cast<uint64_t>(code); };
  EXPECT_EQ(RunScriptNative(reinterpret_cast<void*>(&Plain)), 11u);
  EXPECT_EQ(CallConstructor(hero_), 11u);
  EXPECT_EQ(CallConstructorWith(hero_, "Sword", 9), 11u);
  CallMember(hero_, "Strike", 3, 4);
  EXPECT_TRUE(gArguments.empty());
  const uint64_t plain = reinterpret_cast<uint64_t>(&Plain);
  // Each record is the entry address followed by the arguments. The constructor's record holds
  // only 9, without the leading 0 of the native call, while the member's keeps both values.
  EXPECT_EQ(codeGeneration_.interpreted,
            (std::vector<std::vector<uint64_t>>{{plain}, {plain}, {address(&TakesTwo), 9}, {address(&TakesTwo), 3, 4}}));
}

}  // namespace
