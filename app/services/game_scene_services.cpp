// What the running scene asks of the game control and the running actions and animations.
#include "app/services/game_scene_services.h"

#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "app/cursor_control.h"
#include "app/game_control.h"
#include "commands/lua_engine_calls.h"
#include "assets/particles/particles.h"
#include "data/game/game_database.h"
#include "ecs/animation_rect.h"
#include "lua/lua_particles.h"
#include "scene/characters/character.h"
#include "scene/texts/text.h"

// Lets the running scene reach the game around it without knowing the game control's type.
// Requests go to the control's scroller, cursor, dialogs and texts, or to the session's running
// animations, and text suspension goes to free functions. The one thing stored besides the control
// is a list of character pointers, refilled from the roster on each request.
TQuenvalineObject* TGameSceneServices::GetGameObject() { return control_.GetGame().GetGameObjectRef().Get(); }

TSize TGameSceneServices::GetScreenSize() {
  TSize size;
  // The control fills both numbers through reference parameters, so the size must exist before the
  // call.
  control_.GetScreenSize(size.width, size.height);
  return size;
}

TSceneSwitchState& TGameSceneServices::GetSwitchState() { return control_.GetSceneControl()->GetSwitchState(); }

// A scene that starts without a kept position shows the game's scroll point (or its character).
void TGameSceneServices::ApplyDefaultScroll(TGScene&) { control_.GetScroller().JumpToScrollPoint(); }

void TGameSceneServices::UpdateInterfaces() { control_.UpdateInterfaces(false, nullptr); }

void TGameSceneServices::ShowCursor(const TQelObjRef& cursor) { control_.GetCursorControl().SetCursorByState(cursor); }

void TGameSceneServices::CancelInteraction() { control_.CancelInteraction(); }

void TGameSceneServices::ResetUsedItem() { control_.DropUsedItem(); }

void TGameSceneServices::AttachObjectTexts(TGScene& scene) { control_.GetTexts().ReattachObjectTexts(scene); }

TQelObjRef TGameSceneServices::GetOpenDialog() { return control_.GetCurrentDialog(); }

void TGameSceneServices::CloseDialog() { control_.CloseDialog(); }

void TGameSceneServices::StartDialog(const TQelObjRef& dialog) { control_.OpenDialog(dialog); }

// No savegame screenshot is kept in this build.
void TGameSceneServices::ReleaseKeptScreenshot() {}

TSoundInterface* TGameSceneServices::GetSoundInterface() { return control_.GetSoundInterface(); }

const std::vector<TGCharacter*>& TGameSceneServices::GetCharacters() {
  // The list is a member because a reference to it is returned. Each call empties and refills it,
  // so a caller must not ask again while looping over an earlier result, and should not keep that
  // result beyond the next call.
  characters_.clear();
  // The roster keeps ownership. These plain pointers are valid only while it holds the characters.
  for (const auto& character : control_.GetRoster().GetAll()) characters_.push_back(character.get());
  return characters_;
}


// Without the leading colons this would call the member itself and recurse without end. The same
// holds for the next method.
void TGameSceneServices::SuspendAllTexts() { ::SuspendAllTexts(); }
void TGameSceneServices::ResumeAllTexts() { ::ResumeAllTexts(); }
void TGameSceneServices::ResumeSpeakersInScene(const TQelObjRef& scene) {
  ::ResumeSpeakersInScene(control_.GetTextContext(), scene);
}

// Concerns animations that are already running for the owner when its entity becomes known, which
// is why the session's list is used.
void TGameSceneServices::BindRunningAnimationsToEntity(const TQelObjRef& owner, EntityId entity) {
  control_.GetSession().animations.BindRunningAnimationsToEntity(owner, entity);
}

void TGameSceneServices::UpdateAnimations(int32_t frameMs) { control_.GetSession().animations.UpdateAnimations(frameMs); }

// Made by the game's particle class, as a script would; the scene's entity owns the system.
TParticles* TGameSceneServices::CreateParticleSystem(const TString& settings) {
  // Ownership leaves the smart pointer here, so the caller must take charge of the returned system
  // or it is leaked.
  return NewParticleSystemFromText(ToUTF8(settings)).release();
}

// Both arrays are really plain pointers in C++, so the 3 is not checked: callers must provide
// three readable floats and three writable ones.
bool TGameSceneServices::CallLightmapHook(const TQelObjRef& object, const float in[3], float out[3]) {
  return CallLuaLightmapHook(object, in, out);
}

TRect TGameSceneServices::GetScaledFrameRect(const TQelObjRef& character) {
  const TGCharacter* running = control_.FindRunningCharacter(character);
  // A character that is not running yields a default rectangle and no error. For a running one the
  // rectangle is worked out from its entity in the registry.
  return running ? GetEntityAnimationRect(running->GetEntityRegistry(), running->GetEntity()) : TRect();
}
