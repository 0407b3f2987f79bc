// Parts that play and control sounds, music, audio busses and volumes.
#include <algorithm>

#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/parts/flow_parts.h"
#include "actions/parts/part_fields.h"
#include "actions/running_actions.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"
#include "sound/soundinterface.h"

namespace {

wxFileName PathOf(const TPartStep& step) { return step.part.GetPath(fActionPartPath); }


// Compares paths, so a sound file counts as music when the current scene names it as its
// background music.
bool IsCurrentMusic(const TPartStep& step, const wxFileName& path) {
  return path == step.control.GetCurrentSceneData().GetPath(fSceneBackgroundMusic);
}

// With 1 in the third number the part waits for the sound to end, otherwise it starts the sound
// and goes on. The flag keeps later passes from starting the sound again.
bool PlaySound(TPartStep& step) {
  TSoundInterface* sound = step.control.GetSound();
  if (step.skipMode || !sound) return false;
  const bool waits = AltInt2(step) == 1;
  if (waits && Flag(step)) {
    // The wait goes by path and not by id, so another playing of the same file also holds the
    // part.
    if (sound->IsPlayingByPath(PathOf(step))) return true;
    SetFlag(step, false);
    return false;
  }
  const int id = sound->Play(PathOf(step), step.part.GetLink(fActionPartLink), Int(step), AltInt(step), false,
                             SoundCategorySound, 0, 0);
  // -1 means that no sound was started, so there is nothing to wait for.
  if (!waits || id == -1) return false;
  step.action.SetInt(fActionSavedValue, id, smChanged);
  SetFlag(step, true);
  return true;
}

bool PlayLoopedSound(TPartStep& step) {
  TSoundInterface* sound = step.control.GetSound();
  // A loop has no end to wait for, so the part goes on at once.
  if (!step.skipMode && sound)
    sound->Play(PathOf(step), step.part.GetLink(fActionPartLink), Int(step), AltInt(step), true, SoundCategorySound,
                0, 0);
  return false;
}

bool StopSound(TPartStep& step) {
  // Not tied to skipMode: a skip also stops the sound.
  if (TSoundInterface* sound = step.control.GetSound()) sound->StopSoundByPath(PathOf(step));
  return false;
}

bool ChangeSoundSettings(TPartStep& step) {
  TSoundInterface* sound = step.control.GetSound();
  if (!sound) return false;
  const wxFileName path = PathOf(step);
  // The call below sets the loop state along with volume and balance, so the present state is
  // looked up and handed back. The current music is passed as looping; a path with no sound id is
  // passed as not looping.
  bool loop = true;
  if (!IsCurrentMusic(step, path)) {
    const int id = sound->GetSoundId(path);
    loop = id != -1 && sound->GetLoopOf(id);
  }
  sound->SetSoundPropertiesByPath(path, Int(step), AltInt(step), 0, loop, 0);
  return false;
}

bool WaitOnSound(TPartStep& step) {
  TSoundInterface* sound = step.control.GetSound();
  // Needs no flag, since it starts nothing: each pass asks afresh whether the file is playing.
  return !step.skipMode && sound && sound->IsPlayingByPath(PathOf(step));
}

bool FadeSound(TPartStep& step) {
  TSoundInterface* sound = step.control.GetSound();
  if (!sound) return false;
  const wxFileName path = PathOf(step);
  const int id = sound->GetSoundId(path);
  // With no sound under that path there is nothing to fade.
  if (id == -1) return false;
  // A skip leaves no time for a fade, so the final volume is set at once and the balance is kept.
  if (step.skipMode) sound->SetSoundProperties(id, Int(step), sound->GetBalanceOf(id), 0, IsCurrentMusic(step, path), 0);
  else sound->FadeTo(id, AltInt(step), Int(step), true);
  return false;
}

bool FadeBus(TPartStep& step) {
  TSoundInterface* sound = step.control.GetSound();
  const TQelObjRef bus = step.part.GetLink(fActionPartLink);
  if (!sound || bus.IsNull()) return false;
  // 0 starts the bus, any other number stops it; both take the same two numbers in the same order.
  if (Int(step) == 0) sound->StartBus(bus, AltInt2(step), AltInt(step));
  else sound->StopBus(bus, AltInt2(step), AltInt(step));
  return false;
}

bool Contains(const TQelObjList& list, const TQelObjRef& object) {
  return std::any_of(list.begin(), list.end(), [&](TQuenvalineObject* o) { return TQelObjRef(*o) == object; });
}

bool SetMusic(TPartStep& step) {
  TQelObjRef scene = step.part.GetLink(fActionPartLink);
  const TQelObjRef current = step.control.GetCurrentSceneData();
  if (scene.IsNull()) scene = current;
  if (scene.IsNull()) return false;
  // Volume and balance are stored ahead of the path test below, so they change even when the music
  // stays the same.
  scene.SetInt(fSceneMusicVolume, Int(step), smChangedSilent);
  scene.SetInt(fSceneMusicBalance, AltInt(step), smChangedSilent);
  const wxFileName path = PathOf(step);
  if (step.skipMode) {
    // Has to be tested before the path is overwritten. A scene whose music stays the same is not
    // put on the list of changed scenes.
    if (path == scene.GetPath(fSceneBackgroundMusic)) return false;
    // The skip's end starts the music of the scenes it changed.
    if (!Contains(step.record.changedScenes, scene)) step.record.changedScenes.PushBack(scene, false);
    scene.SetPath(fSceneBackgroundMusic, path, smChangedSilent);
    return false;
  }
  scene.SetPath(fSceneBackgroundMusic, path, smChangedSilent);
  TSoundInterface* sound = step.control.GetSound();
  // Music is heard only for the scene on view; for another scene the part just stores the
  // settings.
  if (sound && scene == current)
    sound->Play(path, TQelObjRef(), scene.GetInt(fSceneMusicVolume), scene.GetInt(fSceneMusicBalance), false,
                SoundCategoryMusic, AltInt2(step), 0);
  return false;
}

bool SetVolume(TPartStep& step) {
  TSoundInterface* sound = step.control.GetSound();
  if (!sound) return false;
  const int32_t selector = Int(step);
  int current = 0;
  switch (selector) {
    case 0: current = sound->GetSoundVolume(); break;
    case 1: current = sound->GetMusicVolume(); break;
    case 2: current = sound->GetSpeechVolume(); break;
    case 3: current = sound->GetMovieVolume(); break;
    case 4: current = sound->GetGlobalVolume(); break;
    // Leaving here also guards the array lookup further down, which has room for selectors 0 to 4.
    default: return false;
  }
  // Any operation other than 0 (set), 1 (add) and 2 (subtract) keeps the current level.
  int64_t value = current;
  switch (AltInt(step)) {
    case 0: value = AltInt2(step); break;
    case 1: value = int64_t{current} + AltInt2(step); break;
    case 2: value = int64_t{current} - AltInt2(step); break;
    default: break;
  }
  const int level = static_cast<int>(std::clamp<int64_t>(value, 0, 100));
  // -1 leaves a level as it was.
  int levels[5] = {-1, -1, -1, -1, -1};  // music, sound, speech, movie, global
  const int slot[5] = {1, 0, 2, 3, 4};   // by selector
  // The part counts sound as 0 and music as 1, while SetVolumes takes music first, hence the
  // mapping. Selector 0 at level 80 with 30 added gives 110, clamped to 100, and levels becomes
  // -1, 100, -1, -1, -1.
  levels[slot[selector]] = level;
  sound->SetVolumes(levels[0], levels[1], levels[2], levels[3], levels[4]);
  return false;
}

}  // namespace

const TPartHandlerEntry kSoundParts[] = {
    {acPlaySound, PlaySound},
    {acPlayLoopedSound, PlayLoopedSound},
    {acStopSound, StopSound},
    {acChangeSoundSettings, ChangeSoundSettings},
    {acWaitonSound, WaitOnSound},
    {acFadeSound, FadeSound},
    {acFadeBus, FadeBus},
    {acSetMusic, SetMusic},
    {acSetVolume, SetVolume},
};
const size_t kSoundPartCount = std::size(kSoundParts);
