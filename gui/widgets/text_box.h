// The least editable text box that the spinner builds on: one line of text that typing and
// backspace change, with its text-change callbacks; the full editor replaces it.
#pragma once

#include "gui/component.h"
#include "gui/widgets/cached_lines.h"
#include "gui/widgets/widget_style.h"

#include <functional>
#include <string>
#include <vector>

class TextBox : public WidgetStyle, public Component {
public:
  TextBox();

  /// Typed text and backspace edit at the end and call the text-change callbacks.
  bool HandleEvent(Event* event) override;
  void Draw() override;
  void CalcMinSize() override;
  Component* GetComponentAt(float, float) override { return this; }

  /// Calls no callbacks.
  void SetText(const std::string& newText);
  const std::string& GetText() const { return text; }
  /// Multiplied by the UI scale; 10000 = unset.
  void SetMinimumWidth(float width);
  void SetSingleLine(bool on) { singleLine = on; }

  std::vector<std::function<void()>> textChangeCallbacks;
  std::string text;
  float minimumWidth = kSizeNotSet;
  bool singleLine = false;
  TextCache textCache;

private:
  void Edited();
};
