// The bones system over the skeleton runtime: one runtime skeleton per file, one animation
// state per id, drawn with the renderer's textured shader.
#pragma once

#include <memory>
#include <vector>

#include "assets/skeleton/attachment_loader.h"
#include "assets/skeleton/bones_system.h"
#include "graphics/graphicssubsystem.h"

class TMemoryFile;
class TShader;
class TTexture;

namespace spine {
class Atlas;
class MeshAttachment;
class RegionAttachment;
class AnimationState;
class AnimationStateData;
class Attachment;
class Skeleton;
class SkeletonData;
class Slot;
}  // namespace spine

/// Where a picture's own texture coordinates (0..1 over the picture) land on its atlas page.
struct TPagePlace {
  float u0 = 0, v0 = 0, uScale = 1, vScale = 1;
  float U(float u) const { return u0 + u * uScale; }
  float V(float v) const { return v0 + v * vScale; }
};

/// A slot's attachment as one of the two kinds that are drawn; both null for any other and
/// for a mesh of more than 3000 world vertex values.
struct TDrawnAttachment {
  static TDrawnAttachment Of(spine::Attachment* attachment);
  spine::RegionAttachment* region = nullptr;
  spine::MeshAttachment* mesh = nullptr;
};

/// What one draw of a skeleton keeps from slot to slot.
struct TSlotDraw {
  TShader* shader = nullptr;
  bool atlasMode = false;
  /// The skeleton's colour times the draw's, not premultiplied.
  float tint[4] = {1, 1, 1, 1};
  /// The "color" last set; none at first.
  float color[4] = {-1, -1, -1, -1};
  TVertexAttribute position, uv;
  /// The page texture bound; the renderer object last drawn and its picture's place on it.
  TTexture* texture = nullptr;
  const SpineRendererObject* object = nullptr;
  TPagePlace place;
  /// Vertices and indices of the batch not drawn yet.
  size_t vertices = 0;
  size_t indices = 0;
};

/// The atlas beside a loose game's skeleton file; an absent one is no error.
bool ReadAtlasBeside(const TString& skeletonPath, TMemoryFile& atlas);

class BonesSystem_Spine final : public BonesSystem {
public:
  BonesSystem_Spine();
  ~BonesSystem_Spine() override;

  void Load(const std::vector<TString>& names) override;
  void LoadFromMemory(const TString& name, const TString& directory, const char* skeleton, size_t skeletonSize,
                      const char* atlas, size_t atlasSize) override;
  std::vector<std::string> GetAnimationNames(int32_t file) override;
  std::vector<std::pair<int32_t, std::string>> GetAllAnimations() override;
  TRect GetBounds(int32_t id) override;
  float GetAnimationDuration(int32_t index) override;
  float GetPlayDuration(int32_t id) override;
  int32_t Play(const std::string& file, const std::string& name, bool loop) override;
  int32_t PlayByName(const std::string& name, bool loop) override;
  void SetTime(int32_t id, bool resetPose, float seconds) override;
  void MixTime(int32_t id, float seconds) override;
  void AdvanceTime(int32_t id, float seconds) override;
  void Draw(int32_t id, const TMatrix3& transform, float red, float green, float blue, float alpha) override;
  void SetSkin(const std::string& name) override;
  void SetAttachment(const std::string& slot, const std::string& attachment) override;
  void SetPosition(int32_t id, float x, float y) override;
  void SetScale(int32_t id, float scaleX, float scaleY) override;
  bool LoadSkeleton(const char* skeleton, size_t skeletonSize, const char* atlas, size_t atlasSize) override;

  /// One per entry of fileNames, in step with it: a file that could not be read keeps an empty
  /// entry, so later names still select their own skeleton.
  struct TFile {
    TFile();
    ~TFile();
    TFile(TFile&&) noexcept;
    TFile& operator=(TFile&&) noexcept;
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::SkeletonData> data;
    std::unique_ptr<spine::Skeleton> skeleton;  // declared last: it goes first
  };
  std::vector<TFile> files;
  spine::Skeleton* currentSkeleton = nullptr;
  spine::SkeletonData* currentData = nullptr;
  QAttachmentLoader loader;
  /// Per id; a state's data goes after it.
  std::vector<std::unique_ptr<spine::AnimationStateData>> stateData;
  std::vector<std::unique_ptr<spine::AnimationState>> states;
  /// Scratch for world positions, grown to the largest attachment.
  std::vector<float> worldVertices;
  /// A batch's (x, y, u, v) vertices and 32-bit indices, and the buffers that take batches too
  /// big for the renderer's ring, and all indices.
  std::vector<float> vertexScratch;
  std::vector<uint32_t> indexScratch;
  std::unique_ptr<TBuffer> vertexBuffer;
  std::unique_ptr<TBuffer> indexBuffer;
  int vertexBufferBytes = 0;
  int indexBufferBytes = 0;

private:
  /// The file and its skeleton an id plays; null for an id not handed out.
  spine::Skeleton* SkeletonOf(int32_t id) const;
  /// The first file that was read, -1 when none was.
  int32_t FirstLoadedFile() const;
  /// Reads the file's pair of texts: the skeleton, and a packed game's atlas after a 0x01.
  void LoadFileBytes(const char* bytes, size_t size, const char* atlas, size_t atlasSize);
  void FinishLoading();
  int32_t PlayFile(int32_t file, int32_t animationIndex, bool loop);
  /// update(timeScale x delta), then the state applied to the current skeleton.
  void Step(int32_t id, float delta);
  bool IsAtlasFile(const spine::Skeleton& skeleton) const;
  /// World positions of a region (8 values) or a mesh into worldVertices; 0 for other attachments.
  size_t ComputeWorldVertices(spine::Slot& slot, const TDrawnAttachment& drawn);
  /// Adds the slot's region or mesh to the batch, drawing the batch first when the slot needs
  /// another texture or colour.
  void AddSlot(spine::Slot& slot, TSlotDraw& draw);
  void FlushBatch(TSlotDraw& draw);
};
