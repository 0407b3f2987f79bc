// A prepared model's frames on the OpenGL ES back end of a headless context: the update's
// arithmetic as tables, the registry and its handles, and each effect drawn into the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "assets/models3d/model3d.h"
#include "assets/models3d/model_registry.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/shader.h"
#include "tests/graphics/gles/glcontext.h"
#include "tests/support/log_capture.h"

namespace {

const std::string kAnimated = "/usr/share/assimp/models/X/anim_test.x";
const std::string kCube = "/usr/share/assimp/models/X/test_cube_text.x";

TString Path(const std::string& path) { return FromUTF8(path.c_str()); }

/// A back end's shader that refuses to load one container entry.
class TRefusingShader final : public TShader {
public:
  // Takes ownership of real. The refused name is copied, so a later change in the back end affects
  // only shaders created after it.
  TRefusingShader(TShader* real, const std::string& refused) : real_(real), refused_(refused) {}
  // The refused name is answered here and never reaches the real shader; every other name is
  // passed on. The methods below only forward.
  bool LoadFromContainer(const char* name) override { return name != refused_ && real_->LoadFromContainer(name); }
  bool LoadFromBinary(const std::string& c, const char* n) override { return real_->LoadFromBinary(c, n); }
  void Use() override { real_->Use(); }
  void BindTextures() override { real_->BindTextures(); }
  bool IsValid() override { return real_->IsValid(); }
  void SetUniformIntAt(int l, int v) override { real_->SetUniformIntAt(l, v); }
  void SetInt(const char* n, int v) override { real_->SetInt(n, v); }
  void SetFloat(const char* n, float v) override { real_->SetFloat(n, v); }
  void SetVec2(const char* n, float x, float y) override { real_->SetVec2(n, x, y); }
  void SetVec3(const char* n, float x, float y, float z) override { real_->SetVec3(n, x, y, z); }
  void SetVec4(const char* n, float x, float y, float z, float w) override { real_->SetVec4(n, x, y, z, w); }
  void SetVec2v(const char* n, const float* v) override { real_->SetVec2v(n, v); }
  void SetVec3v(const char* n, const float* v) override { real_->SetVec3v(n, v); }
  void SetVec4v(const char* n, const float* v) override { real_->SetVec4v(n, v); }
  void SetMat3(const char* n, const float* v) override { real_->SetMat3(n, v); }
  void SetMatrix3(const char* n, const float* v) override { real_->SetMatrix3(n, v); }
  void SetMat4(const char* n, const float* v) override { real_->SetMat4(n, v); }
  void SetMat4Array(const char* n, int c, const float* v) override { real_->SetMat4Array(n, c, v); }
  void SetMatrix4(const char* n, const float* v) override { real_->SetMatrix4(n, v); }
  void SetTexture(const char* n, const char* p) override { real_->SetTexture(n, p); }
  void SetTextureFramebuffer(const char* n, TFramebuffer* f) override { real_->SetTextureFramebuffer(n, f); }
  void SetTextureAddressing(const char* n, int m, float r, float g, float b, float a) override {
    real_->SetTextureAddressing(n, m, r, g, b, a);
  }
  int GetUniformLocation(const char* n) override { return real_->GetUniformLocation(n); }
  int GetAttributeLocation(const char* n) override { return real_->GetAttributeLocation(n); }

private:
  std::unique_ptr<TShader> real_;
  std::string refused_;
};

// The real OpenGL back end with one difference: its shaders come wrapped, so a test can make a
// chosen one fail by setting refused before the shader is created.
class TRefusingGL final : public TGraphicsSubSystemGL {
public:
  using TGraphicsSubSystemGL::TGraphicsSubSystemGL;
  TShader* CreateShader() override { return new TRefusingShader(TGraphicsSubSystemGL::CreateShader(), refused); }
  std::string refused;
};

// Gives each test a fresh context, back end and outfit. The back end is also published in the
// global gGraphicsSubSystem, through which the models reach it.
class ModelFrames : public ::testing::Test {
protected:
  void SetUp() override {
    // The context comes first, because the back end is built on its window and Init needs it.
    context_ = std::make_unique<TGLTestContext>(64, 64);
    ASSERT_EQ(context_->Error(), "");
    backEnd_ = std::make_unique<TRefusingGL>(context_->Window());
    gGraphicsSubSystem = backEnd_.get();
    ASSERT_TRUE(backEnd_->Init());
    outfit = db_.CreateObject(eOutfits, TQelObjRef(), -1, false);
    // A new outfit throws a projected shadow with ambient occlusion; the tests start from neither.
    outfit.SetInt(fOutfitModelShadow, 0, smAlways);
    outfit.SetInt(fOutfitModelAmbientOcclusion, 0, smAlways);
  }
  void TearDown() override {
    // The order matters: the registry's models release their graphics objects while the back end
    // and the context still exist. Models held by a test itself are gone already, since its body
    // has ended. Left to the destructors, context_ would go before backEnd_.
    TModel3DRegistry::DestroyAll();
    gGraphicsSubSystem = nullptr;
    backEnd_.reset();
    context_.reset();
  }
  // Load reads the file without needing graphics, and Prepare creates what drawing needs. Callers
  // call Update before they draw.
  std::unique_ptr<TModel3D> Prepared(const std::string& path) {
    auto model = std::make_unique<TModel3D>();
    EXPECT_TRUE(model->Load(Path(path), outfit)) << path;
    EXPECT_TRUE(model->Prepare()) << path;
    return model;
  }
  /// Pixels of the output target that are not fully transparent.
  static int Covered(TModel3D& model) {
    // The buffer is sized for a target of 1024 by 1024 with four bytes per pixel, and must change
    // with the target's size.
    std::vector<uint8_t> pixels(1024 * 1024 * 4);
    // Binding comes first because the pixels are read from the bound target; it stays bound
    // afterwards.
    model.GetOutputTarget()->Bind();
    model.GetOutputTarget()->ReadPixels(pixels.data());
    int covered = 0;
    // Starts at byte 3 and steps by 4, so only alpha is looked at.
    for (size_t i = 3; i < pixels.size(); i += 4) covered += pixels[i] != 0;
    return covered;
  }

