// The assembler's translation of stack code: layout, jumps, fused calls, buffer growth, the
// debug listing, releases and refusals.
#include "base/log.h"
#include "base/system_log.h"
#include "script/ast/stackcode/stack_routines.h"
#include "script/codegen/bytecode/interpreter_generator.h"
#include "script/codegen/bytecode/opcodes.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

uint64_t OperandAt(const InterpreterGenerator& generator, int32_t at) {
  uint64_t value;
  std::memcpy(&value, generator.CodeBytes() + at, sizeof value);
  return value;
}

/// The opcodes in order, stepping over their operands.
std::vector<uint8_t> Opcodes(const InterpreterGenerator& generator) {
  std::vector<uint8_t> opcodes;
  for (int32_t at = 0; at < generator.CodeSize(); at += 1 + OpcodeOperandBytes(generator.CodeBytes()[at]))
    opcodes.push_back(generator.CodeBytes()[at]);
  return opcodes;
}

int32_t Slot(Generator& generator, int32_t size) { return generator.AllocLocal(size, false); }

TEST(BytecodeAssembler, EmptyStackCodeIsTheHeaderAlone) {
  InterpreterGenerator generator;
  generator.frameSize = 12;
  int32_t length = 0;
  void* code = generator.Assemble(&length);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(generator.CodeSize(), 26);
  EXPECT_EQ(length, 30);
  EXPECT_EQ(Opcodes(generator), (std::vector<uint8_t>{oMaxStack, oStack}));
  EXPECT_EQ(OperandAt(generator, 1), 1u);
  EXPECT_EQ(OperandAt(generator, 9), 1u);
  EXPECT_EQ(OperandAt(generator, 18), 12u);
}

TEST(BytecodeAssembler, JumpsAreRelativeToTheJumpsFirstByte) {
  InterpreterGenerator generator;
  const int32_t back = generator.NewLabel();
  const int32_t ahead = generator.NewLabel();
  generator.PlaceLabel(back);
  generator.Emit(sJmpLabel, static_cast<uint64_t>(ahead));  // at 26
  generator.Emit(sValue, 7);                                 // 9 bytes jumped over
  generator.PlaceLabel(ahead);
  generator.Emit(sJmpLabel, static_cast<uint64_t>(back));  // at 44
  generator.Assemble(nullptr);
  EXPECT_EQ(OperandAt(generator, 27), 18u);
  EXPECT_EQ(static_cast<int64_t>(OperandAt(generator, 45)), -18);
}

TEST(BytecodeAssembler, FusesAndDropsOpPairs) {
  struct Case {
    const char* what;
    std::vector<uint64_t> ops;
    std::vector<uint8_t> opcodes;  ///< after the header
  };
  const Case cases[] = {
      {"a statement-end release handed over", {sReleaseAtEnd, 0, sIncref}, {}},
      {"a native method call", {sBeginCall, 0, sPointer, 0x123456, sCallValue, 1}, {oBeginCall, oCallThis}},
      {"a native call", {sBeginCall, 0, sPointer, 0x123456, sCallValue, 0}, {oBeginCall, oCall}},
      {"a null pointer", {sPointer, 0}, {oNull}},
      {"a zero value", {sValue, 0}, {oNull}},
      {"a zero bit pattern", {sBits, 0}, {oValue}},
      {"an end after a return", {sRet, sEndFunction}, {oRet}},
      {"an end alone", {sEndFunction}, {oRet}},
      {"unknown words", {7, 999, 5000, sInc}, {oInc}},
      {"a label declared and placed", {sNewLabel, 0, sLabel, 0, sNoCode, 1, 2}, {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    InterpreterGenerator generator;
    Slot(generator, 8);
    generator.ops = each.ops;
    generator.Assemble(nullptr);
    std::vector<uint8_t> expected{oMaxStack, oStack};
    expected.insert(expected.end(), each.opcodes.begin(), each.opcodes.end());
    EXPECT_EQ(Opcodes(generator), expected);
  }
}

TEST(BytecodeAssembler, CodePastOneBufferKeepsItsLabelsAndFixups) {
  InterpreterGenerator generator;
  const int32_t end = generator.NewLabel();
  generator.Emit(sJmpLabel, static_cast<uint64_t>(end));
  for (int index = 0; index < 1000; ++index) generator.Emit(sValue, static_cast<uint64_t>(index + 1));
  int dummy = 0;
  generator.Emit(sFunction, reinterpret_cast<uint64_t>(&dummy));
  generator.PlaceLabel(end);
  generator.EmitOp(sRet);
  generator.Assemble(nullptr);
  ASSERT_GT(generator.CodeSize(), 9000);
  const int32_t jumpAt = 26;
  const auto distance = static_cast<int32_t>(OperandAt(generator, jumpAt + 1));
  EXPECT_EQ(generator.CodeBytes()[jumpAt + distance], oRet);
  ASSERT_EQ(generator.callFixups.size(), 1u);
  const int32_t fixup = generator.callFixups[0].first;
  EXPECT_EQ(generator.CodeBytes()[fixup], oValue);
  EXPECT_EQ(OperandAt(generator, fixup + 1), 0x12345678u);
  EXPECT_EQ(fixup + 9, jumpAt + distance);
}

TEST(BytecodeAssembler, ListsEachInstructionAtTheMostDetailedLevelOnly) {
  for (int level : {kLogMax, kLogInfo}) {
    SCOPED_TRACE(level);
    testsupport::TSystemLogLines log;
    const int saved = gLogLevel;
    SetLogLevel(level);
    gSystemLogWriter.Install(&log);
    InterpreterGenerator generator;
    generator.Emit(sValue, 0x2a);
    generator.EmitOp(sRet);
    generator.Assemble(nullptr);
    gSystemLogWriter.Install(nullptr);
    SetLogLevel(saved);
    std::vector<std::string> listed;
    for (const std::string& line : log.lines)
      if (line.find(" o") != std::string::npos) listed.push_back(line.substr(line.find(": ") + 2));
    if (level == kLogMax) {
      EXPECT_EQ(listed, (std::vector<std::string>{"000 oMaxStack 0 0", "011 oStack 0", "01a oValue 2a", "023 oRet"}));
    } else {
      EXPECT_TRUE(listed.empty());
    }
  }
}

}  // namespace
