// The game control's open dialog: its cursor, the game's link to it and its choice box.
#include "app/cursor_control.h"
#include "app/game_control.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"

// Opens, draws and closes one dialog at a time. The game object's fGameDialog link and dialogBox_
// are filled together on opening and emptied together on closing. Opening does nothing while a
// dialog is current or when given a null one. Closing hands the cursor back to the active command
// if there is one.
void TGameControl::OpenDialog(const TQelObjRef& dialog) {
  if (!GetCurrentDialog().IsNull() || dialog.IsNull()) return;
  TQelObjRef game = game_->GetGameObjectRef();
  GetCursorControl().SetCursorByState(game.GetLink(fGameCurrentCharacter).GetLink(fCharacterDialogCursor));
  game.SetLink(fGameDialog, dialog, true);
  dialogBox_.Fill(dialog);
}

void TGameControl::CloseDialog() {
  if (GetCurrentDialog().IsNull()) return;
  dialogBox_.Clear();
  TQelObjRef game = game_->GetGameObjectRef();
  game.ClearLink(fGameDialog, true);
  const TQelObjRef command = game.GetLink(fGameActiveCommand);
  if (!command.IsNull()) GetCursorControl().SetCursorByState(command);
}

bool TGameControl::DrawDialog() {
  if (GetCurrentDialog().IsNull()) return false;
  // Choices can be clicked only with interaction on: without it OnMouseButton just skips the
  // current text.
  GetCursorControl().interaction = true;
  dialogBox_.Draw();
  return true;
}
