// Frame blocks of one function: 200 blocks of 1 to 24 bytes taken and released at statement
// and scope ends in a random order never overlap a live block, start on 8 bytes, and the
// frame's alloca covers the largest frame reached.
#include "script/codegen/code_generation_service.h"
#include "script/codegen/mir_gen_context.h"
#include "script/frontend/code_generation.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct LiveBlock {
  int32_t offset;
  int32_t size;
};

class FrameSlots : public ::testing::Test {
protected:
  void SetUp() override {
    InstallCodeGeneration();
    context.mir = CodeGenerationContext();
    context.unit = &unit;
    context.function = MIR_new_func_arr(context.mir, "frame", 0, nullptr, 0, nullptr);
  }
  void TearDown() override {
    MIR_finish_func(context.mir);
    RemoveCodeGeneration();
  }

  /// The live blocks as the context records them.
  std::vector<LiveBlock> Live() const {
    std::vector<LiveBlock> blocks;
    for (const FrameSlotRecord& record : context.frameSlots) blocks.push_back({record.offset, record.size});
    return blocks;
  }

  x86GeneratorFactory unit{nullptr};
  MIRGenContext context;
};

TEST_F(FrameSlots, TwoHundredBlocksNeverOverlapALiveOne) {
  std::mt19937 random(90);
  int32_t largest = 0;
  for (int block = 0; block < 200; ++block) {
    const int32_t size = 1 + static_cast<int32_t>(random() % 24);
    const bool statementLevel = random() % 2 == 0;
    if (statementLevel) ++context.statementDepth;
    else OpenTempScope(context);
    const int32_t offset = AllocFrameSlot(context, size, MIR_op_t{}, statementLevel);
    EXPECT_EQ(offset % 8, 0);
    const std::vector<LiveBlock> live = Live();
    const LiveBlock& made = live.back();
    EXPECT_GE(made.size, size);
    EXPECT_LE(made.offset + made.size, context.frameSize);
    for (size_t n = 0; n + 1 < live.size(); ++n)
      EXPECT_TRUE(live[n].offset + live[n].size <= made.offset || made.offset + made.size <= live[n].offset)
          << "block " << block << " at " << made.offset << " overlaps one at " << live[n].offset;
    largest = std::max(largest, context.frameSize);
    // Most blocks go at once; some stay, so that later ones are placed around them.
    if (random() % 4 != 0) {
      if (statementLevel) EndStatement(context);
      else CloseTempScope(context);
    }
  }
  ASSERT_NE(context.frameAlloca, nullptr);
  EXPECT_EQ(context.frameAlloca->ops[1].u.i, largest);
}

TEST_F(FrameSlots, ABlockReleasedFreesOnlyItsOwnCells) {
  OpenTempScope(context);
  const int32_t small = AllocFrameSlot(context, 1, MIR_op_t{}, false);
  OpenTempScope(context);
  const int32_t neighbour = AllocFrameSlot(context, 3, MIR_op_t{}, false);
  CloseTempScope(context);
  // The neighbour's cells are free again and reused; the small block's stay in use.
  EXPECT_EQ(AllocFrameSlot(context, 8, MIR_op_t{}, false), neighbour);
  EXPECT_NE(AllocFrameSlot(context, 8, MIR_op_t{}, false), small);
  EXPECT_EQ(context.frameSize, 24);
}

}  // namespace
