// The particle systems' share in entities: their update, their draw and their end.
#pragma once

/// Fills the entity particle and particle drawing slots.
void InstallParticleServices();
/// Empties them and frees the shared particle shader while the renderer still lives.
void UninstallParticleServices();
