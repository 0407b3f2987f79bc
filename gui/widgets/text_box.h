// The toolkit's editable UTF-8 text: any number of cursors, logical lines split into visual
// rows (wrapped to the width when asked), a placeholder, the system clipboard and change
// callbacks. Positions are byte offsets into the text.
#pragma once

#include "assets/fonts/freetypefont.h"
#include "base/clock.h"
#include "gui/container.h"
#include "gui/widgets/lang_interface.h"
#include "gui/widgets/simple_widgets.h"
#include "gui/widgets/text_utf8.h"
#include "gui/widgets/tooltip.h"
#include "gui/widgets/widget_style.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TextCursor {
  bool HasSelection() const { return selectionStart != selectionEnd; }
  /// Puts the smaller end first.
  void OrderSelection();

  uint64_t caret = 0;
  uint64_t selectionStart = 0;
  uint64_t selectionEnd = 0;
  /// The remembered column in characters for Up and Down; 0 = compute afresh.
  uint64_t column = 0;
};

struct TextRow {
  uint64_t start = 0;
  uint64_t length = 0;  ///< with the byte the row was broken at
  uint32_t line = 0;
};

struct TextHighlight {
  uint64_t start = 0;
  uint64_t end = 0;
  uint32_t colour = 0;
  uint8_t flag = 0;
};

struct TextChange {
  bool removed = false;
  int32_t position = 0;
  int32_t length = 0;  ///< negative for removals
  std::string text;  ///< the inserted or the removed bytes
};

using CaretBlinkClock = TReplaceableStopWatch;

class TextBox : public WidgetStyle, public Container, public TooltipHolder {
public:
  /// Rows past this many are not made.
  static constexpr size_t kMaxRows = 100000;
  /// Bytes drawn of one row at most.
  static constexpr uint64_t kMaxDrawnRowBytes = 200;

  TextBox();

  bool HandleEvent(Event* event) override;
  void Draw() override;
  void CalcMinSize() override;
  void Layout() override;
  Component* GetComponentAt(float x, float y) override;
  virtual void FireTextChanged(int64_t position, int64_t length);
  virtual void RebuildLines();

  /// No callback.
  void SetText(const std::string& newText);
  const std::string& GetText() const { return text; }
  /// The caller rebuilds the lines.
  void Clear() { text.clear(); }
  /// Appends bytes; the next rebuild of the lines (the caller's) keeps the rows before the last
  /// line and indexes only from there, unless the box wraps its lines.
  void AppendText(std::string_view bytes);
  bool IsEmpty() const { return text.empty(); }
  void SetPlaceholder(const std::string& newPlaceholder) { placeholder = newPlaceholder; }
  void SetWordWrap();
  void SetSingleLine(bool on = true) { singleLine = on; }
  /// Times the UI scale.
  void SetWidthChars(int count);

  size_t LineAt(uint64_t position) const;
  size_t RowAt(uint64_t position) const;
  size_t RowOfLine(size_t line) const;
  /// The byte under a point in the box's coordinates.
  uint64_t PositionAt(int x, int y);
  void ScrollToCaret();
  void ScrollToRow(size_t row);
  void CenterOnRow(size_t row);
  /// Every occurrence, overlapping ones included.
  void HighlightAll(const std::string& pattern);
  /// The row holding a byte; false past the rows made (the end of the text included).
  bool FindRowOfByte(uint64_t position, size_t* row) const;
  /// Carets and selections of every cursor in the colour, while the box has the focus.
  void DrawCaretAndSelection(uint32_t colour);

  std::vector<std::function<void(TextChange)>> textChangedHandlers;
  std::vector<std::function<void()>> changedHandlers;
  std::function<bool()> enabledCondition;
  bool hasEnabledCondition = false;
  int32_t preferredWidth = static_cast<int32_t>(kSizeNotSet);
  std::string text;
  std::string placeholder;
  int32_t gutterWidth = 0;
  ItemStyle selectionStyle{"selection"};
  std::vector<TextCursor> carets{TextCursor{}};
  std::vector<TextLine> lines;
  std::vector<TextRow> rows;
  /// Row of each byte from 0 up to the end of the last row made.
  std::vector<uint32_t> rowOfByte;
  /// Index of each logical line's last row.
  std::vector<uint32_t> lastRowOfLine;
  std::vector<TextHighlight> highlights;
  /// One vertex cache per drawn row; the rebuild empties them.
  std::vector<std::unique_ptr<TTextVertexCache>> rowLayouts;
  /// Set by AppendText for the next rebuild: the text's size after the append.
  uint64_t appendedSize = 0;
  bool wordWrap = false;
  bool noPadding = false;
  bool singleLine = false;
  CaretBlinkClock caretBlink;
  LangInterface* langInterface = nullptr;  ///< not owned

protected:
  /// The bytes of a row that are drawn.
  uint64_t DrawnLength(const TextRow& row) const;

private:
  /// The line index from byte from on, which starts a line; the rows before it stay.
  void IndexRowsFrom(uint64_t from);
  void ClampCursor();
  void Notify();
  void Edited();
  void SetScrollOffset(int offset);
  bool HandleKey(Event* event, bool enabled);
  void HandleText(Event* event, int32_t character, bool enabled);
  void HandleMouse(Event* event);
  void IndentLines(bool outdent);
  /// Fires the removal, erases the bytes and puts caret and both ends at the start.
  void RemoveSelection();
  /// Inserts at the caret, fires the insertion and puts caret and both ends after it.
  void InsertAtCaret(const std::string& bytes, uint64_t advance);
  uint64_t MousePosition(const Event* event);
  /// The rows [first, end) that reach into the clip when row 0 starts at top.
  void VisibleRows(float top, size_t* first, size_t* end);
};
