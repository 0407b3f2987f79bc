// What the language service needs of the script editor it serves: its text, its colour runs
// and indicators, its marker icons and the skin's named colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

protected:
  ~TScriptEditorHost() = default;
};
