// A small stand-in for the UIKit views the Metal back end places its layer in, and the
// window that SDL's window-manager information names.
#pragma once

#include "platform/metal/quartzcore.h"

#include <memory>
#include <vector>

namespace mtl {

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
};

enum : unsigned { kFlexibleWidth = 2, kFlexibleHeight = 16 };

class UIScreen {
public:
  /// The settings' scale.
  static double MainNativeScale();
};

class UIWindow;

class UIView : public std::enable_shared_from_this<UIView> {
public:
  UIView() = default;
  virtual ~UIView() = default;
  UIView(const UIView&) = delete;
  UIView& operator=(const UIView&) = delete;

  /// Sets the frame and the bounds and makes the layer (LayerClass's kind).
  virtual void InitWithFrame(const Rect& frame);
  void AddSubview(const std::shared_ptr<UIView>& view);

  Rect frame, bounds;
  unsigned autoresizingMask = 0;
  double contentScaleFactor = 1;
  bool userInteractionEnabled = true;
  std::shared_ptr<CALayer> layer;
  std::weak_ptr<UIWindow> window;
  std::vector<std::shared_ptr<UIView>> subviews;

protected:
  /// The layer a view of this class is backed by.
  virtual std::shared_ptr<CALayer> MakeLayer() const { return std::make_shared<CALayer>(); }
};

struct UIViewController {
  std::shared_ptr<UIView> view;
};

class UIWindow : public UIView {
public:
  double screenNativeScale = 1;
  UIViewController rootViewController;
};

/// The UIKit window behind an SDL window: one key window of the settings' size, made on the
/// first request and kept until ResetStandIn.
std::shared_ptr<UIWindow> UIKitWindowOf(const void* sdlWindow);
void ForgetKeyWindow();

}  // namespace mtl
