// Parts that open and close the game's dialog.
#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/parts/flow_parts.h"
#include "actions/parts/part_fields.h"
#include "actions/running_actions.h"
#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"

namespace {

bool StartDialog(TPartStep& step) {
  // A dialog closed earlier in this step stays closed until the next one.
  if (step.dialogEnded) return false;
  const TQelObjRef dialog = Linked(step);
  // Anything but a dialog would open a choice box with nothing to choose.
  if (!dialog.IsNull() && dialog.GetKey().tableId != eDialogs) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"'Start dialog' action part of action '%s' (data id: %d) names no dialog.",
                 step.action.data.GetName().ToWide().c_str(), step.action.data.GetKey().objectId);
    return false;
  }
  step.control.StartDialog(dialog);
  return false;
}

bool StopDialog(TPartStep& step) {
  step.control.CloseDialog();
  step.dialogEnded = true;
  return false;
}

}  // namespace

const TPartHandlerEntry kDialogParts[] = {
    {acStartDialog, StartDialog},
    {acStopDialog, StopDialog},
};
const size_t kDialogPartCount = std::size(kDialogParts);
