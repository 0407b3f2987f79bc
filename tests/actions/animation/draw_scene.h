// One running animation over a game database, for tests whose own headers cannot meet the
// database's (the picture fixtures).
#pragma once

#include <memory>
#include <string>

#include "base/geometry.h"

class TGAnimation;
class TRunningAnimations;

namespace animationtest {

struct TDrawSpec {
  std::string picturePath;
  TPoint framePosition;
  TPoint centre;
  TPoint position;
  bool mirrored = false;
  int32_t frames = 1;  // each the same picture
  int32_t loops = 0;
};

class TDrawScene {
public:
  TDrawScene();
  ~TDrawScene();
  /// Starts the animation at the size, after ending the one before.
  TGAnimation* Start(const TDrawSpec& spec, float size);
  TRunningAnimations& GetAnimations();

private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace animationtest