  TQuenvalineGame db_;
  TQelObjRef outfit;
  std::unique_ptr<TRefusingGL> backEnd_;

private:
  std::unique_ptr<TGLTestContext> context_;
};

TEST_F(ModelFrames, TheUpdateTurnsScalesAndSetsUpEachEffect) {
  std::unique_ptr<TModel3D> model = Prepared(kAnimated);
  struct TCase {
    int direction;
    float rotation;
  };
  // The direction is in degrees and the rotation in radians, a quarter turn ahead: 0 gives pi / 2,
  // and 180 gives pi + pi / 2.
  for (const TCase& c : {TCase{0, static_cast<float>(std::numbers::pi / 2)}, TCase{180, static_cast<float>(1.5 * std::numbers::pi)}}) {
    model->Update(c.direction);
    EXPECT_NEAR(model->GetRotation(), c.rotation, 1e-6) << c.direction;
  }
  // The factor is a percentage: 50 gives 0.5. A negative one counts as full size.
  outfit.SetInt(fOutfitModelScaleFactor, -1, smAlways);
  model->Update(0);
  EXPECT_EQ(model->GetScale(), 1.0f);
  outfit.SetInt(fOutfitModelScaleFactor, 50, smAlways);
  model->Update(0);
  EXPECT_FLOAT_EQ(model->GetScale(), 0.5f);

  struct TOutline {
    int width;
    int passes;
    float threshold;
  };
  // The passes are half the width, kept between 5 and 50: 12 gives 6, 10 gives 5 and 500 stops at
  // 50. Widths of 0 and below still give 5 passes, but with the other threshold.
  for (const TOutline& c : {TOutline{0, 5, 1.807f}, TOutline{-5, 5, 1.807f}, TOutline{10, 5, 0.07f}, TOutline{12, 6, 0.07f},
                            TOutline{20, 10, 0.07f}, TOutline{500, 50, 0.07f}}) {
    outfit.SetInt(fOutfitModelOutlineWidth, c.width, smAlways);
    model->Update(0);
    EXPECT_EQ(model->GetOutlinePasses(), c.passes) << c.width;
    EXPECT_NEAR(model->GetOutlineThreshold(), c.threshold, 1e-5) << c.width;
  }

  struct TOcclusion {
    int percent;
    bool on;
    float strength;
  };
  // The strength is five times the percentage, which is cut at 100: 50 gives 250, and 150 gives
  // 500 like 100. The row with 0 comes last, so it has a noise texture to free.
  for (const TOcclusion& c : {TOcclusion{50, true, 250}, TOcclusion{100, true, 500}, TOcclusion{150, true, 500}, TOcclusion{0, false, 0}}) {
    outfit.SetInt(fOutfitModelAmbientOcclusion, c.percent, smAlways);
    model->Update(0);
    EXPECT_EQ(model->HasAmbientOcclusion(), c.on) << c.percent;
    EXPECT_EQ(model->GetAmbientOcclusionStrength(), c.strength) << c.percent;
    EXPECT_EQ(model->HasNoiseTexture(), c.on) << c.percent;  // 0 % frees it
  }
}

TEST_F(ModelFrames, TheToonRampHasOneBandPerNuance) {
  std::unique_ptr<TModel3D> model = Prepared(kAnimated);
  // Fetches the ramp anew on every call, so it still reads the right values after a rebuild. Each
  // texel has four floats, red first.
  const auto red = [&](int texel) { return model->GetToonRamp()[static_cast<size_t>(texel) * 4]; };
  model->BuildToonRamp(4);
  ASSERT_EQ(model->GetToonRamp().size(), 128u * 4);
  // Four nuances share the lower 64 texels, 16 each. The integer division makes the steps: texel
  // 20 is in band 1 and has 1 / 3, texel 63 is in band 3 and has 1. The upper half is full light.
  for (int t = 0; t < 64; ++t) EXPECT_FLOAT_EQ(red(t), static_cast<float>(t / 16) / 3.0f) << t;
  for (int t = 64; t < 128; ++t) EXPECT_EQ(red(t), 1.0f) << t;
  EXPECT_EQ(model->GetToonRamp()[3], 1.0f);  // alpha stays 1
  // No band, too many bands, and one band (which would divide by zero) are all full light.
  for (int nuances : {0, 65, 1}) {
    model->BuildToonRamp(nuances);
    for (int t = 0; t < 128; ++t) ASSERT_EQ(red(t), 1.0f) << nuances << " " << t;
  }
}

TEST_F(ModelFrames, ACameraOutOfRangeIsLoggedAndClamped) {
  std::unique_ptr<TModel3D> model = Prepared(kAnimated);
  outfit.SetInt(fOutfitCameraAngle, 89, smAlways);
  model->Update(0);
  model->Update(0);
  // The view at 89 degrees is the expected limit: an angle of 120 must end at the same matrix,
  // although the message names 90.
  const TMatrix4 at89 = model->GetCamera()->GetView();
  // The capture starts only now, so the messages searched below come from the values that are out
  // of range.
  const testsupport::TLogCapture log;
  outfit.SetInt(fOutfitCameraAngle, 120, smAlways);
  outfit.SetInt(fOutfitCameraHeight, 150, smAlways);
  model->Update(0);
  EXPECT_NE(log.Bytes().find("The value for QOutfitCameraAngle is out of the valid range [-90, 90]. The model might not be visible."),
            std::string::npos) << log.Bytes();
  EXPECT_NE(log.Bytes().find("The value for QOutfitCameraHeight is out of the valid range [-100, 100]."), std::string::npos);
  // The height goes back to 0 so that the two views can differ by the angle alone.
  outfit.SetInt(fOutfitCameraHeight, 0, smAlways);
  model->Update(0);
  model->Update(0);
  const TMatrix4 at120 = model->GetCamera()->GetView();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(at120.m[i], at89.m[i], 1e-6) << i;
  // The eye circles the origin at distance 2.
  const TVector3& eye = model->GetCamera()->GetEye();
  // Only y and z enter the distance, as the camera angle turns the eye in that plane.
  EXPECT_NEAR(std::hypot(eye.y, eye.z), 2.0f, 1e-5);
}

TEST_F(ModelFrames, EachEffectDrawsTheModelIntoItsPicture) {
  std::unique_ptr<TModel3D> model = Prepared(kAnimated);
  struct TEffect {
    const char* name;
    int field;
    int value;
  };
  // Field 0 marks the row without an effect. It has to stay first, because the shadow rows compare
  // with the count it leaves in plain.
  const TEffect effects[] = {{"none", 0, 0},
                             {"toon", fOutfitModelUseToonShading, 1},
                             {"blob shadow", fOutfitModelShadow, 1},
                             {"projected shadow", fOutfitModelShadow, 2},
                             {"outline 12", fOutfitModelShowOutline, 1},
                             {"ambient occlusion 100 %", fOutfitModelAmbientOcclusion, 100}};
  outfit.SetInt(fOutfitModelOutlineWidth, 12, smAlways);
  outfit.SetInt(fOutfitModelShadowVisibility, 80, smAlways);
  // Seen from above, and small beside its shadow: level with it the ground is edge-on, and at
  // full size the model's foot covers the quad.
  outfit.SetInt(fOutfitCameraAngle, 60, smAlways);
  // These settings hold for every row; the outline width and the shadow's visibility matter only
  // while their effect is on.
  outfit.SetInt(fOutfitModelScaleFactor, 50, smAlways);
  int plain = 0;
  for (const TEffect& effect : effects) {
    const testsupport::TLogCapture log;
    // These two fields are switches and are set as booleans, the others as integers. The same
    // choice at the end of the round turns the effect off again, so each row shows one effect
    // alone.
    if (effect.field == fOutfitModelUseToonShading || effect.field == fOutfitModelShowOutline)
      outfit.SetBool(effect.field, true, smAlways);
    else if (effect.field)
      outfit.SetInt(effect.field, effect.value, smAlways);
    model->Update(0);
    model->Update(0);
    // A value no frame here is expected to reach; ending below it shows that Draw has written the
    // frame.
    uint32_t frame = 99;
    model->Draw(100, &frame, 25);
    EXPECT_LT(frame, 99u) << effect.name;
    const int covered = Covered(*model);
    if (!effect.field) plain = covered;
    EXPECT_GT(covered, 1000) << effect.name;
    // The blob lies around the foot in the picture; the projected shadow falls inside the model's
    // own image here, so it only must not take any of it away.
    if (effect.field == fOutfitModelShadow) {
      // The blob must add more than 50 pixels, the projected shadow only must not lose any: with
      // 5000 plain pixels the limits are 5051 and 5000.
      EXPECT_GT(covered, plain + (effect.value == 1 ? 50 : -1)) << effect.name;
    }
    EXPECT_EQ(log.Bytes().find("Error creating shader"), std::string::npos) << effect.name << log.Bytes();
    if (effect.field == fOutfitModelUseToonShading || effect.field == fOutfitModelShowOutline)
      outfit.SetBool(effect.field, false, smAlways);
    else if (effect.field)
      outfit.SetInt(effect.field, 0, smAlways);
  }
}

// The search goes on one character after each hit, so overlapping matches count too.
static size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(ModelFrames, AShaderThatFailsIsDroppedAndTriedAgainAfterAChange) {
  std::unique_ptr<TModel3D> model = Prepared(kAnimated);
  // The noise texture serves as a marker: it is set up after the toon shader, so its presence
  // tells how far an Update got.
  ASSERT_FALSE(model->HasNoiseTexture());
  // Set after Prepared, so only shaders created from here on are affected.
  backEnd_->refused = "3d_toon.bin";
  const testsupport::TLogCapture log;
  outfit.SetBool(fOutfitModelUseToonShading, true, smAlways);
  outfit.SetInt(fOutfitModelAmbientOcclusion, 100, smAlways);
  model->Update(0);  // ends at the toon shader
  EXPECT_FALSE(model->HasNoiseTexture());
  model->Update(0);  // runs on past it without trying again
  model->Update(0);
  EXPECT_TRUE(model->HasNoiseTexture());
  const std::string message = "Error creating shader m_pToonShader for model \"" + kAnimated + "\".";
  // Three updates have run by now, yet the failure is logged once.
  EXPECT_EQ(Count(log.Bytes(), message), 1u) << log.Bytes();
  // Draw accepts a null frame pointer when the caller does not want the number.
  model->Draw(0, nullptr, 0);  // with the diffuse shader instead
  EXPECT_GT(Covered(*model), 1000);
  // The entry is still refused, so the new attempt fails as well and shows up as a second message.
  outfit.SetInt(fOutfitModelToonNuances, 5, smAlways);
  model->Update(0);
  EXPECT_EQ(Count(log.Bytes(), message), 2u);  // the author's change has it tried again
}

TEST_F(ModelFrames, DrawingAnUnpreparedModelOnlyLogs) {
  TModel3D model;
  ASSERT_TRUE(model.Load(Path(kAnimated), outfit));
  const testsupport::TLogCapture log;
  // An arbitrary value that must survive, since Draw has to return before it writes the frame.
  uint32_t frame = 7;
  model.Draw(0, &frame, 0);
  model.Update(0);
  EXPECT_EQ(frame, 7u);
  EXPECT_NE(log.Bytes().find("Draw error: The model \"" + kAnimated + "\" has not yet been read."), std::string::npos);
  EXPECT_NE(log.Bytes().find("Update error: The model \"" + kAnimated + "\" has not yet been read."), std::string::npos);
}

TEST_F(ModelFrames, TheRegistrySharesOneHandlePerPathAndIndex) {
  TModel3DRegistry& registry = TModel3DRegistry::GetInstance();
  // Asking for an animation does not load the model; an unknown path gives null.
  EXPECT_EQ(registry.GetAnimation(Path(kAnimated), 0), nullptr);
  TModel3D* model = registry.Load(Path(kAnimated), outfit, false);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(registry.Load(Path(kAnimated), outfit, false), model);
  EXPECT_TRUE(registry.Prepare(Path(kAnimated)));
  EXPECT_FALSE(registry.Prepare(Path(kAnimated)));  // already ready
  // Each GetAnimation adds a reference to the handle and a use to the model, and needs one
  // ReleaseAnimation in return.
  TModel3DAnimation* first = registry.GetAnimation(Path(kAnimated), 0);
  TModel3DAnimation* second = registry.GetAnimation(Path(kAnimated), 0);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetReferences(), 2);
  EXPECT_EQ(model->GetUseCount(), 2);
  EXPECT_NE(first->GetFramebuffer(), nullptr);
  EXPECT_GT(first->GetDuration(), 0);
  // The file has no animation 5. Such a request still gets a handle, a new one each time and not
  // shared, with index -1 and nothing to draw. It counts as a use all the same, which makes 2 + 2
  // = 4.
  TModel3DAnimation* invalid = registry.GetAnimation(Path(kAnimated), 5);
  TModel3DAnimation* invalidAgain = registry.GetAnimation(Path(kAnimated), 5);
  EXPECT_NE(invalid, invalidAgain);
  EXPECT_EQ(invalid->GetIndex(), -1);
  EXPECT_EQ(invalid->GetDuration(), 0);
  EXPECT_EQ(invalid->GetName(), L"");
  EXPECT_EQ(invalid->GetFramebuffer(), nullptr);
  EXPECT_EQ(model->GetUseCount(), 4);
  registry.ReleaseAnimation(invalid);
  registry.ReleaseAnimation(invalidAgain);
  // Three of the four uses are returned here; the handle behind first and second stays alive with
  // the one reference left.
  registry.ReleaseAnimation(second);
  EXPECT_EQ(first->GetReferences(), 1);
  EXPECT_EQ(model->GetUseCount(), 1);
  registry.ReleaseAnimation(first);
  EXPECT_FALSE(model->HoldsAnimations());
  EXPECT_TRUE(registry.Contains(Path(kAnimated)));  // releasing handles keeps the model
}

