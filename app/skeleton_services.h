// The running animations' skeletons: the bones systems of the process-wide store.
#pragma once

/// Fills the animation skeletons slot.
void InstallSkeletonServices();
/// Empties it and deletes what the store still holds, while the renderer still lives.
void UninstallSkeletonServices();
