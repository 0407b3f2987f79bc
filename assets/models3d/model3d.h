// TModel3D: one imported 3D character model shared by every animation that shows its file,
// with its meshes on the GPU, its textures and the picture it renders into.
#pragma once

#include <assimp/vector3.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/models3d/model_animator.h"
#include "assets/models3d/model_camera.h"
#include "base/geometry.h"
#include "base/tstring.h"
#include "data/charstring.h"
#include "data/qelobjref.h"

struct aiNode;
struct aiPropertyStore;
struct aiScene;
class TBuffer;
class TFramebuffer;
class TModel3DAnimation;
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

  /// Turns the outfit's settings into the state drawing needs; direction in degrees, -1 for none.
  void Update(int32_t direction);
  /// One frame off screen into the output target; the frame number goes through frame.
  void Draw(int32_t timeMs, uint32_t* frame, double rate);
  /// The part of a screen rectangle the model covers, with 25 pixels of margin.
  TRect ProjectToRect(const TRect& rect);
  /// The model's origin in pixels of the 1024 x 1024 target.
  std::pair<int, int> ProjectOrigin() const;
  /// A loaded model counts as hit everywhere in its rectangle.
  bool IsTransparentAt(const TPoint&, const TRect&) const { return !loaded_; }
  void SetScale(float value) { scale_ = value < 0 ? 1.0f : value; }
  void SetAmbientOcclusion(int percent);
  void SetOutlineWidth(int width);
  void BuildToonRamp(int nuances);
  void CreateNoiseTexture();
  void UpdateScreenBox();

  /// Switches the shared pose to another scene animation.
  void SetAnimationIndex(int32_t index);
  int32_t GetAnimationIndex() const { return currentAnimation_; }
  bool IsCurrentAnimation(int32_t index) const { return index == currentAnimation_; }
  /// The handle of that scene animation, shared by every holder of a valid index.
  TModel3DAnimation* AcquireAnimation(int32_t index);
  /// The model's remaining use count.
  int ReleaseAnimation(TModel3DAnimation* handle);
  bool HoldsAnimations() const { return !animations_.empty(); }
  int AddRef() { return ++useCount_; }
  int Release() { return --useCount_; }
  int GetUseCount() const { return useCount_; }
  std::vector<TString> GetAnimationNames() const;

  float GetScale() const { return scale_; }
  float GetRotation() const { return rotation_; }
  const TMatrix4& GetModelMatrix() const { return modelMatrix_; }
  /// Minimum x, maximum y, maximum x, minimum y, 0 to 1.
  const float* GetScreenBox() const { return screenBox_; }
  int GetOutlinePasses() const { return outlinePasses_; }
  float GetOutlineThreshold() const { return outlineThreshold_; }
  bool HasAmbientOcclusion() const { return ambientOcclusion_; }
  float GetAmbientOcclusionStrength() const { return aoStrength_; }
  bool HasNoiseTexture() const { return noiseTexture_ != nullptr; }
  /// 128 RGBA texels, as last uploaded.
  const std::vector<float>& GetToonRamp() const { return toonRamp_; }
  const TModelCamera* GetCamera() const { return camera_.get(); }
  const TModelLight* GetLight() const { return light_.get(); }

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

  enum TEffectShader {
    kBlobShadow, kProjectionShadow, kGeometryOnly, kToon, kEdge, kBlur, kDilation,
    kAmbientOcclusion, kHorizontalBlur, kVerticalBlur, kNormal, kEffectShaderCount
  };
  /// The outfit's values one update reads; a change lets failed shaders be tried again.
  struct TSettings {
    int values[16] = {};
    bool operator==(const TSettings&) const = default;
  };

  TSettings ReadSettings() const;
  /// False when the shader is absent after the call: it failed now or at these settings before.
  bool EnsureShader(TEffectShader which);
  void DeleteShaders(std::initializer_list<TEffectShader> which);
  TShader* Effect(TEffectShader which) const { return effects_[which].get(); }
  void UpdateModelMatrix();
  void UpdateShadow();
  void UpdateCamera(const TSettings& settings);
  void UpdateLight(const TSettings& settings);
  bool UpdateEffectShaders();
  void UpdateTargets();
  TShader* MainShader() const;
  void DrawNode(const aiNode* node);
  void DrawMesh(unsigned index, int pass);
  void DrawShadows(const TMatrix4& pv);
  void DrawAmbientOcclusion();
  void DrawOutline();
  void DrawShadowQuad();
  void DrawScreenQuad(TShader* shader, TTexture* texture);
  void CopyModelIntoOutput();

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
  std::unique_ptr<TShader> effects_[kEffectShaderCount];
  std::unique_ptr<TShader> copyShader_;  // the model image into the output target, where no resolve does it
  std::set<int> failedShaders_;
  TSettings failedAt_;
  std::unique_ptr<TFramebuffer> auxTargetA_;
  std::unique_ptr<TFramebuffer> auxTargetB_;
  std::unique_ptr<TFramebuffer> normalTarget_;
  std::unique_ptr<TTexture> toonRampTexture_;
  std::vector<float> toonRamp_;
  int toonNuances_ = -1;
  std::unique_ptr<TTexture> noiseTexture_;
  std::unique_ptr<TModelCamera> camera_;
  std::unique_ptr<TModelLight> light_;
  TMatrix4 modelMatrix_;
  float scale_ = 1;
  float rotation_ = 0;
  float shadowHalfSize_ = 0;
  float screenBox_[4] = {1, 0, 0, 1};
  int shadowMode_ = 0;
  float shadowVisibility_ = 0;
  bool toon_ = false;
  bool outline_ = false;
  TModelColor outlineColor_;
  int outlinePasses_ = 5;
  float outlineThreshold_ = 0;
  bool ambientOcclusion_ = false;
  float aoStrength_ = 0;
  std::vector<std::unique_ptr<TModel3DAnimation>> animations_;
  int useCount_ = 0;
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
