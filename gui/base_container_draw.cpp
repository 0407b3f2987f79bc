// The root's frame: children, windows, callbacks, the clip stack and the pointer shape.
#include "assets/fonts/freetypefont.h"
#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "gui/base_container.h"
#include "gui/skin_services.h"

void BaseContainer::Draw() {
  DrawOffset = {0, 0};
  layoutDirty = false;
  Container::Draw();
  for (size_t i = 0; i < windows.size(); ++i) DrawAtItsPosition(windows[i]);
  for (size_t i = 0; i < drawCallbacks.size(); ++i) {
    // A copy: the callback may replace itself.
    const std::function<void()> callback = drawCallbacks[i].callback;
    callback();
  }
  while (!afterDrawCalls.empty()) {
    std::function<void()> call = std::move(afterDrawCalls.back());
    afterDrawCalls.pop_back();
    call();
  }
  UpdateCursor();
}

void BaseContainer::UpdateCursor() {
  CustomCursor* custom = nullptr;
  const int32_t kind = GetCursor(&custom);
  if (kind != shownCursorKind || custom != shownCustomCursor) {
    if (kind == kCursorCustom) {
      if (shownCursorKind != kCursorCustom) cursorPlatform_->ShowCursor(false);
    } else {
      if (shownCursorKind == kCursorCustom) cursorPlatform_->ShowCursor(true);
      const int32_t systemCursor = SystemCursorForKind(kind);
      if (systemCursor >= 0)
        cursorPlatform_->SetSystemCursor(systemCursor);
      else
        cursorPlatform_->ReapplyCursor();
    }
    shownCursorKind = kind;
    shownCustomCursor = custom;
  }
  if (shownCursorKind != kCursorCustom || !shownCustomCursor || !shownCustomCursor->picture) return;
  TPictureIO& picture = *shownCustomCursor->picture;
  // Loaded the first time it shows; one that cannot load draws nothing.
  if (!picture.EnsureLoaded(eLoadUpload) || !gRenderer) return;
  const float x = mousePos.x - static_cast<float>(shownCustomCursor->hotX);
  const float y = mousePos.y - static_cast<float>(shownCustomCursor->hotY);
  // The pointer alone places it: a position, mirroring or blending the picture carries from
  // another use is not the cursor's.
  gRenderer->DrawSprite(picture.GetAtlasSprite(), TMatrix3(), false, 0xFFFFFF, nullptr, false, x, y,
                        static_cast<float>(picture.GetWidth()), 1.0f, 1.0f);
}

void BaseContainer::ApplyScissor(const TFloatRect& rect) {
  if (!gGraphicsSubSystem) return;
  gGraphicsSubSystem->EnableScissor(static_cast<int>(rect.x), static_cast<int>(bounds.height - rect.y - rect.height),
                                    static_cast<int>(rect.width), static_cast<int>(rect.height));
}

void BaseContainer::PushClipRect(TFloatRect rect) {
  if (clipStack.empty())
    rect = {rect.x - 1, rect.y - 1, rect.width + 1, rect.height + 2};
  else
    rect = IntersectFloatRects(rect, clipStack.back());
  ApplyScissor(rect);
  clipStack.push_back(rect);
}

void BaseContainer::PopClipRect() {
  // More pops than pushes change nothing.
  if (clipStack.empty()) return;
  clipStack.pop_back();
  if (clipStack.empty()) {
    if (gGraphicsSubSystem) gGraphicsSubSystem->DisableScissor();
    return;
  }
  // Applied as it stands: pushed again, the outermost would widen by its margin each time.
  ApplyScissor(clipStack.back());
}

TRect BaseContainer::GetClipRect() const {
  if (clipStack.empty()) return TRect(0, 0, static_cast<int>(bounds.width), static_cast<int>(bounds.height));
  const TFloatRect& rect = clipStack.back();
  return TRect(static_cast<int>(rect.x), static_cast<int>(bounds.height - rect.y - rect.height),
               static_cast<int>(rect.width), static_cast<int>(rect.height));
}

void BaseContainer::ReapplyClip() {
  if (!clipStack.empty()) ApplyScissor(clipStack.back());
}

void BaseContainer::DrawDebug() {
  if (TFreetypeFont* font = GetGuiFont()) {
    font->savedColour = font->colour;
    font->colour = 0xFFFFFF;
  }
  Container::DrawDebug();
  for (Component* window : windows) {
    if (!window->visible) continue;
    if (gRenderer)
      gRenderer->DrawBox(TRect(static_cast<int>(window->bounds.x), static_cast<int>(window->bounds.y),
                               static_cast<int>(window->bounds.width), static_cast<int>(window->bounds.height)),
                         0x000000, 1.0f);
    DrawOffset = {window->bounds.x, window->bounds.y};
    window->DrawDebug();
    DrawOffset = {0, 0};
  }
}
