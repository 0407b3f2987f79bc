// The running characters as the running scene, the interaction evaluation and the per-frame
// entity update reach them.
#pragma once

class TInteractionCharacters;

/// Installs the characters in the scene's and the entity update's slots.
void InstallCharacterServices();
void UninstallCharacterServices();
/// The characters as the interaction evaluation reaches them, handed in its context.
TInteractionCharacters& GetInteractionCharacters();
