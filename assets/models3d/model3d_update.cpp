// A 3D model's per-frame set-up from its outfit: placement, shadow quad, camera, light, the toon
// ramp and the shaders and targets of the enabled effects.
#include <assimp/scene.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

#include "assets/models3d/model3d.h"
#include "base/log.h"
#include "data/game/game_fields.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/shader.h"

namespace {

// Turns the outfit's settings into the state that drawing needs, and works out where the model
// lands on screen. Update takes one snapshot of the settings and hands it on in a fixed order: the
// model matrix comes first because the shadow quad and the camera's screen box depend on it, and
// the effect flags come before the shaders and targets chosen from them. Shaders, targets and the
// noise texture are created when an effect needs them and released when it is switched off.
// Shaders that failed are remembered, so that one broken effect does not block the others for
// good.
constexpr int kTargetSide = 1024;
constexpr int kRampTexels = 128;

// The message takes the model's path as its only argument.
struct TEffectFile {
  const char* file;
  const wchar_t* message;
};

// In TEffectShader's order.
constexpr TEffectFile kEffectFiles[] = {
    {"3d_blobshadow.bin", L"Error creating shader m_pBlobShadowShader for model \"%s\"."},
    {"3d_shadowproj.bin", L"Error creating shader m_pProjectionShadowShader for model \"%s\"."},
    {"3d_geomonly.bin", L"Error creating shader m_pGeometryOnlyShader for model \"%s\"."},
    {"3d_toon.bin", L"Error creating shader m_pToonShader for model \"%s\"."},
    {"3d_edge.bin", L"Error creating shader m_pEdgeDetectionShader for model \"%s\"."},
    {"3d_blur.bin", L"Error creating shader m_pBlurShader for model \"%s\"."},
    {"3d_dilation.bin", L"Error creating shader m_pDilationShader for model \"%s\"."},
    {"3d_ao.bin", L"Error creating shader m_pAmbientOcclusionShader for model \"%s\"."},
    {"3d_blurhori.bin", L"Error creating shader m_pHorizontalBlurShader for model \"%s\"."},
    {"3d_blurvert.bin", L"Error creating shader m_pVerticalBlurShader for model \"%s\"."},
    {"3d_normal.bin", L"Error creating shader m_pNormalShader for model \"%s\"."},
};

// Indexes into TSettings::values. A new entry also needs its own line in ReadSettings, or its slot
// is never filled from the outfit.
enum TSetting {
  sScale, sShadow, sShadowVisibility, sCameraAngle, sCameraHeight, sLightX, sLightY, sLightZ, sLightColor,
  sAmbientColor, sToon, sToonNuances, sOutline, sOutlineColor, sOutlineWidth, sAmbientOcclusion
};

// Lets a float travel in the int array without rounding: 1.0f is stored as 1065353216, and
// BitsFloat turns that back into exactly 1.0f. A plain conversion would cut 0.5 down to 0, and
// reading through a cast pointer would break the aliasing rules.
int FloatBits(float value) {
  int bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float BitsFloat(int bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// May return null, and does not check whether the target is valid.
std::unique_ptr<TFramebuffer> MakeTarget(bool nearest, bool withDepth) {
  std::unique_ptr<TFramebuffer> target(gGraphicsSubSystem->CreateFramebuffer());
  if (target) target->CreateWithOptions(nearest, withDepth, 0, kTargetSide, kTargetSide);
  return target;
}

}  // namespace

// Read once per Update, so that all steps work from the same values and the whole set can be
// remembered in failedAt_.
TModel3D::TSettings TModel3D::ReadSettings() const {
  const TQelObjRef& o = dataObject_;
  TSettings s;
  int* v = s.values;
  v[sScale] = o.GetInt(fOutfitModelScaleFactor);
  v[sShadow] = o.GetInt(fOutfitModelShadow);
  v[sShadowVisibility] = o.GetInt(fOutfitModelShadowVisibility);
  v[sCameraAngle] = o.GetInt(fOutfitCameraAngle);
  v[sCameraHeight] = o.GetInt(fOutfitCameraHeight);
  v[sLightX] = FloatBits(o.GetFloat(fOutfitLightPosX));
  v[sLightY] = FloatBits(o.GetFloat(fOutfitLightPosY));
  v[sLightZ] = FloatBits(o.GetFloat(fOutfitLightPosZ));
  v[sLightColor] = o.GetInt(fOutfitLightColor);
  v[sAmbientColor] = o.GetInt(fOutfitAmbientLightColor);
  v[sToon] = o.GetBool(fOutfitModelUseToonShading);
  v[sToonNuances] = o.GetInt(fOutfitModelToonNuances);
  v[sOutline] = o.GetBool(fOutfitModelShowOutline);
  v[sOutlineColor] = o.GetInt(fOutfitModelOutlineColor);
  v[sOutlineWidth] = o.GetInt(fOutfitModelOutlineWidth);
  v[sAmbientOcclusion] = o.GetInt(fOutfitModelAmbientOcclusion);
  return s;
}

// Needs a model that Prepare has finished; otherwise it changes nothing. The direction is in
// degrees.
void TModel3D::Update(int32_t direction) {
  if (!loaded_) return;
  if (!ready_) {
    if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"Update error: The model \"%s\" has not yet been read.", path_.c_str());
    return;
  }
  const TSettings settings = ReadSettings();
  // A shader that failed is tried again only once the author changed something.
  if (!(settings == failedAt_)) failedShaders_.clear();
  const int* v = settings.values;
  // The factor is 1/180, so direction 0 gives half of pi and direction 90 gives pi.
  rotation_ = static_cast<float>((direction * 0.0055555557f + 0.5f) * std::numbers::pi);
  // The setting is a percentage: 100 means a scale of 1.
  SetScale(v[sScale] * 0.01f);
  UpdateModelMatrix();
  UpdateShadow();
  shadowMode_ = v[sShadow];
  // The sign is dropped, so -50 and 50 both give 0.5.
  shadowVisibility_ = std::fabs(v[sShadowVisibility] * 0.01f);
  toon_ = v[sToon] != 0;
  outline_ = v[sOutline] != 0;
  outlineColor_ = UnpackModelColor(v[sOutlineColor]);
  SetOutlineWidth(v[sOutlineWidth]);
  SetAmbientOcclusion(v[sAmbientOcclusion]);
  UpdateCamera(settings);
  UpdateLight(settings);
  BuildToonRamp(v[sToonNuances]);
  if (!UpdateEffectShaders()) {
    // Remembering the settings keeps failedShaders_ alive for the next call with the same values.
    // That call passes over the failed shader and can go on to UpdateTargets, which this one
    // skips.
    failedAt_ = settings;
    return;
  }
  UpdateTargets();
}

// Each axis gets the root of its two squared corner values, and k brings the combined length to 1.
// Corners at -1 and 1 on all axes give 1.414 per axis and k of about 0.408. The negative y factor
// mirrors the model vertically.
void TModel3D::UpdateModelMatrix() {
  const aiVector3D& lo = boundsMin_;
  const aiVector3D& hi = boundsMax_;
  const float x = std::sqrt(lo.x * lo.x + hi.x * hi.x);
  const float y = std::sqrt(lo.y * lo.y + hi.y * hi.y);
  const float z = std::sqrt(lo.z * lo.z + hi.z * hi.z);
  const float k = 1.0f / std::sqrt(x * x + y * y + z * z);
  const TMatrix4 s = TMatrix4::MakeScale(k * scale_, -k * scale_, k * scale_);
  const TMatrix4 sr = RotateMatrix4(s, rotation_, {0, 1, 0});
  modelMatrix_ = Mat4Mul(sr, TMatrix4::MakeTranslation(0, -0.5f * scale_ * y, 0));
  // Takes the narrower of the two ground axes: x = 2, z = 1 and a scale of 0.5 give 1 / (2 * 0.5)
  // = 1. UpdateShadow reads this, so it has to run afterwards.
  shadowHalfSize_ = static_cast<float>(std::fmin(z, x) / (2.0 * scale_));
}

void TModel3D::UpdateShadow() {
  if (!shadowQuadVertices_) return;
  const float h = shadowHalfSize_;
  // Four corners in order around the quad, six floats each: a position with w = 1, lying in the
  // plane y = 0, and then two texture coordinates.
  const float quad[24] = {-h, 0, -h, 1, 0, 0, h, 0, -h, 1, 1, 0, h, 0, h, 1, 1, 1, -h, 0, h, 1, 0, 1};
  shadowQuadVertices_->Upload(sizeof quad, quad);
}

// Values out of range only cause a warning and are used as they are. The height is a percentage of
// half the model's vertical measure: 100 with y = 1.414 and scale 1 gives about -0.707.
void TModel3D::UpdateCamera(const TSettings& settings) {
  const float angle = static_cast<float>(settings.values[sCameraAngle]);
  const float height = static_cast<float>(settings.values[sCameraHeight]);
  if ((angle < -90 || angle > 90) && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"The value for QOutfitCameraAngle is out of the valid range [-90, 90]. The model might not be visible.");
  if ((height < -100 || height > 100) && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"The value for QOutfitCameraHeight is out of the valid range [-100, 100]. The model might not be visible.");
  const float y = std::sqrt(boundsMin_.y * boundsMin_.y + boundsMax_.y * boundsMax_.y);
  const float lifted = -0.005f * y * height * scale_;
  if (camera_) {
    camera_->SetAngle(angle);
    camera_->UpdateView();
  } else {
    camera_ = std::make_unique<TModelCamera>(0.0f, angle);
  }
  camera_->SetHeight(lifted);
  // The screen box is recomputed here only if the camera reports a change. It uses modelMatrix_,
  // which Update has refreshed by now.
  if (camera_->TakeChanged()) UpdateScreenBox();
}

void TModel3D::UpdateLight(const TSettings& settings) {
  const int* v = settings.values;
  const TVector3 position{BitsFloat(v[sLightX]), BitsFloat(v[sLightY]), BitsFloat(v[sLightZ])};
  const TModelColor diffuse = UnpackModelColor(v[sLightColor]);
  const TModelColor ambient = UnpackModelColor(v[sAmbientColor]);
  if (!light_) {
    // The constructor takes the ambient colour before the diffuse one.
    light_ = std::make_unique<TModelLight>(position, ambient, diffuse);
    return;
  }
  light_->SetPosition(position);
  light_->SetDiffuseColor(diffuse);
  light_->SetAmbientColor(ambient);
}

// Widths are first clamped to 1 to 100. Up to 10 the pass count stays at 5 and only the threshold
// falls, from 1.807 at 1 to 0.07 at 10. Beyond that the threshold stays there and the passes grow:
// 11 still gives 5, 12 gives 6 and 100 gives 50.
void TModel3D::SetOutlineWidth(int width) {
  const int w = width <= 0 ? 1 : width > 100 ? 100 : width;
  if (w <= 10) {
    outlinePasses_ = 5;
    outlineThreshold_ = 2.0f - 0.193f * static_cast<float>(w);
  } else {
    outlinePasses_ = (w - 10) / 2 + 5;
    outlineThreshold_ = 0.07f;
  }
}

// Zero and negative values switch the effect off. 50 gives a strength of 250, and from 100 upwards
// it stays at 500.
void TModel3D::SetAmbientOcclusion(int percent) {
  const float p = static_cast<float>(percent) * 0.01f;
  ambientOcclusion_ = p > 0;
  aoStrength_ = !ambientOcclusion_ ? 0.0f : p > 1 ? 500.0f : static_cast<float>(percent) * 5.0f;
}

// Loads a shader at most once while it is held. One listed in failedShaders_ is refused without
// another attempt or message, until Update clears that set.
bool TModel3D::EnsureShader(TEffectShader which) {
  if (effects_[which]) return true;
  if (failedShaders_.contains(which)) return false;
  std::unique_ptr<TShader> shader(gGraphicsSubSystem->CreateShader());
  if (shader && shader->LoadFromContainer(kEffectFiles[which].file) && shader->IsValid()) {
    effects_[which] = std::move(shader);
    return true;
  }
  // Dropped rather than kept: drawing with a broken program shows garbage or nothing.
  failedShaders_.insert(which);
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, kEffectFiles[which].message, path_.c_str());
  return false;
}

