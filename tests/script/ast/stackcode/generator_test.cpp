// The stack-code generator's bookkeeping: argument order, slots, labels, the prologue and the
// delivery of values.
#include "script/ast/class_def.h"
#include "script/ast/stackcode/function_code.h"
#include "script/ast/stackcode/node_code.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the generator through its emit, allocation and delivery calls and compares the word list
// it collects in ops with a list written by hand. An operation and its operands lie side by side
// in that list, so a call such as Emit(sValue, 11) shows up as two words. The two overrides are
// stubs that let the class be instantiated; no machine code is produced. A generator keeps its
// labels, locals and frame size across calls, so the steps within a test depend on their order.
class ListingGenerator : public Generator {
public:
  void* Assemble(int32_t*) override { return nullptr; }
  void Link() override {}
};

using Words = std::vector<uint64_t>;

TEST(StackCodeGenerator, ArgumentsRunInTheirWrittenOrderThenTheCallee) {
  ListingGenerator generator;
  // The test passes no argument count here, yet the expected list has 3 right after sBeginCall:
  // the generator supplies that word from the pushes that belong to the call.
  generator.EmitOp(sBeginCall);
  for (uint64_t argument : {11, 22, 33}) {  // A, B, C as written
    generator.Emit(sValue, argument);
    generator.EmitOp(sPush);
  }
  generator.Emit(sPointer, 0x5000);
  generator.Emit(sCallValue, 0);
  EXPECT_EQ(generator.ops, (Words{sBeginCall, 3, sValue, 11, sPush, sValue, 22, sPush, sValue, 33, sPush, sPointer,
                                  0x5000, sCallValue, 0}));
}

TEST(StackCodeGenerator, ACallInsideAnArgumentStaysInThatArgument) {
  ListingGenerator generator;
  generator.EmitOp(sBeginCall);
  generator.Emit(sValue, 1);  // first argument
  generator.EmitOp(sPush);
  // The inner call opens while the outer one is still collecting arguments. Its own push must
  // count for it alone, so the expected counts are 1 for the inner call and 2 for the outer, and
  // its words stay between the outer call's two pushes.
  generator.EmitOp(sBeginCall);  // second argument: a call of its own
  generator.Emit(sValue, 9);
  generator.EmitOp(sPush);
  generator.Emit(sPointer, 0x6000);
  generator.Emit(sCallValue, 0);
  generator.EmitOp(sPush);
  generator.Emit(sPointer, 0x5000);
  generator.Emit(sCallValue, 0);
  EXPECT_EQ(generator.ops, (Words{sBeginCall, 2, sValue, 1, sPush, sBeginCall, 1, sValue, 9, sPush, sPointer, 0x6000,
                                  sCallValue, 0, sPush, sPointer, 0x5000, sCallValue, 0}));
}

TEST(StackCodeGenerator, DeepNestingKeepsEveryCallWhole) {
  ListingGenerator generator;
  constexpr int kDepth = 1000;
  for (int level = 0; level < kDepth; ++level) generator.EmitOp(sBeginCall);
  generator.Emit(sValue, 7);
  for (int level = 0; level < kDepth; ++level) {
    generator.EmitOp(sPush);
    generator.Emit(sPointer, 0x5000);
    generator.Emit(sCallValue, 0);
  }
  // Each level adds seven words: two for sBeginCall and its count, one for sPush, two for sPointer
  // and two for sCallValue. The innermost value adds two more, giving 7002. The 1000 openings fill
  // words 0 to 1999, so sValue stands at 2000.
  ASSERT_EQ(generator.ops.size(), static_cast<size_t>(kDepth * 7 + 2));
  EXPECT_EQ((Words{generator.ops[0], generator.ops[1]}), (Words{sBeginCall, 1}));
  EXPECT_EQ(generator.ops[2 * kDepth], sValue);
}

TEST(StackCodeGenerator, SlotsAreReusedFirstFitAndOddSlotsGoLast) {
  ListingGenerator generator;
  const int32_t first = generator.AllocLocal(4, true);
  const int32_t second = generator.AllocLocal(4, true);
  generator.FreeLocals(1);
  // The two freed 4-byte slots at 0 and 4 must join to hold these 8 bytes; otherwise the new slot
  // would start at 8.
  const int32_t both = generator.AllocLocal(8, false);
  EXPECT_EQ(generator.slotOffsets[both], generator.slotOffsets[first]);
  EXPECT_EQ(generator.slotOffsets[second], 4);
  const int32_t odd = generator.AllocLocal(1, false);
  // No padding is put in after the 1-byte slot at 8, so this one starts at 9 and the frame ends at
  // 9 + 4 = 13.
  const int32_t after = generator.AllocLocal(4, false);
  EXPECT_EQ(generator.slotOffsets[odd], 8);
  EXPECT_EQ(generator.slotOffsets[after], 9);
  EXPECT_EQ(generator.frameSize, 13);
}

