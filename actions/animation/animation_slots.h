// The running animations in the slots through which the entities, the draw pass and the scene
// objects reach them; the start-up installs them.
#pragma once

struct TEcsServices;

class TAnimationHitSource;
class TCharacterAnimations;
class TObjectAnimations;
class TSceneAnimations;

/// The draw pass's animations, the frame rectangle's source, and the animations of the entities
/// that snoop.
void InstallAnimationServices(TEcsServices& services);
void UninstallAnimationServices(TEcsServices& services);
/// The running animations' frame pictures, which the hit tests are handed.
TAnimationHitSource& RunningAnimationPictures();
/// The running animations as the characters are handed them.
TCharacterAnimations& RunningCharacterAnimations();
/// The running animations as scene objects, items, buttons and the cursor are handed them.
TObjectAnimations& RunningObjectAnimations();
/// The running animations as the running scenes are handed them for their menu changes.
TSceneAnimations& RunningSceneAnimations();
