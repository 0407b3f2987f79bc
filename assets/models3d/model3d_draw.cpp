// One frame of a 3D model off screen: the pose, the mesh passes, shadows, ambient occlusion and
// outline as screen-space passes, then the model image into the output target.
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>

#include "assets/models3d/model3d.h"
#include "assets/models3d/model_mesh.h"
#include "base/log.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"

namespace {

constexpr int kQuadStride = 24;
// Bytes per mesh vertex: position at 0, normal at 16, colour bytes at 28, texture coordinates at
// 32, bone indices at 40 and bone weights at 56, ending at 72. The offsets in DrawMesh must change
// together with this.
constexpr int kVertexStride = 72;
constexpr float kTargetSide = 1024.0f;

enum { kNormalPass = 1, kGeometryPass = 2, kMainPass = 3 };

// A shader that does not have the attribute reports a negative location and is skipped, so one
// vertex layout serves every pass.
void Attribute(TShader* shader, const char* name, int components, int stride, int offset, int componentSize = 4) {
  const int location = shader->GetAttributeLocation(name);
  if (location >= 0) gGraphicsSubSystem->SetVertexAttribute(location, components, stride, offset, componentSize);
}

void SetMatrix(TShader* shader, const char* name, const TMatrix4& m) { shader->SetMat4(name, m.m); }

void Blend(int source, int destination) {
  gGraphicsSubSystem->SetBlendMode(source, destination, kBlendSameAsColor, kBlendSameAsColor);
}

void SetLight(TShader* shader, const TModelLight& light) {
  const TVector3& p = light.GetPosition();
  const TModelColor& a = light.GetAmbientColor();
  const TModelColor& d = light.GetDiffuseColor();
  shader->SetVec3("lightPosition", p.x, p.y, p.z);
  shader->SetVec4("lightAmbientColor", a.r, a.g, a.b, a.a);
  shader->SetVec4("lightDiffuseColor", d.r, d.g, d.b, d.a);
}

// On targets whose first row is the bottom one the renderer shows pictures the right way up, so
// the model image, drawn for targets that start at the top, goes into the picture upside down.
TMatrix4 PictureFlip() {
  return gGraphicsSubSystem->upsideDown || gGraphicsSubSystem->multisampledTargets ? TMatrix4()
                                                                                     : TMatrix4::MakeScale(1, -1, 1);
}

// Leaves the target bound. The screen-space passes rely on that and draw into whichever target
// they cleared last.
void ClearTarget(TFramebuffer* target, bool withDepth) {
  if (!target) return;
  target->Bind();
  gGraphicsSubSystem->SetClearColor(0, 0, 0, 0);
  gGraphicsSubSystem->Clear(withDepth);
}

}  // namespace

// Falls back to the diffuse shader when the toon shader is absent, so toon_ alone does not tell
// which one draws.
TShader* TModel3D::MainShader() const {
  return toon_ && Effect(kToon) ? Effect(kToon) : diffuseShader_.get();
}

