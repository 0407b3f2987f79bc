// Malformed modules are refused with a message that names the function, the instruction and
// the counts; none of their functions gets an address, and the process goes on.
#include <cctype>

#include "platform/mir/mir_internal.h"
#include "tests/platform/mir/mir_fixture.h"

namespace {

// Feeds malformed modules to the MIR context and checks that they are reported in words and yield
// no code. The table rows go through one parameterised test, which puts the faulty body beside a
// sound function, links the module, then links a sound second module in the same context to show
// that it still works. The tests after it cover a sound function that calls into a refused module,
// faults made through the building calls instead of text, and errors in the text itself. The last
// of these bypass the fixture's context and use one per text.
struct TBadModule {
  // Doubles as the test's name, so two rows must still differ once spaces and punctuation have
  // become underscores.
  const char* what;
  const char* body;  // the function "bad" and whatever it needs
  // Stands without the "module M0: " prefix, which the test puts in front before it searches the
  // collected messages.
  const char* message;
};

// Instructions and operands count from 1, and a local line is no instruction: in the first row the
// call is instruction 1 although it stands second in the body. Its operands should be the
// prototype, the callee, one result and two arguments, 5 in all; p_ii, good, r and a make 4.
const TBadModule kBadModules[] = {
    {"call operands against the prototype", R"(
proto p_ii(i32, i32): i32
func bad(i32 a): i32
  local i64 r
  call p_ii, good, r, a
  ret r
endfunc)",
     "function bad, instruction 1 (call): 4 operands where prototype p_ii with 1 result(s) and 2 argument(s) takes 5"},
    {"label never placed", R"(
func bad(i32 a): i32
  jmp nowhere
  ret a
endfunc)",
     "function bad, instruction 1 (jmp): operand 1: the label is never placed in this function"},
    {"import without an address", R"(
import missing_native
func bad(i32 a): i32
  ret a
endfunc)",
     "import missing_native has no address at link"},
    {"register of the wrong type", R"(
func bad(i32 a, f b): i32
  local i64 r
  fadd r, b, b
  ret a
endfunc)",
     "function bad, instruction 1 (fadd): operand 1: register r is i64, a float operand is expected"},
    {"function without ret", R"(
func bad(i32 a): i32
  local i64 r
  adds r, a, a
endfunc)",
     "function bad has no ret (1 instructions)"},
    {"operand count of a fixed instruction", R"(
func bad(i32 a): i32
  adds a, a
  ret a
endfunc)",
     "function bad, instruction 1 (adds): 2 operands where 3 are expected"},
    {"ret against the function's results", R"(
func bad(i32 a): i32
  ret
endfunc)",
     "function bad, instruction 1 (ret): 0 operands where the function's results are 1"},
    {"scale of an index", R"(
func bad(i32 a): i32
  mov a, i64:[a + 0 + a*3]
  ret a
endfunc)",
     "function bad, instruction 1 (mov): operand 2: scale 3 (1, 2, 4 or 8)"},
    {"forward never defined", R"(
forward nothing
func bad(i32 a): i32
  ret a
endfunc)",
     "forward nothing is never defined"},
    {"immediate as a result", R"(
func bad(i32 a): i32
  mov 1, a
  ret a
endfunc)",
     "function bad, instruction 1 (mov): operand 1: a register or memory is expected as the result"},
};

// The checks come before code is made: one mode shows them.
class MirRefusalTest : public MirContextTest, public ::testing::WithParamInterface<TBadModule> {};

}  // namespace

TEST_P(MirRefusalTest, RefusesTheModuleAndHandsOutNoAddress) {
  const TBadModule& bad = GetParam();
  // The sound function good comes first because the first row calls it. Sharing the module also
  // makes it the probe for the extent of a refusal: it has no fault of its own and still must get
  // no address.
  Link(std::string("module M0\nfunc good(i32 a): i32\n  ret a\nendfunc\n") + bad.body + "\nendmodule\n");
  // A sound module next to it still links.
  Link("module M1\nfunc other(i32 a): i32\n  ret a\nendfunc\nendmodule\n");
  ASSERT_FALSE(Messages().empty()) << bad.what;
  EXPECT_NE(AllMessages().find(std::string("module M0: ") + bad.message), std::string::npos) << AllMessages();
  EXPECT_EQ(Code<int32_t(int32_t)>("good"), nullptr);
  EXPECT_EQ(Code<int32_t(int32_t)>("bad"), nullptr);
  auto* other = Code<int32_t(int32_t)>("other");
  ASSERT_NE(other, nullptr);
  // Running the code proves more than a non-null address: other returns its argument, so 9 must
  // come back.
  EXPECT_EQ(other(9), 9);
}