TEST(StackCodeGenerator, TenThousandLocalsGetTheirOwnSlots) {
  ListingGenerator generator;
  // Round one puts the local at 0 and the temporary at 4 to 12. In round two the local takes 4,
  // the 4 bytes left before 12 are too few, and the temporary goes to 12 to 20. Round three fits
  // again, so the frame grows by 8 every second round: 20 after two, 28 after four, 40012 after
  // 10000.
  for (int index = 0; index < 10000; ++index) {
    generator.AllocLocal(4, false);
    generator.AllocLocal(8, true);
    generator.EndStatement();
  }
  // Each statement's temporary is freed for the next declaration, and the next temporary goes on.
  EXPECT_EQ(generator.frameSize, 10000 * 4 + 12);
}

TEST(StackCodeGenerator, TheFirstLabelIsZero) {
  ListingGenerator generator;
  EXPECT_EQ(generator.NewLabel(), 0);
  EXPECT_EQ(generator.NewLabel(), 1);
  EXPECT_EQ(generator.ops, (Words{sNewLabel, 0, sNewLabel, 1}));
}

TEST(StackCodeGenerator, AReturnBufferMakesParameterZeroLocalOne) {
  ListingGenerator generator;
  generator.EmitParameters(StringType, {&IntType, &DoubleType}, false);
  EXPECT_EQ(generator.hiddenLocals, 1);
  EXPECT_EQ(generator.ops, (Words{sParam8, 0, 0, sParam4, 1, 24, sParam8, 2, 32}));
  generator.ops.clear();
  // Clearing ops does not give back locals. The first call took 0 to 2, with 0 for the return
  // buffer, so these two parameters become locals 3 and 4.
  generator.EmitParameters(IntType, {&IntType, &IntType}, true);
  EXPECT_EQ(generator.hiddenLocals, 0);
  EXPECT_EQ(generator.ops, (Words{sParam4, 3, 1, sParam4, 4, 16}));
}

TEST(StackCodeGenerator, BoolsAreMaskedAndInterfacePointersMoved) {
  ListingGenerator generator;
  // The mask has to come before the save, so that only the lowest bit reaches local 3.
  DeliverValue(generator, false, &BoolType, LocalOf(&BoolType, 3), 0, -1);
  EXPECT_EQ(generator.ops, (Words{sAnd, 1, sSaveLocal4, 3}));

  ClassDef implementing, first, second;
  implementing.interfaces = {&first, &second};
  implementing.interfaceOffsets = {0, 16};
  bpType source = bpType::Named(kClassKind, 1), toFirst = bpType::Named(kClassKind, 2),
         toSecond = bpType::Named(kClassKind, 3);
  source.definition = &implementing;
  toFirst.definition = &first;
  toSecond.definition = &second;
  generator.ops.clear();
  // The second interface lies 16 bytes into the object, so the pointer is moved by 16. The jump
  // skips the addition for a null pointer, which would otherwise turn into the non-null value 16.
  DeliverValue(generator, false, &source, AccumulatorOf(&toSecond), 0, -1);
  EXPECT_EQ(generator.ops, (Words{sNewLabel, 0, sJmpIfFalse, 0, sAdd, 16, sLabel, 0}));
  generator.ops.clear();
  // An interface at offset 0 shares the object's address, so neither the null test nor an addition
  // is emitted.
  DeliverValue(generator, false, &source, AccumulatorOf(&toFirst), 0, -1);
  EXPECT_TRUE(generator.ops.empty());
}

TEST(StackCodeGenerator, ConditionalsGetABitEach) {
  ListingGenerator generator;
  generator.BeginRegion();
  for (int index = 0; index < 40; ++index) {
    generator.BeginConditional();
    // Forty such locals, each in a conditional of its own, end up in one flag group with 40
    // separate bits, so a group may grow past 32.
    generator.AllocLocalWithRelease(8, 0x5000, false);
    generator.EndConditional();
  }
  generator.EndRegion();
  ASSERT_EQ(generator.flagGroups.size(), 1u);
  EXPECT_EQ(generator.flagGroups[0].size(), 40u);
  EXPECT_EQ(generator.flagBitsUsed, std::vector<bool>(40, true));
}

}  // namespace
