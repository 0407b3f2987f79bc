// The running characters as the running scene, the interaction evaluation and the per-frame
// entity update reach them.
#pragma once

/// Installs the characters in the scene's, the interaction evaluation's and the entity update's
/// slots.
void InstallCharacterServices();
void UninstallCharacterServices();
