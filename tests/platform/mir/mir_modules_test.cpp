// Modules one after another, items shared between them, and functions built through the API
// as the code generator builds them.
#include "platform/mir/mir_internal.h"
#include "tests/platform/mir/mir_fixture.h"

namespace {

// scale(x) = x * factor, built the way code generation builds a function: registers by name,
// the frame's alloca put in front afterwards and grown once more.
MIR_item_t BuildScale(MIR_context_t ctx, const char* name, int64_t factor, MIR_reg_t& fpReg) {
  // Registers are numbered from 1 with arguments first, so x is 1, tmp_1 is 2 and fp_2 is 3. The
  // literal 1 in the multiplication below therefore means x.
  MIR_var_t args[] = {{MIR_T_I32, "x"}};
  MIR_type_t result = MIR_T_I64;
  MIR_item_t func = MIR_new_func_arr(ctx, name, 1, &result, 1, args);
  MIR_reg_t tmp = MIR_new_func_reg(ctx, func, MIR_T_I64, "tmp_1");
  fpReg = MIR_new_func_reg(ctx, func, MIR_T_I64, "fp_2");
  MIR_append_insn(ctx, func, MIR_new_insn(ctx, MIR_MUL, MIR_new_reg_op(ctx, tmp), MIR_new_reg_op(ctx, 1),
                                          MIR_new_int_op(ctx, factor)));
  // The product goes to the frame at offset 8 and the return reads it back from there, so the
  // result also depends on the alloca.
  MIR_append_insn(ctx, func, MIR_new_insn(ctx, MIR_MOV, MIR_new_mem_op(ctx, MIR_T_I64, 8, fpReg, 0, 1),
                                          MIR_new_reg_op(ctx, tmp)));
  MIR_insn_t alloca = MIR_new_insn(ctx, MIR_ALLOCA, MIR_new_reg_op(ctx, fpReg), MIR_new_int_op(ctx, 8));
  // The alloca is created last but must run first, because the store already uses fp_2 as its
  // base.
  MIR_insert_insn_before(ctx, func, func->func->insns.front(), alloca);
  // The slot covers bytes 8 to 15, so the frame needs 16 bytes. The operand is changed on the
  // instruction already inserted, which must take effect because the function is not finished yet.
  alloca->ops[1] = MIR_new_int_op(ctx, 16);
  MIR_append_insn(ctx, func, MIR_new_ret_insn(ctx, 1, MIR_new_mem_op(ctx, MIR_T_I64, 8, fpReg, 0, 1)));
  MIR_finish_func(ctx);
  return func;
}

}  // namespace

// One instantiation covers the MirTest cases linked into the same program, including those in
// mir_calls_test.cpp, and runs each in both modes.
INSTANTIATE_TEST_SUITE_P(Modes, MirTest, ::testing::Values(MIR_GEN_INTERPRETED, MIR_GEN_NATIVE), ModeName);

TEST_P(MirTest, RegistersNumberFromOneArgumentsFirst) {
  MIR_new_module(ctx_, "M0");
  MIR_var_t args[] = {{MIR_T_P, "thisArg"}, {MIR_T_I32, "a"}, {MIR_T_F, "b"}};
  // The name is free text with colons, brackets and a comma, not an identifier. The three
  // arguments take registers 1 to 3, so the next is 4 whatever its type.
  MIR_item_t func = MIR_new_func_arr(ctx_, "Player::Move(int,float)", 0, nullptr, 3, args);
  EXPECT_EQ(MIR_new_func_reg(ctx_, func, MIR_T_I64, "tmp_3"), 4u);
  EXPECT_EQ(MIR_new_func_reg(ctx_, func, MIR_T_D, "tmp_4"), 5u);
  EXPECT_EQ(MIR_new_func_reg(ctx_, func, MIR_T_F, "tmp_5"), 6u);
}

