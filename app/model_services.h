// The running animations' 3D models: one imported model per file, shared by every animation
// that shows it.
#pragma once

/// Fills the animation models slot.
void InstallModelServices();
/// The game's unloading: every model goes, or waits for the last animation that shows it.
void DeleteAllModels();
/// Empties it and deletes every model, while the back end still lives.
void UninstallModelServices();
