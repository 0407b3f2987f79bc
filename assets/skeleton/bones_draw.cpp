// Drawing a posed skeleton's regions and meshes with the renderer's textured shader, one draw
// call a slot, and the rectangle they cover.
#include "assets/skeleton/bones_system_spine.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "graphics/atlas.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"
#include "platform/spine/atlas.h"
#include "platform/spine/skeleton.h"

namespace {

constexpr int kFloatsPerVertex = 4;  // x, y, u, v
constexpr int kVertexBytes = kFloatsPerVertex * sizeof(float);
constexpr int kFirstMeshVertexBytes = 48000;
constexpr int kFirstMeshIndexBytes = 12000;

/// Where a picture's own texture coordinates (0..1 over the picture) land on its atlas page.
struct TPagePlace {
  float u0 = 0, v0 = 0, uScale = 1, vScale = 1;
  float U(float u) const { return u0 + u * uScale; }
  float V(float v) const { return v0 + v * vScale; }
};

// Binds the page that holds the picture; false when it has none.
bool BindPicturePage(const TPictureIO& picture, TPagePlace& place) {
  const TAtlasSprite* sprite = picture.GetAtlasSprite();
  TTexture* texture = gRenderer->GetSpriteAtlasTexture(sprite);
  if (!texture) return false;
  const TAtlasPart& part = *sprite->parts.front();
  const TAtlasTexture& page = *gAtlas.pages[static_cast<size_t>(part.pageIndex)]->texture;
  if (page.width <= 0 || page.height <= 0) return false;
  const float width = static_cast<float>(page.width), height = static_cast<float>(page.height);
  place = {part.pageX / width, part.pageY / height, static_cast<float>(part.sourceRight - part.sourceLeft) / width,
           static_cast<float>(part.sourceBottom - part.sourceTop) / height};
  texture->Bind(0);
  return true;
}

SpineRendererObject* RendererObjectOf(const spine::Attachment& attachment, bool atlasMode) {
  if (!atlasMode) return static_cast<SpineRendererObject*>(attachment.getRendererObject());
  const auto* region = static_cast<const spine::AtlasRegion*>(attachment.getRendererObject());
  return region && region->page ? static_cast<SpineRendererObject*>(region->page->getRendererObject()) : nullptr;
}

// Replaces a buffer smaller than the bytes with one that holds them.
void EnsureBuffer(std::unique_ptr<TBuffer>& buffer, int& capacity, bool isIndex, int bytes, int first) {
  if (buffer && capacity >= bytes) return;
  capacity = std::max(bytes, first);
  buffer.reset(gGraphicsSubSystem->CreateBuffer(isIndex, true, capacity));
}

}  // namespace

size_t BonesSystem_Spine::ComputeWorldVertices(spine::Slot& slot) {
  spine::Attachment* attachment = slot.getAttachment();
  if (auto* region = dynamic_cast<spine::RegionAttachment*>(attachment)) {
    if (worldVertices.size() < 8) worldVertices.resize(8);
    region->computeWorldVertices(slot.getBone(), worldVertices.data());
    return 8;
  }
  if (auto* mesh = dynamic_cast<spine::MeshAttachment*>(attachment)) {
    const size_t count = mesh->getWorldVerticesLength();
    if (worldVertices.size() < count) worldVertices.resize(count);
    mesh->computeWorldVertices(slot, worldVertices.data());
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
  const bool atlasMode = IsAtlasFile(*skeleton);
  const float tint[4] = {skeleton->color.r * red, skeleton->color.g * green, skeleton->color.b * blue,
                         skeleton->color.a * alpha};
  for (spine::Slot* slot : skeleton->getDrawOrder()) DrawSlot(*slot, atlasMode, tint);
  shader.SetMat4("mvp_mat", gRenderer->GetProjection().m);
}

void BonesSystem_Spine::DrawSlot(spine::Slot& slot, bool atlasMode, const float tint[4]) {
  spine::Attachment* attachment = slot.getAttachment();
  auto* mesh = dynamic_cast<spine::MeshAttachment*>(attachment);
  auto* region = dynamic_cast<spine::RegionAttachment*>(attachment);
  if (!mesh && !region) return;
  SpineRendererObject* object = RendererObjectOf(*attachment, atlasMode);
  if (!object || !object->picture) return;
  TPictureIO& picture = *object->picture;
  picture.SetNoTrim(true);
  TPagePlace place;
  if (!picture.EnsureLoaded(eLoadUpload) || !BindPicturePage(picture, place)) return;
  TShader& shader = gRenderer->GetTexturedShader();
  // Pictures are premultiplied, so the colour is too: a faded skeleton fades, not brightens.
  const float a = tint[3] * slot.color.a;
  shader.SetVec4("color", tint[0] * slot.color.r * a, tint[1] * slot.color.g * a, tint[2] * slot.color.b * a, a);
  const size_t count = ComputeWorldVertices(slot);
  const float* uvs = region ? region->getUVs() : mesh->getUVs().data();
  const size_t vertices = count / 2;
  vertexScratch.resize(vertices * kFloatsPerVertex);
  for (size_t i = 0; i < vertices; ++i) {
    float* out = &vertexScratch[i * kFloatsPerVertex];
    out[0] = worldVertices[2 * i];
    out[1] = worldVertices[2 * i + 1];
    out[2] = place.U(uvs[2 * i]);
    out[3] = place.V(uvs[2 * i + 1]);
  }
  const int vertexBytes = static_cast<int>(vertices) * kVertexBytes;
  TBuffer* buffer = nullptr;
  if (region) {
    buffer = gRenderer->NextVertexBuffer();
  } else {
    EnsureBuffer(object->vertexBuffer, object->vertexBytes, false, vertexBytes, kFirstMeshVertexBytes);
    buffer = object->vertexBuffer.get();
  }
  if (!buffer) return;
  buffer->Upload(vertexBytes, vertexScratch.data());
  const TVertexAttribute position{shader.GetAttributeLocation("position"), 0, kVertexBytes, 2, 4, true};
  const TVertexAttribute uv{shader.GetAttributeLocation("uv"), 8, kVertexBytes, 2, 4, true};
  gGraphicsSubSystem->SetVertexLayout(position, uv);
  if (region) {
    gRenderer->EnsureQuadIndices(1);
    gGraphicsSubSystem->DrawIndexedTriangles(0, 6);
    return;
  }
  indexScratch.assign(mesh->triangles.begin(), mesh->triangles.end());
  const int indexBytes = static_cast<int>(indexScratch.size() * sizeof(uint32_t));
  EnsureBuffer(object->indexBuffer, object->indexBytes, true, indexBytes, kFirstMeshIndexBytes);
  if (!object->indexBuffer) return;
  object->indexBuffer->Upload(indexBytes, indexScratch.data());
  gGraphicsSubSystem->DrawIndexedTriangles(0, static_cast<int>(indexScratch.size()));
}

TRect BonesSystem_Spine::GetBounds(int32_t id) {
  if (id == -1) return TRect(0, 0, 0, 0);
  spine::Skeleton* skeleton = IsId(id) ? SkeletonOf(id) : currentSkeleton;
  if (!skeleton) return TRect(0, 0, 0, 0);
  currentSkeleton = skeleton;
  skeleton->updateWorldTransform();
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (spine::Slot* slot : skeleton->getDrawOrder()) {
    const size_t count = ComputeWorldVertices(*slot);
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
