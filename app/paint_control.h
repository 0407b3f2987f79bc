// The drawing-surface base of the controls: a view and a paint operation.
#pragma once

#include "base/geometry.h"


class TPaintControl {
public:
  TPaintControl() = default;
  virtual ~TPaintControl() = default;
  TPaintControl(const TPaintControl&) = delete;
  TPaintControl& operator=(const TPaintControl&) = delete;

  virtual void Paint() {}

  /// The view the control paints into, in game pixels.
  void SetView(TSize size, TPoint offset) {
    viewSize_ = size;
    viewOffset_ = offset;
  }
  TSize GetViewSize() const { return viewSize_; }
  TPoint GetViewOffset() const { return viewOffset_; }

private:
  TSize viewSize_;
  TPoint viewOffset_;
};
