// The running animations' 3D models: one imported model per file, shared by every animation
// that shows it.
#pragma once

#include <memory>

class TModelServices {
public:
  /// Fills the animation models slot for as long as it lives.
  TModelServices();
  /// Empties it and deletes every model, while the back end still lives.
  ~TModelServices();

private:
  class TRegistryModels;
  std::unique_ptr<TRegistryModels> models_;  // the views the animations hold
};

/// The game's unloading: every model goes, or waits for the last animation that shows it.
void DeleteAllModels();
