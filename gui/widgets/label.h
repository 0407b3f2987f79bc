// The text widget: lines of UTF-8 text, wrapped to its width when asked, on its style face,
// with click callbacks and a per-frame enabled query.
#pragma once

#include "gui/component.h"
#include "gui/widgets/line_breaker.h"
#include "gui/widgets/cached_lines.h"
#include "gui/widgets/tooltip.h"
#include "gui/widgets/widget_style.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Label : public WidgetStyle, public Component, public TooltipHolder {
public:
  explicit Label(const std::string& text, const char* styleClass = "label");

  bool HandleEvent(Event* event) override;
  void Draw() override;
  void Layout() override { RebuildLines(); }
  void CalcMinSize() override;

  void SetText(const std::string& newText);
  const std::string& GetText() const { return text; }
  void SetWrap() { wrap = true; }
  void SetFixedWidth(int n);
  void SetEnabledQuery(std::function<bool()> query);
  void RebuildLines();
  const std::vector<TextLine>& GetLines() const { return lines; }

  std::vector<std::function<void()>> clickCallbacks;
  std::function<bool()> enabledQuery;
  bool hasEnabledQuery = false;
  std::vector<TextLine> lines;
  std::vector<std::unique_ptr<TextCache>> lineCaches;
  std::string text;
  int32_t fixedWidth = -1;
  bool wrap = false;
};