// Sets the per-frame uniforms first, then clears the targets, draws the meshes and lays the
// screen-space passes over them. A model that is not ready is logged and leaves both the targets
// and the frame number untouched.
void TModel3D::Draw(int32_t timeMs, uint32_t* frame, double rate) {
  if (!loaded_) return;
  if (!ready_ || !camera_ || !light_) {
    if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"Draw error: The model \"%s\" has not yet been read.", path_.c_str());
    return;
  }
  if (animator_) {
    const uint32_t shown = animator_->Evaluate(timeMs, rate);
    if (frame) *frame = shown;
  }
  gGraphicsSubSystem->SetCulling(true);
  gGraphicsSubSystem->SetDepthTest(true);
  const TMatrix4 pv = Mat4Mul(camera_->GetProjection(), camera_->GetView());
  const TMatrix4 mvp = Mat4Mul(pv, modelMatrix_);
  // Matrices are set once per frame here; DrawNode later adds just the bones, so these values have
  // to stay with each shader while others are in use.
  if (shadowMode_ == 2 && Effect(kGeometryOnly)) {
    // Straight down the model's y axis from the camera's height.
    const float c = camera_->GetHeight();
    const float b = (2 + c) / std::fabs(2 + c);
    const float e = b < 0 ? -1.0f : 1.0f;
    TMatrix4 down;
    for (float& value : down.m) value = 0;
    // With c = 3, b and e are 1 and a placed point (x, 0, z) lands at (x, z, -5). With c = -5 both
    // are -1 and it lands at (-x, z, -3).
    down.m[0] = e;     // x' = e·x
    down.m[6] = -b;    // z' = -b·y - b·(2 + c)
    down.m[9] = 1;     // y' = z
    down.m[14] = -b * (2 + c);
    down.m[15] = 1;
    Effect(kGeometryOnly)->Use();
    SetMatrix(Effect(kGeometryOnly), "modelMatrix", modelMatrix_);
    SetMatrix(Effect(kGeometryOnly), "modelViewProjectionMatrix", Mat4Mul(Mat4Mul(camera_->GetProjection(), down), modelMatrix_));
  }
  if ((ambientOcclusion_ || outline_) && Effect(kNormal)) {
    Effect(kNormal)->Use();
    SetMatrix(Effect(kNormal), "modelMatrix", modelMatrix_);
    SetMatrix(Effect(kNormal), "modelViewProjectionMatrix", mvp);
  }
  TShader* main = MainShader();
  main->Use();
  SetMatrix(main, "modelMatrix", modelMatrix_);
  SetMatrix(main, "modelViewProjectionMatrix", mvp);
  SetLight(main, *light_);
  // Read before the first clear, because ClearTarget binds its own target.
  TFramebuffer* previous = gGraphicsSubSystem->GetCurrentFramebuffer();
  ClearTarget(outputTarget_.get(), false);
  ClearTarget(modelTarget_.get(), true);
  if (shadowMode_ == 2) ClearTarget(auxTargetA_.get(), true);
  if (ambientOcclusion_ || outline_) ClearTarget(normalTarget_.get(), true);
  DrawNode(scene_->mRootNode);
  // Has to run before the next two passes: the projected shadow reads auxTargetA_, which ambient
  // occlusion and outline clear and use again.
  DrawShadows(pv);
  if (ambientOcclusion_) DrawAmbientOcclusion();
  if (outline_) DrawOutline();
  CopyModelIntoOutput();
  if (previous)
    previous->Bind();
  else
    gGraphicsSubSystem->BindScreenFramebuffer();
  // The smaller levels are computed from the finished image, so this follows the copy.
  if (generateMipmaps_) outputTarget_->GenerateMipmaps();
  gGraphicsSubSystem->SetCulling(false);
  gGraphicsSubSystem->SetDepthTest(false);
  if (gRenderer) gRenderer->SetViewOffset(0, 0);
}

// Draws the node's meshes into up to three targets, then its children. The slot within the node,
// not the scene's mesh number, selects the bone matrices.
void TModel3D::DrawNode(const aiNode* node) {
  if (!node) return;
  for (unsigned slot = 0; slot < node->mNumMeshes; ++slot) {
    const unsigned m = node->mMeshes[slot];
    if (m >= scene_->mNumMeshes) continue;
    // The first matrix starts as identity and the rest as zero; a mesh without bones is drawn with
    // just that.
    float block[kModelMaxBones * 16] = {};
    TMatrix4 identity;
    std::copy(identity.m, identity.m + 16, block);
    if (scene_->mMeshes[m]->mNumBones > 0 && animator_) {
      const std::vector<TModelMatrix>& bones = animator_->GetBoneMatrices(node, slot);
      // Matrices that do not match the mesh's bone count skip the mesh in all passes, so it casts
      // no shadow and gets no outline either.
      if (bones.size() != scene_->mMeshes[m]->mNumBones) continue;
      // Bones past kModelMaxBones are dropped, as the block has no room for them.
      for (size_t b = 0; b < bones.size() && b < kModelMaxBones; ++b) {
        TModelMatrix column = bones[b];
        column.Transpose();  // the scene's rows become the shaders' columns
        std::copy(&column.a1, &column.a1 + 16, block + b * 16);
      }
    }
    if (shadowMode_ == 2 && Effect(kGeometryOnly) && auxTargetA_) {
      Effect(kGeometryOnly)->Use();
      Effect(kGeometryOnly)->SetMat4Array("boneMatrices", kModelMaxBones, block);
      auxTargetA_->Bind();
      DrawMesh(m, kGeometryPass);
    }
    if ((ambientOcclusion_ || outline_) && Effect(kNormal) && normalTarget_) {
      Effect(kNormal)->Use();
      Effect(kNormal)->SetMat4Array("boneMatrices", kModelMaxBones, block);
      normalTarget_->Bind();
      DrawMesh(m, kNormalPass);
    }
    MainShader()->Use();
    MainShader()->SetMat4Array("boneMatrices", kModelMaxBones, block);
    modelTarget_->Bind();
    DrawMesh(m, kMainPass);
  }
  for (unsigned i = 0; i < node->mNumChildren; ++i) DrawNode(node->mChildren[i]);
}

