// Engine text operations and the UTF-8 codec.
#include "base/tstring.h"

#include <cwctype>
#include <cstdint>

namespace {

// Trailing-byte count by lead byte; 0 also marks bytes that can't lead.
int TrailingCount(unsigned char b) {
  // Covers ASCII, the continuation bytes 0x80 to 0xBF, and 0xC0 and 0xC1, which could only begin
  // overlong forms.
  if (b < 0xC2) return 0;
  if (b < 0xE0) return 1;
  if (b < 0xF0) return 2;
  if (b < 0xF5) return 3;
  return 0;
}

// Both tables are indexed by the number of trailing bytes; this one keeps the payload bits of the
// lead byte.
constexpr unsigned kLeadMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
// The smallest value that needs each length. A smaller one is an overlong form and is refused: E0
// 80 80 yields 0, below 0x800.
constexpr unsigned kMinValue[4] = {0x0, 0x80, 0x800, 0x10000};
constexpr unsigned kInvalid = 0xFFFFFFFFu;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

int Sign(long long d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Walks two texts as C strings, units compared as signed 32-bit values.
template <class Map>
int CompareUnits(const wchar_t* a, const wchar_t* b, Map map) {
  for (;; ++a, ++b) {
    int32_t ca = static_cast<int32_t>(map(*a));
    int32_t cb = static_cast<int32_t>(map(*b));
    // Equal units go on to the next pair unless both are the terminator. The difference is taken
    // in 64 bits because two 32-bit values far apart would overflow an int.
    if (ca != cb || ca == 0) return Sign(static_cast<long long>(ca) - cb);
  }
}

wchar_t Identity(wchar_t c) { return c; }
wchar_t Lower(wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); }

}  // namespace

int UTF8SequenceLength(unsigned char byte) {
  // A byte that cannot lead counts as 1, so a caller stepping through broken text still moves
  // forward.
  return byte < 0x80 ? 1 : TrailingCount(byte) + 1;
}

// The caller has already consumed the lead byte and must handle ASCII itself, since a lead below
// 0x80 gives kInvalid here. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
unsigned DecodeUTF8Sequence(unsigned char lead, const unsigned char*& pos, const unsigned char* end) {
  int n = TrailingCount(lead);
  if (n == 0 || end - pos < n) return kInvalid;
  unsigned value = lead & kLeadMask[n];
  for (int i = 0; i < n; ++i) {
    unsigned char c = *pos;
    // The offending byte is not consumed, as it may begin the next character: C3 41 loses C3 but
    // keeps the letter A.
    if ((c & 0xC0) != 0x80) return kInvalid;
    value = (value << 6) | (c & 0x3F);
    ++pos;
  }
  if (value < kMinValue[n] || value > 0x10FFFF) return kInvalid;
  return value;
}

// Returns the number of units, or -1 when they don't fit. A capacity of 0 only measures and never
// touches dst, so callers run it twice: once to size the buffer, once to fill it. No terminator is
// written.
int UTF8ToWideChars(int, const char* src, int srclen, wchar_t* dst, int dstcap) {
  if (srclen <= 0) return 0;
  const unsigned char* pos = reinterpret_cast<const unsigned char*>(src);
  const unsigned char* end = pos + srclen;
  const bool measure = dstcap == 0;
  int written = 0;
  auto put = [&](unsigned unit) {
    if (!measure) dst[written] = static_cast<wchar_t>(unit);
    ++written;
  };
  // Room is checked per unit written, so trailing bytes that decode to nothing never fail a
  // conversion that the measuring pass sized.
  while (pos < end) {
    unsigned char lead = *pos++;
    if (lead < 0x80) {
      if (!measure && written >= dstcap) return -1;
      put(lead);
      continue;
    }
    unsigned value = DecodeUTF8Sequence(lead, pos, end);
    if (value == kInvalid) continue;  // dropped; pos is at the first byte not accepted
    if (value <= 0xFFFF) {
      if (!measure && written >= dstcap) return -1;
      put(value);
    } else {
      // Both halves of a surrogate pair must fit, so a pair is never cut in two.
      if (!measure && dstcap - written < 2) return -1;
      // Values above 0xFFFF become two units whatever the width of wchar_t: 0x1F600 leaves 0xF600,
      // which splits into 0xD83D and 0xDE00.
      value -= 0x10000;
      put(0xD800 + (value >> 10));
      put(0xDC00 + (value & 0x3FF));
    }
  }
  return written;
}

