/*
 * Stores tessellated vertices as a flat array of 32-bit words, three per vertex: x and y as float
 * bits, then the packed colour. Pushing converts points and colours to words, and the getters
 * convert them back, with the precision of float and 8-bit channels. The vertex count and the word
 * array must grow together, since indices are turned into word offsets without a range check. A
 * finished mesh goes to the renderer, into another mesh, or back through the path stroker as an
 * outline.
 */
#include "graphics/strokemesh.h"

#include "graphics/renderer.h"
#include "graphics/strokepath.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

uint32_t FloatWord(double value) { return std::bit_cast<uint32_t>(static_cast<float>(value)); }

float WordFloat(uint32_t word) { return std::bit_cast<float>(word); }

// Truncated toward zero; NaN and out-of-range channels are kept inside a byte.
uint8_t ChannelByte(float channel) {
  const float scaled = channel * 255.0f;
  // Written as a negation so that NaN also ends here; converting NaN to an integer would be
  // undefined. Truncation makes 0.5 into 127.
  if (!(scaled > 0)) return 0;
  return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

}  // namespace

double SquaredDistance(TStrokePoint a, TStrokePoint b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

void TStrokeMesh::PushWords(uint32_t x, uint32_t y, uint32_t color) {
  words_.push_back(x);
  words_.push_back(y);
  words_.push_back(color);
  ++count_;
}

int32_t TStrokeMesh::Push(TStrokePoint point, const TStrokeColor& color, bool fade) {
  const uint32_t packed =
      PackRgba8(ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b), fade ? 0 : ChannelByte(color.a));
  PushWords(FloatWord(point.x), FloatWord(point.y), packed);
  // Completes a Jump: the doubled vertex closes the degenerate bridge, and the index returned is
  // that of the second copy. Strip A B C, Jump, D E is stored as A B C C D D E, whose bridging
  // triangles have no area.
  if (jump_) {
    jump_ = false;
    PushWords(FloatWord(point.x), FloatWord(point.y), packed);
  }
  return count_ - 1;
}

void TStrokeMesh::PushTriangle(const TStrokeVertex& a, const TStrokeVertex& b, const TStrokeVertex& c) {
  Push(a);
  Push(b);
  Push(c);
}

void TStrokeMesh::PushQuad(const TStrokeVertex& a, const TStrokeVertex& b, const TStrokeVertex& c,
                           const TStrokeVertex& d) {
  PushTriangle(a, b, c);
  PushTriangle(b, c, d);
}

// Strips are joined to strips word for word, so without a Jump in between the seam forms visible
// triangles.
void TStrokeMesh::Append(const TStrokeMesh& other) {
  if (mode_ == other.mode_) {
    words_.insert(words_.end(), other.words_.begin(), other.words_.end());
    count_ += other.count_;
    return;
  }
  if (mode_ != kStrokeTriangles || other.mode_ != kStrokeStrip || other.count_ <= 2) return;
  // A strip of n vertices holds n - 2 triangles of nine words each: 5 vertices become 3 triangles
  // and 27 words. Corners are copied in strip order, so the winding alternates, and degenerate
  // triangles are copied as well.
  words_.reserve(words_.size() + static_cast<size_t>(other.count_ - 2) * 9);
  for (int32_t i = 2; i < other.count_; ++i)
    for (int32_t k = i - 2; k <= i; ++k) {
      const uint32_t* w = &other.words_[static_cast<size_t>(k) * 3];
      PushWords(w[0], w[1], w[2]);
    }
}

void TStrokeMesh::Jump() {
  if (mode_ != kStrokeStrip || count_ == 0) return;
  RepeatLast();
  jump_ = true;
}

void TStrokeMesh::RepeatLast() {
  if (count_ == 0) return;
  const size_t at = words_.size() - 3;
  // The words are passed by value, so the vector may reallocate while they are appended.
  PushWords(words_[at], words_[at + 1], words_[at + 2]);
}

TStrokePoint TStrokeMesh::GetPoint(int32_t i) const {
  const size_t at = static_cast<size_t>(i) * 3;
  return {WordFloat(words_[at]), WordFloat(words_[at + 1])};
}

TStrokePoint TStrokeMesh::GetPointFromEnd(int32_t i) const {
  // Here -1 is the last vertex and -2 the one before. The mesh must hold at least one vertex,
  // because an empty one still clamps to index 0.
  return GetPoint(std::clamp(count_ + i, 0, std::max(count_ - 1, 0)));
}

TStrokeColor TStrokeMesh::GetColor(int32_t i) const {
  const uint32_t c = words_[static_cast<size_t>(i) * 3 + 2];
  // Red is in the lowest byte and alpha in the highest, which has to match the order PackRgba8
  // packs.
  return {(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f, (c >> 24) / 255.0f};
}

void TStrokeMesh::CopyVertex(int32_t from, int32_t to) {
  std::copy_n(&words_[static_cast<size_t>(from) * 3], 3, &words_[static_cast<size_t>(to) * 3]);
}

// Overwrites in place; unlike Push it has no fade flag, so a vertex meant to be transparent needs
// a colour with alpha 0.
void TStrokeMesh::SetVertex(int32_t i, TStrokePoint point, const TStrokeColor& color) {
  uint32_t* w = &words_[static_cast<size_t>(i) * 3];
  w[0] = FloatWord(point.x);
  w[1] = FloatWord(point.y);
  w[2] = PackRgba8(ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b), ChannelByte(color.a));
}

void TStrokeMesh::Clear() {
  count_ = 0;
  words_.clear();
}

void TStrokeMesh::Swap(TStrokeMesh& other) {
  std::swap(count_, other.count_);
  std::swap(mode_, other.mode_);
  std::swap(jump_, other.jump_);
  words_.swap(other.words_);
}

void TStrokeMesh::Draw() const {
  if (count_ < 1 || !gRenderer) return;
  gRenderer->DrawStrokeVertices(words_.data(), count_, mode_ == kStrokeStrip);
}

void TStrokeMesh::DrawOutline() const {
  const TStrokeColor red{1.0f, 0.0f, 0.0f, 0.5f};
  const double width = 1.0;
  TStrokeRunFlags flags;
  flags.constantColor = flags.constantWidth = true;
  const auto stroke = [&](int32_t a, int32_t b, int32_t c) {
    // The first vertex is repeated to close the triangle.
    const TStrokePoint path[4] = {GetPoint(a), GetPoint(b), GetPoint(c), GetPoint(a)};
    StrokePathWithFlags(path, &red, &width, 4, nullptr, flags);
  };
  if (mode_ == kStrokeTriangles) {
    for (int32_t i = 0; i + 2 < count_; i += 3) stroke(i, i + 1, i + 2);
  } else {
    for (int32_t i = 2; i < count_; ++i) stroke(i - 2, i, i - 1);
  }
}

TStrokeMesh* NewStrokeMesh() { return new TStrokeMesh(kStrokeTriangles); }

void DeleteStrokeMesh(TStrokeMesh* mesh) { delete mesh; }