// Expects the caller to have the pass's shader in use, its bones set and its target bound. A mesh
// with an empty slot or without buffers draws nothing.
void TModel3D::DrawMesh(unsigned index, int pass) {
  if (!loaded_ || index >= meshes_.size() || !meshes_[index]) return;
  const TModelMesh& mesh = *meshes_[index];
  TShader* shader = pass == kMainPass ? MainShader() : Effect(pass == kNormalPass ? kNormal : kGeometryOnly);
  if (!shader || !mesh.indexBuffer || !mesh.vertexBuffer) return;
  mesh.vertexBuffer->Bind();
  mesh.indexBuffer->Bind();
  // Unit 1, because the mesh's own texture takes unit 0 below.
  if (pass == kMainPass && toon_ && toonRampTexture_) {
    toonRampTexture_->Bind(1);
    shader->SetInt("toonTexture", 1);
  }
  Attribute(shader, "inPosition", 4, kVertexStride, 0);
  Attribute(shader, "inNormal", 3, kVertexStride, 16);
  Attribute(shader, "inBoneIndices", 4, kVertexStride, 40);
  Attribute(shader, "inBoneWeights", 4, kVertexStride, 56);
  if (pass == kMainPass) {
    // A negative index turns into a huge size_t, fails the range check and so draws with vertex
    // colours, as does a slot whose texture did not load.
    const size_t material = static_cast<size_t>(mesh.materialIndex);
    TTexture* texture = material < textures_.size() ? textures_[material].texture.get() : nullptr;
    if (texture) {
      Attribute(shader, "inTexCoord", 2, kVertexStride, 32);
      texture->Bind(0);
      shader->SetInt("_texture", 0);
      shader->SetFloat("useTexture", 1);
    } else {
      // Four single bytes, hence the component size of 1.
      Attribute(shader, "inColor", 4, kVertexStride, 28, 1);
      shader->SetFloat("useTexture", 0);
    }
  }
  // Three indices per face: 12 faces draw 36, so the index buffer must hold triangles.
  gGraphicsSubSystem->DrawIndexedTriangles(0, mesh.faceCount * 3);
}

// The caller has already put the same shader in use and set its uniforms; the choice here is for
// the attribute locations and must match the mode tested in DrawShadows.
void TModel3D::DrawShadowQuad() {
  shadowQuadVertices_->Bind();
  quadIndices_->Bind();
  TShader* shader = Effect(shadowMode_ == 1 ? kBlobShadow : kProjectionShadow);
  Attribute(shader, "inPosition", 4, kQuadStride, 0);
  Attribute(shader, "inTexCoord", 2, kQuadStride, 16);
  gGraphicsSubSystem->DrawIndexedTriangles(0, 6);
}

