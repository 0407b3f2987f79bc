// What a slot shows: textured quads and meshes, placed in their bone's space, and the loader
// interface through which a reader gets them made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/spine/rendererobject.h"

namespace spine {

class Bone;
class Slot;
class Skin;

class Attachment : public HasRendererObject {
public:
  explicit Attachment(const std::string& name) : name_(name) {}
  const std::string& getName() const { return name_; }
  const std::string& getPath() const { return path_; }
  void setPath(const std::string& path) { path_ = path; }

private:
  std::string name_;
  std::string path_;
};

/// The picture's place on its page: the host sets it (or the atlas loader does) and then
/// recomputes the attachment's vertex offsets or texture coordinates.
struct AttachmentRegion {
  float offsetX = 0, offsetY = 0;                // stripped whitespace, left and bottom
  float width = 0, height = 0;                   // size after stripping
  float originalWidth = 0, originalHeight = 0;   // size before stripping
};

class RegionAttachment : public Attachment {
public:
  using Attachment::Attachment;

  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  AttachmentRegion region;

  /// The quad's texture coordinates from the page rectangle; rotate: stored turned clockwise.
  void setUVs(float u, float v, float u2, float v2, bool rotate);
  /// The corners in bone space from the placement and the region.
  void updateOffset();
  /// Four world corners (x, y) in the order bottom-left, top-left, top-right, bottom-right.
  void computeWorldVertices(const Bone& bone, float* worldVertices) const;
  const float* getUVs() const { return uvs_; }
  const float* getOffset() const { return offset_; }

private:
  float offset_[8] = {};
  float uvs_[8] = {};
};

/// Vertices placed by the slot's bone or weighted over several bones.
class VertexAttachment : public Attachment {
public:
  using Attachment::Attachment;

  /// Unweighted: x, y per vertex. Weighted: per vertex a bone count, then per bone its index
  /// into the skeleton's bones, x, y and weight (bones holds the counts and indices, vertices
  /// the x, y, weight triples).
  std::vector<int> bones;
  std::vector<float> vertices;

  /// The number of deform offsets a slot needs: 2 per vertex, or per weight.
  size_t getDeformLength() const { return bones.empty() ? vertices.size() : vertices.size() / 3 * 2; }

protected:
  /// count values, (x, y) per vertex, posed by the slot's bone (or the weighted bones) with
  /// the slot's deform offsets.
  void computeVertices(const Slot& slot, size_t count, float* worldVertices) const;
};

class MeshAttachment : public VertexAttachment {
public:
  using VertexAttachment::VertexAttachment;

  std::vector<float> regionUVs;        // 0..1 over the picture, 2 per vertex
  std::vector<uint16_t> triangles;
  float regionU = 0, regionV = 0, regionU2 = 1, regionV2 = 1;
  bool regionRotate = false;
  AttachmentRegion region;

  size_t getWorldVerticesLength() const { return regionUVs.size(); }
  /// The texture coordinates from regionUVs and the region's page rectangle.
  void updateUVs();
  const std::vector<float>& getUVs() const { return uvs_; }
  /// getWorldVerticesLength() values, (x, y) per vertex.
  void computeWorldVertices(const Slot& slot, float* worldVertices) const {
    computeVertices(slot, getWorldVerticesLength(), worldVertices);
  }

private:
  std::vector<float> uvs_;
};

/// A path of cubic curves that path constraints lay bones along: per curve point its incoming
/// handle, the point and its outgoing handle, three vertices.
class PathAttachment : public VertexAttachment {
public:
  using VertexAttachment::VertexAttachment;

  bool closed = false;
  /// The curves' own lengths, not their parameters, give the distances along each.
  bool constantSpeed = true;
  std::vector<float> lengths;  // at the end of each curve, from the path's start
  size_t vertexCount = 0;

  size_t getWorldVerticesLength() const { return vertexCount * 2; }
  void computeWorldVertices(const Slot& slot, float* worldVertices) const {
    computeVertices(slot, getWorldVerticesLength(), worldVertices);
  }
};

/// Makes the attachments a reader finds; null skips that attachment.
class AttachmentLoader {
public:
  virtual ~AttachmentLoader() = default;
  virtual std::unique_ptr<RegionAttachment> newRegionAttachment(Skin& skin, const std::string& name,
                                                                const std::string& path) = 0;
  virtual std::unique_ptr<MeshAttachment> newMeshAttachment(Skin& skin, const std::string& name,
                                                            const std::string& path) = 0;
};

}  // namespace spine
