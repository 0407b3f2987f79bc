// The simple widgets: bars, the status bar, the titled box, spacers, the styled container,
// the style holder and the painted area.
#pragma once

#include "gui/align_sizer.h"
#include "gui/container.h"
#include "gui/widgets/cached_lines.h"
#include "gui/widgets/widget_style.h"

#include <memory>
#include <string>
#include <vector>

/// A container with a one-direction sizer.
class Bar : public Container {
public:
  explicit Bar(int32_t orientation);
};

class StatusBar : public WidgetStyle, public Container {
public:
  StatusBar();
  void Draw() override;
  void SetText(const std::string& text);
  /// -1 for none.
  void SetBackgroundColor(int32_t colour) { fillColour = colour; }
  void ClearFields();
  void SetFieldText(size_t index, const std::string& text);

  std::vector<std::string> fieldTexts;
  std::vector<std::unique_ptr<TextCache>> fieldCaches;
  std::string statusText;
  TextCache statusCache;
  int32_t fillColour = -1;
};

/// Writes its title above itself and asks the sizer around it for the room.
class StaticBox : public Container, public WidgetStyle {
public:
  explicit StaticBox(const std::string& title) : Container("staticbox"), WidgetStyle(this), title(title) {}
  void Draw() override;
  void CalcMinSize() override;

  std::string title;
};

class StaticLine : public Component {
public:
  StaticLine() : Component("staticline") { minSize.height = 5; }
  bool HandleEvent(Event*) override { return false; }
};

class EmptySpace : public Component {
public:
  EmptySpace(int32_t width, int32_t height) : Component("emptyspace") {
    baseMinSize = minSize = {static_cast<float>(width), static_cast<float>(height)};
  }
};

/// A container drawn with its own style face.
class CssContainer : public Container, public WidgetStyle {
public:
  explicit CssContainer(const char* styleClass) : Container(styleClass), WidgetStyle(this) {}
  void Draw() override;
  void CalcMinSize() override;
  void SetFixedWidth(int n) { fixedWidth = static_cast<int32_t>(GetUiScale() * static_cast<float>(n)); }

  int32_t fixedWidth = -1;
};

/// Holds a style for parts of other widgets; draws nothing.
class ItemStyle : public WidgetStyle, public Component {
public:
  explicit ItemStyle(const char* styleClass) : WidgetStyle(this), Component(styleClass) {}
};

/// A styled area that the owner paints.
class Viewport : public Component, public WidgetStyle {
public:
  using PaintFunction = void (*)(Viewport*);
  Viewport() : Component("paintbox"), WidgetStyle(this) {}
  void Draw() override;
  void SetPaintFunction(PaintFunction function) { paint = function; }

  PaintFunction paint = nullptr;
};
