// The state of the view's travel toward its scroll target, and the character frames it aims at.
#pragma once

#include "base/geometry.h"
#include "data/qelobjref.h"

/// The rectangle a running character shows, scaled; empty when it shows nothing.
class TCharacterFrames {
public:
  virtual TRect GetScaledFrameRect(const TQelObjRef& character) = 0;

protected:
  ~TCharacterFrames() = default;
};

struct TScrollMotion {
  float elapsed = 0.0f;  ///< seconds since the current movement began
  TFloatPoint direction;  ///< unit vector; (0, 0) while still
  TQelObjRef character;  ///< the character the view follows
};
