// How deep the elements of an XML text lie, read as rapidxml reads it, so that a document
// nested too deep for the parser's recursion is refused before it is parsed.
#include "base/xmlnesting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// The word scans below take the first byte in memory for the lowest.
static_assert(std::endian::native == std::endian::little);

// Character classes by byte, for the scan's inner loops.
enum : unsigned char { kBlank = 1, kNameChar = 2, kAttributeNameChar = 4 };
constexpr std::array<unsigned char, 256> kClasses = [] {
  std::array<unsigned char, 256> classes{};
  for (int c = 1; c < 256; ++c) {
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    const bool name = !blank && c != '/' && c != '>' && c != '?';
    classes[c] = (blank ? kBlank : 0) | (name ? kNameChar : 0) |
                 (name && c != '<' && c != '=' && c != '!' ? kAttributeNameChar : 0);
  }
  return classes;
}();

// The guard reads the text as the parser does, construct by construct, so that nothing the
// parser takes for an element is hidden from it (a bracketed DOCTYPE, a comment that starts
// with "-->"). Where the parser would stop with an error, the guard stops too: the parser
// goes no deeper than it got.
class TNestingScan {
public:
  TNestingScan(const char* text, size_t length) : text_(text), length_(strnlen(text, length)) {}

  bool Within(int limit) {
    if (length_ >= 3 && std::memcmp(text_, "\xEF\xBB\xBF", 3) == 0) at_ = 3;
    for (;;) {
      SkipBlanks();
      const char c = At(0);
      if (c == 0) return true;
      if (c != '<') {
        if (depth_ == 0) return true;  // text outside the root: a parse error
        SkipTo('<');
        continue;
      }
      if (At(1) == '/') {
        if (depth_ == 0 || !EndTag()) return true;
        --depth_;
        continue;
      }
      ++at_;
      bool opened = false;
      if (!Node(opened)) return true;
      if (opened && ++depth_ > limit) return false;
    }
  }

private:
  static bool Is(char c, unsigned char kind) { return kClasses[static_cast<unsigned char>(c)] & kind; }
  static bool IsBlank(char c) { return Is(c, kBlank); }
  static bool IsAttributeNameChar(char c) { return Is(c, kAttributeNameChar); }
  // The next c from p, or end; the text holds no NUL before its end. Eight bytes at a time:
  // most values are a few bytes long, shorter than a call of memchr costs.
  static const char* Find(const char* p, const char* end, char c) {
    const uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(c);
    for (int i = 0; i < 4 && end - p >= 8; ++i, p += 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      word ^= pattern;
      // The lowest byte flagged is the first that equals c.
      if (const uint64_t hit = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull)
        return p + std::countr_zero(hit) / 8;
    }
    const void* found = p < end ? std::memchr(p, c, static_cast<size_t>(end - p)) : nullptr;
    return found ? static_cast<const char*>(found) : end;
  }
  void SkipTo(char c) { at_ = static_cast<size_t>(Find(text_ + at_, text_ + length_, c) - text_); }
  char At(size_t offset) const { return at_ + offset < length_ ? text_[at_ + offset] : 0; }
  bool StartsWith(const char* prefix) const {
    const size_t n = std::strlen(prefix);
    return length_ - at_ >= n && std::memcmp(text_ + at_, prefix, n) == 0;
  }
  // The first byte from p that is not of the kind, or end. In local pointers: a member
  // advanced byte by byte would be stored back on every byte.
  static const char* Skip(const char* p, const char* end, unsigned char kind) {
    if (kind == kBlank) {
      while (p < end && Is(*p, kind)) ++p;
      return p;
    }
    // Every byte that ends a name lies below 0x40, and names are mostly letters: eight bytes
    // at a time up to the first byte with neither bit 6 nor bit 7, which is then classed.
    for (;;) {
      for (uint64_t word; end - p >= 8;) {
        std::memcpy(&word, p, 8);
        const uint64_t low = ~(word | word << 1) & 0x8080808080808080ull;
        if (low) {
          p += std::countr_zero(low) / 8;
          break;
        }
        p += 8;
      }
      if (p >= end || !Is(*p, kind)) return p;
      ++p;
    }
  }
  void SkipWhile(unsigned char kind) { at_ = static_cast<size_t>(Skip(text_ + at_, text_ + length_, kind) - text_); }
  void SkipBlanks() { SkipWhile(kBlank); }
  // Moves past the next occurrence of end; false when there is none.
  bool SkipPast(const char* end) {
    const size_t n = std::strlen(end);
    const char* found = std::search(text_ + at_, text_ + length_, end, end + n);
    if (found == text_ + length_) return false;
    at_ = static_cast<size_t>(found - text_) + n;
    return true;
  }
  // "</" name blanks ">"
  bool EndTag() {
    at_ += 2;
    SkipWhile(kNameChar);
    SkipBlanks();
    if (At(0) != '>') return false;
    ++at_;
    return true;
  }
  // After '<': a declaration, processing instruction, comment, CDATA section, DOCTYPE, other
  // "<!" construct or element; opened tells an element left open for content.
  bool Node(bool& opened) {
    if (At(0) == '?') {
      ++at_;
      return SkipPast("?>");
    }
    if (At(0) != '!') return Element(opened);
    if (StartsWith("!--")) {
      at_ += 3;
      return SkipPast("-->");
    }
    if (StartsWith("![CDATA[")) {
      at_ += 8;
      return SkipPast("]]>");
    }
    if (StartsWith("!DOCTYPE") && IsBlank(At(8))) {
      at_ += 9;
      return Doctype();
    }
    ++at_;
    return SkipPast(">");
  }
  // The rest of a DOCTYPE: up to '>', passing bracketed sections (nested brackets counted).
  bool Doctype() {
    for (char c; (c = At(0)) != '>'; ++at_) {
      if (c == 0) return false;
      if (c != '[') continue;
      int brackets = 1;
      while (brackets > 0) {
        ++at_;
        if (At(0) == 0) return false;
        if (At(0) == '[') ++brackets;
        else if (At(0) == ']') --brackets;
      }
    }
    ++at_;
    return true;
  }
  // name { blanks attribute-name blanks "=" blanks quoted-value } blanks (">" | "/>")
  bool Element(bool& opened) {
    const char* const end = text_ + length_;
    const char* const name = text_ + at_;
    const char* p = Skip(name, end, kNameChar);
    bool ok = p != name;
    if (ok) p = Skip(p, end, kBlank);
    while (ok && p < end && IsAttributeNameChar(*p)) {
      p = Skip(Skip(p, end, kAttributeNameChar), end, kBlank);
      if (p == end || *p != '=') {
        ok = false;
        break;
      }
      p = Skip(p + 1, end, kBlank);
      const char quote = p < end ? *p : 0;
      if (quote != '"' && quote != '\'') {
        ok = false;
        break;
      }
      p = Find(p + 1, end, quote);
      ok = p != end;
      if (ok) p = Skip(p + 1, end, kBlank);
    }
    at_ = static_cast<size_t>(p - text_);
    if (!ok) return false;
    if (At(0) == '>') {
      ++at_;
      opened = true;
      return true;
    }
    if (At(0) != '/' || At(1) != '>') return false;
    at_ += 2;
    return true;
  }

  const char* text_;
  size_t length_;
  size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace

bool XmlNestingWithin(const char* text, size_t length, int limit) {
  return TNestingScan(text, length).Within(limit);
}