// Leaves failedShaders_ alone, so a shader that failed is still known as failed after its effect
// is switched off.
void TModel3D::DeleteShaders(std::initializer_list<TEffectShader> which) {
  for (TEffectShader shader : which) effects_[shader].reset();
}

// True does not mean that all wanted shaders exist. If kBlur fails, this call returns false before
// kDilation is tried; the next call with unchanged settings skips kBlur, loads kDilation and may
// return true. Drawing code therefore has to test each shader for null.
bool TModel3D::UpdateEffectShaders() {
  // A shader that fails this time ends the update; the next ones run on without it.
  const auto ensure = [this](TEffectShader which) { return failedShaders_.contains(which) || EnsureShader(which); };
  if (shadowMode_ == 1) {
    DeleteShaders({kProjectionShadow, kGeometryOnly});
    if (!ensure(kBlobShadow)) return false;
  } else if (shadowMode_ == 2) {
    DeleteShaders({kBlobShadow});
    if (!ensure(kProjectionShadow) || !ensure(kGeometryOnly)) return false;
  } else {
    DeleteShaders({kBlobShadow, kProjectionShadow, kGeometryOnly});
  }
  if (toon_) {
    if (!ensure(kToon)) return false;
  } else {
    DeleteShaders({kToon});
  }
  if (outline_) {
    if (!ensure(kEdge) || !ensure(kBlur) || !ensure(kDilation)) return false;
  } else {
    DeleteShaders({kEdge, kBlur, kDilation});
  }
  if (ambientOcclusion_) {
    if (!ensure(kAmbientOcclusion) || !ensure(kHorizontalBlur) || !ensure(kVerticalBlur)) return false;
    // Filling the texture costs over four million random draws, so it is made once and kept until
    // the effect is switched off.
    if (!noiseTexture_) CreateNoiseTexture();
  } else {
    DeleteShaders({kAmbientOcclusion, kHorizontalBlur, kVerticalBlur});
    noiseTexture_.reset();
  }
  return true;
}

