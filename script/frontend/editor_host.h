// What the language service needs of the script editor it serves: its text, its colour runs
// and indicators, its marker icons, the skin's named colours, its text-box part and its event
// filter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Event;
class TextBox;

/// Bytes [start, end) are drawn in the colour.
struct StyleRun {
  uint64_t start = 0;
  uint64_t end = 0;
  uint32_t colour = 0;
  uint8_t flag = 0;
};

/// An underlined (underline non-zero) or tinted range with its tooltip text.
struct EditorIndicator {
  uint64_t start = 0;
  uint64_t end = 0;
  uint32_t colour = 0;
  uint32_t underline = 0;
  std::string text;
};

class TScriptEditorHost {
public:
  /// UTF-8.
  virtual const std::string& EditedText() const = 0;
  virtual std::vector<StyleRun>& StyleRuns() = 0;
  /// Kept in start order.
  virtual std::vector<EditorIndicator>& Indicators() = 0;
  /// An empty name removes every marker.
  virtual void RemoveMarkerIcon(const std::string& icon) = 0;
  /// The colour the current skin registers under the name; 0 for an unknown name.
  virtual uint32_t GetColor(const std::string& name) const = 0;
  /// The text-box part of the editor: carets, lines, rows, font and margins, the edits the
  /// completion makes, and the event handling its list sends keys through.
  virtual TextBox& TextPart() = 0;
  /// Sees every event before the editor does; false consumes it. An empty filter removes it.
  virtual void SetEventFilter(std::function<bool(Event*)> filter) = 0;

protected:
  ~TScriptEditorHost() = default;
};
