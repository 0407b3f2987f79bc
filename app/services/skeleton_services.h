// The running animations' skeletons: the bones systems of the process-wide store.
#pragma once

#include <memory>

class TSkeletonServices {
public:
  /// Fills the animation skeletons slot for as long as it lives.
  TSkeletonServices();
  /// Empties it and deletes what the store still holds, while the renderer still lives.
  ~TSkeletonServices();

private:
  class TBonesSkeletons;
  std::unique_ptr<TBonesSkeletons> skeletons_;  // one face for each bones system the store hands out
};