void TModel3D::DrawShadows(const TMatrix4& pv) {
  if (shadowMode_ == 2 && Effect(kProjectionShadow) && auxTargetA_) {
    modelTarget_->Bind();
    gGraphicsSubSystem->SetCulling(false);
    TShader* shader = Effect(kProjectionShadow);
    shader->Use();
    auxTargetA_->BindColorTexture(0);
    shader->SetInt("_texture", 0);
    // The ground quad follows the model's placement but not its turn.
    TMatrix4 ground = RotateMatrix4(modelMatrix_, -rotation_, {0, 1, 0});
    // Elements 0 to 3 are the x column and 8 to 11 the z column. At scale 4 both are multiplied by
    // 0.5, while the height column and the position stay.
    for (int r = 0; r < 4; ++r) {
      ground.m[r] *= 2 / scale_;
      ground.m[8 + r] *= 2 / scale_;
    }
    SetMatrix(shader, "modelViewProjectionMatrix", Mat4Mul(pv, ground));
    shader->SetFloat("shadowVisibility", shadowVisibility_);
    DrawShadowQuad();
    gGraphicsSubSystem->SetCulling(true);
  } else if (shadowMode_ == 1 && Effect(kBlobShadow)) {
    // Beneath the model: a resolve replaces the whole output image, so there it goes in first.
    (gGraphicsSubSystem->multisampledTargets ? modelTarget_ : outputTarget_)->Bind();
    gGraphicsSubSystem->SetCulling(false);
    TShader* shader = Effect(kBlobShadow);
    shader->Use();
    // Drawn straight into the output target, the shadow needs the same flip that
    // CopyModelIntoOutput later gives the model image, or the two would not line up.
    const bool inPicture = !gGraphicsSubSystem->multisampledTargets;
    SetMatrix(shader, "modelViewProjectionMatrix", Mat4Mul(inPicture ? PictureFlip() : TMatrix4(), Mat4Mul(pv, modelMatrix_)));
    shader->SetFloat("shadowVisibility", shadowVisibility_);
    DrawShadowQuad();
    gGraphicsSubSystem->SetCulling(true);
  }
}

// Draws over the whole of the bound target. A null texture means the caller has already bound one
// to unit 0. Culling and depth test are on again afterwards, whatever they were before.
void TModel3D::DrawScreenQuad(TShader* shader, TTexture* texture) {
  gGraphicsSubSystem->SetCulling(false);
  gGraphicsSubSystem->SetDepthTest(false);
  shader->Use();
  if (texture) texture->Bind(0);
  shader->SetInt("_texture", 0);
  screenQuadVertices_->Bind();
  Attribute(shader, "inPosition", 4, kQuadStride, 0);
  Attribute(shader, "inTexCoord", 2, kQuadStride, 16);
  quadIndices_->Bind();
  gGraphicsSubSystem->DrawIndexedTriangles(0, 6);
  gGraphicsSubSystem->SetCulling(true);
  gGraphicsSubSystem->SetDepthTest(true);
}

// Three steps: occlusion from the normal target's depth into auxTargetA_, a horizontal blur into
// auxTargetB_, and a vertical blur straight onto the model image. If a shader or target is absent,
// the frame goes on without the effect.
void TModel3D::DrawAmbientOcclusion() {
  TShader* occlusion = Effect(kAmbientOcclusion);
  if (!occlusion || !Effect(kHorizontalBlur) || !Effect(kVerticalBlur) || !auxTargetA_ || !auxTargetB_ ||
      !normalTarget_ || !noiseTexture_)
    return;
  ClearTarget(auxTargetA_.get(), false);
  occlusion->Use();
  noiseTexture_->Bind(1);
  occlusion->SetInt("randomNormalTexture", 1);
  occlusion->SetFloat("strength", aoStrength_);
  // On a freshly cleared target the destination alpha is 0, so the source is stored unchanged:
  // alpha 0.3 stays 0.3, where source-alpha blending would leave 0.09. The horizontal blur into
  // auxTargetB_ needs this too.
  Blend(kBlendOneMinusDstAlpha, kBlendDstAlpha);
  normalTarget_->BindDepthTexture(0);
  DrawScreenQuad(occlusion, nullptr);
  ClearTarget(auxTargetB_.get(), false);
  auxTargetA_->BindColorTexture(0);
  DrawScreenQuad(Effect(kHorizontalBlur), nullptr);
  // The source colour is added at full strength, and the model image is dimmed by the source's
  // alpha.
  Blend(kBlendOne, kBlendOneMinusSrcAlpha);
  modelTarget_->Bind();
  auxTargetB_->BindColorTexture(0);
  DrawScreenQuad(Effect(kVerticalBlur), nullptr);
  // Each pass that changes the blending puts this mode back at its end, so the next one starts
  // from it.
  Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
}

