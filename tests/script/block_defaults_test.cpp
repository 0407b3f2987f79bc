// Default values of block input pins, their display texts, and the queries on pins.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "script/ast/definition_nodes.h"
#include "script/frontend/block_model.h"
#include "script/frontend/typekeywords.h"

namespace {

TEST(BlockDefaults, CreateByThePinsKind) {
  const struct {
    uint8_t pinKind;
    int kind;  // -1: none
  } cases[] = {{kVoidKind, -1},     {kInferKind, -1},    {kInfer2Kind, -1},      {kAnyKind, -1},
               {kBoolKind, 4},      {kIntKind, 5},       {kCharKind, 6},         {kFloatKind, 7},
               {kDoubleKind, 8},    {kLongKind, -1},     {kEnumKind, 5},         {kStringKind, 11},
               {kClassKind, 12},    {kStructKind, -1},   {kArrayKind, 12},       {kFuncPtrKind, -1},
               {kMemFuncPtrKind, -1}, {kClosureKind, 12}, {kRangeKind, -1},      {kNativePtrKind, -1},
               {kByteKind, -1}};
  for (const auto& c : cases) {
    auto record = bpDefaultValue::Create(7, c.pinKind);
    ASSERT_EQ(record != nullptr, c.kind >= 0) << int(c.pinKind);
    if (!record) continue;
    EXPECT_EQ(record->kind, c.kind) << int(c.pinKind);
    EXPECT_EQ(record->pin, 7);
    EXPECT_TRUE(record->displayText.empty());
    EXPECT_EQ(record->value.intValue, c.pinKind == kCharKind ? 32 : 0) << int(c.pinKind);
  }
}

TEST(BlockDefaults, FormatTextByKindAndEnumNames) {
  EnumDef colors;
  colors.entries.push_back({"Red", 0, nullptr});
  colors.entries.push_back({"Green", 5, nullptr});
  colors.entries.push_back({"Lime", 5, nullptr});
  bpType named(kEnumKind);
  named.enumDefinition = &colors;
  const bpPin plain{"", bpType(kIntKind)}, enumPin{"", named}, bareEnum{"", bpType(kEnumKind)};

  const struct {
    uint8_t kind;
    double number;
    const bpPin& pin;
    const char* before;
    const char* shown;
  } cases[] = {
      {kBoolKind, 1, plain, "", "true"},
      {kBoolKind, 0, plain, "", "false"},
      {kIntKind, -42, plain, "", "-42"},
      {kCharKind, 65, plain, "", "65"},
      {kFloatKind, 0.1, plain, "", "0.1"},
      // The engine's own "%g": fixed notation, at least one decimal, at most six.
      {kFloatKind, 1e10, plain, "", "10000000000.0"},
      {kDoubleKind, 0.000012345, plain, "", "0.000012"},
      {kDoubleKind, 3, plain, "", "3.0"},
      {kDoubleKind, -2.5, plain, "", "-2.5"},
      {kClassKind, 0, plain, "x", "null"},
      {kLongKind, 0, plain, "kept", "kept"},
      {kIntKind, 5, enumPin, "", "Lime"},  // the last enumerator of the value
      {kIntKind, 0, enumPin, "", "Red"},
      {kIntKind, 9, enumPin, "old", "old"},
      {kIntKind, 9, bareEnum, "", "9"},
  };
  for (const auto& c : cases) {
    bpDefaultValue record;
    record.kind = c.kind;
    if (c.kind == kBoolKind) record.value.boolValue = c.number != 0;
    else if (c.kind == kFloatKind) record.value.floatValue = static_cast<float>(c.number);
    else if (c.kind == kDoubleKind) record.value.doubleValue = c.number;
    else record.value.intValue = static_cast<int32_t>(c.number);
    record.displayText = c.before;
    record.FormatText(c.pin);
    EXPECT_EQ(record.displayText, c.shown) << int(c.kind) << " " << c.number;
  }
  bpDefaultValue text;
  text.kind = kStringKind;
  text.stringValue = "Grüße";
  text.FormatText(plain);
  EXPECT_EQ(text.displayText, "Grüße");
}

TEST(BlockDefaults, PinNumbersAndDefaultQueries) {
  RegisterBuiltinTypeKeywords();
  bpBlock block;
  block.blockType = 8;  // count × string inputs, one string output
  block.count = 1000;
  block.BuildPins();
  ASSERT_EQ(block.InputCount(), 1000);
  EXPECT_EQ(&block.PinAt(999), &block.InputAt(999));
  EXPECT_EQ(&block.PinAt(1000), &block.OutputAt(0));
  EXPECT_EQ(&block.Outputs()[0], &block.OutputAt(0));

  block.blockType = 30;  // "isA": bool, "A" and "B" of the class
  block.className = "int";
  block.BuildPins();
  ASSERT_EQ(block.InputCount(), 3);
  EXPECT_TRUE(block.HasEditableDefault(0));
  EXPECT_EQ(block.FindDefault(0), nullptr);
  EXPECT_EQ(block.GetDefaultText(0), "false");
  bpDefaultValue* made = block.FindDefault(0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(block.GetDefault(0), made);
  made->value.boolValue = true;
  EXPECT_EQ(block.GetDefaultText(0), "false") << "a found record is not formatted again";
  block.RefreshDefaultTexts(0);
  EXPECT_EQ(block.GetDefaultText(0), "true");
  EXPECT_EQ(block.GetDefaultText(1), "0");
  EXPECT_EQ(block.defaults.size(), 2u);

  block.blockType = 28;  // "from", "to": int; a range out
  block.BuildPins();
  block.outputs[0].type = bpType(kLongKind);
  block.inputs[1].type = bpType(kLongKind);
  EXPECT_FALSE(block.HasEditableDefault(1));
  EXPECT_EQ(block.GetDefaultText(1), "0") << "the record made for the int pin earlier";
  block.defaults.clear();
  EXPECT_EQ(block.GetDefault(1), nullptr);
  EXPECT_EQ(block.GetDefaultText(1), "");
  EXPECT_TRUE(block.defaults.empty());

  block.inputConnections = {{1, TQelObjRef(), 0}};
  block.outputConnections = {{1000, TQelObjRef(), 0}};
  EXPECT_TRUE(block.IsInputConnected(1));
  EXPECT_FALSE(block.IsInputConnected(0));
  EXPECT_TRUE(block.IsOutputConnected(1000));
  EXPECT_FALSE(block.IsOutputConnected(1001));
}

}  // namespace
