/*
 * Runs a titled window that can be dragged by its title, resized at its edges and closed by a
 * button or Escape. Layout resolves the styles and places the content under the title; with
 * fixedSize the height follows the content instead of the mouse. A press chooses the drag mode,
 * moves apply it through DragTo, and the release ends it. Closing reports the result once and then
 * takes the dialog out of its root.
 */
#include "gui/widgets/dialog.h"

#include "assets/fonts/freetypefont.h"
#include "graphics/renderer.h"
#include "gui/base_container.h"

#include <algorithm>
#include <cmath>

namespace {

/// The near edge moves by d and the far edge stays, unless the size would drop below minimum.
void DragNearEdge(float& position, float& size, float d, float minimum) {
  // With position 100, size 300, minimum 100 and d = 250, the first step gives 350 and 50. The
  // correction makes that 300 and 100, so the far edge is still at 400.
  position += d;
  size -= d;
  if (size >= minimum) return;
  position = position - minimum + size;
  size = minimum;
}

}  // namespace

Dialog::Dialog() : WidgetStyle(this), Container("dialog"), content(new CssContainer("content")) {
  const float scale = GetUiScale();
  bounds = {0, 0, 600 * scale, 600 * scale};
  AppendChild(content);
}

Dialog::~Dialog() {
  // A dialog destroyed while shown must not stay in the root's list.
  if (BaseContainer* root = GetGlobalRoot()) root->Remove(this);
}

void Dialog::Centre(const BaseContainer& root) {
  bounds.x = (root.bounds.width - bounds.width) / 2;
  bounds.y = (root.bounds.height - bounds.height) / 2;
}

void Dialog::Show(BaseContainer& root) {
  root.ShowWindow(this);
  Centre(root);
}

void Dialog::ShowModal(BaseContainer& root, std::function<void(bool)> closeCallback) {
  onClose = std::move(closeCallback);
  root.ShowModal(this);
  // Layout comes before centring because it can change the height of a fixedSize dialog.
  Layout();
  Centre(root);
}

void Dialog::Close(bool result) {
  // A second close (Escape and a click in one frame) must not report twice.
  if (closed) return;
  closed = true;
  BaseContainer* root = GetRoot();
  if (!root) root = GetGlobalRoot();
  // The callback runs while the dialog is still in the root. It must not delete the dialog, which
  // is used again below.
  if (onClose) onClose(result);
  if (!root) return;
  root->Remove(this);
  root->CloseLater(this);
}

void Dialog::SetTitle(const std::string& text) {
  titleCache.Invalidate();
  titleText = text;
}

