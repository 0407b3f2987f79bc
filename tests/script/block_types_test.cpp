// The type and signature texts of visual-script blocks, and how their syntax errors are logged.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/log.h"
#include "script/ast/type_names.h"
#include "script/frontend/block_types.h"
#include "script/frontend/typekeywords.h"
#include "tests/support/log_capture.h"

namespace {

class BlockTypesTest : public testing::Test {
protected:
  void SetUp() override {
    RegisterBuiltinTypeKeywords();
    previousLevel_ = gLogLevel;
    SetLogLevel(kLogInfo);
  }
  void TearDown() override { SetLogLevel(previousLevel_); }

  /// The log without the times and without the listener's three-line entries.
  static std::vector<std::string> TypeErrorLines(const testsupport::TLogCapture& log) {
    std::vector<std::string> lines;
    const std::vector<std::string> all = log.Lines();
    for (size_t i = 0; i < all.size(); ++i) {
      std::string line = std::regex_replace(all[i], std::regex("^\\d+:\\d\\d:\\d\\d\\.\\d\\d\\d: "), "");
      if (line.starts_with("line ")) {
        i += 2;  // the source line and the marker
        continue;
      }
      lines.push_back(line);
    }
    return lines;
  }

private:
  int previousLevel_ = 0;
};

TEST_F(BlockTypesTest, ParseTypeStringGivesTheUnresolvedType) {
  const struct {
    const char* text;
    uint8_t kind;
    bool isRef;
    const char* printed;
  } cases[] = {
      {"enum", kEnumKind, false, nullptr},
      {"", kAnyKind, false, "any"},
      {"ref int", kIntKind, true, "ref int"},
      {"int[]", kArrayKind, false, "int[]"},
      {"ref string[][]", kArrayKind, true, "ref string[][]"},
      {"Map<int,Door>", kClassKind, false, "Map<int,Door>"},
      {"Func<int,string>", kClosureKind, false, nullptr},
      {"Door", kClassKind, false, "Door"},
  };
  for (const auto& c : cases) {
    const bpType type = ParseTypeString(c.text);
    EXPECT_EQ(type.kind, c.kind) << c.text;
    EXPECT_EQ(type.isRef, c.isRef ? 1 : 0) << c.text;
    EXPECT_EQ(type.definition, nullptr) << c.text;
    if (c.printed) {
      EXPECT_EQ(type.ToString(), c.printed) << c.text;
    }
  }
  const bpType enumType = ParseTypeString("enum");
  EXPECT_EQ(enumType.nameId, 0);
  EXPECT_TRUE(enumType.templateArgs.empty());
  const bpType array = ParseTypeString("int[]");
  ASSERT_EQ(array.templateArgs.size(), 1u);
  EXPECT_EQ(array.templateArgs[0].kind, kIntKind);
  // The cache of parsed texts gives what a parse gives.
  for (bool cached : {false, true}) {
    SetTypeTextCache(cached);
    for (const auto& c : cases) {
      EXPECT_EQ(ParseTypeString(c.text), ParseTypeString(c.text)) << c.text;
      EXPECT_EQ(ParseTypeString(c.text).isRef, c.isRef ? 1 : 0) << c.text;
    }
  }
}

TEST_F(BlockTypesTest, ParseSignatureNamesTheFunctionAndListsItsTypes) {
  const bpType method = ParseSignature("Open(Door,int,string,int)");
  EXPECT_EQ(method.kind, kFuncPtrKind);
  ASSERT_EQ(method.templateArgs.size(), 4u);
  EXPECT_EQ(method.templateArgs[2].kind, kStringKind);
  EXPECT_EQ(TypeNameById(method.nameId), "Open");
  const bpType generic = ParseSignature("Make<int>(void)");
  EXPECT_EQ(TypeNameById(generic.nameId), "Make<int>");
  ASSERT_EQ(generic.templateArgs.size(), 1u);
  EXPECT_EQ(generic.templateArgs[0].kind, kVoidKind);
  EXPECT_EQ(ParseSignature("").kind, kAnyKind);
  const bpType constructor = ParseSignature(".ctor(Door,int,void)");
  EXPECT_EQ(TypeNameById(constructor.nameId), "ctor");
  EXPECT_EQ(constructor.templateArgs.size(), 3u);
}

TEST_F(BlockTypesTest, SyntaxErrorsAreLoggedWithTheCharactersTheyCover) {
  const struct {
    const char* text;
    bool signature;
    const char* excerpt;  // what the line starts with, before the runtime's message
  } cases[] = {
      {"int string", false, "string "},
      // The lexer passes over "ü" and "ß"; the runtime counts characters, so the 'e' at
      // character 4 lies at byte 6 (byte 4 is half of the "ß").
      {"Grüße", false, "e "},
      {"ref Map<int string>", false, "< "},
      {"Open(int,,void)", true, ", "},
  };
  for (const auto& c : cases) {
    testsupport::TLogCapture log;
    const bpType type = c.signature ? ParseSignature(c.text) : ParseTypeString(c.text);
    const std::vector<std::string> lines = TypeErrorLines(log);
    ASSERT_FALSE(lines.empty()) << c.text << "\n" << log.Bytes();
    EXPECT_TRUE(lines[0].starts_with(c.excerpt)) << c.text << ": " << lines[0];
    EXPECT_GT(lines[0].size(), std::string(c.excerpt).size()) << "the message follows";
    (void)type;
  }
  // Texts with errors are not kept by the cache: each parse logs them again.
  for (int round = 0; round < 2; ++round) {
    testsupport::TLogCapture again;
    ParseTypeString("int string");
    EXPECT_EQ(TypeErrorLines(again).size(), 1u) << round;
  }
  // At Warning nothing is logged, and the parse still yields a type.
  SetLogLevel(kLogWarning);
  testsupport::TLogCapture quiet;
  EXPECT_EQ(ParseTypeString("int string").kind, kIntKind);
  EXPECT_EQ(quiet.Bytes(), "");
}

}  // namespace
