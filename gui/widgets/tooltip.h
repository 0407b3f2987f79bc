// The tooltip window, which wraps its text to 500 pixels and stays inside the root, and the
// holder part that gives a widget one after the pointer has rested on it.
#pragma once

#include "gui/component.h"
#include "gui/widgets/line_breaker.h"
#include "gui/widgets/cached_lines.h"
#include "gui/widgets/widget_style.h"

#include <memory>
#include <string>
#include <vector>

class TooltipHolder;

class Tooltip : public Component, public WidgetStyle {
public:
  Tooltip();
  /// Tells its holder, when the root deletes it.
  ~Tooltip() override;

  bool HandleEvent(Event*) override { return true; }
  void Draw() override;

  void SetText(const std::string& newText);
  void WrapLines();
  /// Sizes itself to its lines and moves inside the root.
  void Place();
  const std::vector<TextLine>& GetLines() const { return lines; }

  std::string text;
  int width = 0;
  int height = 0;
  std::vector<TextLine> lines;
  std::vector<std::unique_ptr<TextCache>> lineCaches;
  TooltipHolder* holder = nullptr;
};

/// Widgets also derive from it, and call Update at the start of their draw and HandleEvent
/// for every event.
class TooltipHolder {
public:
  TooltipHolder();
  /// Takes the tooltip off the root first when it is shown.
  virtual ~TooltipHolder();

  void SetTooltip(const std::string& text);
  const std::string& GetTooltipText() const { return tooltipText; }
  /// Shows the tooltip once the pointer has rested for 30 frames.
  void Update();
  /// False for a move of at most 4 pixels, which ends the pre-handling there.
  bool HandleEvent(Event* event);
  void Show();
  void Hide();
  bool IsShown() const { return shown; }
  /// Null while the root holds no tooltip of this holder and none was made yet.
  Tooltip* GetTooltip() const { return tooltip.get(); }
  /// The root deleted the tooltip (at its end): nothing is shown any more.
  void ForgetTooltip();

  std::string tooltipText;
  std::unique_ptr<Tooltip> tooltip;
  float lastMouseX = 0;
  float lastMouseY = 0;
  int frameCount = 0;
  bool shown = false;
  bool hovered = false;
  BaseContainer* root = nullptr;

private:
  Tooltip& EnsureTooltip();
};
