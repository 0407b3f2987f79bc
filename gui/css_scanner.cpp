// The style sheet's character classes and scanners.
#include "gui/css_scanner.h"

// Cuts names, values and comments out of the sheet by moving a shared cursor and returning views
// into its text, which must outlive them. Each scanner adds the distance it covers to the thread's
// work count, through Advance or by hand where it jumps.
bool CssIsSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool CssIsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

std::string_view CssReadName(CssCursor& cursor) {
  const size_t start = cursor.pos;
  while (!cursor.AtEnd() && CssIsNameChar(cursor.Peek())) cursor.Advance();
  return cursor.text.substr(start, cursor.pos - start);
}

std::string_view CssReadUntil(CssCursor& cursor, char stop) {
  const size_t start = cursor.pos;
  const size_t found = cursor.text.find(stop, start);
  cursor.pos = found == std::string_view::npos ? cursor.text.size() : found;
  tCssWork.characters += cursor.pos - start;
  return cursor.text.substr(start, cursor.pos - start);
}

void CssSkipComment(CssCursor& cursor) {
  const size_t close = cursor.text.find("*/", cursor.pos + 1);
  const size_t end = close == std::string_view::npos ? cursor.text.size() : close + 2;
  tCssWork.characters += end - cursor.pos;
  cursor.pos = end;
}

void CssSkipSpaces(CssCursor& cursor) {
  while (!cursor.AtEnd() && CssIsSpace(cursor.Peek())) cursor.Advance();
}
