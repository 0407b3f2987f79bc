// The running animations' 3D models: one imported model per file, shared by every animation
// that shows it.
#pragma once

#include <memory>

class TAnimationModels;

class TModelServices {
public:
  TModelServices();
  /// Deletes every model, while the back end still lives.
  ~TModelServices();

  /// What the running animations are handed, for as long as it lives.
  TAnimationModels& GetModels();

private:
  class TRegistryModels;
  std::unique_ptr<TRegistryModels> models_;  // the views the animations hold
};

/// The game's unloading: every model goes, or waits for the last animation that shows it.
void DeleteAllModels();