void TModel3D::UpdateTargets() {
  const bool needsA = ambientOcclusion_ || outline_ || shadowMode_ == 2;
  // Six passes are first reached at outline width 12, see SetOutlineWidth.
  const bool needsB = ambientOcclusion_ || (outline_ && outlinePasses_ >= 6);
  const bool needsNormals = ambientOcclusion_ || outline_;
  if (needsA && !auxTargetA_) auxTargetA_ = MakeTarget(false, true);
  if (needsB && !auxTargetB_) auxTargetB_ = MakeTarget(true, false);
  if (needsNormals && !normalTarget_) normalTarget_ = MakeTarget(true, true);
  if (!needsA) auxTargetA_.reset();
  // Whatever needs target B also needs the normals, so B can go here too. An outline that merely
  // gets thinner keeps B, and widening it again need not create a new one.
  if (!needsNormals) {
    auxTargetB_.reset();
    normalTarget_.reset();
    // UpdateEffectShaders does not handle kNormal; it is loaded and released together with its
    // target here.
    effects_[kNormal].reset();
    return;
  }
  EnsureShader(kNormal);
}

// Does nothing if the number of steps is unchanged, which spares a texture upload on each Update.
void TModel3D::BuildToonRamp(int nuances) {
  if (!loaded_ || nuances == toonNuances_) return;
  toonNuances_ = nuances;
  // Starts as full light with alpha 1. A count outside 1 to 64 leaves it so, which means no
  // visible steps.
  toonRamp_.assign(kRampTexels * 4, 1.0f);
  if (nuances >= 1 && nuances <= 64) {
    // The bands share the first 64 of the 128 texels. Four nuances give bands of 16 texels with
    // the values 0, 1/3, 2/3 and 1; three give bands of 21, and texel 63, left over, stays at full
    // light.
    const int band = 64 / nuances;
    for (int i = 0; band >= 1 && i < nuances; ++i) {
      // One band alone has no step below it: it is full light.
      const float value = nuances == 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(nuances - 1);
      for (int t = i * band; t < i * band + band; ++t)
        for (int c = 0; c < 3; ++c) toonRamp_[t * 4 + c] = value;
    }
  }
  if (!gGraphicsSubSystem) return;
  toonRampTexture_.reset(gGraphicsSubSystem->CreateTexture());
  if (!toonRampTexture_) return;
  toonRampTexture_->CreateFloat(kRampTexels, 1);
  toonRampTexture_->Upload(toonRamp_.data());
}

