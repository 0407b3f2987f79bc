// A particle system: an emitter, its images and the particle slots it updates and draws as
// textured quads.
#pragma once

#include "assets/particles/emitter.h"
#include "assets/particles/particle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TMatrix3;
class TTexture;

/// One image's place in the system's texture.
struct TParticleFrame {
  float uMin = 0, vMin = 0;
  float uSize = 1, vSize = 1;
  /// The image point that sits on the particle's position, as fractions of its size.
  float centerX = 0.5f, centerY = 0.5f;
  float aspect = 1;  ///< height / width
};

/// The most living particles a system keeps, whatever its description asks for: beyond it
/// the slots and their vertices would not fit in memory.
constexpr int32_t kMaxParticles = 100000;

class TParticles {
public:
  TParticles();
  ~TParticles();
  TParticles(const TParticles&) = delete;
  TParticles& operator=(const TParticles&) = delete;

  /// One step by the time since the last update (at most 0.05 s); nothing without an emitter.
  void Update();
  /// As Update, at the given tick count (ms).
  void UpdateAt(uint32_t now);
  /// The living particles with the transform and an opacity of 0 to 1.
  void Draw(const TMatrix3& transform, float alpha);
  /// The description table that reads back into the same settings.
  void WriteDescription(std::string& text) const;
  /// Runs the warm-up updates of 16 ms each.
  void RunWarmup();

  /// Builds the vertices of the drawn particles into vertexScratch (36 bytes a corner, four
  /// corners a particle); returns how many particles it wrote.
  int32_t BuildVertices(float alpha);

  /// The texture of the frames (owned): the images packed into one; null before they load or
  /// without a back end.
  void SetTexture(std::unique_ptr<TTexture> texture);
  TTexture* GetTexture() const { return texture_.get(); }

  int32_t creationRate = 0;
  int32_t maximum = 0;
  int32_t liveCount = 0;
  int32_t warmup = 0;
  std::unique_ptr<Emitter> emitter;
  std::vector<TParticle> particles;  ///< every slot ever used; never shrinks
  std::vector<TParticleFrame> frames;
  std::vector<uint8_t> vertexScratch;
  std::vector<std::string> imageNames;  ///< without "qelpath:"
  bool randomImage = false;
  bool additive = true;
  double imageInterval = 0;  ///< seconds between image changes unless randomImage
  uint32_t lastTick = 0;

private:
  void AppendParticles(int32_t births, int32_t& spawned);
  void NextImage(TParticle& particle) const;

  std::unique_ptr<TTexture> texture_;
};

/// Filled with a random fully saturated colour.
void SetRandomHue(TParticle& particle);
