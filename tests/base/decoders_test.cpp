/*
 * Checks converters from bytes and text to numbers, sizes and colours. The two Parse functions
 * accept the whole text or return false and leave the output unchanged, whereas the TextTo
 * functions read as much of a leading number as they can and give 0 if there is none.
 */
#include "base/decoders.h"

#include "base/color.h"

#include <gtest/gtest.h>

namespace {

TEST(Decoders, ReadUInt32BE) {
  const unsigned char small[] = {0x00, 0x00, 0x01, 0x02};
  const unsigned char large[] = {0xFE, 0xDC, 0xBA, 0x98};
  // A first byte above 0x7F shows that bytes are combined as unsigned.
  EXPECT_EQ(ReadUInt32BE(small), 258u);
  EXPECT_EQ(ReadUInt32BE(large), 0xFEDCBA98u);
}

TEST(Decoders, ParseResolutionTakesOnlyDigitsXDigits) {
  int size[2] = {-1, -1};
  EXPECT_TRUE(ParseResolution(L"1280x720", size));
  EXPECT_EQ(size[0], 1280);
  EXPECT_EQ(size[1], 720);
  for (const wchar_t* bad : {L"1280X720", L"x720", L"1280x", L"1280x720 ", L" 1280x720", L"-1x2", L"1x2x3", L"", L"x"}) {
    int untouched[2] = {7, 8};
    EXPECT_FALSE(ParseResolution(bad, untouched)) << ToUTF8(bad);
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(untouched[1], 8);
  }
}

TEST(Decoders, ParseHexColourTakesSixDigits) {
  TColorRGBA colour(1, 2, 3, 4);
  // Success also sets the fourth channel, from 4 to 0.
  EXPECT_TRUE(ParseHexColour(L"FF8000", colour));
  EXPECT_EQ(colour, TColorRGBA(255, 128, 0, 0));
  EXPECT_TRUE(ParseHexColour(L"0a0B0c", colour));
  EXPECT_EQ(colour, TColorRGBA(10, 11, 12, 0));
  // "#FF800" has six characters, so the length alone isn't enough.
  for (const wchar_t* bad : {L"FF80001", L"FF800", L"#FF800", L"GG0000", L"FF 800", L""}) {
    TColorRGBA untouched(1, 2, 3, 4);
    EXPECT_FALSE(ParseHexColour(bad, untouched)) << ToUTF8(bad);
    EXPECT_EQ(untouched, TColorRGBA(1, 2, 3, 4));
  }
}

TEST(Decoders, NumbersFromTheCLibrary) {
  EXPECT_EQ(TextToLong(L"42abc"), 42);
  EXPECT_EQ(TextToLong(L"abc"), 0);
  EXPECT_EQ(TextToLong(L"-17"), -17);
  EXPECT_EQ(TextToLong(L"0x10"), 0);  // base 10 only
  // 2^32 + 1 keeps its low 32 bits, which gives 1.
  EXPECT_EQ(TextToInt(L"4294967297"), 1);
  EXPECT_EQ(TextToFloat(L"2.5kg"), 2.5f);
  EXPECT_EQ(TextToFloat(L"1e3"), 1000.0f);
  EXPECT_EQ(TextToFloat(L"none"), 0.0f);
}

}  // namespace
