// Parts that open and close the game's dialog.
#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/parts/flow_parts.h"
#include "data/action_commands.h"
#include "data/game/game_fields.h"

namespace {

bool StartDialog(TPartStep& step) {
  // A dialog closed earlier in this step stays closed until the next one.
  if (step.dialogEnded) return false;
  if (TActionGameControl* control = gActionGameControl.Find()) control->StartDialog(step.part.GetLink(fActionPartLink));
  return false;
}

bool StopDialog(TPartStep& step) {
  if (TActionGameControl* control = gActionGameControl.Find()) control->CloseDialog();
  step.dialogEnded = true;
  return false;
}

}  // namespace

const TPartHandlerEntry kDialogParts[] = {
    {acStartDialog, StartDialog},
    {acStopDialog, StopDialog},
};
const size_t kDialogPartCount = std::size(kDialogParts);
