// Scene changes: the queue, the fade phases of each effect, the switch and the scene draw.
#include "app/scene_control.h"

#include "app/frame_renderer.h"
#include "app/frame_ticks.h"
#include "data/game/game_fields.h"
#include "data/game/game_settings.h"
#include "ecs/draw_pass.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/characters/character.h"
#include "scene/scene.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs scene changes one at a time from a queue whose front entry is the change under way and
// stays there until it ends. StartNextChange reads the game's fade effect and either switches at
// once or starts phase 0. DrawTransition then advances by frame time, calling SwitchScene after
// phase 0 and EndSceneChange after phase 1, which starts the next entry. For the crossfading
// effects the old scene stays alive beside the new one until the change ends, and Draw renders
// both. Sound, cursor and character placement go through the host.
constexpr int32_t kSoundFadeAtOnceMs = 20;
constexpr int32_t kMusicStopFadeMs = 1000;
constexpr int32_t kFadeTunnel = 9;

// A scene without a scroll component gives a default point; fractions are cut off towards zero.
TPoint ScrollOf(const TGScene& scene) {
  const RSceneScroll* scroll = scene.GetEntityRegistry().Get<RSceneScroll>(scene.GetEntity());
  if (!scroll) return TPoint();
  return TPoint(static_cast<int32_t>(scroll->scrollX), static_cast<int32_t>(scroll->scrollY));
}

void SetSceneData(THScene& scene, const TQelObjRef& data) {
  // The order keeps observation and reference on the same object: the old data is let go before
  // the reference changes, the new data is observed after.
  scene.StopObserving();
  static_cast<TQelObjRef&>(scene) = data;
  scene.Observe(data);
}

}  // namespace

// The first scene is built here from context_, so context_ must stay declared before
// currentScene_: members are initialised in declaration order.
TSceneControl::TSceneControl(TSceneChangeHost& host, const TComponentContext& components)
    : host_(host), context_{components}, currentScene_(std::make_unique<THScene>(context_)) {
  switchState_.positionToApply = TFloatPoint{-1.0f, -1.0f};
}

TSceneControl::~TSceneControl() = default;

TGScene* TSceneControl::GetCurrentScene() const { return currentScene_.get(); }

void TSceneControl::DetachCharacters() {
  if (previousScene_) previousScene_->DetachCharacters();
  currentScene_->DetachCharacters();
}

// Draw sets drawingPrevious_ only around the old scene's pass, so code called from that pass gets
// the scene it is being drawn for.
TGScene* TSceneControl::GetDrawnScene() const {
  return drawingPrevious_ && previousScene_ ? previousScene_.get() : currentScene_.get();
}

TQelObjRef TSceneControl::GetCurrentSceneData() const { return *currentScene_; }

EntityId TSceneControl::GetSceneEntity() const { return currentScene_->GetEntity(); }

void TSceneControl::SetCurrentSceneData(const TQelObjRef& scene) { SetSceneData(*currentScene_, scene); }

int32_t TSceneControl::Effect() const { return host_.GetGameObject().GetInt(fGameFadeEffect); }

int32_t TSceneControl::Delay() const { return host_.GetGameObject().GetInt(fGameFadeDelay); }

void TSceneControl::QueueSceneChange(bool fade, const TQelObjRef& scene, const TQelObjRef& character, TPoint position,
                                     int32_t direction, bool ignoreContinueMusic) {
  queue_.push_back({fade, scene, character, position, direction, ignoreContinueMusic});
  // While a change runs the request only waits, and EndSceneChange picks it up. Otherwise it
  // starts now, and without a fade the whole switch is done before this returns.
  if (!changing_) StartNextChange();
}

void TSceneControl::ChangeScene(const TQelObjRef& scene, bool fade, bool ignoreContinueMusic) {
  if (scene.IsNull()) return;
  QueueSceneChange(fade, scene, TQelObjRef(), TPoint(0, 0), -1, ignoreContinueMusic);
}

void TSceneControl::ChangeSceneWithCharacter(const TQelObjRef& character, const TQelObjRef& scene, bool fade,
                                             TPoint position, int32_t direction) {
  if (scene.IsNull()) return;
  // The current character is looked up when the change is requested, not when it runs, so a later
  // change of that link does not affect a waiting entry.
  const TQelObjRef placed = character.IsNull() ? host_.GetGameObject().GetLink(fGameCurrentCharacter) : character;
  QueueSceneChange(fade, scene, placed, position, direction, false);
}

