// Particle emitters: where particles are born, how they move over their lives, and the
// emitter's own clock through its cycles.
#pragma once

#include "assets/particles/value_curve.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TParticle;

/// The "basic" emitter, which leaves a newborn particle where its slot was; the shapes derive
/// from it.
class Emitter {
public:
  Emitter() = default;
  virtual ~Emitter() = default;
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;

  /// One motion step of a living particle; frames is dt in 1/60 s (emitter_step.h).
  inline void StepParticle(TParticle& particle, float dt, float frames);
  /// Birth values, position and then direction and speed.
  void SpawnParticle(TParticle& particle);
  /// Runs the clock by dt seconds.
  virtual void Advance(float dt);
  /// The description table of the emitter.
  void WriteDescription(std::string& text) const;
  /// The description's "emitterType".
  virtual const char* GetTypeName() const { return "basic"; }

  float centerX = 0, centerY = 0;
  int32_t loopCount = 0;
  int32_t loops = 0;  ///< 0 runs for ever
  float length = 0;  ///< half length of a line
  float angle = 0;  ///< of a line, radians
  float radius = 0;  ///< outer radius, or half side of a square
  float innerRadius = 0;
  float sizeX = 0, sizeY = 0;
  bool directionToRotation = false;
  float directionToRotationOffset = 0;
  float time = 0;  ///< seconds into the cycle
  float duration = 1.0f;
  float progress = 0;  ///< time / duration
  float spawnCarry = 0;  ///< fraction of a birth carried to the next update

  // Min/max pairs sampled at progress when a particle is born.
  std::pair<TValueCurve, TValueCurve> emissionDirection, life, velocity, size, weight, spin, angularVelocity,
      motionRandomness, visibility, rotation;
  // Over a particle's life, except numberOfEmitted (particles per 1/60 s, over progress).
  TValueCurve velocityOverLife, sizeOverLife, weightOverLife, spinOverLife, angularVelocityOverLife,
      motionRandomnessOverLife, visibilityOverLife, numberOfEmitted;
  TColorCurve colorOverLife;

protected:
  /// The birth position of the emitter's shape.
  virtual void PlaceParticle(TParticle&) {}
  /// Keys written after the type, each ending in a comma.
  virtual void WriteSource(std::string&) const {}

private:
  void InitParticle(TParticle& particle);
};

class PointEmitter final : public Emitter {
public:
  const char* GetTypeName() const override { return "point"; }

protected:
  void PlaceParticle(TParticle& particle) override;
};

class LineEmitter final : public Emitter {
public:
  void Advance(float dt) override;
  const char* GetTypeName() const override { return "line"; }
  float lineCos = 1, lineSin = 0;

protected:
  void PlaceParticle(TParticle& particle) override;
};

class BoxEmitter final : public Emitter {
public:
  const char* GetTypeName() const override { return "box"; }

protected:
  void PlaceParticle(TParticle& particle) override;
};

class CircleEmitter final : public Emitter {
public:
  const char* GetTypeName() const override { return "circle"; }

protected:
  void PlaceParticle(TParticle& particle) override;
};

/// Births in the four corner squares between the inner and the outer half side.
class SquareEmitter final : public Emitter {
public:
  const char* GetTypeName() const override { return "square"; }

protected:
  void PlaceParticle(TParticle& particle) override;
};

/// Births on the opaque pixels of a picture, centred on the emitter's centre.
class ImageEmitter final : public Emitter {
public:
  enum { kAlpha = 0, kColor = 1 };
  const char* GetTypeName() const override { return "image"; }
  /// The pixels with alpha 128 or more become spawn points; none when the picture fails.
  void LoadImage(const std::string& path, int imageType);

  std::vector<std::pair<float, float>> spawnPoints;  ///< pixel column, row
  std::vector<uint32_t> pointColors;  ///< RGBA, colour mode only
  int32_t imageWidth = 0, imageHeight = 0;
  int32_t imageType = kColor;
  std::string imagePath;  ///< without "qelpath:"

protected:
  void PlaceParticle(TParticle& particle) override;
  void WriteSource(std::string& text) const override;
};

/// FastAtan2 as the particles aim by it: straight up or down (x = 0) is ±π/2, where the base
/// layer's curves keep their own angle of a whole turn.
float ParticleAtan2(float y, float x);

/// The emitter class of a description's "emitterType"; null for an unknown type.
std::unique_ptr<Emitter> CreateEmitter(const std::string& type);
