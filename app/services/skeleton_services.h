// The running animations' skeletons: the bones systems of the process-wide store.
#pragma once

#include <memory>

class TAnimationSkeletons;

class TSkeletonServices {
public:
  TSkeletonServices();
  /// Deletes what the store still holds, while the renderer still lives.
  ~TSkeletonServices();

  /// What the running animations are handed, for as long as it lives.
  TAnimationSkeletons& GetSkeletons();

private:
  class TBonesSkeletons;
  std::unique_ptr<TBonesSkeletons> skeletons_;  // one face for each bones system the store hands out
};
