// The running characters as the running scene, the interaction evaluation and the per-frame
// entity update reach them.
#pragma once

struct TEcsServices;

class TInteractionCharacters;
class TSceneCharacters;

/// Installs the characters in the entity update's slot.
void InstallCharacterServices(TEcsServices& services);
void UninstallCharacterServices(TEcsServices& services);
/// The characters as the interaction evaluation reaches them, handed in its context.
TInteractionCharacters& GetInteractionCharacters();
/// The characters as the running scenes reach them, handed in the scene context.
TSceneCharacters& GetSceneCharacters();
