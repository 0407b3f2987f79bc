// The game control's side of a scene change.
#include "app/services/game_scene_host.h"

#include "app/cursor_control.h"
#include "app/game_control.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/qelobjlist.h"
#include "scene/scene.h"
#include "scene/scene_context.h"
#include "sound/soundinterface.h"

// Carries out a scene change's effects on the rest of the game: sound, cursor, character positions
// and scrolling. The sound calls do nothing when the control has no sound interface, so a scene
// change also runs without sound. SceneChangeEnded is the closing step, which brings the scroller
// and the behaviours into line with the new scene.
TQelObjRef TGameSceneHost::GetGameObject() { return control_.GetGame().GetGameObjectRef(); }

void TGameSceneHost::FadeOutSounds(int32_t ms) {
  if (TSoundInterface* sound = control_.GetSoundInterface()) sound->FadeAllSounds(ms, 0);
}

void TGameSceneHost::StopMusic(bool fade) {
  if (TSoundInterface* sound = control_.GetSoundInterface()) sound->StopMusic(fade);
}

void TGameSceneHost::PlayMusic(const TQelObjRef& scene, int32_t fadeMs) {
  if (TSoundInterface* sound = control_.GetSoundInterface())
    sound->Play(scene.GetPath(fSceneBackgroundMusic), TQelObjRef(), scene.GetInt(fSceneMusicVolume),
                scene.GetInt(fSceneMusicBalance), true, SoundCategoryMusic, fadeMs, 0);
}

void TGameSceneHost::SetSceneBuses(const TQelObjRef& scene) {
  TSoundInterface* sound = control_.GetSoundInterface();
  // Leaves before the scene's bus list is read, as there is nobody to hand it to.
  if (!sound) return;
  TQelObjList list;
  // The buses keep the order in which the scene stores them.
  scene.GetLinkList(fSceneAudioBusses, kStoredOrder, list);
  std::vector<TQelObjRef> buses;
  for (TQuenvalineObject* bus : list) buses.emplace_back(*bus);
  sound->SetSceneBuses(buses);
}

void TGameSceneHost::SetCursorShown(bool shown) { control_.GetCursorControl().shown = shown; }

void TGameSceneHost::PlaceCharacter(TGScene& scene, const TQelObjRef& character, TPoint position, int32_t direction) {
  TSceneGameControl* game = scene.GetContext().control;
  TSceneCharacters* access = scene.GetContext().characters;
  // Both are needed: one lists the running characters, the other tells which data object each
  // stands for.
  if (!game || !access) return;
  // Characters are matched by their data reference. If none of the running ones has that data,
  // nothing is moved.
  for (TGCharacter* running : game->GetCharacters())
    if (access->GetData(running) == character) scene.SetCharacterPosition(running, scene, position, direction);
}

void TGameSceneHost::SceneChangeEnded() {
  control_.DropNextClick();
  // The link is read anew here, so a scroll character set during the change is the one followed.
  control_.GetScroller().RetargetScroll(control_.GetGame().GetGameObjectRef().GetLink(fGameScrollCharacter));
  control_.GetGameBehaviours().ForEach([](TCountedBehaviour& behaviour) { behaviour.SceneChanged(); });
}
