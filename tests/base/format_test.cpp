/*
 * Pins the exact output of a printf-like language for wide text that departs from C in padding,
 * rounding and unknown conversions. It has two forms, TString::Format and the buffer functions,
 * which disagree on some conversions, so the tables cover both; Snp brings the buffer form into
 * the same tables. Further tests compare integers with the C library where the rules agree, check
 * cutting at the buffer's end, and cover the parsers and converters between numbers and text.
 */
#include "base/format.h"
#include "base/tstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <random>

namespace {

// The buffer form through a roomy buffer.
TString Snp(const wchar_t* format, ...) {
  wchar_t buffer[512];
  va_list args;
  va_start(args, format);
  int n = WideVsnprintf(buffer, 512, format, args);
  va_end(args);
  // The result is the number of characters written, without the terminator.
  EXPECT_EQ(n, WideLength(buffer));
  return TString(buffer);
}

struct Case {
  const wchar_t* label;
  // Already formatted when the table is built; the label just names the row in a failure message.
  TString got;
  const wchar_t* expected;
};

void Check(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(c.got, TString(c.expected)) << "format " << ToUTF8(c.label);
}

TEST(FormatLanguage, IntegersStringsAndUnlistedConversions) {
  // A typed variable, because a bare NULL passed through variadic arguments might not arrive as a
  // pointer.
  const wchar_t* nullText = nullptr;
  // Width pads on the left even with a minus flag. Unsigned and hex pad with zeros, signed with
  // blanks unless 0 is given, and then the zeros go before the sign: "00-42". The h is ignored, so
  // 70000 isn't cut to 4464. Unlisted conversions print nothing and take no argument: in "%S%e%d"
  // the 7 goes to %d. %P is such a one in the string form but upper-case hex in the buffer form.
  Check({
      {L"%s null", TString::Format(L"%s", nullText), L"NULL"},
      {L"%5s", TString::Format(L"%5s", L"ab"), L"   ab"},
      {L"%-5s", TString::Format(L"%-5s", L"ab"), L"   ab"},
      {L"%.1s", TString::Format(L"%.1s", L"ab"), L"ab"},
      {L"%5u", TString::Format(L"%5u", 42), L"00042"},
      {L"%5d", TString::Format(L"%5d", 42), L"   42"},
      {L"%05d", TString::Format(L"%05d", -42), L"00-42"},
      {L"%+d", TString::Format(L"%+d", 5), L"5"},
      {L"%.3d", TString::Format(L"%.3d", 5), L"5"},
      {L"%x", TString::Format(L"%x", -1), L"ffffffff"},
      {L"%X", TString::Format(L"%X", 255), L"FF"},
      {L"%02x", TString::Format(L"%02x", 10), L"0a"},
      {L"%o", TString::Format(L"%o", 8), L"10"},
      {L"%p", TString::Format(L"%p", reinterpret_cast<void*>(255)), L"ff"},
      {L"%6p", TString::Format(L"%6p", reinterpret_cast<void*>(0xAB)), L"0000ab"},
      {L"%lld", TString::Format(L"%lld", LLONG_MIN), L"-9223372036854775808"},
      {L"%ld", TString::Format(L"%ld", 1L << 40), L"1099511627776"},
      {L"%I64d", TString::Format(L"%I64d", -(1LL << 40)), L"-1099511627776"},
      {L"%llx", TString::Format(L"%llx", ~0ULL), L"ffffffffffffffff"},
      {L"%lu", TString::Format(L"%lu", ~0UL), L"18446744073709551615"},
      {L"%hd", TString::Format(L"%hd|%d", 70000, 1), L"70000|1"},
      {L"%I32d", TString::Format(L"%I32d", 7), L"2d"},
      {L"%c", TString::Format(L"%c%5c", 65, 66), L"AB"},
      {L"%%", TString::Format(L"100%%"), L"100%"},
      {L"%S %e", TString::Format(L"%S%e%d", 7), L"7"},
      {L"%*d", TString::Format(L"%*d", 3, 4), L"d"},
      {L"trailing %", TString::Format(L"ab%"), L"ab"},
      {L"%P string", TString::Format(L"%P%d", 9), L"9"},
      {L"%P buffer", Snp(L"%P", reinterpret_cast<void*>(0xAB)), L"AB"},
      {L"%5d buffer", Snp(L"%5d|%s", 42, L"x"), L"   42|x"},
  });
}

TEST(FormatLanguage, FloatsAreCutNotRounded) {
  // Digits are cut, so 1.999 with two places gives 1.99 where C gives 2.00. The string form drops
  // trailing zeros but keeps one digit, "1.0"; the buffer form fills up to the precision,
  // "1.500000". Zero is a plain "0" in both, even with %.2f. 0.125 is exact in binary, yet comes
  // out just below: 0.124 and 0.124999.
  Check({
      {L"%f 0", TString::Format(L"%f", 0.0), L"0"},
      {L"%f -0", TString::Format(L"%f", -0.0), L"0"},
      {L"%f 1", TString::Format(L"%f", 1.0), L"1.0"},
      {L"%f 1.5", TString::Format(L"%f", 1.5), L"1.5"},
      {L"%f -2.5", TString::Format(L"%f", -2.5), L"-2.5"},
      {L"%f 0.1", TString::Format(L"%f", 0.1), L"0.1"},
      {L"%f 1/3", TString::Format(L"%f", 1.0 / 3), L"0.333333"},
      {L"%f 0.125", TString::Format(L"%f", 0.125), L"0.124"},
      {L"%g", TString::Format(L"%g", 1.5), L"1.5"},
      {L"%.2f", TString::Format(L"%.2f", 1.999), L"1.99"},
      {L"%#.0f", TString::Format(L"%#.0f", 3.0), L"3."},
      {L"%#f 0", TString::Format(L"%#f", 0.0), L"0."},
      {L"%.2f 0", TString::Format(L"%.2f", 0.0), L"0"},
      {L"%+f", TString::Format(L"%+f", 1.5), L"+1.5"},
      {L"%07.1f", TString::Format(L"%07.1f", -2.5), L"000-2.5"},
      {L"%f big", TString::Format(L"%.1f", 1e20), L"100000000000000000000.0"},
      {L"%f nan", TString::Format(L"%f", std::nan("")), L"-0.0"},
      {L"%f inf", TString::Format(L"%f|%f", HUGE_VAL, -HUGE_VAL), L"inf|-inf"},
      {L"buf %f 1.5", Snp(L"%f", 1.5), L"1.500000"},
      {L"buf %f 0.125", Snp(L"%f", 0.125), L"0.124999"},
      {L"buf %.3f", Snp(L"%.3f", 2.0), L"2.000"},
      {L"buf %.0f", Snp(L"%.0f", 2.7), L"2"},
      {L"buf %.2f 0", Snp(L"%.2f", 0.0), L"0"},
  });
}

TEST(FormatLanguage, HugePrecisionIsClampedAndCut) {
  TString s = TString::Format(L"%.40f", 0.5);
  EXPECT_EQ(s, L"0.500000000000000000");  // 18 fraction digits at most
  // 20 is "0." plus 18 digits. The precision written here doesn't fit in a 32-bit int, so reading
  // it must not overflow into a small or negative value.
  EXPECT_EQ(Snp(L"%.99999999999f", 0.5).Len(), 20);
}

TEST(FormatLanguage, IntegersAgreeWithCLibrary) {
  // Where the language matches C (signed without zero padding, unsigned always padded).
  std::mt19937_64 rng(7);
  // Left is this language, right the C format with the same result: unsigned widths need an
  // explicit 0 in C, and a wide string needs %ls.
  const wchar_t* pairs[][2] = {
      {L"%d", L"%d"},     {L"%7d", L"%7d"},         {L"%x", L"%x"},     {L"%9X", L"%09X"},
      {L"%12u", L"%012u"}, {L"%lld", L"%lld"},       {L"%22llu", L"%022llu"},
      {L"%o", L"%o"},     {L"%I64x", L"%llx"},      {L"%ld|%s", L"%ld|%ls"},
  };
  for (int i = 0; i < 2000; ++i) {
    // The random shift spreads the values over all magnitudes, so short numbers that need padding
    // occur as well as full 64-bit ones.
    long long v = static_cast<long long>(rng()) >> (rng() % 64);
    for (auto& p : pairs) {
      wchar_t expected[128];
      // The argument's type must match what the format reads; passing an int where 64 bits are
      // read would be undefined.
      bool wide = std::wcsstr(p[0], L"ll") || std::wcsstr(p[0], L"ld") || std::wcsstr(p[0], L"I64");
      if (wide) {
        // The text argument is used by "%ld|%s"; the other formats ignore the surplus.
        swprintf(expected, 128, p[1], v, L"t");
        EXPECT_EQ(TString::Format(p[0], v, L"t"), TString(expected)) << ToUTF8(p[0]) << " " << v;
      } else {
        swprintf(expected, 128, p[1], static_cast<int>(v));
        EXPECT_EQ(TString::Format(p[0], static_cast<int>(v)), TString(expected)) << ToUTF8(p[0]) << " " << v;
      }
    }
  }
}

TEST(FormatBuffer, CutsAndAlwaysTerminates) {
  wchar_t buf[8];
  // The filler makes a write beyond the given size visible.
  std::wmemset(buf, L'#', 8);
  // Returns the 3 characters that fit, unlike C's snprintf, which would report 6.
  EXPECT_EQ(WideSnprintf(buf, 4, L"abcdef"), 3);
  EXPECT_STREQ(buf, L"abc");
  EXPECT_EQ(buf[4], L'#');
  // The padding comes first and uses up the room, so the digit itself is lost.
  EXPECT_EQ(WideSnprintf(buf, 4, L"%20d", 1), 3);
  EXPECT_STREQ(buf, L"   ");
  EXPECT_EQ(WideSnprintf(buf, 4, L"x%s", L"longer text"), 3);
  EXPECT_STREQ(buf, L"xlo");
  EXPECT_EQ(WideSnprintf(buf, 1, L"abc"), 0);
  EXPECT_EQ(buf[0], 0);
  buf[0] = L'#';
  // With size 0 there is no room even for a terminator, so the buffer must stay untouched.
  EXPECT_EQ(WideSnprintf(buf, 0, L"abc"), 0);
  EXPECT_EQ(buf[0], L'#');
}

TEST(FormatString, PrintfVAppendsAndReturnsLength) {
  TString target(L"log: ");
  auto append = [&](const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = TString::PrintfV(target, format, args);
    va_end(args);
    return n;
  };
  // 10 is the length of the whole target, 5 for "log: " plus 5 for "12-ab", not the number of
  // characters added.
  EXPECT_EQ(append(L"%d-%s", 12, L"ab"), 10);
  EXPECT_EQ(target, L"log: 12-ab");
  EXPECT_EQ(TString::FromInt(INT_MIN), L"-2147483648");
  EXPECT_EQ(TString::FromUInt(UINT_MAX), L"4294967295");
  EXPECT_EQ(TString::FromLong(LONG_MIN), L"-9223372036854775808");
  EXPECT_EQ(TString::FromULong(ULONG_MAX), L"18446744073709551615");
  EXPECT_EQ(TString::FromLongLong(-5), L"-5");
}

TEST(NumberText, ToLongAndToDoubleReportMissingNumbers) {
  // A value no case produces, so the 0 after a failure shows that the output is overwritten.
  long l = 99;
  EXPECT_FALSE(TString(L"").ToLong(&l));
  EXPECT_EQ(l, 0);
  EXPECT_FALSE(TString(L"abc").ToLong(&l));
  // Leading blanks are skipped and trailing text is ignored, so true doesn't mean that the whole
  // text was a number.
  EXPECT_TRUE(TString(L" -12x").ToLong(&l));
  EXPECT_EQ(l, -12);
  EXPECT_TRUE(TString(L"ff").ToLong(&l, 16));
  EXPECT_EQ(l, 255);
  double d = 9;
  EXPECT_FALSE(TString(L"x1").ToDouble(&d));
  EXPECT_EQ(d, 0);
  EXPECT_TRUE(TString(L"2.5e1").ToDouble(&d));
  EXPECT_EQ(d, 25);
}

TEST(NumberText, Parsers) {
  EXPECT_EQ(ParseInt("-12x"), -12);
  EXPECT_EQ(ParseInt("x"), 0);
  // 4294967297 is 2^32 + 1, which leaves 1.
  EXPECT_EQ(ParseInt("4294967297"), 1);  // wraps in 32 bits
  EXPECT_EQ(ParseDouble("3.25"), 3.25);
  EXPECT_EQ(ParseDouble(".5"), 0.5);
  EXPECT_EQ(ParseDouble("1e3"), 1);
  EXPECT_EQ(ParseDouble("-2.5"), -2.5);
  EXPECT_EQ(ParseDouble("+1"), 0);
  EXPECT_EQ(ParseFloatWide(L"-0.75z"), -0.75f);

  const wchar_t* end = nullptr;
  const wchar_t* text = L"-0x1fZ";
  EXPECT_EQ(WideToLong(text, &end, 16), -31);
  // The end pointer stops at Z, behind the sign, the prefix and two digits.
  EXPECT_EQ(end, text + 5);
  EXPECT_EQ(WideToLong(L"0x1f", nullptr, 0), 31);
  EXPECT_EQ(WideToLong(L"0x", &end, 0), 0);  // too short for hex: decimal 0, stops at x
  EXPECT_EQ(WideToLong(L"19a", nullptr, 8), 17);  // other bases take any decimal digit: 1*8+9
  EXPECT_EQ(WideToLong(L"-0", nullptr, 10), 0);

  // Room for the longest result: INT64_MIN in base 2 takes a sign, 64 digits and a terminator, 66
  // in all.
  wchar_t out[70];
  struct { int64_t v; int radix; const wchar_t* text; } cases[] = {
      {0, 10, L"0"}, {-255, 16, L"-FF"}, {INT64_MIN, 10, L"-9223372036854775808"}, {35, 36, L"Z"}, {5, 2, L"101"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LongToWide(c.v, out, c.radix), WideLength(c.text));
    EXPECT_STREQ(out, c.text);
  }
  EXPECT_EQ(ULongToWide(UINT64_MAX, out, 16), 16);
  EXPECT_STREQ(out, L"FFFFFFFFFFFFFFFF");
  EXPECT_STREQ((LongToWide(64, out, 1), out), L"64");  // a radix outside 2..36 falls back to 10
}

TEST(NumberText, WideCompareNLikeStrncmp) {
  EXPECT_EQ(WideCompareN(L"abc", L"abd", 2), 0);
  EXPECT_EQ(WideCompareN(L"abc", L"abd", 3), -1);
  EXPECT_EQ(WideCompareN(L"b", L"a", 5), 1);
  EXPECT_EQ(WideCompareN(L"ab", L"ab", 9), 0);
  // The end of the shorter text counts as 0, so the result is 0 - 99; callers should test the
  // sign, not for -1.
  EXPECT_EQ(WideCompareN(L"ab", L"abc", 9), -'c');
  EXPECT_EQ(WideCompareN(L"x", L"y", 0), 0);
}

}  // namespace
