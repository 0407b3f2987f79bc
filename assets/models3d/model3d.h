// TModel3D: one imported 3D character model shared by every animation that shows its file,
// with its meshes on the GPU, its textures and the picture it renders into.
#pragma once

#include <assimp/vector3.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/models3d/model_animator.h"
#include "base/tstring.h"
#include "data/charstring.h"
#include "data/qelobjref.h"

struct aiNode;
struct aiPropertyStore;
struct aiScene;
class TBuffer;
class TFramebuffer;
class TPictureIO;
class TShader;
class TTexture;

struct TModelMesh {
  std::vector<float> positions;  ///< x, y, z, 1 per vertex, for the CPU's projections
  int32_t materialIndex = 0;
  int32_t faceCount = 0;
  int32_t vertexCount = 0;
  int32_t boneCount = 0;
  std::unique_ptr<TBuffer> indexBuffer;
  std::unique_ptr<TBuffer> vertexBuffer;
};

/// A texture slot; a file that did not load keeps its slot with neither.
struct TModelTexture {
  std::unique_ptr<TPictureIO> picture;
  std::unique_ptr<TTexture> texture;
};

class TModel3D {
public:
  /// Makes the screen and shadow quads; needs the active back end.
  TModel3D();
  ~TModel3D();
  TModel3D(const TModel3D&) = delete;
  TModel3D& operator=(const TModel3D&) = delete;

  /// Imports the file (plain, packed or over the editor's channel); logs and returns false on
  /// failure. The outfit configures the model.
  bool Load(const TString& path, const TQelObjRef& dataObject);
  /// Builds the GPU data once; true when the model is ready.
  bool Prepare();
  bool IsReady() const { return ready_; }
  bool IsLoaded() const { return loaded_; }

  void SetTextureFiles(const std::vector<TCharString>& files) { textureFiles_ = files; }
  void LoadTextures();
  /// Rebuilds both file lists from the scene's materials, resolved beside the model.
  std::vector<TCharString> GetTextureFileNames();
  /// "'a','b'" with every backslash doubled.
  TString JoinTextureNames() const;
  bool SetupRenderTargets();
  /// Widens the box by the vertices of the node's meshes and its children's, untransformed.
  void ComputeBoundingBox(const aiNode* node, aiVector3D& min, aiVector3D& max) const;
  float GetNormalizationFactor() const;

  /// Switches the shared pose to another scene animation.
  void SetAnimationIndex(int32_t index);
  int32_t GetAnimationIndex() const { return currentAnimation_; }

  const TString& GetPath() const { return path_; }
  const aiScene* GetScene() const { return scene_.get(); }
  /// Null when the scene has no animations or the model is not prepared.
  TModelAnimator* GetAnimator() const { return animator_.get(); }
  /// One slot per scene mesh; empty for a mesh that failed the checks.
  const std::vector<std::unique_ptr<TModelMesh>>& GetMeshes() const { return meshes_; }
  const std::vector<TModelTexture>& GetTextures() const { return textures_; }
  const std::vector<TModelTexture>& GetSecondTextures() const { return secondTextures_; }
  const std::vector<TCharString>& GetTextureFiles() const { return textureFiles_; }
  TPictureIO* GetOutputPicture() const { return outputPicture_.get(); }
  TFramebuffer* GetOutputTarget() const { return outputTarget_.get(); }
  TFramebuffer* GetModelTarget() const { return modelTarget_.get(); }
  const aiVector3D& GetBoundsMin() const { return boundsMin_; }
  const aiVector3D& GetBoundsMax() const { return boundsMax_; }

private:
  struct TSceneRelease {
    void operator()(const aiScene* scene) const;
  };
  struct TPropertyRelease {
    void operator()(aiPropertyStore* store) const;
  };

  bool CreateOutputTarget();
  /// False when the mesh's bone weights refuse the model.
  bool BuildMeshes();
  void LoadTextureList(const std::vector<TCharString>& files, std::vector<TModelTexture>& into, bool keepPicture);
  bool LogFailure(const wchar_t* format);

  bool loaded_ = false;
  bool ready_ = false;
  bool generateMipmaps_ = true;
  std::unique_ptr<TFramebuffer> outputTarget_;
  std::unique_ptr<TFramebuffer> modelTarget_;
  std::unique_ptr<TPictureIO> outputPicture_;
  std::vector<TCharString> textureFiles_;
  std::vector<TModelTexture> textures_;
  std::vector<TCharString> secondTextureFiles_;
  std::vector<TModelTexture> secondTextures_;
  std::unique_ptr<TShader> diffuseShader_;
  std::unique_ptr<TBuffer> shadowQuadVertices_;
  std::unique_ptr<TBuffer> screenQuadVertices_;
  std::unique_ptr<TBuffer> quadIndices_;
  int32_t currentAnimation_ = 0;
  std::unique_ptr<const aiScene, TSceneRelease> scene_;
  std::unique_ptr<aiPropertyStore, TPropertyRelease> properties_;
  std::unique_ptr<TModelAnimator> animator_;  // after the scene it reads, so it goes first
  aiVector3D boundsMin_;
  aiVector3D boundsMax_;
  TQelObjRef dataObject_;
  TString path_;
  std::vector<std::unique_ptr<TModelMesh>> meshes_;
};
