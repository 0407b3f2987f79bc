// The inline acquire of generated code by the object model's header rule: engine handles
// with a native table are counted where they are, a script sub-object through its record's
// offset, and the 65,536th strong reference fails the call. A reference result is I64.
#include "base/script_guard.h"
#include "platform/mir/mir_text.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/codegen/code_generation_service.h"
#include "script/codegen/codegen_module.h"
#include "script/codegen/mir_gen_context.h"
#include "script/frontend/code_generation.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ObjectModel : public ::testing::Test {
protected:
  void SetUp() override {
    ResetScriptGuard();
    InstallCodeGeneration();
  }
  void TearDown() override {
    RemoveCodeGeneration();
    ResetScriptGuard();
  }

  /// A function of one pointer that acquires it (strong or weak), compiled.
  using TAcquire = void (*)(void*);
  TAcquire Acquirer(bool weak) {
    MIRGenContext context;
    context.mir = CodeGenerationContext();
    context.unit = &unit;
    const MIR_var_t argument{MIR_T_P, "v"};
    context.function = MIR_new_func_arr(context.mir, weak ? "weak" : "strong", 0, nullptr, 1, &argument);
    context.registerCount = 1;
    EmitAcquire(context, Reg(context, 1), weak);
    Emit(context, MIR_new_ret_insn(context.mir, 0));
    MIR_finish_func(context.mir);
    Modules().GenerateModuleCode(unit);
    return reinterpret_cast<TAcquire>(MIR_gen(context.mir, context.function));
  }

  x86GeneratorFactory unit{nullptr};
};

/// Two header words and a payload, behind a table whose record word is given.
struct TObject {
  void** vtable;
  uint64_t count;
  uint64_t payload[4];
};

TEST_F(ObjectModel, AnEngineHandleIsCountedWhereItIs) {
  // The native type data before a plain table: its second word would be a wild offset.
  static const uint64_t nativeTypeData[2] = {0x1234, 0x7fff0000};
  static void* table[2] = {const_cast<uint64_t*>(nativeTypeData), nullptr};
  auto handle = std::make_unique<TObject>();
  handle->vtable = &table[1];
  handle->count = 0;
  TAcquire strong = Acquirer(false);
  ASSERT_NE(strong, nullptr);
  strong(handle.get());
  TAcquire weak = Acquirer(true);
  weak(handle.get());
  EXPECT_EQ(handle->count, 0x10001u);
}

TEST_F(ObjectModel, ASubObjectIsCountedAtItsObjectsStart) {
  static ClassHeader header;
  header.offset = 16;
  static void* table[2] = {&header, nullptr};
  auto object = std::make_unique<TObject>();
  object->count = 1;
  object->payload[0] = reinterpret_cast<uint64_t>(&table[1]);  // the sub-object's table
  Acquirer(false)(&object->payload[0]);
  EXPECT_EQ(object->count, 2u);
}

TEST_F(ObjectModel, The65536thReferenceFailsTheCall) {
  testsupport::TLogCapture log;
  static ClassHeader header;
  static void* table[2] = {&header, nullptr};
  auto object = std::make_unique<TObject>();
  object->vtable = &table[1];
  object->count = 0xFFFF;
  TAcquire strong = Acquirer(false);
  EXPECT_FALSE(GuardedCall([&] { strong(object.get()); }));
  EXPECT_EQ(object->count, 0xFFFFu);
  EXPECT_TRUE(GuardedCall([&] { Acquirer(true)(object.get()); }));
  EXPECT_EQ(object->count, 0x1FFFFu);
}

TEST_F(ObjectModel, AReferenceResultIsI64InTheCallee) {
  auto function = MakeNode<FunctionDef>();
  function->name = "Slot";
  function->isStatic = 1;
  function->functionType = bpType(kFuncPtrKind, IntType.MakeRef());
  MIRGenContext context;
  BeginFunction(unit, *function, context, false);
  Emit(context, MIR_new_ret_insn(context.mir, 1, Int(context, 0)));
  MIR_finish_func(context.mir);
  EXPECT_NE(mir::WriteText(CodeGenerationContext()).find("func ::Slot()(): i64\n"), std::string::npos);
}

}  // namespace