TEST_P(MirTest, AddressesOfEarlierModulesStayValidAndItemsAreSharedByName) {
  MIR_reg_t fp = 0;
  // An empty module is linked first, so that M1 is added to a context that has already been
  // through a link.
  MIR_new_module(ctx_, "M0");
  MIR_finish_module(ctx_);
  MIR_load_module(ctx_, ctx_->modules.back().get());
  MIR_link(ctx_, nullptr, Resolve);

  MIR_new_module(ctx_, "M1");
  MIR_var_t protoArgs[] = {{MIR_T_I32, "v0"}};
  MIR_type_t result = MIR_T_I64;
  MIR_item_t proto = MIR_new_proto_arr(ctx_, "proto_li", 1, &result, 1, protoArgs);
  MIR_item_t scale3 = BuildScale(ctx_, "scale3", 3, fp);
  EXPECT_EQ(fp, 3u);
  MIR_finish_module(ctx_);
  MIR_load_module(ctx_, ctx_->modules.back().get());
  MIR_link(ctx_, nullptr, Resolve);
  // This address is taken before M2 exists and called again after M2 is linked, to show that later
  // modules do not move it.
  auto* first = reinterpret_cast<int64_t (*)(int32_t)>(MIR_gen(ctx_, scale3));
  ASSERT_NE(first, nullptr) << AllMessages();

  // M2 calls M1's function through M1's prototype, once by its item and once by an import.
  Link(R"(
module M2
import scale3
func twice(i32 x): i64
  local i64 r, s, f
  call proto_li, scale3, r, x
  mov f, scale3
  call proto_li, f, s, x
  add r, r, s
  ret r
endfunc
endmodule
)");
  ASSERT_TRUE(Messages().empty()) << AllMessages();
  auto* twice = Code<int64_t(int32_t)>("twice");
  ASSERT_NE(twice, nullptr);
  // Each of the two calls gives -7 * 3 = -21.
  EXPECT_EQ(twice(-7), -42);
  EXPECT_EQ(first(5), 15);
  // The product, -6442450944, needs 64 bits, so the i32 argument must be sign-extended before it
  // is multiplied.
  EXPECT_EQ(first(-2147483647 - 1), int64_t(-2147483647 - 1) * 3);
  // The import is the first line of M2 and so its first item. Its target must be M1's own item,
  // not a copy.
  MIR_item_t import = mir::FindItem(ctx_, "twice")->module->items.front().get();
  EXPECT_EQ(import->target, scale3);
  EXPECT_EQ(proto->module->name, "M1");
}

// Script traces find the function of an address in the range of one byte per instruction
// from the function's own address: no other function may start inside it.
TEST_P(MirTest, EachFunctionsAddressRangeHoldsNoOtherFunction) {
  std::string text = "module M0\n";
  // The functions have 8 * n additions and a ret, from 1 instruction in f0 to 57 in f7, so short
  // ones lie next to long ones.
  for (int n = 0; n < 8; ++n) {
    text += "func f" + std::to_string(n) + "(i64 v): i64\n";
    for (int k = 0; k < 8 * n; ++k) text += "  add v, v, 1\n";
    text += "  ret v\nendfunc\n";
  }
  Link(text + "endmodule\n");
  std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
  for (int n = 0; n < 8; ++n) {
    MIR_item_t item = mir::FindItem(ctx_, "f" + std::to_string(n));
    auto* code = reinterpret_cast<int64_t (*)(int64_t)>(MIR_gen(ctx_, item));
    ASSERT_NE(code, nullptr) << AllMessages();
    EXPECT_EQ(code(1), 1 + 8 * n);
    const uintptr_t start = reinterpret_cast<uintptr_t>(code);
    ranges.push_back({start, start + MIR_func_insn_count(item)});
  }
  // The left comparison is strict so that a range does not clash with itself. The end counts as
  // inside, so the address just past the last instruction must be free of other functions too.
  for (const auto& [start, end] : ranges)
    for (const auto& other : ranges) EXPECT_FALSE(other.first > start && other.first <= end) << start;
}

TEST_P(MirTest, ForwardsResolveInTheirModuleAndBlocksAreZeroed) {
  Link(R"(
module M0
forward block
forward add1
proto p_l(i64): i64
func bump(i64 n): i64
  local i64 p, r
  mov p, block
  call p_l, add1, r, i64:[p + 24]
  mov i64:[p + 24], r
  add r, r, n
  ret r
endfunc
bss block 32
func add1(i64 v): i64
  add v, v, 1
  ret v
endfunc
endmodule
)");
  auto* bump = Code<int64_t(int64_t)>("bump");
  ASSERT_NE(bump, nullptr) << AllMessages();
  // The word at byte 24 starts at 0. The first call stores 1 and returns 1 + 100; the second finds
  // that 1, stores 2 and returns 102.
  EXPECT_EQ(bump(100), 101);
  EXPECT_EQ(bump(100), 102);
  auto* block = static_cast<int64_t*>(mir::FindItem(ctx_, "block")->address);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 0);
  // Byte 24 is element 3, the last of the four words in the 32-byte block. It is read directly
  // through the item's address, which must be the memory the code wrote to.
  EXPECT_EQ(block[3], 2);
}
