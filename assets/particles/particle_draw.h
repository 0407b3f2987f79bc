// The drawing resources that all particle systems share.
#pragma once

/// Frees the shared particle shader while its back end still lives; the next draw makes a new
/// one.
void ReleaseParticleShader();