void TSceneControl::BeamCharacterToObject(const TQelObjRef& character, const TQelObjRef& object, bool fade,
                                          int32_t direction) {
  // The object's parent is taken as the target scene; an object without a parent is ignored.
  const TQelObjRef scene = object.GetParent();
  if (scene.IsNull()) return;
  if (direction == -1) direction = OppositeDirection(object.GetInt(fObjectDirection));
  const TQelObjRef placed = character.IsNull() ? host_.GetGameObject().GetLink(fGameCurrentCharacter) : character;
  QueueSceneChange(fade, scene, placed, object.GetPoint(fObjectPosition), direction, false);
}

void TSceneControl::StartPhase(int32_t phase, int32_t duration) {
  fadePhase_ = phase;
  // Makes the next DrawTransition take the start time again, so time spent building and starting a
  // scene does not shorten the fade.
  restartClock_ = true;
  fadeStart_ = FrameTicks();
  fadeDuration_ = duration;
}

void TSceneControl::StartNextChange() {
  // A reference into the queue: the SwitchScene calls below may end the change and erase this
  // entry, so it must not be used after them.
  const TPendingSceneChange& request = queue_.front();
  const int32_t effect = Effect();
  const int32_t delay = Delay();
  changing_ = true;
  host_.SetCursorShown(false);
  // Overwrites the target's music path with the current scene's, so that SwitchScene finds the
  // same track in the new scene. It has to happen while currentScene_ is still the old one.
  if (!request.ignoreContinueMusic && request.scene.GetBool(fSceneContinueMusic)) {
    TQelObjRef target = request.scene;
    target.SetPath(fSceneBackgroundMusic, currentScene_->GetPath(fSceneBackgroundMusic), smChangedSilent);
  }
  // Taken only on the way from a normal scene into a menu, and before the switch replaces
  // currentScene_.
  if (!currentScene_->IsMenu() && request.scene.GetBool(fSceneIsMenu)) GetFrameRenderer().CaptureScreenshot();
  if (effect == eFadeNo || !request.fade) {
    host_.FadeOutSounds(kSoundFadeAtOnceMs);
    SwitchScene();
    return;
  }
  if (effect == eFadeOut)
    host_.FadeOutSounds(delay);
  else if (effect == eFadeInAndOut || effect == eTunnelEffect)
    host_.FadeOutSounds(delay / 2);
  // Must come before the switches below: SwitchScene starts phase 1 itself, and for effects other
  // than eFadeInAndOut it takes the length from fadeDuration_.
  StartPhase(0, delay);
  switch (effect) {
    case eFadeOut:
      break;
    case eFadeIn:
      SwitchScene();
      break;
    case eFadeInAndOut:
      // Each half gets half the delay: 1000 ms is 500 out and 500 in.
      fadeDuration_ = delay / 2;
      break;
    default:
      // Set before the switch, which would otherwise end and delete the old scene instead of
      // keeping it for Draw.
      crossfade_ = true;
      SwitchScene();
      break;
  }
}

void TSceneControl::RememberLeftScene(const TGScene& scene) {
  switchState_.previousWasMenu = scene.IsMenu();
  lastScroll_ = ScrollOf(scene);
}

void TSceneControl::SwitchScene() {
  if (queue_.empty()) return;
  // A copy, because the calls below may queue further changes, and a growing vector moves its
  // entries.
  const TPendingSceneChange request = queue_.front();
  const int32_t effect = Effect();
  const int32_t delay = Delay();
  previousScene_ = std::move(currentScene_);
  const TPoint leftScroll = ScrollOf(*previousScene_);
  switchState_.currentScroll = TFloatPoint{static_cast<float>(leftScroll.x), static_cast<float>(leftScroll.y)};
  currentScene_ = std::make_unique<THScene>(context_);
  SetSceneData(*currentScene_, request.scene);
  host_.GetGameObject().SetLink(fGameCurrentScene, request.scene, false);
  if (!request.character.IsNull())
    host_.PlaceCharacter(*currentScene_, request.character, request.position, request.direction);
  // In a crossfade the old scene lives on until EndSceneChange. Otherwise it goes now, and its
  // menu flag and scroll are kept before it is ended and deleted.
  if (crossfade_) {
    currentScene_->UpdateCharacters();
  } else {
    RememberLeftScene(*previousScene_);
    previousScene_->StopObserving();
    previousScene_->End();
    previousScene_.reset();
  }
  currentScene_->Start();
  host_.SetSceneBuses(request.scene);
  if (!request.scene.GetPath(fSceneBackgroundMusic).IsSet())
    host_.StopMusic(effect != eFadeOut);
  else
    host_.PlayMusic(request.scene, effect == eFadeInAndOut ? delay / 2 : delay);
  // Only a faded change with an effect that shows the new scene coming in has a phase 1; the
  // others end here.
  if (effect != eFadeNo && effect != eFadeOut && request.fade) {
    StartPhase(1, effect == eFadeInAndOut ? delay / 2 : fadeDuration_);
    return;
  }
  EndSceneChange();
}

