// The style sheet's character classes and the cursor its parsers move over the text.
#pragma once

#include <cstddef>
#include <string_view>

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
  void Advance(size_t count = 1) { pos = pos + count < text.size() ? pos + count : text.size(); }
};

/// The run of name characters at the cursor, possibly empty; the cursor moves past it.
std::string_view CssReadName(CssCursor& cursor);
/// The text up to the stop character or the end; the cursor stops on the stop character.
std::string_view CssReadUntil(CssCursor& cursor, char stop);
/// With the cursor on "/*": moves past the next "*/" (the opening '*' counts) or to the end.
void CssSkipComment(CssCursor& cursor);
void CssSkipSpaces(CssCursor& cursor);
