// A script editor without a window, for the tools and tests of the language service: a text box
// that runs its event filter first, tells the service each typed character and parses after
// each line rebuild, as the script editor does; the runs and indicators the service writes, the
// marker names it clears, and a skin whose colour of each highlight class is that class's
// number in kSkinColorNames, from 1.
#pragma once

#include "gui/widgets/text_box.h"
#include "script/frontend/editor_host.h"

#include <array>
#include <string>
#include <vector>

inline constexpr std::array<const char*, 9> kSkinColorNames = {"foreground", "keyword", "string", "knownglobal",
                                                               "comment", "field", "error", "warning", "scope"};

class THeadlessScriptEditor final : public TextBox, public TScriptEditorHost {
public:
  const std::string& EditedText() const override { return text; }
  std::vector<StyleRun>& StyleRuns() override { return styleRuns; }
  std::vector<EditorIndicator>& Indicators() override { return indicators; }
  void RemoveMarkerIcon(const std::string& icon) override { removedMarkers.push_back(icon); }
  uint32_t GetColor(const std::string& name) const override {
    for (size_t n = 0; n < kSkinColorNames.size(); ++n)
      if (name == kSkinColorNames[n]) return uint32_t(n + 1);
    return 0;
  }
  TextBox& TextPart() override { return *this; }
  void SetEventFilter(std::function<bool(Event*)> filter) override { eventFilter = std::move(filter); }

  bool HandleEvent(Event* event) override {
    if (eventFilter && !eventFilter(event)) return false;
    const bool handled = TextBox::HandleEvent(event);
    if (event->type == kEventTextInput && langInterface) langInterface->OnChar(event->code);
    return handled;
  }
  void RebuildLines() override {
    TextBox::RebuildLines();
    if (langInterface) langInterface->Parse();
  }

  /// The class name a colour stands for; "?" for none.
  static const char* ColorName(uint32_t colour) {
    return colour >= 1 && colour <= kSkinColorNames.size() ? kSkinColorNames[colour - 1] : "?";
  }

  std::vector<StyleRun> styleRuns;
  std::vector<EditorIndicator> indicators;
  std::vector<std::string> removedMarkers;
  std::function<bool(Event*)> eventFilter;
};
