// How deep the elements of an XML text lie, read as rapidxml reads it, so that a document
// nested too deep for the parser's recursion is refused before it is parsed.
#include "base/xmlnesting.h"

#include <algorithm>
#include <cstring>

namespace {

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
        while (At(0) != 0 && At(0) != '<') ++at_;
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
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static bool IsNameChar(char c) { return c != 0 && !IsBlank(c) && c != '/' && c != '>' && c != '?'; }
  static bool IsAttributeNameChar(char c) {
    return IsNameChar(c) && c != '<' && c != '=' && c != '!';
  }
  char At(size_t offset) const { return at_ + offset < length_ ? text_[at_ + offset] : 0; }
  bool StartsWith(const char* prefix) const {
    const size_t n = std::strlen(prefix);
    return length_ - at_ >= n && std::memcmp(text_ + at_, prefix, n) == 0;
  }
  void SkipBlanks() {
    while (IsBlank(At(0))) ++at_;
  }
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
    while (IsNameChar(At(0))) ++at_;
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
    const size_t name = at_;
    while (IsNameChar(At(0))) ++at_;
    if (at_ == name) return false;
    SkipBlanks();
    while (IsAttributeNameChar(At(0))) {
      while (IsAttributeNameChar(At(0))) ++at_;
      SkipBlanks();
      if (At(0) != '=') return false;
      ++at_;
      SkipBlanks();
      const char quote = At(0);
      if (quote != '"' && quote != '\'') return false;
      ++at_;
      while (At(0) != 0 && At(0) != quote) ++at_;
      if (At(0) != quote) return false;
      ++at_;
      SkipBlanks();
    }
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
