// Drawing a posed skeleton's regions and meshes with the renderer's textured shader, and the
// rectangle they cover. Consecutive slots on one page texture with one colour go out as one
// draw call: a skeleton of one atlas page is a single call.
#include "assets/skeleton/bones_system_spine.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "graphics/atlas.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"
#include "platform/spine/atlas.h"
#include "platform/spine/skeleton.h"

namespace {

constexpr int kFloatsPerVertex = 4;  // x, y, u, v
constexpr int kVertexBytes = kFloatsPerVertex * sizeof(float);
constexpr uint32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// The most world vertex values (x and y each) a mesh may have and still be drawn and counted.
constexpr size_t kMaxMeshWorldValues = 3000;

// The page texture that holds the picture and the picture's place on it; null when none.
TTexture* PicturePage(const TPictureIO& picture, TPagePlace& place) {
  const TAtlasSprite* sprite = picture.GetAtlasSprite();
  TTexture* texture = gRenderer->GetSpriteAtlasTexture(sprite);
  if (!texture) return nullptr;
  const TAtlasPart& part = *sprite->parts.front();
  const TAtlasTexture& page = *gAtlas.pages[static_cast<size_t>(part.pageIndex)]->texture;
  if (page.width <= 0 || page.height <= 0) return nullptr;
  const float width = static_cast<float>(page.width), height = static_cast<float>(page.height);
  place = {part.pageX / width, part.pageY / height, static_cast<float>(part.sourceRight - part.sourceLeft) / width,
           static_cast<float>(part.sourceBottom - part.sourceTop) / height};
  return texture;
}

SpineRendererObject* RendererObjectOf(const spine::Attachment& attachment, bool atlasMode) {
  if (!atlasMode) return static_cast<SpineRendererObject*>(attachment.getRendererObject());
  const auto* region = static_cast<const spine::AtlasRegion*>(attachment.getRendererObject());
  return region && region->page ? static_cast<SpineRendererObject*>(region->page->getRendererObject()) : nullptr;
}

// A buffer of at least the bytes: the one held when it is large enough, else a new one.
TBuffer* BufferFor(std::unique_ptr<TBuffer>& buffer, int& capacity, bool isIndex, int bytes) {
  if (!buffer || capacity < bytes) {
    capacity = std::max(bytes, 2 * capacity);
    buffer.reset(gGraphicsSubSystem->CreateBuffer(isIndex, true, capacity));
  }
  return buffer.get();
}

}  // namespace

TDrawnAttachment TDrawnAttachment::Of(spine::Attachment* attachment) {
  TDrawnAttachment drawn;
  drawn.region = dynamic_cast<spine::RegionAttachment*>(attachment);
  if (!drawn.region) drawn.mesh = dynamic_cast<spine::MeshAttachment*>(attachment);
  if (drawn.mesh && drawn.mesh->getWorldVerticesLength() > kMaxMeshWorldValues) drawn.mesh = nullptr;
  return drawn;
}

size_t BonesSystem_Spine::ComputeWorldVertices(spine::Slot& slot, const TDrawnAttachment& drawn) {
  if (drawn.region) {
    if (worldVertices.size() < 8) worldVertices.resize(8);
    drawn.region->computeWorldVertices(slot.getBone(), worldVertices.data());
    return 8;
  }
  if (drawn.mesh) {
    const size_t count = drawn.mesh->getWorldVerticesLength();
    if (worldVertices.size() < count) worldVertices.resize(count);
    drawn.mesh->computeWorldVertices(slot, worldVertices.data());
    return count;
  }
  return 0;
}

void BonesSystem_Spine::Draw(int32_t id, const TMatrix3& transform, float red, float green, float blue,
                             float alpha) {
  if (id == -1) return;
  spine::Skeleton* skeleton = IsId(id) ? SkeletonOf(id) : currentSkeleton;
  if (!skeleton) return;
  currentSkeleton = skeleton;
  skeleton->updateWorldTransform();
  if (!gRenderer || !gGraphicsSubSystem) return;
  gGraphicsSubSystem->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOne);
  TShader& shader = gRenderer->GetTexturedShader();
  shader.Use();
  const TMatrix4 mvp = transform.ToMatrix4() * gRenderer->GetProjection();
  shader.SetMat4("mvp_mat", mvp.m);
  shader.SetInt("texel", 0);
  TSlotDraw draw;
  draw.shader = &shader;
  draw.atlasMode = IsAtlasFile(*skeleton);
  draw.tint[0] = skeleton->color.r * red;
  draw.tint[1] = skeleton->color.g * green;
  draw.tint[2] = skeleton->color.b * blue;
  draw.tint[3] = skeleton->color.a * alpha;
  draw.position = {shader.GetAttributeLocation("position"), 0, kVertexBytes, 2, 4, true};
  draw.uv = {shader.GetAttributeLocation("uv"), 8, kVertexBytes, 2, 4, true};
  for (spine::Slot* slot : skeleton->getDrawOrder()) AddSlot(*slot, draw);
  FlushBatch(draw);
  shader.SetMat4("mvp_mat", gRenderer->GetProjection().m);
}