// Finds edges in the normal target's depth, thickens them by dilation when outlinePasses_ is 6 or
// more, and blurs the result onto the model image.
void TModel3D::DrawOutline() {
  TShader* edge = Effect(kEdge);
  const bool dilates = outlinePasses_ >= 6;
  if (!edge || !Effect(kBlur) || !Effect(kDilation) || !auxTargetA_ || !normalTarget_ || (dilates && !auxTargetB_)) return;
  // auxTargetB_ is cleared first so that auxTargetA_ is the one left bound for the edge pass.
  if (dilates) ClearTarget(auxTargetB_.get(), false);
  ClearTarget(auxTargetA_.get(), false);
  edge->Use();
  edge->SetFloat("size", kTargetSide);
  edge->SetFloat("offset", 1 / kTargetSide);
  edge->SetFloat("threshold", outlineThreshold_);
  edge->SetVec4("contourColor", outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a);
  Blend(kBlendOneMinusDstAlpha, kBlendDstAlpha);
  normalTarget_->BindDepthTexture(0);
  DrawScreenQuad(edge, nullptr);
  Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
  TFramebuffer* last = auxTargetA_.get();
  // The passes swap the two targets: outlinePasses_ of 8 gives three, A to B, B to A and A to B,
  // and last ends as auxTargetB_. With 5 there are none and the blur reads the edges directly.
  for (int pass = 0; dilates && pass < outlinePasses_ - 5; ++pass) {
    TFramebuffer* source = pass % 2 == 0 ? auxTargetA_.get() : auxTargetB_.get();
    TFramebuffer* target = pass % 2 == 0 ? auxTargetB_.get() : auxTargetA_.get();
    target->Bind();
    TShader* dilation = Effect(kDilation);
    dilation->Use();
    dilation->SetFloat("size", kTargetSide);
    dilation->SetFloat("offset", 1 / kTargetSide);
    // Targets are not cleared between passes, so new texels fill in only where the target is not
    // yet covered; at destination alpha 1 the old texel stays.
    Blend(kBlendOneMinusDstAlpha, kBlendDstAlpha);
    source->BindColorTexture(0);
    DrawScreenQuad(dilation, nullptr);
    Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
    last = target;
  }
  modelTarget_->Bind();
  Blend(kBlendOne, kBlendOneMinusSrcAlpha);
  last->BindColorTexture(0);
  DrawScreenQuad(Effect(kBlur), nullptr);
  Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
}

// Brings the finished model image into the output target, by a resolve where targets are
// multisampled and otherwise by drawing a quad.
void TModel3D::CopyModelIntoOutput() {
  if (gGraphicsSubSystem->multisampledTargets) {
    modelTarget_->ResolveTo(outputTarget_.get());
    return;
  }
  // A target of one sample resolves nothing: the model image is drawn over the output target,
  // above the blob shadow drawn there.
  if (!copyShader_) return;
  outputTarget_->Bind();
  // Where the model image has alpha 0 and no colour, the blob shadow already in the output target
  // stays visible.
  Blend(kBlendOne, kBlendOneMinusSrcAlpha);
  // A flip in y reverses the quad's winding, so culling would drop it. Neither state is turned on
  // again here, since Draw switches both off after the copy.
  gGraphicsSubSystem->SetCulling(false);
  gGraphicsSubSystem->SetDepthTest(false);
  copyShader_->Use();
  modelTarget_->BindColorTexture(0);
  copyShader_->SetInt("texel", 0);
  copyShader_->SetMat4("mvp_mat", PictureFlip().m);
  copyShader_->SetFloat("depth", 0);
  copyShader_->SetVec4("color", 1, 1, 1, 1);
  screenQuadVertices_->Bind();
  // Just x and y are read from each vertex, the depth being a uniform, but the stride still steps
  // over all six floats.
  Attribute(copyShader_.get(), "position", 2, kQuadStride, 0);
  Attribute(copyShader_.get(), "uv", 2, kQuadStride, 16);
  quadIndices_->Bind();
  gGraphicsSubSystem->DrawIndexedTriangles(0, 6);
  Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
}
