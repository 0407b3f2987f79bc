#include "gui/widgets/spinner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kStepAreaWidth = 30;
constexpr int kUpperHalf = 16;

}  // namespace

Spinner::Spinner() { Init(); }

Spinner::Spinner(int32_t bound1, int32_t bound2, int32_t value)
    : maximum(std::max(bound1, bound2)), minimum(std::min(bound1, bound2)), value(value) {
  SetWidthChars(80);
  Init();
}

void Spinner::Init() {
  changedHandlers.push_back([this] { ParseText(); });
  if (preferredWidth == static_cast<int32_t>(kSizeNotSet)) preferredWidth = 100;
  UpdateText(false);
  pressed = dragged = false;
  baseMinSize.width = minSize.width = 100;
}

void Spinner::SetDecimals(int32_t n) {
  decimals = n;
  UpdateText(false);
}

void Spinner::SetValue(int32_t v) {
  value = v;
  UpdateText(false);
}

void Spinner::UpdateText(bool force) {
  if (HasFocus() && !force) return;
  char buffer[64];
  if (decimals <= 0)
    std::snprintf(buffer, sizeof buffer, "%d", value);
  else
    std::snprintf(buffer, sizeof buffer, "%g",
                  static_cast<double>(value) / std::trunc(std::pow(10.0, static_cast<double>(decimals))));
  SetText(buffer);
}

bool Spinner::ReadText(bool allowTrailingPoint, int32_t* out) const {
  if (decimals < 1) {
    int read = 0;
    if (std::sscanf(text.c_str(), "%d", &read) != 1) return false;
    *out = read;
    return true;
  }
  if (!allowTrailingPoint && !text.empty() && text.back() == '.') return false;
  float read = 0;
  if (std::sscanf(text.c_str(), "%g", &read) != 1) return false;
  const double scaled = static_cast<double>(read) * static_cast<int>(std::pow(10.0, static_cast<double>(decimals)));
  // Out of the int range the value is clamped like every other one.
  *out = static_cast<int32_t>(std::clamp(std::trunc(scaled), -2147483648.0, 2147483647.0));
  return true;
}

void Spinner::ParseText() {
  int32_t read = 0;
  if (!ReadText(false, &read)) return;
  value = std::max(minimum, std::min(read, maximum));
  for (const auto& callback : valueCallbacks) callback(value);
}

void Spinner::SetFromInput(int32_t candidate, bool force) {
  value = std::max(minimum, std::min(candidate, maximum));
  UpdateText(force);
  for (const auto& callback : valueCallbacks) callback(value);
}

void Spinner::Step(int direction) {
  int32_t candidate = direction > 0 ? std::min(value + 1, maximum) : (value > maximum ? maximum : value - 1);
  candidate = std::max(candidate, minimum);
  SetFromInput(candidate, true);
}

bool Spinner::InStepArea(int x) const {
  return static_cast<float>(x) > bounds.width - kStepAreaWidth * GetUiScale();
}

bool Spinner::HandleEvent(Event* event) {
  if (!IsEnabled()) return TextBox::HandleEvent(event);
  switch (event->type) {
    case kEventMouseMove:
      if (!pressed) {
        SetCursorKind(InStepArea(event->x) ? kCursorHand : kCursorIBeam);
        return TextBox::HandleEvent(event);
      }
      if (!HasCapture()) return TextBox::HandleEvent(event);
      dragged = true;
      {
        const int64_t moved = static_cast<int64_t>(value) + (dragY - event->y);
        dragX = event->x;
        dragY = event->y;
        SetFromInput(static_cast<int32_t>(std::clamp<int64_t>(moved, minimum, maximum)), true);
      }
      return true;
    case kEventDoubleClick:
    case kEventLeftUp:
      if (event->type == kEventLeftUp && !pressed) return TextBox::HandleEvent(event);
      if (!dragged) Step(event->y < kUpperHalf ? 1 : -1);
      pressed = false;
      ReleaseMouse();
      return true;
    case kEventFocusLost: {
      int32_t read = 0;
      if (ReadText(true, &read)) SetFromInput(read, false);
      return TextBox::HandleEvent(event);
    }
    case kEventKeyDown:
      if (event->code == kKeyUpArrow) {
        Step(1);
        return true;
      }
      if (event->code == kKeyDownArrow) {
        Step(-1);
        return true;
      }
      return TextBox::HandleEvent(event);
    case kEventWheelUp:
      Step(1);
      return true;
    case kEventWheelDown:
      Step(-1);
      return true;
    case kEventLeftDown:
      if (!InStepArea(event->x)) return TextBox::HandleEvent(event);
      pressed = true;
      dragged = false;
      dragX = event->x;
      dragY = event->y;
      CaptureMouse();
      return true;
    default:
      return TextBox::HandleEvent(event);
  }
}

void Spinner::Draw() {
  TextBox::Draw();
  DrawGlyphFace({DrawOffset.x, DrawOffset.y, bounds.width, bounds.height}, false);
}