void BonesSystem_Spine::AddSlot(spine::Slot& slot, TSlotDraw& draw) {
  const TDrawnAttachment drawn = TDrawnAttachment::Of(slot.getAttachment());
  if (!drawn.region && !drawn.mesh) return;
  SpineRendererObject* object = RendererObjectOf(*slot.getAttachment(), draw.atlasMode);
  if (!object || !object->picture) return;
  if (object != draw.object) {
    TPictureIO& picture = *object->picture;
    picture.SetNoTrim(true);
    draw.object = nullptr;
    if (!picture.EnsureLoaded(eLoadUpload)) return;
    TTexture* texture = PicturePage(picture, draw.place);
    if (!texture) return;
    if (texture != draw.texture) {
      FlushBatch(draw);
      draw.texture = texture;
    }
    draw.object = object;
  }
  // Pictures are premultiplied, so the colour is too: a faded skeleton fades, not brightens.
  const float a = draw.tint[3] * slot.color.a;
  const float color[4] = {draw.tint[0] * slot.color.r * a, draw.tint[1] * slot.color.g * a,
                          draw.tint[2] * slot.color.b * a, a};
  if (color[0] != draw.color[0] || color[1] != draw.color[1] || color[2] != draw.color[2] || color[3] != draw.color[3]) {
    FlushBatch(draw);
    std::copy(color, color + 4, draw.color);
    draw.shader->SetVec4("color", color[0], color[1], color[2], color[3]);
  }
  const size_t count = ComputeWorldVertices(slot, drawn);
  const float* uvs = drawn.region ? drawn.region->getUVs() : drawn.mesh->getUVs().data();
  const size_t first = draw.vertices, vertices = count / 2;
  const size_t triangleIndices = drawn.region ? 6 : drawn.mesh->triangles.size();
  const size_t firstIndex = draw.indices;
  // Grown, never shrunk: a frame's batches reuse the room of the frames before.
  if (vertexScratch.size() < (first + vertices) * kFloatsPerVertex)
    vertexScratch.resize(std::max((first + vertices) * kFloatsPerVertex, 2 * vertexScratch.size()));
  if (indexScratch.size() < firstIndex + triangleIndices)
    indexScratch.resize(std::max(firstIndex + triangleIndices, 2 * indexScratch.size()));
  const TPagePlace& place = draw.place;
  float* out = &vertexScratch[first * kFloatsPerVertex];
  for (size_t i = 0; i < vertices; ++i, out += kFloatsPerVertex) {
    out[0] = worldVertices[2 * i];
    out[1] = worldVertices[2 * i + 1];
    out[2] = place.U(uvs[2 * i]);
    out[3] = place.V(uvs[2 * i + 1]);
  }
  const uint32_t base = static_cast<uint32_t>(first);
  uint32_t* index = &indexScratch[firstIndex];
  if (drawn.region) {
    for (uint32_t corner : kQuadIndices) *index++ = base + corner;
  } else {
    for (uint16_t corner : drawn.mesh->triangles) *index++ = base + corner;
  }
  draw.vertices += vertices;
  draw.indices += triangleIndices;
}

void BonesSystem_Spine::FlushBatch(TSlotDraw& draw) {
  if (draw.indices == 0) return;
  const int vertexBytes = static_cast<int>(draw.vertices) * kVertexBytes;
  const int indexBytes = static_cast<int>(draw.indices * sizeof(uint32_t));
  // The renderer's ring takes what fits; a bigger batch grows a buffer of the system's own.
  TBuffer* vertices = vertexBytes <= kDynamicBufferBytes ? gRenderer->NextVertexBuffer() : nullptr;
  if (!vertices) vertices = BufferFor(vertexBuffer, vertexBufferBytes, false, vertexBytes);
  TBuffer* indices = BufferFor(indexBuffer, indexBufferBytes, true, indexBytes);
  if (vertices && indices) {
    // Bound only now: loading the batch's later pictures may have bound theirs.
    draw.texture->Bind(0);
    vertices->Upload(vertexBytes, vertexScratch.data());
    gGraphicsSubSystem->SetVertexLayout(draw.position, draw.uv);
    indices->Upload(indexBytes, indexScratch.data());
    gGraphicsSubSystem->DrawIndexedTriangles(0, static_cast<int>(draw.indices));
  }
  draw.vertices = 0;
  draw.indices = 0;
}

TRect BonesSystem_Spine::GetBounds(int32_t id) {
  if (id == -1) return TRect(0, 0, 0, 0);
  spine::Skeleton* skeleton = IsId(id) ? SkeletonOf(id) : currentSkeleton;
  if (!skeleton) return TRect(0, 0, 0, 0);
  currentSkeleton = skeleton;
  skeleton->updateWorldTransform();
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (spine::Slot* slot : skeleton->getDrawOrder()) {
    const size_t count = ComputeWorldVertices(*slot, TDrawnAttachment::Of(slot->getAttachment()));
    for (size_t i = 0; i + 1 < count; i += 2) {
      const float x = worldVertices[i], y = worldVertices[i + 1];
      // A pose that ran off to infinity covers nothing it could report.
      if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9f || std::fabs(y) > 1e9f) continue;
      left = std::min(left, static_cast<int32_t>(x));
      right = std::max(right, static_cast<int32_t>(x));
      top = std::min(top, static_cast<int32_t>(y));
      bottom = std::max(bottom, static_cast<int32_t>(y));
    }
  }
  if (left > right) return TRect(0, 0, 0, 0);
  return TRect(left, top, right - left, bottom - top);
}
