// Parts on the text settings, commands, interfaces, the saved object and the language.
#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/parts/flow_parts.h"
#include "actions/running_actions.h"
#include "data/action_commands.h"
#include "data/game/game_fields.h"

namespace {

TQelObjRef Linked(const TPartStep& step) { return step.part.GetLink(fActionPartLink); }
int32_t Int(const TPartStep& step) { return step.part.GetInt(fActionPartInt); }

bool SetTextOutput(TPartStep& step) {
  const int32_t output = Int(step);
  if (output >= 0 && output <= 2) step.game.SetInt(fGameTextOutput, output, smChanged);
  return false;
}

bool SetTextSpeed(TPartStep& step) {
  const TQelObjRef value = Linked(step);
  step.game.SetInt(fGameTextSpeed, value.IsNull() ? Int(step) : value.GetInt(fValueInt), smChanged);
  return false;
}

bool SetCommand(TPartStep& step) {
  switch (Int(step)) {
    case 0: step.game.SetLink(fGameActiveCommand, Linked(step), true); break;
    case 1: {
      TQelObjRef interface = step.game.GetLink(fGameActiveCommand).GetParent();
      interface.SetLink(fInterfaceActiveCommand, interface.GetLink(fInterfaceStandardCommand), true);
      break;
    }
    default: break;
  }
  return false;
}

bool IfCommand(TPartStep& step) {
  if (Linked(step) != step.game.GetLink(fGameActiveCommand)) SkipToElseOrEnd(step, false);
  return false;
}

bool ClearSavedObject(TPartStep& step) {
  step.game.SetLink(fGameSavedObject, TQelObjRef(), true);
  return false;
}

bool ChangeLanguage(TPartStep& step) {
  step.game.SetLink(fGameStandardLanguage, Linked(step), true);
  return false;
}

bool ChangeInterface(TPartStep& step) {
  TActionGameControl* control = gActionGameControl.Find();
  TQelObjRef character = control ? control->GetCurrentCharacterData() : TQelObjRef();
  if (character.IsNull()) return false;
  TQelObjRef replacement = Linked(step);
  const TQelObjRef interfaceClass = replacement.GetLink(fInterfaceInterfaceClass);
  TQelObjList interfaces;
  character.GetLinkList(fCharacterInterfaces, kStoredOrder, interfaces);
  TQelObjList kept;
  bool replaced = false;
  int32_t scroll = 0;
  for (TQuenvalineObject* object : interfaces) {
    const TQelObjRef interface(*object);
    if (interface.GetLink(fInterfaceInterfaceClass) == interfaceClass) {
      replaced = true;
      scroll = interface.GetInt(fInterfaceItemsScrollPosition);
    } else {
      kept.PushBack(interface, false);
    }
  }
  if (!replacement.IsNull()) {
    if (replaced) replacement.SetInt(fInterfaceItemsScrollPosition, scroll, smChanged);
    kept.PushBack(replacement, false);
  }
  character.SetLinkList(fCharacterInterfaces, kept, true);
  return false;
}

}  // namespace

const TPartHandlerEntry kInterfaceParts[] = {
    {acSetTextOutput, SetTextOutput},   {acSetTextSpeed, SetTextSpeed},       {acSetCommand, SetCommand},
    {acIfCommand, IfCommand},           {acClearSavedobject, ClearSavedObject}, {acChangeLanguage, ChangeLanguage},
    {acChangeInterface, ChangeInterface},
};
const size_t kInterfacePartCount = std::size(kInterfaceParts);
