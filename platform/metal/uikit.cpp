// The recording views and the key window.
#include "platform/metal/uikit.h"

#include "platform/metal/recording.h"


namespace mtl {

namespace {

// Builds one key window on demand, with a root view of the same frame, and returns that window to
// every caller until ForgetKeyWindow drops it. Its size and scale are read from the settings at
// creation, so set them before the first UIKitWindowOf.
std::shared_ptr<UIWindow>& KeyWindow() {
  static std::shared_ptr<UIWindow> window;
  return window;
}

// Recurses so that a whole subtree added at once learns its window, not just its top view.
void SetWindow(UIView& view, const std::weak_ptr<UIWindow>& window) {
  view.window = window;
  for (auto& subview : view.subviews) SetWindow(*subview, window);
}

}  // namespace

double UIScreen::MainNativeScale() { return StandInSettings().nativeScale; }

void UIView::InitWithFrame(const Rect& rect) {
  frame = rect;
  // Bounds are in the view's own coordinates, so the frame's origin is dropped.
  bounds = {0, 0, rect.width, rect.height};
  layer = MakeLayer();
}

void UIView::AddSubview(const std::shared_ptr<UIView>& view) {
  subviews.push_back(view);
  SetWindow(*view, window);
  Record("view.addSubview " + std::to_string(static_cast<int>(view->frame.width)) + "x" +
         std::to_string(static_cast<int>(view->frame.height)));
}

std::shared_ptr<UIWindow> UIKitWindowOf(const void*) {
  std::shared_ptr<UIWindow>& window = KeyWindow();
  if (window) return window;
  window = std::make_shared<UIWindow>();
  Rect frame{0, 0, StandInSettings().windowWidth, StandInSettings().windowHeight};
  window->InitWithFrame(frame);
  window->screenNativeScale = StandInSettings().nativeScale;
  window->window = window;
  auto root = std::make_shared<UIView>();
  root->InitWithFrame(frame);
  window->rootViewController.view = root;
  root->window = window;
  // Attached by hand instead of through AddSubview, which would add a line to the recording.
  window->subviews.push_back(root);
  return window;
}

void ForgetKeyWindow() {
  if (KeyWindow()) KeyWindow()->window.reset();
  KeyWindow().reset();
}

}  // namespace mtl
