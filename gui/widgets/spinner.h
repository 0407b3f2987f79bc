// A numeric text box with a step area at its right edge, driven by keys, the wheel, clicks
// and vertical dragging; with decimals it shows value / 10^decimals.
#pragma once

#include "gui/widgets/text_box.h"

#include <functional>
#include <vector>

class Spinner : public TextBox {
public:
  /// 0 to 100, value 0.
  Spinner();
  /// The range between the two bounds, whichever is larger.
  Spinner(int32_t bound1, int32_t bound2, int32_t value);

  bool HandleEvent(Event* event) override;
  void Draw() override;

  void SetRange(int32_t low, int32_t high) {
    minimum = low;
    maximum = high;
  }
  void SetDecimals(int32_t n);
  int32_t GetValue() const { return value; }
  /// Unclamped, without callbacks; the text stays as typed while the spinner has focus.
  void SetValue(int32_t v);
  /// Unless focused and not forced.
  void UpdateText(bool force);
  /// The typed text as a value; false, changing nothing, for text that is no number.
  bool ReadText(bool allowTrailingPoint, int32_t* out) const;

  std::vector<std::function<void(int32_t)>> valueCallbacks;
  int32_t decimals = 0;
  int32_t maximum = 100;
  int32_t minimum = 0;
  int32_t value = 0;
  int32_t dragX = 0;
  int32_t dragY = 0;
  bool pressed = false;
  bool dragged = false;

private:
  void Init();
  void ParseText();
  /// Clamped into the range, shown, and passed to the callbacks.
  void SetFromInput(int32_t candidate, bool force);
  void Step(int direction);
  bool InStepArea(int x) const;
};