// The counterpart of UTF8ToWideChars, with the same measuring pass at capacity 0 and -1 when the
// bytes don't fit.
int WideToUTF8Chars(int, const wchar_t* src, int srclen, char* dst, int dstcap) {
  if (srclen <= 0) return 0;
  const bool measure = dstcap == 0;
  int written = 0;
  for (int i = 0; i < srclen; ++i) {
    uint32_t c = static_cast<uint32_t>(src[i]);
    if (c >= 0xD800 && c <= 0xDFFF) {
      uint32_t low = i + 1 < srclen ? static_cast<uint32_t>(src[i + 1]) : 0;
      // Only the unpaired unit is skipped; the one after it is looked at again on its own in the
      // next round.
      if (c > 0xDBFF || low < 0xDC00 || low > 0xDFFF) continue;  // unpaired: no bytes
      // Joins the halves: 0xD83D and 0xDE00 give 0xF600, plus 0x10000 is 0x1F600. The extra step
      // of i below keeps the low half from being read again.
      c = (((c & 0x3FF) << 10) | (low & 0x3FF)) + 0x10000;
      ++i;
    }
    unsigned char bytes[4];
    int n;
    if (c < 0x80) {
      bytes[0] = static_cast<unsigned char>(c);
      n = 1;
    } else if (c < 0x800) {
      bytes[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
      bytes[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      n = 2;
    } else if (c < 0x10000) {
      bytes[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
      bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      bytes[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      n = 3;
    } else {
      bytes[0] = static_cast<unsigned char>(0xF0 | ((c >> 18) & 0x07));
      bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      bytes[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      bytes[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      n = 4;
    }
    if (!measure) {
      // A character is written whole or not at all, though earlier ones are already in dst when
      // this fails.
      if (dstcap - written < n) return -1;
      for (int k = 0; k < n; ++k) dst[written + k] = static_cast<char>(bytes[k]);
    }
    written += n;
  }
  return written;
}

void AssignFromUTF8(TString& target, const char* text) {
  if (!text) return;
  int len = static_cast<int>(std::char_traits<char>::length(text));
  int units = UTF8ToWideChars(0, text, len, nullptr, 0);
  // Null, empty or wholly undecodable text leaves the target as it was, so it is not a way to
  // clear it.
  if (units <= 0) return;
  target.resize(units);
  UTF8ToWideChars(0, text, len, target.data(), units);
}

TString FromUTF8(const char* text) {
  TString s;
  AssignFromUTF8(s, text);
  return s;
}

TString MakeFromUTF8(const char* text) { return FromUTF8(text); }

TString FromUTF8(const std::string& text) {
  TString s;
  // The length comes from the string object, so NUL bytes inside the text are converted too; the
  // overload for a plain pointer stops at the first.
  int units = UTF8ToWideChars(0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) return s;
  s.resize(units);
  UTF8ToWideChars(0, text.data(), static_cast<int>(text.size()), s.data(), units);
  return s;
}

void AssignToUTF8(std::string& target, const wchar_t* text) {
  if (!text) return;
  int len = WideLength(text);
  int bytes = WideToUTF8Chars(0, text, len, nullptr, 0);
  // As in AssignFromUTF8, a text that yields nothing keeps the target's old content.
  if (bytes <= 0) return;
  target.resize(bytes);
  WideToUTF8Chars(0, text, len, target.data(), bytes);
}

std::string ToUTF8(const TString& text) {
  std::string out;
  int bytes = WideToUTF8Chars(0, text.data(), text.Len(), nullptr, 0);
  if (bytes <= 0) return out;
  out.resize(bytes);
  WideToUTF8Chars(0, text.data(), text.Len(), out.data(), bytes);
  return out;
}

std::string ToChars(const TString& text) { return ToUTF8(text); }

int WideLength(const wchar_t* text) {
  int n = 0;
  while (text[n]) ++n;
  return n;
}

const wchar_t* WideFindChar(const wchar_t* text, wchar_t unit) {
  // The terminator itself is never matched, so looking for 0 gives null.
  for (; *text; ++text)
    if (*text == unit) return text;
  return nullptr;
}

wchar_t* WideLower(wchar_t* text) {
  for (wchar_t* p = text; *p; ++p) *p = Lower(*p);
  return text;
}

int WideCopyN(wchar_t* dst, const wchar_t* src, int capacity) {
  // Without room even for a terminator nothing is written, and the full source length is returned
  // instead of a copied count.
  if (capacity <= 0) return WideLength(src);
  int n = 0;
  // One place is kept for the terminator: "hello" with a capacity of 4 becomes "hel" and returns
  // 3.
  while (n < capacity - 1 && src[n]) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = 0;
  return n;
}

wchar_t* WideReverse(wchar_t* text) {
  int n = WideLength(text);
  for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap(text[i], text[j]);
  return text;
}

int CompareWide(const wchar_t* a, const wchar_t* b) {
  // Null sorts before every text, the empty one included, and two nulls are equal.
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  return CompareUnits(a, b, Identity);
}

int CompareWideNoCase(const wchar_t* a, const wchar_t* b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  return CompareUnits(a, b, Lower);
}

wchar_t TString::GetChar(int index) const {
  return index < 0 || index >= Len() ? 0 : (*this)[index];
}

void TString::MakeLower() {
  // Each unit is mapped to one unit, so the length never changes.
  for (wchar_t& c : *this) c = Lower(c);
}

void TString::Trim() {
  size_t first = 0, last = size();
  while (first < last && IsBlank((*this)[first])) ++first;
  while (last > first && IsBlank((*this)[last - 1])) --last;
  // Nothing to cut, so the copy below is spared. A text of blanks only ends with first equal to
  // last and becomes empty.
  if (first == 0 && last == size()) return;
  *this = substr(first, last - first);
}

TString TString::Mid(int first, int count) const {
  if (first < 0 || first >= Len()) return TString();
  // A negative count means up to the end; one that is too large is cut there by substr.
  return substr(first, count < 0 ? npos : static_cast<size_t>(count));
}

TString TString::AfterFirst(wchar_t unit) const {
  size_t at = find(unit);
  // Without the unit the result is empty, whereas BeforeFirst then returns the whole text.
  // Splitting "a=b=c" at '=' gives "b=c" here and "a" there.
  return at == npos ? TString() : TString(substr(at + 1));
}

TString TString::BeforeFirst(wchar_t unit) const {
  size_t at = find(unit);
  return at == npos ? *this : TString(substr(0, at));
}

bool TString::Contains(const TString& needle) const { return find(needle) != npos; }

int TString::Find(const TString& needle) const {
  size_t at = find(needle);
  return at == npos ? -1 : static_cast<int>(at);
}

// compare shortens its range to the text, so a prefix longer than the text is simply unequal.
bool TString::StartsWith(const TString& prefix) const { return compare(0, prefix.size(), prefix) == 0; }

bool TString::EndsWith(const TString& suffix) const {
  // The sizes are tested first, because the subtraction would wrap for a longer suffix and compare
  // would throw.
  return suffix.size() <= size() && compare(size() - suffix.size(), suffix.size(), suffix) == 0;
}

int TString::Replace(const TString& oldText, const TString& newText, bool all) {
  // An empty text is found at every position, so the loop below would never end.
  if (oldText.empty()) return 0;
  int count = 0;
  // The search resumes behind the inserted text, so replacements are not replaced again: "a" to
  // "aa" turns "aba" into "aabaa" with a count of 2.
  for (size_t at = find(oldText); at != npos; at = find(oldText, at + newText.size())) {
    replace(at, oldText.size(), newText);
    ++count;
    if (!all) break;
  }
  return count;
}

int TString::ReplaceFrom(const TString& oldText, const TString& newText, int position) {
  // A position equal to the length is accepted and finds nothing; beyond it the answer is 0
  // without a search.
  if (oldText.empty() || position < 0 || position > Len()) return 0;
  int count = 0;
  for (size_t at = find(oldText, position); at != npos; at = find(oldText, at + newText.size())) {
    replace(at, oldText.size(), newText);
    ++count;
  }
  return count;
}

TString TString::ReplacedFrom(const TString& oldText, const TString& newText, int position) const {
  TString copy(*this);
  copy.ReplaceFrom(oldText, newText, position);
  return copy;
}

// Both texts are compared only up to their first NUL, as CompareUnits walks them as C strings.
int TString::Cmp(const TString& other) const { return CompareUnits(c_str(), other.c_str(), Identity); }

int TString::CmpNoCase(const TString& other) const { return CompareUnits(c_str(), other.c_str(), Lower); }

TString ConcatStrings(const TString& a, const TString& b) { return TString(a + b); }
// A null pointer counts as an empty text here and in ConcatCharsLeft; the string's own + must not
// be given one.
TString ConcatChars(const TString& a, const wchar_t* b) { return b ? TString(a + b) : a; }
TString ConcatCharsLeft(const wchar_t* a, const TString& b) { return a ? TString(a + b) : b; }
TString ConcatChar(const TString& a, wchar_t b) { return TString(a + b); }
TString ConcatCharLeft(wchar_t a, const TString& b) { return TString(a + b); }
