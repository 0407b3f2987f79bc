// Splits a UTF-8 text into lines at its newlines and, given a width, at the last blank before
// the width runs out; shared by labels and tooltips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Byte offsets into the text; a length counts the newline or blank that ends the line.
struct TextLine {
  size_t start = 0;
  size_t length = 0;
  /// Marks of the text box's logical lines, for the script editor; 0 elsewhere.
  uint32_t colour = 0;
  uint8_t flag = 0;
  bool operator==(const TextLine&) const = default;
};

/// The width of the bytes [begin, end) in pixels.
using MeasureText = std::function<int(const char* begin, const char* end)>;

constexpr size_t kMaxTextLines = 101;
/// A maximum width that never breaks a line.
constexpr int kNoWrap = -1;

/// At most kMaxTextLines lines; a text that ends with a newline gets a last empty line. A word
/// wider than the width breaks before the character that overflows, which starts the next line.
std::vector<TextLine> BreakTextLines(const std::string& text, int maxWidth, const MeasureText& measure);
