// Drawing a particle system: four vertices a particle, sent in chunks of 1000 quads through
// the renderer's ring of vertex buffers to the built-in particle shader, which turns each
// corner about its particle.
#include "assets/particles/particle_draw.h"

#include "assets/particles/particles.h"
#include "base/matrix.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Turns the living particles into vertices in main memory, then uploads and draws them. Draw binds
// the texture, fetches the shader through UseParticleShader, has BuildVertices fill vertexScratch
// and sends that out piece by piece. PutCorner writes the byte layout that the attribute table in
// Draw describes, so the two must change together with the size constants. The shader is kept
// between draws and made anew when gRenderer is no longer the renderer it was made under.
constexpr int kCornerBytes = 36;
constexpr int kParticleBytes = 4 * kCornerBytes;
constexpr int kChunkParticles = 1000;

/// Shared by every system; it belongs to the renderer it was made under.
struct TParticleShader {
  std::unique_ptr<TShader> shader;
  const TRenderer* renderer = nullptr;
  /// Shaders of renderers that went without ReleaseParticleShader: their program names may
  /// belong to another context by now, so they are never deleted.
  std::vector<TShader*> orphans;
};

TParticleShader& SharedShader() {
  static TParticleShader shared;
  return shared;
}

// Returns null when the shader cannot be made or loaded. One that failed to load is kept, and the
// next call tries to load it again.
TShader* UseParticleShader() {
  TParticleShader& shared = SharedShader();
  if (shared.renderer != gRenderer) {
    if (shared.shader) shared.orphans.push_back(shared.shader.release());
    shared.renderer = gRenderer;
  }
  if (!shared.shader) shared.shader.reset(gGraphicsSubSystem->CreateShader());
  if (!shared.shader) return nullptr;
  if (!shared.shader->IsValid()) shared.shader->LoadFromContainer("particleHaduken.bin");
  if (!shared.shader->IsValid()) return nullptr;
  shared.shader->Use();
  return shared.shader.get();
}

// Position and texture coordinates fill bytes 0 to 15, the colour 16 to 19, and centre, rotation
// and scale 20 to 35. The last three are the same in all four corners, which lets the shader turn
// each corner about the particle.
void PutCorner(uint8_t* out, float x, float y, float u, float v, const uint8_t color[4], const TParticle& p) {
  const float head[4] = {x, y, u, v};
  const float tail[4] = {p.x, p.y, p.rotation, p.scale};
  std::memcpy(out, head, sizeof(head));
  std::memcpy(out + 16, color, 4);
  std::memcpy(out + 20, tail, sizeof(tail));
}

}  // namespace

void ReleaseParticleShader() {
  SharedShader().shader.reset();
  SharedShader().renderer = nullptr;
}

// Packs the drawable particles without gaps and returns how many there are, which can be fewer
// than the slots. The scratch buffer only grows, so bytes beyond that count are leftovers. frames
// must not be empty, since an image index out of range falls back to frame 0.
int32_t TParticles::BuildVertices(float alpha) {
  const size_t wanted = particles.size() * kParticleBytes;
  if (vertexScratch.size() < wanted) vertexScratch.resize(wanted);
  uint8_t* out = vertexScratch.data();
  int32_t count = 0;
  const size_t frameCount = frames.size();
  for (const TParticle& p : particles) {
    // Written as a negation so that a NaN age or life skips the particle too.
    if (p.IsFree() || !(p.age <= p.life)) continue;
    const TParticleFrame& f = frames[p.imageIndex < frameCount ? p.imageIndex : 0];
    // aspect is height over width: a 64 by 32 image has 0.5, so size 10 gives a quad 20 wide and
    // 10 high.
    const float w = p.size / f.aspect, h = p.size;
    const float left = p.x - f.centerX * w, right = p.x + (1 - f.centerX) * w;
    const float top = p.y - f.centerY * h, bottom = p.y + (1 - f.centerY) * h;
    // Descriptions with huge or endless numbers must not reach the GPU as such.
    if (!std::isfinite(left + right + top + bottom + p.rotation + p.scale)) continue;
    // Opacity factors above 1 would carry into the neighbouring byte.
    const float opacity = alpha * 256 * p.alpha;
    // k runs from 0 to 256 so that full opacity keeps a channel whole: 256 * 255 >> 8 is 255,
    // while k = 128 gives 127. A NaN fails the first test and becomes 0.
    const uint32_t k = opacity > 0 ? (opacity < 256 ? static_cast<uint32_t>(opacity) : 256) : 0;
    const uint8_t color[4] = {static_cast<uint8_t>((k * p.red) >> 8), static_cast<uint8_t>((k * p.green) >> 8),
                              static_cast<uint8_t>((k * p.blue) >> 8), static_cast<uint8_t>(std::min(k, 255u))};
    const float u1 = f.uMin + f.uSize, v1 = f.vMin + f.vSize;
    PutCorner(out, left, top, f.uMin, f.vMin, color, p);
    PutCorner(out + kCornerBytes, right, top, u1, f.vMin, color, p);
    PutCorner(out + 2 * kCornerBytes, right, bottom, u1, v1, color, p);
    PutCorner(out + 3 * kCornerBytes, left, bottom, f.uMin, v1, color, p);
    out += kParticleBytes;
    ++count;
  }
  return count;
}

void TParticles::Draw(const TMatrix3& transform, float alpha) {
  if (!emitter || frames.empty() || !texture_ || !gGraphicsSubSystem || !gRenderer) return;
  texture_->Bind(0);
  TShader* shader = UseParticleShader();
  if (!shader) return;
  const TMatrix4 mvp = transform.ToMatrix4() * gRenderer->GetProjection();
  shader->SetMat4("mvp_mat", mvp.m);
  shader->SetInt("texel", 0);
  const int32_t count = BuildVertices(alpha);
  struct {
    const char* name;
    int components, offset, size;
  } const layout[] = {{"position", 2, 0, 4}, {"uv", 2, 8, 4},       {"color", 4, 16, 1},
                      {"center", 2, 20, 4},  {"rotation", 1, 28, 4}, {"scale", 1, 32, 4}};
  // The vertex colours are already multiplied by opacity, so the source factor is one in both
  // modes; additive merely keeps all of the background.
  gGraphicsSubSystem->SetBlendMode(kBlendOne, additive ? kBlendOne : kBlendOneMinusSrcAlpha, kBlendSameAsColor,
                                   kBlendSameAsColor);
  for (int32_t first = 0; first < count; first += kChunkParticles) {
    const int32_t quads = std::min(kChunkParticles, count - first);
    TBuffer* buffer = gRenderer->NextVertexBuffer();
    if (!buffer) break;
    // Quads 1000 to 1999 start at byte 144000 of the scratch buffer; the cast keeps that product
    // in size_t.
    buffer->Upload(quads * kParticleBytes, vertexScratch.data() + static_cast<size_t>(first) * kParticleBytes);
    for (const auto& attribute : layout)
      if (const int location = shader->GetAttributeLocation(attribute.name); location >= 0)
        gGraphicsSubSystem->SetVertexAttribute(location, attribute.components, kCornerBytes, attribute.offset,
                                               attribute.size);
    gRenderer->EnsureQuadIndices(quads);
    gGraphicsSubSystem->DrawIndexedTriangles(0, quads * 6);
  }
  // Puts the non-additive mode back, so an additive system does not change how later drawing
  // blends.
  gGraphicsSubSystem->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendSameAsColor, kBlendSameAsColor);
}
