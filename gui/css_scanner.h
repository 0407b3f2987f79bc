// The style sheet's character classes and the cursor its parsers move over the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// The style sheet's work on this thread: the characters its scanners moved over or searched,
/// the selectors its cascade tried on a path or a text and the properties it merged. It follows
/// the text and the rules, not the machine, so that tests bound what a sheet costs by its size.
struct CssWork {
  uint64_t characters = 0;
  uint64_t selectors = 0;
  uint64_t properties = 0;
};
constinit inline thread_local CssWork tCssWork;

/// Tab, line feed, carriage return and space; nothing else counts as white space.
bool CssIsSpace(char c);
/// ASCII letters, digits, '-', '.' and '_': a dot is an ordinary name character.
bool CssIsNameChar(char c);

/// A position in a text that the scanners move forward, never past the end.
struct CssCursor {
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
  /// The character at the cursor, 0 at the end.
  char Peek(size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
  void Advance(size_t count = 1) {
    const size_t to = pos + count < text.size() ? pos + count : text.size();
    tCssWork.characters += to - pos;
    pos = to;
  }
};

/// The run of name characters at the cursor, possibly empty; the cursor moves past it.
std::string_view CssReadName(CssCursor& cursor);
/// The text up to the stop character or the end; the cursor stops on the stop character.
std::string_view CssReadUntil(CssCursor& cursor, char stop);
/// With the cursor on "/*": moves past the next "*/" (the opening '*' counts) or to the end.
void CssSkipComment(CssCursor& cursor);
void CssSkipSpaces(CssCursor& cursor);
