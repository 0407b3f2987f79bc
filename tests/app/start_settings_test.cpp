/*
 * Checks that ParseSizeText accepts a size only when the whole text fits the form, and otherwise
 * leaves the caller's value alone.
 */
#include "app/startup/start_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(SizeText, AcceptsOnlyDigitsLowerXDigits) {
  const struct {
    const wchar_t* text;
    bool ok;
    TSize size;
  } cases[] = {
      {L"1024x768", true, {1024, 768}}, {L"0x0", true, {0, 0}},
      {L"1024X768", false, {}},         {L"x768", false, {}},
      {L"1024x", false, {}},            {L" 1024x768", false, {}},
      {L"1024x768 ", false, {}},        {L"+1x2", false, {}},
      {L"1x2x3", false, {}},            {L"99999999999x1", false, {}},
  };
  for (const auto& c : cases) {
    // No case holds 7x7, so a refused text that still wrote something would show.
    TSize size{7, 7};
    EXPECT_EQ(ParseSizeText(c.text, &size), c.ok) << c.text;
    EXPECT_EQ(size, c.ok ? c.size : TSize(7, 7)) << c.text;
  }
}

}  // namespace
