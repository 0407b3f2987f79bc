// The XML name registry: built-in names both ways, ordered registration and "T<id>" names.
#include "data/xmlnames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

struct BuiltinName {
  int32_t id;
  const char* name;
};

// Every built-in name of the file format.
const BuiltinName kBuiltins[] = {
    {1, "x"}, {2, "y"}, {3, "top"}, {4, "left"}, {5, "bottom"}, {6, "right"}, {7, "path"},
    {8, "position"}, {9, "cutting"}, {10, "transparent"}, {11, "areaInFront"}, {12, "name"},
    {13, "id"}, {14, "order"}, {15, "Link"}, {16, "Links"}, {17, "version"}, {18, "newId"},
    {19, "tableId"}, {20, "field"}, {21, "parentLink"}, {22, "rect"}, {23, "motiv"},
    {24, "point"}, {25, "string"}, {26, "text"}, {27, "int"}, {28, "standing"}, {29, "sprite"},
    {30, "spritepart"}, {31, "spriteparts"}, {32, "pause"}, {33, "SaveGame"}, {34, "float"},
    {35, "SavedObject"}, {36, "LinkAny"}, {37, "Clipboard"}, {38, "ClipboardObjects"},
    {39, "type"}, {40, "Structures"}, {41, "Structure"}, {42, "Attribute"}, {43, "Field"},
    {44, "value"}, {45, "ValidLinks"}, {46, "tablecount"}, {47, "ObjFilter"},
    {48, "ObjFilterPair"}, {49, "ObjFilterArray"}, {50, "Transparency"}, {51, "TranspColor"},
    {52, "versionedId"}, {53, "projectType"}, {54, "revision"}, {55, "lastModified"},
    {56, "ClipboardParentTable"}, {57, "ClipboardParentField"}, {58, "Text"},
};

int32_t FindChars(const TXmlNameRegistry& names, const std::string& text) {
  return names.FindIdChars(text.data(), static_cast<int32_t>(text.size()));
}

class XmlNamesTest : public ::testing::Test {
protected:
  void SetUp() override { names.RegisterBuiltins(); }
  TXmlNameRegistry names;
};

TEST_F(XmlNamesTest, BuiltinNamesMapBothWays) {
  for (const BuiltinName& b : kBuiltins) {
    SCOPED_TRACE(b.name);
    EXPECT_STREQ(names.GetNameChars(b.id), b.name);
    EXPECT_EQ(names.GetName(b.id), FromUTF8(b.name));
    EXPECT_EQ(names.FindId(FromUTF8(b.name)), b.id);
    EXPECT_EQ(FindChars(names, b.name), b.id);
  }
  for (int32_t id = 59; id <= 99; ++id) EXPECT_STREQ(names.GetNameChars(id), "DSunused") << id;
  EXPECT_EQ(names.FindId(L"DSunused"), 99);
  EXPECT_EQ(names.Count(), 99);
}

TEST_F(XmlNamesTest, IdsOutsideTheRegistryHaveNoName) {
  for (int32_t id : {0, -1, 100, 1 << 30}) {
    EXPECT_EQ(names.GetName(id), L"") << id;
    EXPECT_STREQ(names.GetNameChars(id), "") << id;
  }
  EXPECT_EQ(names.FindId(L"NoSuchName"), -1);
  EXPECT_EQ(names.FindId(L""), -1);
}

TEST_F(XmlNamesTest, GameNamesFollowTheBuiltins) {
  EXPECT_TRUE(names.Add("GameScenes", 100));
  EXPECT_TRUE(names.Add("GameScene", 101));
  EXPECT_EQ(names.FindId(L"GameScene"), 101);
  EXPECT_STREQ(names.GetNameChars(100), "GameScenes");
  // Registering the builtins again must not append a second set.
  names.RegisterBuiltins();
  EXPECT_EQ(names.Count(), 101);
}

