// The script commands' view of the game control.
#include "app/services/game_command_host.h"

#include "actions/animation/animation_models.h"
#include "actions/animation/running_animations.h"
#include "app/game_control.h"
#include "app/game_controllers.h"
#include "base/easing.h"
#include "base/matrix.h"
#include "data/game/game_tables.h"
#include "ecs/animation_rect.h"
#include "ecs/render_components.h"
#include "scene/characters/character.h"
#include "scene/scene.h"

// Carries out script commands by passing them to the game control's Lua handlers, interaction,
// main loop, controller, scroller, animations and current scene. Handler and timing calls are
// plain forwards. The queries look up a running object or scene first and report a miss through
// false, null, a default-made reference or kNoEntity, while the skeleton setters do nothing on a
// miss. Lookups are made afresh on each call, and no result is stored here.
void TGameCommandHost::AddMainLoopHandler(const std::string& name) { control_.GetLuaHandlers().AddMainLoopHandler(name); }
void TGameCommandHost::RemoveMainLoopHandler(const std::string& name) { control_.GetLuaHandlers().RemoveMainLoopHandler(name); }
void TGameCommandHost::AddActionAreaHandler(const std::string& name) { control_.GetLuaHandlers().AddActionAreaHandler(name); }
void TGameCommandHost::RemoveActionAreaHandler(const std::string& name) { control_.GetLuaHandlers().RemoveActionAreaHandler(name); }

void TGameCommandHost::AddMouseEventHandler(const TString& name, const std::vector<int>& kinds) {
  control_.GetLuaHandlers().AddMouseEventHandler(name, kinds);
}
void TGameCommandHost::RemoveMouseEventHandler(const TString& name) { control_.GetLuaHandlers().RemoveMouseEventHandler(name); }
void TGameCommandHost::AddKeyEventHandler(const TString& name) { control_.GetLuaHandlers().AddKeyEventHandler(name); }
void TGameCommandHost::RemoveKeyEventHandler(const TString& name) { control_.GetLuaHandlers().RemoveKeyEventHandler(name); }
void TGameCommandHost::AddEngineEventHandler(const TString& name) { control_.GetLuaHandlers().AddEngineEventHandler(name); }
void TGameCommandHost::RemoveEngineEventHandler(const TString& name) { control_.GetLuaHandlers().RemoveEngineEventHandler(name); }

void TGameCommandHost::SetActionTextHookName(const TString& name) { control_.GetInteraction().SetActionTextHook(name); }

bool TGameCommandHost::AddLuaVariableTween(const TTween& tween, const std::string& target) {
  return control_.GetMainLoop().AddLuaTween(tween, target);
}

void TGameCommandHost::SetAxisMouseMove(const TPoint& position, int threshold, int acceleration) {
  control_.GetGameController().SetCursorVelocityFromAxes(position.x, position.y, threshold, acceleration);
}

void TGameCommandHost::SetAxisCharacterMove(const TPoint& position, int threshold) {
  control_.GetGameController().SetWalkVectorFromAxes(position.x, position.y, threshold);
}

void TGameCommandHost::AddCallbackTween(int32_t ease, bool loop, bool pingPong, double durationMs, int reference) {
  // The values 0.0 and 1.0 are fixed here; the caller chooses only the easing, the repetition and
  // the duration.
  control_.GetMainLoop().AddLuaCallbackTween(TTween(GetEaseFunction(ease), loop, pingPong, 0.0, 1.0, durationMs),
                                             reference);
}

bool TGameCommandHost::AddDelayedString(const std::string& code, double delayMs) {
  return control_.GetMainLoop().AddDelayedLuaString(code, delayMs);
}

// The reference is handed on as a plain integer, and nothing here releases it.
bool TGameCommandHost::AddDelayedFunction(int reference, double delayMs) {
  return control_.GetMainLoop().AddDelayedLuaFunction(reference, delayMs);
}


bool TGameCommandHost::GetScrollPosition(TFloatPoint& position) {
  const RSceneScroll* scroll = control_.GetScroller().GetSceneScroll();
  // While no scene runs, position keeps its old value, so callers must test the result before
  // using it.
  if (!scroll) return false;
  position = TFloatPoint{scroll->scrollX, scroll->scrollY};
  return true;
}

