// Savegame slot queries, the Lua action-area handlers' calls, and the pausing of the movies on
// scene entities.
#include "app/game_queries.h"

#include "actions/savegame_slot_codes.h"
#include "app/game_control.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "ecs/entity_registry.h"
#include "ecs/entity_view.h"
#include "ecs/render_components.h"
#include "lua/lua_run.h"
#include "scene/savegame_slots.h"
#include "scene/scene.h"

#include <algorithm>

// Answers savegame queries, reports action-area crossings to the Lua handlers, and pauses and
// resumes movies on scene entities. Savegame files and the movie player are reached through slots
// that may be empty, in which case the calls do nothing or answer false. moviesPausedHere_ ties
// the last two methods together: pausing fills it, and resuming works through it and empties it.
void TGameControl::ActionAreaEvent(bool enter, const TQelObjRef& area, const TQelObjRef& character) {
  std::vector<std::string>& handlers = GetLuaHandlers().GetActionAreaHandlers();
  // A handler may register or remove handlers: the size is read again each step.
  for (size_t i = 0; i < handlers.size(); ++i) {
    TCommandValue what, areaValue, characterValue;
    what.SetString(enter ? L"ENTER" : L"LEAVE");
    areaValue.SetObject(area);
    characterValue.SetObject(character);
    SetCurrentHookName(L"ActionAreaEvent");
    // The name is copied because the handler may change the list while it runs, and a reference
    // into the vector could then dangle.
    const std::string name = handlers[i];
    CallLuaHook(name, {&what, &areaValue, &characterValue}, {});
  }
}

bool TGameControl::SavegameExists(int32_t slot) {
  TSavegameFiles* files = GetSlots().savegameFiles.Get();
  if (!files) return false;
  TGScene* scene = sceneControl_.GetCurrentScene();
  switch (slot) {
    case kAnySavegame:
      return files->HasSavegames();
    case kCurrentSavegame: {
      // The slot under the cursor, which need not be the selected one; without a scene or a slot
      // there the answer is false.
      const TSavegameSlot* found = scene ? scene->SavegameAt(GetLastCursorPosition()) : nullptr;
      return found && files->Exists(false, found->GetNumber());
    }
    case kSelectedSavegame: {
      const TSavegameSlot* selected = scene ? scene->GetSelectedSavegame(false) : nullptr;
      return selected && files->Exists(false, selected->GetNumber());
    }
    default:
      // A plain number is looked up directly, and a negative one that matches no case above is
      // simply absent.
      return slot >= 0 && files->Exists(true, slot);
  }
}

void TGameControl::DeleteSavegame(int32_t slot) {
  TSavegameFiles* files = GetSlots().savegameFiles.Get();
  if (!files) return;
  if (slot != kSelectedSavegame) {
    files->Delete(true, slot);
    return;
  }
  TGScene* scene = sceneControl_.GetCurrentScene();
  const TSavegameSlot* selected = scene ? scene->GetSelectedSavegame(false) : nullptr;
  // The scene drops its slot only after the file has been deleted, so a failed deletion leaves the
  // savegame on show.
  if (selected && files->Delete(false, selected->GetNumber())) scene->DeleteSelectedSavegame();
}

void TGameControl::PauseEntityMovies() {
  TEntityMoviePlayer* player = GetSlots().entityMovies.Get();
  if (!player) return;
  GetEntityRegistry().View<RMovie>().Each([&](EntityId, RMovie& movie) {
    if (!movie.movie || !player->IsPlaying(movie.movie)) return;
    player->Pause(movie.movie);
    // Only movies that were playing are noted, so one that was already paused stays paused on
    // resuming, and a second call doesn't note the same movie twice.
    moviesPausedHere_.push_back(movie.movie);
  });
}

void TGameControl::ResumeEntityMovies() {
  TEntityMoviePlayer* player = GetSlots().entityMovies.Get();
  if (!player) return;
  // Only movies still on an entity are resumed: the list is compared with, never followed.
  GetEntityRegistry().View<RMovie>().Each([&](EntityId, RMovie& movie) {
    const auto it = std::find(moviesPausedHere_.begin(), moviesPausedHere_.end(), movie.movie);
    if (!movie.movie || it == moviesPausedHere_.end()) return;
    player->Resume(movie.movie);
    // Each noted entry is used up by one resume, so a movie found on a second entity isn't resumed
    // again through it.
    moviesPausedHere_.erase(it);
  });
  // What is left belongs to movies no longer on an entity. Dropping it keeps a later movie at the
  // same address from being taken for one paused here.
  moviesPausedHere_.clear();
}
