// Placing region quads and meshes in world space, and their texture coordinates.
#include "platform/spine/attachments.h"

#include "platform/spine/mathdeg.h"
#include "platform/spine/skeleton.h"

namespace spine {

namespace {

// Computes where the corners of quads and the vertices of meshes and paths land in the world, and
// which part of the page they show. A quad works in two steps: updateOffset bakes placement and
// stripping into bone-space corners, and computeWorldVertices only applies the bone to them. The
// Corner values index the x of each corner in those eight-float arrays, with y right after it.
// Meshes and paths share computeVertices, which adds the slot's deform offsets before applying one
// bone or several weighted ones.
enum Corner { kBottomLeft = 0, kTopLeft = 2, kTopRight = 4, kBottomRight = 6 };

void SetPair(float* values, int at, float x, float y) {
  values[at] = x;
  values[at + 1] = y;
}

}  // namespace

void RegionAttachment::setUVs(float u, float v, float u2, float v2, bool rotate) {
  // Texture v grows downwards: v is the top of the rectangle.
  if (rotate) {
    // Turning clockwise brings the picture's bottom-left corner to the rectangle's top-left, so
    // each corner takes the coordinates one step further round.
    SetPair(uvs_, kBottomLeft, u, v);
    SetPair(uvs_, kTopLeft, u2, v);
    SetPair(uvs_, kTopRight, u2, v2);
    SetPair(uvs_, kBottomRight, u, v2);
  } else {
    SetPair(uvs_, kBottomLeft, u, v2);
    SetPair(uvs_, kTopLeft, u, v);
    SetPair(uvs_, kTopRight, u2, v);
    SetPair(uvs_, kBottomRight, u2, v2);
  }
}

void RegionAttachment::updateOffset() {
  // A region without an original size would divide by zero: it shrinks to a point instead.
  const float regionScaleX = region.originalWidth > 0 ? width / region.originalWidth * scaleX : 0;
  const float regionScaleY = region.originalHeight > 0 ? height / region.originalHeight * scaleY : 0;
  // The quad is centred on the full original picture, then cut to the part that was kept. With
  // width 200, scaleX 1, original width 100, offsetX 10 and packed width 50, the scale is 2, left
  // is -100 + 20 = -80 and right is 20.
  const float left = -width / 2 * scaleX + region.offsetX * regionScaleX;
  const float bottom = -height / 2 * scaleY + region.offsetY * regionScaleY;
  const float right = left + region.width * regionScaleX;
  const float top = bottom + region.height * regionScaleY;
  const float cos = CosDeg(rotation), sin = SinDeg(rotation);
  const auto place = [&](int corner, float px, float py) {
    SetPair(offset_, corner, px * cos - py * sin + x, px * sin + py * cos + y);
  };
  place(kBottomLeft, left, bottom);
  place(kTopLeft, left, top);
  place(kTopRight, right, top);
  place(kBottomRight, right, bottom);
}

// Uses the corners from the last updateOffset, so a changed placement or region shows only after
// that has run again. worldVertices needs room for eight floats.
void RegionAttachment::computeWorldVertices(const Bone& bone, float* worldVertices) const {
  for (int i = 0; i < 8; i += 2) {
    const float ox = offset_[i], oy = offset_[i + 1];
    worldVertices[i] = ox * bone.getA() + oy * bone.getB() + bone.getWorldX();
    worldVertices[i + 1] = ox * bone.getC() + oy * bone.getD() + bone.getWorldY();
  }
}

void MeshAttachment::updateUVs() {
  uvs_.resize(regionUVs.size());
  const float width = regionU2 - regionU, height = regionV2 - regionV;
  for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
    const float s = regionUVs[i], t = regionUVs[i + 1];
    // Stored turned clockwise: the picture's left edge runs along the rectangle's top.
    uvs_[i] = regionRotate ? regionU + (1 - t) * width : regionU + s * width;
    uvs_[i + 1] = regionRotate ? regionV + s * height : regionV + t * height;
  }
}

void VertexAttachment::computeVertices(const Slot& slot, size_t count, float* worldVertices) const {
  // Deform offsets of another shape (a mesh swapped under a running animation) are ignored.
  const bool deformed = !slot.deform.empty() && slot.deform.size() == getDeformLength();
  const float* deform = deformed ? slot.deform.data() : nullptr;
  if (bones.empty()) {
    const Bone& bone = slot.getBone();
    // Here vertices run parallel to the output, so they must hold at least count values.
    for (size_t i = 0; i + 1 < count; i += 2) {
      const float vx = vertices[i] + (deform ? deform[i] : 0);
      const float vy = vertices[i + 1] + (deform ? deform[i + 1] : 0);
      worldVertices[i] = vx * bone.getA() + vy * bone.getB() + bone.getWorldX();
      worldVertices[i + 1] = vx * bone.getC() + vy * bone.getD() + bone.getWorldY();
    }
    return;
  }
  const auto& skeletonBones = slot.getSkeleton().getBones();
  // Three cursors run at different paces: b over counts and bone indices, w over x, y, weight
  // triples, f over deform pairs. If bones starts 2, 0, 3, the first vertex blends bones 0 and 3,
  // and the next begins at b = 3, w = 6, f = 4.
  size_t b = 0, w = 0, f = 0;
  for (size_t i = 0; i + 1 < count; i += 2) {
    float wx = 0, wy = 0;
    for (int n = bones[b++]; n > 0; --n, w += 3, f += 2) {
      const Bone& bone = *skeletonBones[size_t(bones[b++])];
      const float vx = vertices[w] + (deform ? deform[f] : 0);
      const float vy = vertices[w + 1] + (deform ? deform[f + 1] : 0);
      const float weight = vertices[w + 2];
      // Each bone places the vertex completely, position included, before weighting. The weights
      // are not normalised, so a sum below 1 pulls the vertex towards the world origin.
      wx += (vx * bone.getA() + vy * bone.getB() + bone.getWorldX()) * weight;
      wy += (vx * bone.getC() + vy * bone.getD() + bone.getWorldY()) * weight;
    }
    worldVertices[i] = wx;
    worldVertices[i + 1] = wy;
  }
}

}  // namespace spine
