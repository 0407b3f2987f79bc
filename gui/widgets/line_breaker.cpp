#include "gui/widgets/line_breaker.h"

#include "base/tstring.h"

#include <algorithm>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

/// The bytes of the UTF-8 sequence at pos, cut at the end of the text.
size_t SequenceAt(const std::string& text, size_t pos) {
  const int length = std::max(1, UTF8SequenceLength(static_cast<unsigned char>(text[pos])));
  return std::min<size_t>(static_cast<size_t>(length), text.size() - pos);
}

}  // namespace

std::vector<TextLine> BreakTextLines(const std::string& text, int maxWidth, const MeasureText& measure) {
  std::vector<TextLine> lines;
  const size_t end = text.size();
  size_t start = 0;
  while (lines.size() < kMaxTextLines && start < end) {
    size_t pos = start;
    size_t lastBlank = std::string::npos;
    bool overflowed = false;
    int width = 0;
    while (pos < end && text[pos] != '\n' && text[pos] != '\0') {
      const size_t step = SequenceAt(text, pos);
      if (maxWidth != kNoWrap) {
        width += measure(text.data() + pos, text.data() + pos + step);
        if (IsBlank(text[pos])) lastBlank = pos;
        if (width > maxWidth) {
          overflowed = true;
          break;
        }
      }
      pos += step;
    }
    size_t lineEnd = pos;
    bool skipOne = pos < end;
    if (overflowed) {
      if (lastBlank != std::string::npos && lastBlank > start) {
        lineEnd = lastBlank;
      } else {
        // No blank to break at: the overflowing character opens the next line, and a line
        // always keeps its first character so that a narrow width cannot stall the text.
        skipOne = false;
        if (lineEnd == start) lineEnd = start + SequenceAt(text, start);
      }
    }
    if (skipOne && lineEnd < end) ++lineEnd;
    lines.push_back({start, lineEnd - start});
    start = lineEnd;
  }
  if (start >= end && !text.empty() && text.back() == '\n' && lines.size() < kMaxTextLines)
    lines.push_back({end - 1, 0});
  return lines;
}