INSTANTIATE_TEST_SUITE_P(Faults, MirRefusalTest, ::testing::ValuesIn(kBadModules),
                         [](const ::testing::TestParamInfo<TBadModule>& info) {
                           // gtest takes only letters, digits and underscores in a parameter name,
                           // so "label never placed" becomes label_never_placed.
                           std::string name = info.param.what;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The user is well formed by itself: prototype, callee, one result and one argument are the four
// operands that p_ii asks for. Its only fault is the callee, so the refusal has to travel from M0
// to M1. M0 is linked first so that broken is already known as refused.
TEST_P(MirTest, UsingAFunctionOfARefusedModuleRefusesTheUser) {
  Link("module M0\nfunc broken(i32 a): i32\n  adds a, a\n  ret a\nendfunc\nendmodule\n");
  Link("module M1\nproto p_ii(i32): i32\nfunc user(i32 a): i32\n  local i64 r\n"
       "  call p_ii, broken, r, a\n  ret r\nendfunc\nendmodule\n");
  EXPECT_EQ(Code<int32_t(int32_t)>("user"), nullptr);
  EXPECT_NE(AllMessages().find("module M1: function user uses broken of module M0, which is refused"), std::string::npos)
      << AllMessages();
}

// The building calls return after a fault and the sequence carries on, so one module gathers
// several faults. They surface as messages, and as the null that MIR_gen gives for the function.
TEST_P(MirTest, FaultsOfTheBuildingCallsRefuseTheModule) {
  MIR_module_t module = MIR_new_module(ctx_, "M0");
  MIR_var_t arg = {MIR_T_I64, "a"};
  MIR_item_t func = MIR_new_func_arr(ctx_, "f", 0, nullptr, 1, &arg);
  MIR_new_func_reg(ctx_, func, MIR_T_I32, "narrow");
  MIR_insn_t call = MIR_new_insn(ctx_, MIR_CALL, MIR_new_reg_op(ctx_, 1));
  MIR_append_insn(ctx_, func, call);
  // The second append of the same instruction is reported but takes no number: the call stays
  // instruction 1, the next one is 2 and the mov is 3, as the expected messages show.
  MIR_append_insn(ctx_, func, call);
  MIR_op_t ops[] = {MIR_new_reg_op(ctx_, 1), MIR_new_reg_op(ctx_, 1), MIR_new_reg_op(ctx_, 1)};
  // Reported by its code, so the 72 in the expected text has to follow the value of MIR_LDEQ.
  MIR_append_insn(ctx_, func, MIR_new_insn_arr(ctx_, MIR_LDEQ, 3, ops));
  MIR_append_insn(ctx_, func, MIR_new_insn(ctx_, MIR_MOV, MIR_new_reg_op(ctx_, 99), MIR_new_reg_op(ctx_, 1)));
  MIR_append_insn(ctx_, func, MIR_new_ret_insn(ctx_, 0));
  // The cast matters, since shifting a 32-bit int by 40 is undefined. The result is the
  // 1099511627776 of the expected message.
  MIR_new_bss(ctx_, "huge", size_t(1) << 40);
  MIR_finish_module(ctx_);
  MIR_load_module(ctx_, module);
  MIR_link(ctx_, nullptr, Resolve);
  EXPECT_EQ(MIR_gen(ctx_, func), nullptr);
  const std::string all = AllMessages();
  // The messages are looked up one by one, so their order among each other is not checked.
  for (const char* expected : {"register narrow of type i32 (registers are i64, f or d)",
                               "function f, instruction 1 (call): the first operand must be a prototype and the second the callee",
                               "an instruction is added twice",
                               "function f, instruction 2 (code 72): no such instruction",
                               "block huge of 1099511627776 bytes is too big",
                               "function f, instruction 3 (mov): operand 1: register 99 does not exist (2 registers)"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << " not in\n" << all;
}

// Lines count from 1. A missing endfunc is noticed only at the end of the text and carries the
// last line's number, 2 for a text of two lines.
TEST_P(MirTest, TextErrorsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"func f(i32 a)\n", "line 1: outside a module"},
      {"module M0\nfunc f(i32 a)\n  frobnicate a\nendfunc\nendmodule\n", "line 3: unknown instruction frobnicate"},
      {"module M0\nfunc f(q a)\nendfunc\nendmodule\n", "line 2: unknown type q"},
      {"module M0\nfunc f(i64 a)\n  mov a, zz\nendfunc\nendmodule\n", "line 3: unknown name zz"},
      {"module M0\nfunc f(i64 a)\n  mov a, i64:[a + a + a]\nendfunc\nendmodule\n", "line 3: two index registers"},
      {"module M0\nfunc f(i64 a)\n  mov a, 12x\nendfunc\nendmodule\n", "line 3: bad number 12x"},
      {"module M0\nbss b -4\nendmodule\n", "line 2: bss NAME SIZE expected"},
      {"module M0\nfunc f(i64 a)\n", "line 2: endfunc missing"},
  };
  for (const auto& [text, expected] : cases) {
    MIR_context_t ctx = MIR_init();
    MIR_set_error_func(ctx, [](const char*) {});
    std::string error;
    EXPECT_FALSE(mir::ReadText(ctx, text, error)) << text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the line number must come first, and more words may follow.
    EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    // Linking and finishing after the failed read shows that a context left with an open function
    // or module can still be closed.
    MIR_link(ctx, nullptr, nullptr);
    MIR_finish(ctx);
  }
}