TEST(XmlNamesRegistration, OnlyTheNextIdIsAccepted) {
  TXmlNameRegistry names;
  testsupport::TLogCapture log;
  EXPECT_FALSE(names.Add("x", 5));
  EXPECT_EQ(names.Count(), 0);
  EXPECT_NE(log.Bytes().find("AddXMLName failed: x\n"), std::string::npos) << log.Bytes();
  EXPECT_TRUE(names.Add("x", 1));
  EXPECT_FALSE(names.Add(nullptr, 2));
  EXPECT_NE(log.Bytes().find("AddXMLName failed: NULL\n"), std::string::npos) << log.Bytes();
  EXPECT_FALSE(names.Add("y", 1));
  EXPECT_FALSE(names.Add("y", 3));
  EXPECT_TRUE(names.Add("y", 2));
  // A name registered again answers with its latest id.
  EXPECT_TRUE(names.Add("x", 3));
  EXPECT_EQ(names.FindId(L"x"), 3);
  EXPECT_STREQ(names.GetNameChars(1), "x");
}

// Thousands of names, several times the index's first size, with prefixes of each other: each is
// found by its exact bytes only, also after the registry was emptied and filled again.
TEST(XmlNamesRegistration, ManyNamesAreFoundByTheirExactBytes) {
  std::vector<std::string> texts;
  for (int32_t i = 1; i <= 5000; ++i) texts.push_back("f" + std::to_string(i));
  TXmlNameRegistry names;
  for (int round = 0; round < 2; ++round) {
    names.Reset();
    for (int32_t i = 1; i <= 5000; ++i) ASSERT_TRUE(names.Add(texts[i - 1].c_str(), i));
    for (int32_t i = 1; i <= 5000; ++i) {
      ASSERT_EQ(FindChars(names, texts[i - 1]), i) << texts[i - 1];
      // "f12" is also the first bytes of "f123": the length counts.
      ASSERT_EQ(names.FindIdChars(texts[i - 1].c_str(), 1), -1);
    }
    EXPECT_EQ(FindChars(names, "f5001"), -1);
    EXPECT_EQ(FindChars(names, "f1 "), -1);
  }
}

TEST(XmlNamesRegistration, SecondBuiltinRegistrationLogsNothing) {
  TXmlNameRegistry names;
  names.RegisterBuiltins();
  testsupport::TLogCapture log;
  names.RegisterBuiltins();
  EXPECT_EQ(names.Count(), 99);
  EXPECT_EQ(log.Bytes(), "");
}

TEST_F(XmlNamesTest, TNamesNameTheirIdWhenAllDigits) {
  ASSERT_TRUE(names.Add("GameScenes", 100));
  ASSERT_TRUE(names.Add("T5x", 101));  // a registered name that is not an id form
  const struct {
    const char* text;
    int32_t id;
  } cases[] = {
      {"T12", 12},
      {"T100", 100},
      {"T99", 99},
      {"T1", -1},      // too short for the id form, and not a registered name
      {"Text", 58},    // "T" and a letter: a name
      {"T5x", 101},    // not all digits: looked up as the name it is
      {"T12a", -1},
      {"T-5", -1},
      {"T0", -1},
      {"T000", -1},    // id 0 is no name
      {"T101", 101},
      {"T102", -1},    // past the registry: absent
      {"T917", -1},
      {"T99999999999", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(FindChars(names, c.text), c.id) << c.text;
  // Only the given length counts.
  EXPECT_EQ(names.FindIdChars("T12abc", 3), 12);
  EXPECT_EQ(names.FindIdChars("Textual", 4), 58);
  EXPECT_EQ(names.FindIdChars(nullptr, 3), -1);
}

TEST(XmlNamesGlobal, TheProcessRegistryHoldsTheBuiltins) {
  XmlNames().Reset();
  RegisterBuiltinXMLNames();
  EXPECT_EQ(GetXMLName(60), L"DSunused");
  EXPECT_STREQ(GetXMLNameChars(15), "Link");
  EXPECT_EQ(FindXMLNameId(L"LinkAny"), 36);
  EXPECT_EQ(FindXMLNameIdChars("T13", 3), 13);
  ReleaseXMLNames();
  EXPECT_EQ(FindXMLNameId(L"Text"), 58);
}

}  // namespace
