// A particle system's images, packed into one texture of its own.
#pragma once

#include "base/geometry.h"

#include <string>
#include <vector>

class TParticles;

/// The side of the smallest square (128, 256, ...) that holds every size, each enlarged by one
/// pixel, by the bottom-left rule, and the top-left corner of each. Sizes that fit in no
/// texture the back end can make get no place (-1, -1); side is 0 when none fit.
int PackParticleImages(const std::vector<TSize>& sizes, int maxSide, std::vector<TPoint>& places);

/// Loads the images (paths without "qelpath:") into the system's frames and texture; images
/// that fail are left out. A single image that fails still gives a frame of aspect 1, which
/// draws nothing without its texture.
void LoadParticleImages(TParticles& particles, const std::vector<std::string>& paths);

/// Nearest or linear filtering for the textures made from now on (the game's setting).
void SetParticleNearestFilter(bool nearest);
