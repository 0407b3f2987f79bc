/*
 * Counts drawn frames while the pointer is over a widget, and puts a wrapped text window at the
 * pointer once the count is high enough. Movement beyond a small slack restarts the count, and
 * leaving the widget takes the window off the root. The holder makes its window on demand and
 * reuses it between showings. Window and holder point at each other, and either may be destroyed
 * first, so both destructors undo the link.
 */
#include "gui/widgets/tooltip.h"

#include "assets/fonts/freetypefont.h"
#include "gui/base_container.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kTooltipWidth = 500;
constexpr int kRestFrames = 30;
constexpr int kMoveSlack = 4;

}  // namespace

Tooltip::Tooltip() : Component("tooltip"), WidgetStyle(this) {}

Tooltip::~Tooltip() {
  if (holder) holder->ForgetTooltip();
}

void Tooltip::SetText(const std::string& newText) {
  text = newText;
  WrapLines();
}

void Tooltip::WrapLines() {
  for (auto& cache : lineCaches) cache->Invalidate();
  lines.clear();
  if (text.empty()) return;
  // Padding and font come from the style, so it must be resolved before the width is computed.
  // With the plain padding of 4 on each side, lines break at 492 pixels.
  ApplyStyle();
  const int maxWidth = kTooltipWidth - static_cast<int>(HorizontalPadding());
  lines = BreakTextLines(text, maxWidth, MeasureInFont());
}

void Tooltip::Place() {
  Layout();
  if (!parent) return;
  const float lineCount = static_cast<float>(std::max<size_t>(1, lines.size()));
  const float fullHeight = VerticalPadding() + static_cast<float>(LinePitch()) * lineCount;
  float textWidth = 0;
  if (lines.size() < 2) {
    textWidth = static_cast<float>(TextWidth(text));
  } else if (font) {
    for (const TextLine& line : lines)
      textWidth = std::max(textWidth, static_cast<float>(font->MeasureTextWidth(
                                          text.data() + line.start, text.data() + line.start + line.length)));
  }
  const float fullWidth = textWidth + HorizontalPadding();
  width = static_cast<int>(fullWidth);
  height = static_cast<int>(fullHeight);
  bounds.width = static_cast<float>(width);
  bounds.height = static_cast<float>(height);
  const TFloatRect area = parent->bounds;
  // Bounds are relative to the parent: at x 700 in an 800 wide parent, a 200 wide tooltip moves to
  // 600.
  if (area.width <= bounds.x + static_cast<float>(width)) bounds.x = area.width - static_cast<float>(width);
  if (area.height <= bounds.y + fullHeight) bounds.y = area.height - fullHeight;
}

void Tooltip::Draw() {
  const TFloatRect rect{DrawOffset.x, DrawOffset.y, static_cast<float>(width), static_cast<float>(height)};
  DrawFace(true, false, false, rect);
  if (font) font->colour = GetTextColor(true, false, false);
  DrawCachedLines(font, text, lines, lineCaches, rect.x + paddingLeft, rect.y + paddingTop,
                  static_cast<float>(LinePitch()));
}

TooltipHolder::TooltipHolder() = default;

TooltipHolder::~TooltipHolder() {
  if (shown && root && tooltip) root->Remove(tooltip.get());
  // The tooltip member is destroyed after this body, so the link is cut first to keep ~Tooltip
  // from calling back into a dying holder.
  if (tooltip) tooltip->holder = nullptr;
}

Tooltip& TooltipHolder::EnsureTooltip() {
  if (!tooltip) {
    tooltip = std::make_unique<Tooltip>();
    tooltip->holder = this;
    tooltip->SetText(tooltipText);
  }
  return *tooltip;
}

// Runs from ~Tooltip, so the pointer is released rather than reset, which would delete the tooltip
// a second time.
void TooltipHolder::ForgetTooltip() {
  (void)tooltip.release();
  shown = false;
  hovered = false;
  frameCount = 0;
  root = nullptr;
}

void TooltipHolder::SetTooltip(const std::string& text) {
  tooltipText = text;
  EnsureTooltip().SetText(text);
}

void TooltipHolder::Update() {
  if (!hovered || tooltipText.empty()) return;
  const int before = frameCount++;
  // The old count is tested: calls 1 to 30 see 0 to 29 and return, and the 31st shows the tooltip.
  if (before < kRestFrames || shown) return;
  Show();
}

bool TooltipHolder::HandleEvent(Event* event) {
  switch (event->type) {
    case kEventMouseMove: {
      const float x = static_cast<float>(event->x);
      const float y = static_cast<float>(event->y);
      // The stored position stays put on small moves, so slow drift adds up: from 100, a move to
      // 103 is ignored and one to 105 restarts the count.
      if (std::abs(x - lastMouseX) <= kMoveSlack && std::abs(y - lastMouseY) <= kMoveSlack) return false;
      lastMouseX = x;
      lastMouseY = y;
      frameCount = 0;
      return true;
    }
    case kEventMouseLeave:
      Hide();
      return true;
    case kEventMouseEnter:
      hovered = true;
      return true;
    default:
      return true;
  }
}

void TooltipHolder::Show() {
  auto* widget = dynamic_cast<Component*>(this);
  if (shown || !widget) return;
  root = widget->GetRoot();
  if (!root) return;
  Tooltip& tip = EnsureTooltip();
  // The tooltip needs its parent before Place, which otherwise returns without sizing it.
  root->ShowWindow(&tip);
  int x = static_cast<int>(lastMouseX);
  int y = static_cast<int>(lastMouseY);
  widget->LocalToGlobal(&x, &y);
  tip.SetText(tooltipText);
  tip.bounds = {static_cast<float>(x), static_cast<float>(y), 0, 0};
  tip.Place();
  shown = true;
}

void TooltipHolder::Hide() {
  if (shown && root && tooltip) root->Remove(tooltip.get());
  shown = false;
  hovered = false;
  frameCount = 0;
}
