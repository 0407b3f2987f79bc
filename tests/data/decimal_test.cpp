// Decimal integers in names and field values.
#include "data/decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParseDecimalInt, OnlyAnOptionalMinusAndDigitsWithinInt32) {
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"0", true, 0},       {"-42", true, -42},   {"917", true, 917},
      {"007", true, 7},     {"-0", true, 0},      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0}, {"-2147483649", false, 0}, {"99999999999999999999", false, 0},
      {"", false, 0},       {"-", false, 0},      {"12a", false, 0},
      {"a12", false, 0},    {"1-2", false, 0},    {"--1", false, 0},
      {"+1", false, 0},     {" 1", false, 0},     {"1 ", false, 0},
  };
  for (const auto& c : cases) {
    // The parser takes a begin and end pointer, so the string must outlive the call.
    const std::string text = c.text;
    // No case expects 12345, so a stray write shows: "12a" must return false and leave 12345 in
    // place, although its first two characters are digits.
    int32_t value = 12345;
    EXPECT_EQ(ParseDecimalInt(text.data(), text.data() + text.size(), &value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 12345) << c.text;
  }
  int32_t value = 1;
  // Equal null pointers form an empty range, which has to fail just as "" does.
  EXPECT_FALSE(ParseDecimalInt(nullptr, nullptr, &value));
}

}  // namespace