void Dialog::SetBounds(const TFloatRect& rect) {
  // The rectangle is given in unscaled units: a width of 300 at scale 1.5 becomes 450.
  const float scale = GetUiScale();
  bounds = {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

void Dialog::SetContentSizer(Sizer* contentSizer) { content->SetSizer(contentSizer); }

TFloatRect Dialog::CloseRect() const {
  // Without a face the rectangle is empty. Otherwise it is relative to the dialog, like the
  // pointer it is compared with.
  if (!closeStyle.HasFace()) return {};
  return closeStyle.PlaceFace({0, 0, bounds.width, bounds.height});
}

int32_t Dialog::EdgeAt(float x, float y) const {
  // The sides are tested before top and bottom, so a corner resizes the width only.
  if (x - marginLeft < kEdgeZone) return kDragLeft;
  if (x > bounds.width - kEdgeZone - marginRight) return kDragRight;
  if (y - marginTop < kEdgeZone) return kDragTop;
  if (y > bounds.height - kEdgeZone - marginBottom) return kDragBottom;
  return kDragNone;
}

void Dialog::PlaceContent() {
  content->bounds = {paddingLeft, paddingTop + static_cast<float>(titleHeight), bounds.width - paddingLeft - paddingRight,
                     bounds.height - static_cast<float>(titleHeight) - paddingTop - paddingBottom};
  content->Layout();
}

void Dialog::Layout() {
  // The title and close styles need their parent before they are applied, and the title height
  // must be known before the content is placed.
  ApplyStyle();
  title.SetParent(this);
  closeStyle.SetParent(this);
  title.ApplyStyle();
  closeStyle.ApplyStyle();
  if (title.HasFace() && title.faceHeight >= 0) titleHeight = title.faceHeight;
  if (!content->GetSizer()) return;
  content->ApplyStyle();
  content->CalcMinSize();
  PlaceContent();
  if (!fixedSize) return;
  // The content's height may depend on the width it has just been given, so it is measured again.
  // A content of 200, a title of 30 and paddings of 5 and 5 give a height of 240, and the content
  // is then placed anew.
  content->CalcMinSize();
  content->Layout();
  content->CalcMinSize();
  bounds.height = std::trunc(content->minSize.height + static_cast<float>(titleHeight) + paddingBottom + paddingTop);
  PlaceContent();
}

void Dialog::Draw() {
  // Laying out at each draw lets the height follow content that has changed since.
  if (fixedSize) Layout();
  const TFloatRect rect{DrawOffset.x, DrawOffset.y, bounds.width, bounds.height};
  DrawFace(true, false, false, rect);
  title.DrawFace(true, false, false,
                 {rect.x + paddingLeft, rect.y + paddingTop, bounds.width - paddingLeft - paddingRight,
                  static_cast<float>(titleHeight)});
  if (TFreetypeFont* titleFont = title.font) {
    ApplyTextBackground(&title, *titleFont);
    SavedTextColour saved(titleFont);
    titleFont->colour = title.GetTextColor(true, false, false);
    titleCache.Draw(titleFont, titleText, rect.x + 10 + paddingLeft + title.paddingLeft,
                    rect.y + 5 + paddingTop + title.paddingTop);
  }
  if (HasClose()) {
    const TFloatRect close = CloseRect();
    closeStyle.DrawFace(true, FloatRectContains(close, pointer.x, pointer.y), false,
                        {rect.x + close.x, rect.y + close.y, close.width, close.height});
  }
  Container::Draw();
}

void Dialog::SetRootCursor(int32_t kind) {
  if (BaseContainer* root = GetRoot()) root->cursorKind = kind;
}

void Dialog::DragTo(float x, float y) {
  switch (dragMode) {
    case kDragLeft: DragNearEdge(bounds.x, bounds.width, x - marginLeft, kMinimumDragWidth); break;
    // x is relative to the dialog's left edge, so it gives the new width directly.
    case kDragRight: bounds.width = marginRight + x; break;
    case kDragTop: DragNearEdge(bounds.y, bounds.height, y - marginTop, kMinimumSide); break;
    case kDragBottom: bounds.height = marginBottom + y; break;
    default:
      // The anchor stays the pressed point. With an anchor x of 40 and the pointer at 46 the
      // dialog moves 6 to the right, which brings the anchor back under the pointer.
      bounds.x += x - dragAnchor.x;
      bounds.y += y - dragAnchor.y;
      break;
  }
  // These limits hold the left and top edges still. DragNearEdge has already applied its own,
  // because there the far edge must stay in place.
  if (!fixedSize) {
    bounds.width = std::max(bounds.width, kMinimumSide);
    bounds.height = std::max(bounds.height, kMinimumSide);
  }
  Layout();
}

bool Dialog::HandleEvent(Event* event) {
  const float x = static_cast<float>(event->x), y = static_cast<float>(event->y);
  switch (event->type) {
    case kEventKeyUp:
      if (event->code == kKeyEscape && closable) {
        Close(false);
        return true;
      }
      break;
    case kEventLeftDown:
      // The order matters: edges win over the close button, and the button wins over the title,
      // where a press would start a move.
      if (!fixedSize && EdgeAt(x, y) != kDragNone) {
        CaptureMouse();
        dragMode = EdgeAt(x, y);
        return true;
      }
      if (HasClose() && FloatRectContains(CloseRect(), pointer.x, pointer.y)) {
        // The press is only consumed; closing waits for the release, so the user can still slide
        // off the button.
        dragMode = kDragNone;
        return true;
      }
      if (y < paddingTop + static_cast<float>(titleHeight)) {
        CaptureMouse();
        dragMode = kDragMove;
        dragAnchor = {x, y};
        return true;
      }
      break;
    case kEventMouseLeave: SetRootCursor(kCursorArrow); break;
    case kEventMouseMove:
      // Kept for the close button's hover look and hit tests, which use the last move and not the
      // position in the click event.
      pointer = {x, y};
      if (dragMode > kDragNone) {
        DragTo(x, y);
        return true;
      }
      if (!fixedSize) {
        const int32_t edge = EdgeAt(x, y);
        SetRootCursor(edge == kDragLeft || edge == kDragRight ? kCursorSizeWE
                      : edge == kDragNone                      ? kCursorArrow
                                                               : kCursorSizeNS);
      }
      break;
    case kEventLeftUp:
      // A release that ends a drag stops here, so it cannot also close the dialog when it happens
      // over the button.
      if (dragMode > kDragNone) {
        dragMode = kDragNone;
        ReleaseMouse();
        SetRootCursor(kCursorArrow);
        return true;
      }
      if (HasClose() && FloatRectContains(CloseRect(), pointer.x, pointer.y)) {
        Close(false);
        return true;
      }
      break;
    default: break;
  }
  // What the dialog has not consumed goes on to the container. Presses on the title or an active
  // edge do not get this far.
  return Container::HandleEvent(event);
}

void Dialog::DrawDebug() {
  if (gRenderer)
    gRenderer->DrawBox(TRect(static_cast<int>(bounds.x), static_cast<int>(bounds.y), static_cast<int>(bounds.width),
                             static_cast<int>(bounds.height)),
                       0x000000, 1.0f);
  for (Component* child : children) child->DrawDebug();
}
