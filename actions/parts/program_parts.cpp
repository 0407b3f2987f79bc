// Parts that play movies, save, load, delete and list savegames, and end the program.
#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/parts/flow_parts.h"
#include "actions/parts/part_fields.h"
#include "actions/running_actions.h"
#include "actions/savegame_slot_codes.h"
#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"

namespace {

/// The next part is a scene or character change.
bool SceneChangeFollows(const TPartStep& step) {
  // The bound is tested before the read: the last part has no next one, and the answer is then no.
  const size_t next = step.position + 1;
  if (next >= PartCount(step)) return false;
  switch (TQelObjRef(*step.parts.Get(static_cast<int32_t>(next))).GetInt(fActionPartCommand)) {
    case acChangeScene:
    case acChangeCharacter:
    case acShowScene:
    case acShowCharacter: return true;
    default: return false;
  }
}

// Runs once per pass. The flag tells this part's own movie from one that something else started:
// with the flag on, the end of the movie ends the part; with it off, a running movie is waited out
// first and this part's own starts on a later pass.
bool PlayVideo(TPartStep& step) {
  TActionGameControl& control = step.control;
  if (step.skipMode) return false;
  if (Flag(step)) {
    if (step.control.IsMovieRunning()) return true;
    SetFlag(step, false);
    return false;
  }
  if (step.control.IsMovieRunning()) return true;
  int32_t soundHandling = AltInt(step);
  // 0 means no choice was made in the part, so the next part decides: 3 before a scene or
  // character change, otherwise 1. Any other number goes to StartMovie as it is.
  if (soundHandling == 0) soundHandling = SceneChangeFollows(step) ? 3 : 1;
  control.StartMovie(step.part.GetPath(fActionPartPath), Int(step) != 0, soundHandling);
  SetFlag(step, true);
  return true;
}

bool RefusedWhileFaded(const TPartStep& step, const wchar_t* format) {
  // True means refused. The answer does not depend on the log level, which only decides whether
  // the refusal is logged.
  if (!step.control.IsSceneChanging()) return false;
  if (gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, format, step.action.data.GetName().ToWide().c_str(), step.action.data.GetKey().objectId);
  return true;
}

/// Saves with the action stored to go on after this part (keep), or not stored at all.
void SaveKeeping(TPartStep& step, TActionGameControl& control, int32_t n, bool keep) {
  if (keep) {
    // The savegame must hold the position after this part, or loading it would run the save again.
    // With 10 parts and the save at position 4, the action is stored at 5; with the save at 9 it
    // moves to 10 and is stored as finished. The position is put back afterwards, because the
    // running action is still on this part.
    const size_t position = step.position;
    MoveTo(step, position + 1);
    step.action.finished = step.position >= PartCount(step);
    control.SaveGame(n);
    MoveTo(step, position);
  } else {
    step.action.finished = true;
    control.SaveGame(n);
  }
}

bool InSlotRange(int32_t slot) { return slot >= 0 && slot <= 99; }

bool LoadSaveBookmark(TPartStep& step) {
  TActionGameControl& control = step.control;
  if (RefusedWhileFaded(step,
                        L"'Load/Save autosave' action part of action '%s' (data id: %d) was not executed because "
                        L"scene is currently faded."))
    return false;
  const int32_t slot = AltInt(step);
  if (Int(step) == 0) {
    // Loading ends this action. A slot outside 0 to 99 ends it as well, with nothing loaded.
    step.action.finished = true;
    if (InSlotRange(slot)) control.LoadSavegameBySlot(slot);
    return true;
  }
  if (!InSlotRange(slot)) return false;
  SaveKeeping(step, control, slot, AltInt2(step) != 0);
  // SaveKeeping may have set finished for the sake of the stored action. The running one has to go
  // on after an autosave, so the mark is taken back.
  step.action.finished = false;
  return false;
}

bool LoadSaveGame(TPartStep& step) {
  TActionGameControl& control = step.control;
  if (RefusedWhileFaded(step,
                        L"'Load/Save game' action part of action '%s' (data id: %d) was not executed because scene "
                        L"is currently faded."))
    return false;
  if (Int(step) == 0) {
    step.action.finished = true;
    control.LoadSavegameBySlot(kSelectedSavegame);
    return true;
  }
  SaveKeeping(step, control, kSelectedSavegame, AltInt(step) != 0);
  // Unlike the autosave, finished stands here: an action that was not kept, or whose last part
  // this was, stops at the save, while a kept one with parts left goes on.
  return step.action.finished;
}

bool DeleteSavegame(TPartStep& step) {
  // 0 deletes the selected savegame; any other number takes the slot from the second field.
  step.control.DeleteSavegame(Int(step) == 0 ? kSelectedSavegame : AltInt(step));
  return false;
}

bool IfSavegameExists(TPartStep& step) {
  TActionGameControl& control = step.control;
  bool exists = true;
  switch (Int(step)) {
    case 0: exists = control.SavegameExists(kSelectedSavegame); break;
    case 1: exists = control.SavegameExists(kCurrentSavegame); break;
    case 2: exists = control.SavegameExists(kAnySavegame); break;
    case 3: exists = control.SavegameExists(AltInt(step)); break;
    // An unknown selector leaves exists true, so the block is entered.
    default: break;
  }
  if (!exists) SkipToElseOrEnd(step, false);
  return false;
}

bool ScrollSavegames(TPartStep& step) {
  step.control.ScrollSavegames(Int(step) != 0);
  return false;
}

bool QuitGame(TPartStep& step) {
  step.control.QuitGame();
  return true;  // the action stays on this part
}

}  // namespace

// A handler is reached only through its row here: FindPartHandler answers from the table that
// PartTable fills with these rows.
const TPartHandlerEntry kProgramParts[] = {
    {acPlayVideo, PlayVideo},
    {acLoadSaveBookmark, LoadSaveBookmark},
    {acLoadSaveGame, LoadSaveGame},
    {acDeleteSavegame, DeleteSavegame},
    {acIfSavegameExists, IfSavegameExists},
    {acScrollSavegames, ScrollSavegames},
    {acQuitGame, QuitGame},
};
const size_t kProgramPartCount = std::size(kProgramParts);
