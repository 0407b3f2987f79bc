// Widths, break positions and prefix widths of UTF-8 text.
#include "assets/fonts/freetypefont.h"

namespace {

/// The code point at pos, moving pos past it; invalid sequences give a code without a glyph.
uint32_t NextCodePoint(const unsigned char*& pos, const unsigned char* end) {
  // Reads a byte without a check, so callers must make sure that pos is before end.
  unsigned char lead = *pos++;
  if (lead < 0x80) return lead;
  return DecodeUTF8Sequence(lead, pos, end);
}

}  // namespace

int TFreetypeFont::MeasureTextWidth(const char* begin, const char* end) {
  if (!loaded || !begin || end < begin) return 0;
  const unsigned char* pos = reinterpret_cast<const unsigned char*>(begin);
  const unsigned char* stop = reinterpret_cast<const unsigned char*>(end);
  int current = 0;
  int widest = 0;
  while (pos < stop) {
    uint32_t ch = NextCodePoint(pos, stop);
    const TFreetypeGlyph& glyph = GetGlyph(ch);
    if (ch == 10) {
      if (current > widest) widest = current;
      // A new line does not begin at 0 but at the line feed's own advance plus the letter spacing.
      current = glyph.advance + letterSpacing;
    } else if (ch == 32 && glyph.advance == 0) {
      // A space without an advance of its own takes SpaceAdvance instead, and no letter spacing is
      // added to it.
      current = static_cast<int>(current + SpaceAdvance());
    } else {
      current += glyph.advance + letterSpacing;
    }
  }
  // The last line has no line feed to close it, so it is compared here.
  return current > widest ? current : widest;
}

int TFreetypeFont::GetTextWidth(const std::string& text) {
  if (!loaded) return 0;
  return MeasureTextWidth(text.data(), text.data() + text.size());
}

// Positions are byte offsets. With advances of 10 and a width of 25, the third character brings
// the sum to 30 and its offset is returned; a first character that is too wide gives back start.
// Letter spacing is not counted.
int TFreetypeFont::FindBreakPosition(const std::string& text, int start, int length, int width) {
  if (width <= 0 || start < 0) return start;
  int size = static_cast<int>(text.size());
  int last = start + length;
  if (start >= size || length <= 0) return last;
  const unsigned char* base = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* pos = base + start;
  const unsigned char* end = base + (last < size ? last : size);
  int sum = 0;
  while (pos < end) {
    int offset = static_cast<int>(pos - base);
    uint32_t ch = NextCodePoint(pos, end);
    // A line feed that ends the range is left out before its advance can count against the width.
    if (ch == 10 && pos == end && offset == last - 1) return offset;
    sum += GetGlyph(ch).advance;
    if (sum > width) return offset;
  }
  return last;
}

int TFreetypeFont::GetPrefixWidth(const std::string& text, int start, int length, int byteCount) {
  if (byteCount < 1 || start < 0) return 0;
  int size = static_cast<int>(text.size());
  int last = start + length;
  if (last > size) last = size;
  const unsigned char* base = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* pos = base + start;
  const unsigned char* end = base + last;
  // The limit is tested only where a character starts: a byteCount of 1 on a two-byte character
  // still adds its whole advance.
  const unsigned char* until = pos + byteCount;
  int sum = 0;
  while (pos < end && pos < until) sum += GetGlyph(NextCodePoint(pos, end)).advance;
  return sum;
}
