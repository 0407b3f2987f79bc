// Where each emitter shape places a newborn particle.
#include "assets/particles/emitter.h"

#include "assets/particles/particle.h"
#include "assets/particles/particle_random.h"

#include <cmath>

namespace {

// Gives each emitter shape its birth position, using the particles' shared random source, and
// creates emitters from their type names. Every placement is relative to the emitter's centre. The
// number and order of draws shape a repeatable run, so they are part of the behaviour.
float Uniform() { return GetParticleRandom().Uniform(); }

/// One axis of a square: outside the band of half width inner, inside the outer half side.
float SquareOffset(float outer, float inner) {
  // With outer 10, inner 4 and a draw of 0.75, v is 3 and the offset 7; a draw of 0.25 gives -7.
  const float v = (outer - inner) * (2 * Uniform() - 1);
  return v > 0 ? v + inner : v - inner;
}

}  // namespace

void PointEmitter::PlaceParticle(TParticle& particle) {
  particle.x = centerX;
  particle.y = centerY;
}

void LineEmitter::Advance(float dt) {
  // Recomputed at each step so births follow a changed angle; before the first one the line lies
  // flat.
  lineCos = std::cos(angle);
  lineSin = std::sin(angle);
  Emitter::Advance(dt);
}

void LineEmitter::PlaceParticle(TParticle& particle) {
  const float along = length * (2 * Uniform() - 1);
  particle.x = centerX + lineCos * along;
  particle.y = centerY + lineSin * along;
}

void BoxEmitter::PlaceParticle(TParticle& particle) {
  // Separate statements fix which draw goes to which axis.
  const float r1 = Uniform();
  const float r2 = Uniform();
  particle.x = centerX + sizeX * (r1 - 0.5f);
  particle.y = centerY + sizeY * (r2 - 0.5f);
}

void CircleEmitter::PlaceParticle(TParticle& particle) {
  // The square root evens out the density of a full disc: with inner radius 0, a draw of 0.25
  // gives half the radius, which encloses a quarter of the area.
  const float distance = innerRadius + std::sqrt(Uniform()) * (radius - innerRadius);
  // 6.28, not 2π: descriptions were tuned against it.
  const float theta = Uniform() * 6.28f;
  particle.x = centerX + std::cos(theta) * distance;
  particle.y = centerY - std::sin(theta) * distance;
}

void SquareEmitter::PlaceParticle(TParticle& particle) {
  const float dx = SquareOffset(radius, innerRadius);
  const float dy = SquareOffset(radius, innerRadius);
  particle.x = centerX + dx;
  particle.y = centerY + dy;
}

void ImageEmitter::PlaceParticle(TParticle& particle) {
  if (spawnPoints.empty()) return;
  const size_t n = spawnPoints.size();
  size_t i = static_cast<size_t>((static_cast<float>(n) - 0.02f) * Uniform());
  // For large n the float subtraction of 0.02 rounds away, so a draw near 1 could reach n.
  if (i > n - 1) i = n - 1;
  // Integer halving: in a picture 5 wide, column 2 lands on centerX.
  particle.x = spawnPoints[i].first - static_cast<float>(imageWidth / 2) + centerX;
  particle.y = spawnPoints[i].second - static_cast<float>(imageHeight / 2) + centerY;
  if (imageType == kColor && i < pointColors.size()) {
    // Red is the lowest byte; the alpha in the top byte is not used.
    particle.red = static_cast<uint8_t>(pointColors[i]);
    particle.green = static_cast<uint8_t>(pointColors[i] >> 8);
    particle.blue = static_cast<uint8_t>(pointColors[i] >> 16);
  }
}

std::unique_ptr<Emitter> CreateEmitter(const std::string& type) {
  if (type == "basic") return std::make_unique<Emitter>();
  if (type == "point") return std::make_unique<PointEmitter>();
  if (type == "line") return std::make_unique<LineEmitter>();
  if (type == "box") return std::make_unique<BoxEmitter>();
  if (type == "circle") return std::make_unique<CircleEmitter>();
  if (type == "square") return std::make_unique<SquareEmitter>();
  if (type == "image") return std::make_unique<ImageEmitter>();
  return nullptr;
}
