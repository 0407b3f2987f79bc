// The draw pass's and the hit test's view of running animations, installed by the start-up.
#pragma once

/// Puts the running animations into the entity draw pass's and frame rectangle's slots.
void InstallAnimationDrawing();
void UninstallAnimationDrawing();
