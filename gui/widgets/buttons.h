// The clickable widgets: the push button, the check box and the radio button.
#pragma once

#include "gui/component.h"
#include "gui/widgets/cached_lines.h"
#include "gui/widgets/tooltip.h"
#include "gui/widgets/widget_style.h"

#include <functional>
#include <string>
#include <vector>

class Button : public WidgetStyle, public Component, public TooltipHolder {
public:
  explicit Button(const std::string& text);

  bool HandleEvent(Event* event) override;
  void Draw() override;
  void CalcMinSize() override;

  /// A text of more than 2 bytes loses a leading "&".
  void SetText(const std::string& text);
  const std::string& GetText() const { return caption; }
  void SetEnableCondition(std::function<bool()> condition);

  std::vector<std::function<void()>> clickCallbacks;
  std::function<bool()> enableCondition;
  bool hasEnableCondition = false;
  std::string caption;
  TextCache captionCache;
};

class CheckBox : public WidgetStyle, public Component, public TooltipHolder {
public:
  CheckBox();
  explicit CheckBox(const std::string& text);

  /// Toggles only for clicks left of the left padding, on the check square.
  bool HandleEvent(Event* event) override;
  void Draw() override;
  void CalcMinSize() override;

  bool IsChecked() const { return checked; }
  /// Calls no callbacks.
  void SetChecked(bool on) { checked = on; }
  void SetText(const std::string& text) { caption = text; }

  std::vector<std::function<void(bool)>> toggleCallbacks;
  int32_t lastMouseX = 0;
  bool pressed = false;
  bool checked = false;
  std::string caption;
};

class RadioButton : public Component, public WidgetStyle, public TooltipHolder {
public:
  explicit RadioButton(const std::string& text);

  /// Never handled, so that containers above see the click too.
  bool HandleEvent(Event* event) override;
  void Draw() override;
  void CalcMinSize() override;

  bool IsChecked() const { return checked; }
  /// Calls no callbacks.
  void SetChecked(bool on) { checked = on; }
  void SetText(const std::string& text);

  std::vector<std::function<void(bool)>> clickCallbacks;
  bool checked = false;
  std::string caption;
  TextCache captionCache;
};
