// The value widgets: the scroll bar beside a scroll pane's child, the progress bar and the
// slider, which only holds a value.
#pragma once

#include "gui/component.h"
#include "gui/widgets/widget_style.h"

#include <functional>
#include <vector>

class ScrollBar : public WidgetStyle, public Component {
public:
  enum Orientation : int32_t { kVertical = 0, kHorizontal = 1 };
  explicit ScrollBar(int32_t orientation);

  /// Presses page or grab the thumb, drags move it; every mouse event is handled.
  bool HandleEvent(Event* event) override;
  void Draw() override;

  void ClampPosition();
  /// The bar's extent along its orientation.
  float Length() const;
  int ThumbLength() const;
  float ThumbStart() const;

  std::vector<std::function<void()>> scrollCallbacks;
  int32_t total = 1;
  int32_t position = 0;
  int32_t page = 1;
  int32_t orientation;
  int32_t dragOffset = 0;
  bool hovered = false;
  bool dragging = false;

private:
  void Press(int mouse);
  void DragTo(int mouse);
  void Scrolled();
};

class ProgressBar : public Component, public WidgetStyle {
public:
  ProgressBar();
  void Draw() override;
  void SetMaximum(int32_t value) { maximum = value; }
  void SetValue(int32_t newValue) { value = newValue; }
  /// The filled part, 0 to 1.
  float FillFraction() const;

  int32_t maximum = 0;
  int32_t value = 0;
};

class Slider : public Component {
public:
  Slider(int32_t value, int32_t minimum, int32_t maximum)
      : Component("slider"), minimum(minimum), maximum(maximum), value(value) {}
  bool HandleEvent(Event*) override { return false; }
  int32_t GetValue() const { return value; }
  void SetValue(int32_t newValue) { value = newValue; }
  void SetRange(int32_t low, int32_t high) {
    minimum = low;
    maximum = high;
  }

  int32_t minimum;
  int32_t maximum;
  int32_t value;
};