TEST_F(ModelFrames, AHandleOutlivesTheRemovalOfItsModel) {
  TModel3DRegistry& registry = TModel3DRegistry::GetInstance();
  ASSERT_NE(registry.Load(Path(kAnimated), outfit, false), nullptr);
  ASSERT_TRUE(registry.Prepare(Path(kAnimated)));
  TModel3DAnimation* held = registry.GetAnimation(Path(kAnimated), 0);
  // A reload and the game's unloading both used to leave the handle pointing at a deleted model.
  ASSERT_NE(registry.Load(Path(kAnimated), outfit, true), nullptr);
  TModel3DRegistry::DestroyAll();
  // Updating and drawing through the handle must still work on the old model, which therefore has
  // to outlive its removal from the registry.
  held->Update(90);
  uint32_t frame = 0;
  held->Draw(40, &frame, 0);
  EXPECT_GT(Covered(*held->GetModel()), 1000);
  // The registry is fetched anew after DestroyAll instead of through the reference taken at the
  // start.
  TModel3DRegistry::GetInstance().ReleaseAnimation(held);  // the retired model goes with it (LeakSanitizer)
  EXPECT_FALSE(TModel3DRegistry::GetInstance().Contains(Path(kAnimated)));
}

TEST_F(ModelFrames, APreparationThatFailsRemovesTheModel) {
  TModel3DRegistry& registry = TModel3DRegistry::GetInstance();
  ASSERT_NE(registry.Load(Path(kCube), outfit, false), nullptr);
  // Only the global pointer is cleared; backEnd_ still owns the back end, and TearDown destroys it
  // as usual.
  gGraphicsSubSystem = nullptr;  // nothing to prepare on
  EXPECT_FALSE(registry.Prepare(Path(kCube)));
  EXPECT_FALSE(registry.Contains(Path(kCube)));
}

// Needs no graphics and no model: the handle is built on null and only does arithmetic.
TEST(ModelAnimationHandle, DurationsFollowTheSpeedTheRateOrFifteen) {
  TModel3DAnimation handle(nullptr);
  handle.SetDuration(30);
  struct TCase {
    double stored;
    double speed;
    int64_t milliseconds;
  };
  // The 30 ticks are divided by the given speed, else by the stored rate, else by 15: 30 / 25 is
  // 1200 ms, 30 / 15 is 2000 ms, and a speed of 60 overrides the stored 25 and gives 500 ms.
  for (const TCase& c : {TCase{25, 0, 1200}, TCase{0, 0, 2000}, TCase{25, 60, 500}}) {
    handle.SetTicksPerSecond(c.stored);
    EXPECT_EQ(handle.GetAnimationDuration(c.speed), c.milliseconds) << c.stored << " " << c.speed;
  }
}

}  // namespace