void TGameCommandHost::SetScrollPosition(const TFloatPoint& position) {
  control_.GetScroller().SetScrollPosition(position.x, position.y);
}

TQelObjRef TGameCommandHost::InstantiateAnimation(const TQelObjRef& animation, bool reverse, float size) {
  const TGAnimation* started = control_.GetSession().animations.InstantiateAnimation(animation, reverse, size);
  // A null result from the start becomes a default-made reference, so the pointer is never
  // followed when nothing started.
  return started ? TQelObjRef(*started) : TQelObjRef();
}

bool TGameCommandHost::DrawAnimation(const TQelObjRef& active, float alpha, int32_t colour) {
  TGAnimation* animation = control_.GetSession().animations.FindRunningAnimationByActive(active);
  // Only an animation that is already running can be drawn; this call starts none.
  if (!animation) return false;
  animation->Draw(TMatrix3(), colour, -1, nullptr, alpha);
  return true;
}

// A character stands for its current animation; an animation object for its running instance.
TPictureIO* TGameCommandHost::GetCurrentFramePicture(const TQelObjRef& object, bool load) {
  TGAnimation* animation = nullptr;
  // The table id in the object's key picks the lookup, and the character branch needs two steps:
  // the running character, then its current animation. An object from another table matches no
  // branch and leaves the pointer null.
  if (object.GetKey().tableId == eCharacters) {
    const TGCharacter* character = control_.FindRunningCharacter(object);
    animation = character ? character->GetCurrentAnimationPointer() : nullptr;
  } else if (object.GetKey().tableId == eActiveAnimations) {
    animation = control_.GetSession().animations.FindRunningAnimationByActive(object);
  } else if (object.GetKey().tableId == eAnimations) {
    animation = control_.GetSession().animations.FindRunningAnimationByData(object);
  }
  // One test covers an object of another table, an object with nothing running and a character
  // without a current animation.
  if (!animation) return nullptr;
  // Loading has to come before the sprite is fetched, so that the picture returned is that of the
  // frame just loaded. With load false, or for an animation that isn't made of sprites, the
  // current sprite is returned as it stands.
  if (load && animation->IsSpriteAnimation()) animation->EnsureCurrentFrameLoaded();
  return animation->GetCurrentSprite();
}

bool TGameCommandHost::GetCharacterAnimation(const TQelObjRef& character, TQelObjRef& animation) {
  const TGCharacter* running = control_.FindRunningCharacter(character);
  if (!running) return false;
  // True means only that the character was found; whether it has a current animation is not
  // checked here.
  animation = running->GetCurrentAnimation();
  return true;
}

bool TGameCommandHost::GetCharacterFrameRect(const TQelObjRef& character, TRect& rect) {
  const TGCharacter* running = control_.FindRunningCharacter(character);
  if (!running) return false;
  // The rectangle comes from the character's entity in that character's own registry, and rect is
  // written only once the character is found.
  rect = GetEntityAnimationRect(running->GetEntityRegistry(), running->GetEntity());
  return true;
}

void TGameCommandHost::SetSkeletonTime(const TQelObjRef& active, float seconds) {
  // If no running animation matches the reference, the time is dropped without notice to the
  // caller.
  if (TGAnimation* animation = control_.GetSession().animations.FindRunningAnimationByActive(active)) animation->SetElapsedSeconds(seconds);
}

void TGameCommandHost::SetSkeletonAttachment(const TQelObjRef& active, const std::string& slot,
                                             const std::string& attachment) {
  TGAnimation* animation = control_.GetSession().animations.FindRunningAnimationByActive(active);
  // A missing animation and an animation without a skeleton both end up as null here, so the
  // attachment is set only when both exist.
  if (TAnimationSkeleton* skeleton = animation ? animation->GetSkeleton() : nullptr)
    skeleton->SetAttachment(slot, attachment);
}

EntityId TGameCommandHost::FindSceneObjectEntity(const TQelObjRef& object) {
  const TGScene* scene = control_.GetSceneControl()->GetCurrentScene();
  // Without a current scene the answer is kNoEntity, so callers need no scene test of their own.
  return scene ? scene->FindObjectEntity(object) : kNoEntity;
}