void TModel3D::CreateNoiseTexture() {
  // Its own generator: reseeding the C library's would change every other rand() user.
  std::mt19937 random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int32_t> draw(0, 0x7FFFFFFF);
  std::vector<uint8_t> texels(static_cast<size_t>(kTargetSide) * kTargetSide * 4);
  for (size_t t = 0; t < texels.size(); t += 4) {
    double r[4], length = 0;
    for (double& value : r) {
      // Dividing by 2 to the power of 31, one more than the largest draw, keeps the value below 1.
      value = draw(random) / 2147483648.0;
      length += value * value;
    }
    length = std::sqrt(length);
    // Four draws of zero have no direction; the test avoids dividing by zero and writes 0.
    for (int i = 0; i < 4; ++i) texels[t + i] = static_cast<uint8_t>(length > 0 ? static_cast<int>(255 * r[i] / length) : 0);
  }
  noiseTexture_.reset(gGraphicsSubSystem->CreateTexture());
  if (!noiseTexture_) return;
  noiseTexture_->Create(false, false, 0, 0, 4, kTargetSide, kTargetSide);
  noiseTexture_->Upload(texels.data());
  noiseTexture_->SetWrapMode(kWrapRepeat, 0, 0, 0, 0);
}

// Stores the least x, greatest y, greatest x and least y, in that order, as fractions of the
// screen. The start values are reversed so that points on screen replace them. It projects the
// positions kept by BuildMeshes and skips the null slots of unusable meshes.
void TModel3D::UpdateScreenBox() {
  screenBox_[0] = 1;
  screenBox_[1] = 0;
  screenBox_[2] = 0;
  screenBox_[3] = 1;
  if (!camera_) return;
  const TMatrix4 mvp = Mat4Mul(Mat4Mul(camera_->GetProjection(), camera_->GetView()), modelMatrix_);
  for (const std::unique_ptr<TModelMesh>& mesh : meshes_) {
    if (!mesh) continue;
    for (size_t i = 0; i + 3 < mesh->positions.size(); i += 4) {
      const TVector4 c = TransformPoint(mvp, mesh->positions[i], mesh->positions[i + 1], mesh->positions[i + 2]);
      // Dividing by w gives -1 to 1, which is moved to 0 to 1: the centre, 0, becomes 0.5.
      const float sx = c.x * 0.5f / c.w + 0.5f;
      const float sy = c.y * 0.5f / c.w + 0.5f;
      screenBox_[0] = std::fmin(screenBox_[0], sx);
      screenBox_[1] = std::fmax(screenBox_[1], sy);
      screenBox_[2] = std::fmax(screenBox_[2], sx);
      screenBox_[3] = std::fmin(screenBox_[3], sy);
    }
  }
}

