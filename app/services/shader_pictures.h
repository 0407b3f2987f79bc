// The pictures that shaders keep for their textures, made from the player's own pictures.
#pragma once

/// Shaders get pictures from now on; until then, and after the uninstall, they keep none.
void InstallShaderPictures();
void UninstallShaderPictures();
