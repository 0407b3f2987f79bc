/*
 * Turns a scroll position or a progress value into a bar's geometry, and mouse input back into a
 * scroll position. The scroll bar maps content units to pixels by the ratio of its length to the
 * total, and dragging applies the inverse. A press either grabs the thumb or moves by one page,
 * and callbacks run after the position is stored.
 */
#include "gui/widgets/value_widgets.h"

#include <algorithm>

namespace {

constexpr float kThickness = 10;
constexpr float kMinThumbDrawn = 100;

}  // namespace

ScrollBar::ScrollBar(int32_t orientation) : WidgetStyle(this), Component("scrollbar"), orientation(orientation) {
  const float thickness = kThickness * GetUiScale();
  if (orientation == kHorizontal)
    baseMinSize.height = minSize.height = thickness;
  else
    baseMinSize.width = minSize.width = thickness;
}

// The lower bound is applied last, so a page larger than the total gives 0: total 100 and page 120
// cap the position at -20, which becomes 0.
void ScrollBar::ClampPosition() { position = std::max(0, std::min(position, total - page)); }

float ScrollBar::Length() const { return orientation == kHorizontal ? bounds.width : bounds.height; }

int ScrollBar::ThumbLength() const {
  // A total of 0 or less shows the whole bar as the thumb.
  if (total <= 0) return static_cast<int>(Length());
  // A bar 200 long with page 100 of total 400 gets a thumb of 50.
  return static_cast<int>(Length() * static_cast<float>(page) / static_cast<float>(total));
}

float ScrollBar::ThumbStart() const {
  if (total <= 0) return 0;
  const float length = Length();
  // The thumb length is truncated just as in ThumbLength, so the furthest start plus that length
  // equals the bar's length.
  const float room = length - static_cast<float>(static_cast<int>(length * static_cast<float>(page) /
                                                                  static_cast<float>(total)));
  return std::max(0.0f, std::min(room, length * static_cast<float>(position) / static_cast<float>(total)));
}

void ScrollBar::Draw() {
  const TFloatRect rect{DrawOffset.x, DrawOffset.y, bounds.width, bounds.height};
  DrawFace(enabled, false, false, rect);
  const float start = ThumbStart();
  const float drawn = std::max(static_cast<float>(ThumbLength()), kMinThumbDrawn);
  const float thickness = kThickness * GetUiScale();
  const TFloatRect thumb = orientation == kHorizontal ? TFloatRect{rect.x + start, rect.y, drawn, thickness}
                                                      : TFloatRect{rect.x, rect.y + start, thickness, drawn};
  DrawGlyphFace(thumb, hovered);
}

void ScrollBar::Scrolled() {
  for (const auto& callback : scrollCallbacks) callback();
}

void ScrollBar::Press(int mouse) {
  const int start = static_cast<int>(ThumbStart());
  const int end = start + ThumbLength();
  if (mouse >= start && mouse <= end) {
    // With the mouse captured, the drag goes on when the pointer leaves the bar. The grab offset
    // keeps the thumb from jumping to the pointer.
    CaptureMouse();
    dragOffset = mouse - start;
    dragging = true;
    return;
  }
  if (mouse > end)
    position = std::max(0, std::min(position + page, total - page));
  else
    position = std::max(0, std::min(position, total) - page);
  // With page 100 and position 250 of 1000, a press after the thumb gives 350 and one before it
  // 150. Callbacks run even if the limits left the position unchanged.
  Scrolled();
}

void ScrollBar::DragTo(int mouse) {
  RequestLayout();
  const float length = Length();
  if (length <= 0) return;
  // The inverse of ThumbStart: with total 400, length 200 and offset 10, the mouse at 60 gives
  // position 100.
  float p = static_cast<float>(total) * static_cast<float>(mouse - dragOffset) / length;
  p = std::max(0.0f, std::min(p, static_cast<float>(total - page)));
  position = static_cast<int32_t>(p);
  Scrolled();
}

bool ScrollBar::HandleEvent(Event* event) {
  const int along = orientation == kHorizontal ? event->x : event->y;
  switch (event->type) {
    case kEventLeftDown:
      if (orientation == kHorizontal || orientation == kVertical) Press(along);
      break;
    case kEventLeftUp:
      ReleaseMouse();
      dragging = false;
      break;
    case kEventMouseMove:
      if (dragging) DragTo(along);
      break;
    case kEventMouseEnter:
    case kEventMouseLeave:
      hovered = event->type == kEventMouseEnter;
      RequestLayout();
      break;
    default:
      break;
  }
  return true;
}

ProgressBar::ProgressBar() : Component("progressbar"), WidgetStyle(this) { SetMinSize(kSizeNotSet, 20); }

float ProgressBar::FillFraction() const {
  // A maximum of 0 would divide by zero, so the bar is then full for a positive value and empty
  // otherwise. Elsewhere 30 of 120 gives 0.25, and -5 of 120 gives 0.
  if (maximum == 0) return value > 0 ? 1.0f : 0.0f;
  return std::clamp(static_cast<float>(value) / static_cast<float>(maximum), 0.0f, 1.0f);
}

void ProgressBar::Draw() {
  const TFloatRect rect{DrawOffset.x, DrawOffset.y, bounds.width, bounds.height};
  DrawFace(enabled, false, false, rect);
  const float fill = FillFraction();
  if (fill > 0) DrawGlyphFace({rect.x, rect.y, fill * rect.width, rect.height}, false);
}