// Shrinks the rectangle to the part the model covers, with a margin of 25 on each side. The two
// axes are decided separately, and one that does not fit keeps its full extent. Without a camera
// the rectangle comes back unchanged.
TRect TModel3D::ProjectToRect(const TRect& rect) {
  TRect result = rect;
  if (!camera_) return result;
  UpdateScreenBox();
  const TMatrix4 mvp = Mat4Mul(Mat4Mul(camera_->GetProjection(), camera_->GetView()), modelMatrix_);
  const TVector4 c = TransformPoint(mvp, 0, 0, 0);
  const float o = c.x * 0.5f / c.w + 0.5f;
  const float d = screenBox_[2] - screenBox_[0];
  // With a rectangle at 0 that is 1000 wide, o = 0.5 and d = 0.5, left is 250 - 25 = 225 and the
  // width becomes 500 + 50 = 550.
  const int left = rect.x + static_cast<int>(o * (1 - d) * rect.width) - 25;
  // The box counts y upwards and the rectangle downwards, so the top edge comes from 1 minus the
  // greatest y.
  const int top = rect.y + static_cast<int>((1 - screenBox_[1]) * rect.height) - 25;
  if (left >= rect.x) {
    const int width = static_cast<int>(d * rect.width + 0.5f);
    // 974 plus the two margins makes 1024, the side of the target.
    if (width <= 974 && left <= rect.x + rect.width && left + width + 50 <= rect.x + rect.width) {
      result.x = left;
      result.width = width + 50;
    }
  }
  if (top >= rect.y && top <= rect.y + rect.height) {
    const int height = static_cast<int>((screenBox_[1] - screenBox_[3]) * rect.height + 0.5f);
    if (height <= 974 && top + height + 50 <= rect.y + rect.height) {
      result.y = top;
      result.height = height + 50;
    }
  }
  return result;
}

// Gives the model's origin in pixels of the 1024-wide target: -1 maps to 0, 0 to 512 and 1 to
// 1024. Without a camera it answers with the centre.
std::pair<int, int> TModel3D::ProjectOrigin() const {
  if (!camera_) return {kTargetSide / 2, kTargetSide / 2};
  TMatrix4 pv = camera_->GetProjection();
  // Where the subsystem is upside down, y is negated so that the pixel row matches the target.
  if (gGraphicsSubSystem && gGraphicsSubSystem->upsideDown) pv = Mat4Mul(pv, TMatrix4::MakeScale(1, -1, 1));
  const TVector4 c = TransformPoint(Mat4Mul(Mat4Mul(pv, camera_->GetView()), modelMatrix_), 0, 0, 0);
  return {static_cast<int>(c.x * 512 / c.w + 512), static_cast<int>(c.y * 512 / c.w + 512)};
}
