/*
 * Pins down the message tags and the two text field formats, decimal and counted. Readers take a
 * payload and a position, which moves past the field on success, so fields can be read one after
 * another.
 */
#include "base/editor_messages.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorMessages, TagsAreTheirLettersFirstLetterHighest) {
  EXPECT_EQ(kTagAddBreakpoints, 0x4C534554);
  EXPECT_TRUE(IsPlayerBoundTag(kTagExit));
  EXPECT_TRUE(IsPlayerBoundTag(kTagRead));  // answers come back with the request's tag
  EXPECT_FALSE(IsPlayerBoundTag(kTagLog));
  EXPECT_FALSE(IsPlayerBoundTag(MakeTag("ABCD")));
}

TEST(EditorMessages, DecimalFields) {
  struct Case {
    const char* payload;
    bool taken;
    int64_t value;
    size_t next;
  };
  // The position after a success includes the semicolon: "12;x" ends at 3. A refused field, such
  // as INT64_MAX plus one, leaves position and value untouched.
  const Case cases[] = {
      {"12;x", true, 12, 3},
      {"-7;", true, -7, 3},
      {"0;", true, 0, 2},
      {"9223372036854775807;", true, INT64_MAX, 20},
      {"9223372036854775808;", false, 0, 0},
      {"99999999999999999999;", false, 0, 0},
      {";", false, 0, 0},
      {"-;", false, 0, 0},
      {"1x;", false, 0, 0},
      {" 1;", false, 0, 0},
      {"12", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    size_t position = 0;
    int64_t value = 0;
    EXPECT_EQ(ReadDecimalField(c.payload, position, value), c.taken);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(position, c.next);
  }
}

TEST(EditorMessages, CountedTextsCarryAnyByte) {
  // The explicit length 8 keeps the text from ending at its NUL.
  const std::string texts[] = {"", "a;b;;c", std::string("nul\0byte", 8), "\xc3\xa9t\xc3\xa9"};
  std::string payload;
  for (const std::string& text : texts) payload += CountedText(text);
  EXPECT_EQ(CountedText(""), "0;;");
  EXPECT_EQ(CountedText("a;b"), "3;a;b;");
  size_t position = 0;
  for (const std::string& text : texts) {
    std::string read;
    ASSERT_TRUE(ReadCountedText(payload, position, read));
    EXPECT_EQ(read, text);
  }
  EXPECT_EQ(position, payload.size());
}

TEST(EditorMessages, BrokenCountedTextsAreNotRead) {
  // "5;abc;" promises more bytes than follow, and "3;abcd" has a d where the closing semicolon
  // belongs.
  for (const char* payload : {"5;abc;", "3;abcd", "3;abc", "-1;;", "x;;", "3"}) {
    SCOPED_TRACE(payload);
    size_t position = 0;
    std::string text = "kept";
    EXPECT_FALSE(ReadCountedText(payload, position, text));
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(text, "kept");
  }
}

}  // namespace
