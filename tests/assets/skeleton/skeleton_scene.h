// A scene object whose animation is a skeleton, over a game database, with the player's own
// skeleton service installed; for tests whose headers cannot meet the database's.
#pragma once

#include <memory>
#include <string>

#include "base/geometry.h"

class TGAnimation;

namespace skeletontest {

class TSkeletonScene {
public:
  TSkeletonScene();
  ~TSkeletonScene();
  /// Plays the named animation of the skeleton file at the position, after ending the one
  /// before; null when it does not start.
  TGAnimation* Start(const std::string& skeletonPath, const std::string& animation, TPoint position);

private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace skeletontest