void TSceneControl::EndSceneChange() {
  if (queue_.empty()) return;
  if (previousScene_) {
    if (crossfade_) {
      previousScene_->End();
      previousScene_->StopObserving();
    }
    RememberLeftScene(*previousScene_);
    previousScene_.reset();
  }
  crossfade_ = false;
  host_.SetCursorShown(!host_.GetGameObject().GetBool(fGameHideCursor));
  changing_ = false;
  host_.SceneChangeEnded();
  // The entry is removed only now, so GetQueuedChanges counts the running change too. If the next
  // one has no fade, it runs to its end inside this call.
  queue_.erase(queue_.begin());
  if (!queue_.empty()) StartNextChange();
}

void TSceneControl::DrawTransition() {
  if (!changing_) return;
  const uint32_t now = FrameTicks();
  if (restartClock_) {
    fadeStart_ = now;
    restartClock_ = false;
  }
  // With 250 of 500 ms gone t is 0.5. A zero duration divides to infinity, or to NaN when no time
  // has passed, and both give 1. The clamp makes the end exactly 1.0f, which the equality tests
  // below rely on.
  const float quotient = static_cast<float>(now - fadeStart_) / static_cast<float>(fadeDuration_);
  const float t = std::isnan(quotient) ? 1.0f : std::min(quotient, 1.0f);
  const int32_t effect = Effect();
  TFrameRenderer& renderer = GetFrameRenderer();
  if (fadePhase_ == 1) {
    if (effect == eFadeIn || effect == eFadeInAndOut) {
      renderer.DrawFade(1, t);
    } else if (effect == eTunnelEffect) {
      const TQelObjRef game = host_.GetGameObject();
      renderer.SetFadeCenters(game.GetPoint(fGameFadeCenter), game.GetPoint(fGameFadeInCenter),
                              game.GetInt(fGameFadeRadius));
      renderer.DrawFade(kFadeTunnel, t);
    } else {
      renderer.DrawFade(effect, t);
    }
    if (t == 1.0f) EndSceneChange();
    return;
  }
  // Phase 0 draws a fade only for the two effects that fade the old scene out.
  if (effect == eFadeOut || effect == eFadeInAndOut) renderer.DrawFade(2, t);
  if (t == 1.0f) SwitchScene();
}

void TSceneControl::FinishTransition() {
  if (!changing_) return;
  if (fadePhase_ == 0) {
    SwitchScene();
    // A change without a fade-in ended inside the switch.
    if (!changing_) return;
  }
  EndSceneChange();
}


void TSceneControl::Draw() {
  TFrameRenderer& renderer = GetFrameRenderer();
  // The old scene is drawn as frame 1 and the new one as frame 2; the closing call with 0 depends
  // on the same condition and must stay paired with them.
  if (crossfade_ && previousScene_) {
    renderer.BeginFrame(true, 1);
    drawingPrevious_ = true;
    DrawEntities(context_.components.registry, previousScene_->GetEntity());
    drawingPrevious_ = false;
    renderer.BeginFrame(true, 2);
  }
  DrawEntities(context_.components.registry, currentScene_->GetEntity());
  if (crossfade_ && previousScene_) renderer.BeginFrame(false, 0);
}

bool TSceneControl::GetSaveState(TQelObjRef& scene, TPoint& scroll) const {
  // The scene is the last normal one in either case. Only the scroll depends on the menu: under
  // one it is the value kept for the return, else the live scroll.
  scene = switchState_.lastNormalScene;
  const bool menu = GetDrawnScene()->IsMenu();
  scroll = menu ? TPoint(static_cast<int32_t>(switchState_.restoreAfterMenu.x),
                         static_cast<int32_t>(switchState_.restoreAfterMenu.y))
                : ScrollOf(*currentScene_);
  return menu;
}
