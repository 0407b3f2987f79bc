// The scene's light map: loading, the cross-fade from the previous one, and the colour it
// gives an entity at a scene position.
#include "scene/scene.h"

#include "assets/pictures/pictureio.h"
#include "base/clock.h"
#include "base/color.h"
#include "data/game/game_fields.h"
#include "scene/component_context.h"
#include "scene/scene_context.h"
#include "scene/scene_host.h"

#include <algorithm>

// A fade has to be set with SetLightMapFade before this call. Only then, and with a map already
// loaded, is the old map kept for blending; otherwise it is dropped and the fade cleared.
void TGScene::LoadLightMap() {
  if (!lightMap_) lightMap_ = std::make_unique<TPictureIO>();
  if (lightMapFadeDuration_ <= 0 || !lightMap_->GetPath().IsSet()) {
    lightMap_ = std::make_unique<TPictureIO>();
    lightMapFadeDuration_ = 0;
    lightMapFadeElapsed_ = 0;
  } else {
    previousLightMap_ = std::move(lightMap_);
    // The old map may differ in size, so its scale has to be kept with it before the new one is
    // computed.
    previousLightMapScale_ = lightMapScale_;
    lightMap_ = std::make_unique<TPictureIO>();
  }
  const TString path = GetPath(fSceneLightMap).GetFullPath();
  if (path.empty()) {
    lightMap_.reset();
    return;
  }
  // A failed load drops the old map too, which leaves the scene with its plain brightness.
  if (!lightMap_->LoadFile(path, eLoadDecodeOnly)) {
    lightMap_.reset();
    previousLightMap_.reset();
    return;
  }
  TSize reference;
  if (TSceneGameControl* control = context_.control)
    if (TQuenvalineObject* game = control->GetGameObject())
      reference = TSize(game->GetPoint(fGameWindowResolution).x, game->GetPoint(fGameWindowResolution).y);
  // The background's size takes precedence over the window resolution, separately for width and
  // height.
  if (picture_->GetWidth() > 0) reference.width = picture_->GetWidth();
  if (picture_->GetHeight() > 0) reference.height = picture_->GetHeight();
  // Map pixels per scene unit: a map 400 wide on a background 800 wide gives 0.5, so scene x 300
  // reads column 150.
  lightMapScale_ = {static_cast<float>(lightMap_->GetWidth()) / static_cast<float>(reference.width),
                    static_cast<float>(lightMap_->GetHeight()) / static_cast<float>(reference.height)};
}

void TGScene::SetLightMapFade(int32_t durationMs) {
  lightMapFadeDuration_ = durationMs;
  lightMapFadeElapsed_ = 0;
}

// The first step after a reset counts 0 ms, since there is no earlier tick to measure from. With a
// fade of 100 ms, calls at ticks 1000, 1016 and 1200 bring the elapsed time to 0, 16 and 66.
void TGScene::AdvanceLightMapFade() {
  if (lightMapFadeDuration_ < 1) return;
  const int64_t now = static_cast<int64_t>(GetTicks());
  const int64_t delta = lightMapFadeTick_ == -1 ? 0 : now - lightMapFadeTick_;
  lightMapFadeTick_ = now;
  lightMapFadeElapsed_ += static_cast<int32_t>(std::min<int64_t>(delta, 50));
  // The fade ends only once the time has passed the duration, so the blend factor in GetLightColor
  // stays within 0..1.
  if (lightMapFadeElapsed_ <= lightMapFadeDuration_) return;
  lightMapFadeDuration_ = 0;
  lightMapFadeElapsed_ = 0;
  previousLightMap_.reset();
  previousLightMapScale_ = {0.0f, 0.0f};
  // Without this the next fade would measure its first step from the end of this one.
  lightMapFadeTick_ = -1;
}

// Without pixels the answer is white, with the brightness not applied. Positions outside the map
// take the nearest edge pixel.
uint32_t TGScene::LookUpLight(const TPictureIO& map, const std::pair<float, float>& scale, const TPoint& position,
                              float brightness) const {
  if (!map.GetPixels() || map.GetBufferWidth() <= 0 || map.GetBufferHeight() <= 0) return 0xFFFFFF;
  const int32_t x = std::clamp(TruncateToInt(static_cast<float>(position.x) * scale.first), 0, map.GetBufferWidth() - 1);
  const int32_t y = std::clamp(TruncateToInt(static_cast<float>(position.y) * scale.second), 0, map.GetBufferHeight() - 1);
  // A brightness stored below 0 would wrap the channels.
  return map.GetColorAt(TPoint(x, y), std::max(brightness, 0.0f));
}

// Takes the colour from the map or the brightness, blends in the old map during a fade, and lets
// the light-map hook replace the result. Brightness is already applied when the hook sees the
// colour.
uint32_t TGScene::GetLightColor(const TQelObjRef& object, const TPoint& position) {
  const float brightness = GetBrightness();
  const bool hasMap = lightMap_ && lightMap_->GetPath().IsSet();
  uint32_t color = 0;
  if (!hasMap) {
    // A brightness stored outside 0..100 would spill into the neighbouring channel.
    const uint32_t v = static_cast<uint32_t>(std::clamp(TruncateToInt(brightness * 255.0f), 0, 255));
    // Brightness 0.5 gives 127.5, cut to 127, and so 0xFF7F7F7F.
    color = 0xFF000000u | v << 16 | v << 8 | v;
  } else {
    color = LookUpLight(*lightMap_, lightMapScale_, position, brightness);
  }
  // The nonzero duration also guards the division below.
  if (hasMap && lightMapFadeDuration_ != 0 && previousLightMap_ && previousLightMap_->GetPath().IsSet()) {
    const uint32_t old = LookUpLight(*previousLightMap_, previousLightMapScale_, position, brightness);
    const float t = static_cast<float>(lightMapFadeElapsed_) / static_cast<float>(lightMapFadeDuration_);
    color = LerpColor(color, old, t);
  }
  TSceneRuntime* runtime = context_.components.runtime;
  if (!runtime) return color;
  const float in[3] = {static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>(color >> 8 & 0xFF) / 255.0f,
                       static_cast<float>(color >> 16 & 0xFF) / 255.0f};
  float out[3] = {0.0f, 0.0f, 0.0f};
  if (!runtime->CallLightmapHook(object, in, out)) return color;
  const auto channel = [](float value) { return static_cast<uint32_t>(TruncateToInt(value * 255.0f)) & 0xFF; };
  // Packed with red lowest, as the channels were unpacked for the hook; alpha is 0 here, even
  // without a light map.
  return channel(out[0]) | channel(out[1]) << 8 | channel(out[2]) << 16;
}
