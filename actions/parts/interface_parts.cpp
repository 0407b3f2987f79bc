// Parts on the text settings, commands, interfaces, the cursor, the object under it, the used
// item and the language.
#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/parts/flow_parts.h"
#include "actions/parts/part_fields.h"
#include "actions/running_actions.h"
#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"
#include "data/game/game_interfaces.h"
#include "data/game/game_settings.h"
#include "data/game/game_tables.h"
#include "data/game/text_language.h"

namespace {

// Gives log messages a readable name when no interface class is linked.
TString ClassName(const TQelObjRef& interfaceClass) {
  return interfaceClass.IsNull() ? TString(L"Empty") : interfaceClass.GetName().ToWide();
}

bool SetTextOutput(TPartStep& step) {
  const int32_t output = Int(step);
  // A number outside the range is ignored and the old setting stays. The test relies on the order
  // of the enumerators, so a new kind of output has to lie between these two.
  if (output >= eTextAndSpeechOutput && output <= eOnlyTextOutput) step.game.SetInt(fGameTextOutput, output, smChanged);
  return false;
}

bool SetTextSpeed(TPartStep& step) {
  const TQelObjRef value = Linked(step);
  // A linked value wins over Int. Its number is copied now, so later changes to the value do not
  // reach the text speed.
  step.game.SetInt(fGameTextSpeed, value.IsNull() ? Int(step) : value.GetInt(fValueInt), smChanged);
  return false;
}

// Int picks the mode: 0 makes the linked command active, 1 returns to the standard command, 2 goes
// on to the next command button. Modes 1 and 2 find the interface as the parent of the command
// that is active now.
bool SetCommand(TPartStep& step) {
  switch (Int(step)) {
    case 0: step.game.SetLink(fGameActiveCommand, Linked(step), true); break;
    case 1: {
      TQelObjRef interface = step.game.GetLink(fGameActiveCommand).GetParent();
      // Unlike mode 0, this writes the active command of the interface and not the one of the
      // game.
      interface.SetLink(fInterfaceActiveCommand, interface.GetLink(fInterfaceStandardCommand), true);
      break;
    }
    case 2: SelectNextCommandButton(step.game.GetLink(fGameActiveCommand).GetParent()); break;
    default: break;
  }
  return false;
}

bool IfCommand(TPartStep& step) { return Condition(step, Linked(step) == step.game.GetLink(fGameActiveCommand)); }

// Looks through the interfaces of the current character by class, and changes every match instead
// of stopping at the first.
bool ShowHideInterface(TPartStep& step) {
  const TQelObjRef interfaceClass = Linked(step);
  const int32_t mode = Int(step);
  const TQelObjRef character = step.control.GetCurrentCharacterData();
  TQelObjList interfaces;
  character.GetLinkList(fCharacterInterfaces, kStoredOrder, interfaces);
  bool found = false;
  for (TQuenvalineObject* object : interfaces) {
    TQelObjRef interface(*object);
    if (interface.GetLink(fInterfaceInterfaceClass) != interfaceClass) continue;
    found = true;
    // Mode 0 shows, 1 hides and 2 flips each interface from its own state, so two matches in
    // different states swap. Other modes change nothing, but the interface still counts as found
    // and no message is logged.
    if (mode >= 0 && mode <= 2)
      interface.SetBool(fInterfaceVisible, mode == 2 ? !interface.GetBool(fInterfaceVisible) : mode == 0, smChanged);
  }
  if (!found && gLogLevel >= kLogMax)
    LogMessage(kLogMax,
               L"Could not find interface with class '%s' for action part SHOW_HIDE_INTERFACE in action '%s' (data "
               L"id: %d). Current character is '%s' (id: %d).",
               ClassName(interfaceClass).c_str(), step.action.data.GetName().ToWide().c_str(),
               step.action.data.GetKey().objectId, character.GetName().ToWide().c_str(), character.GetKey().objectId);
  return false;
}

// Works on the running interfaces, while ShowHideInterface takes the list of the current
// character.
bool FadeInterface(TPartStep& step) {
  const TQelObjRef interfaceClass = Linked(step);
  TQelObjList interfaces;
  step.control.GetRunningInterfaces(interfaces);
  bool found = false;
  for (TQuenvalineObject* object : interfaces) {
    TQelObjRef interface(*object);
    if (interface.GetLink(fInterfaceInterfaceClass) != interfaceClass) continue;
    found = true;
    // The time is stored ahead of the destination, as in FadeObject, so that the new fade does not
    // start with an old time.
    interface.SetInt(fInterfaceTimeToDestVisibility, AltInt(step), smChangedSilent);
    interface.SetInt(fInterfaceDestVisibility, Int(step), smChanged);
  }
  if (!found && gLogLevel >= kLogMax)
    LogMessage(kLogMax,
               L"Could not find interface with class '%s' for action part FADE_INTERFACE in action '%s' (data id: "
               L"%d). ",
               ClassName(interfaceClass).c_str(), step.action.data.GetName().ToWide().c_str(),
               step.action.data.GetKey().objectId);
  return false;
}

bool SetActiveSprite(TPartStep& step) {
  const TQelObjRef button = Linked(step);
  const bool active = Int(step) != 0;
  TActionGameControl& control = step.control;
  if (button.IsNull()) return false;
  // The active command keeps its active picture.
  if (!active && button.GetParent().GetLink(fInterfaceActiveCommand) == button) return false;
  control.SetButtonSprite(button, active);
  return false;
}

// With no cursor linked, a menu scene supplies its own cursor and any other scene uses the active
// command. If that is empty too, the cursor stays as it is.
bool SetCursor(TPartStep& step) {
  TActionGameControl& control = step.control;
  TQelObjRef cursor = Linked(step);
  if (cursor.IsNull()) {
    const TQelObjRef scene = control.GetCurrentSceneData();
    cursor = scene.GetBool(fSceneIsMenu) ? scene.GetLink(fSceneCursor) : step.game.GetLink(fGameActiveCommand);
  }
  if (!cursor.IsNull()) control.SetCursorByState(cursor);
  return false;
}

bool SaveObject(TPartStep& step) {
  step.control.SaveCurrentObject();
  return false;
}

bool ExecSavedObject(TPartStep& step) {
  step.control.RestoreSavedObject();
  return false;
}

// The part stores these as plain numbers in Int, from 0 for ckAny to 4 for ckCharacter. Changing
// the order would change the meaning of stored parts.
enum TCurrentObjectKind : int32_t { ckAny, ckNone, ckObject, ckItem, ckCharacter };

// Asks what GetHoverObject returns at this moment. Objects and items share one table and are told
// apart by fObjectIsItem.
bool IfCurrentObject(TPartStep& step) {
  const TQelObjRef object = step.control.GetHoverObject();
  // Without an object the table is -1, which matches neither eObjects nor eCharacters, so the last
  // three kinds answer false.
  const int32_t table = object.IsNull() ? -1 : object.GetKey().tableId;
  switch (Int(step)) {
    case ckAny: return Condition(step, !object.IsNull());
    case ckNone: return Condition(step, object.IsNull());
    case ckObject: return Condition(step, table == eObjects && !object.GetBool(fObjectIsItem));
    case ckItem: return Condition(step, table == eObjects && object.GetBool(fObjectIsItem));
    case ckCharacter: return Condition(step, table == eCharacters);
    // For an unknown number no condition is evaluated, so this part skips nothing.
    default: return false;
  }
}

bool SetPickupItem(TPartStep& step) {
  step.control.SetUsedItem(Linked(step), Int(step) == 1);
  return false;
}

bool IfLanguage(TPartStep& step) {
  const TQelObjRef language = Linked(step);
  // Languages are compared by object id, the form in which GetCurrentTextLanguage gives the
  // current one. An empty link answers false.
  return Condition(step, !language.IsNull() && language.GetKey().objectId == GetCurrentTextLanguage());
}

bool ClearSavedObject(TPartStep& step) {
  step.game.SetLink(fGameSavedObject, TQelObjRef(), true);
  return false;
}

bool ChangeLanguage(TPartStep& step) {
  step.game.SetLink(fGameStandardLanguage, Linked(step), true);
  return false;
}

// Rebuilds the current character's interface list: interfaces of the replacement's class are left
// out, the others keep their order, and the replacement goes to the end. From A, B, C a
// replacement of B's class yields A, C and the replacement.
bool ChangeInterface(TPartStep& step) {
  TQelObjRef character = step.control.GetCurrentCharacterData();
  if (character.IsNull()) return false;
  TQelObjRef replacement = Linked(step);
  // Anything but an interface would end up in the character's interface list.
  if (!replacement.IsNull() && replacement.GetKey().tableId != eInterfaces) return false;
  const TQelObjRef interfaceClass = replacement.GetLink(fInterfaceInterfaceClass);
  TQelObjList interfaces;
  character.GetLinkList(fCharacterInterfaces, kStoredOrder, interfaces);
  TQelObjList kept;
  bool replaced = false;
  int32_t scroll = 0;
  for (TQuenvalineObject* object : interfaces) {
    const TQelObjRef interface(*object);
    // If the replacement is already in the list, it matches its own class, is left out here and
    // appended later, so it does not appear twice.
    if (interface.GetLink(fInterfaceInterfaceClass) == interfaceClass) {
      replaced = true;
      // The item scroll position is kept for the replacement. With several matches, the last one
      // in the list decides.
      scroll = interface.GetInt(fInterfaceItemsScrollPosition);
    } else {
      kept.PushBack(interface, false);
    }
  }
  if (!replacement.IsNull()) {
    // Without a replaced interface, scroll is just its initial 0, so the replacement keeps its own
    // position.
    if (replaced) replacement.SetInt(fInterfaceItemsScrollPosition, scroll, smChanged);
    kept.PushBack(replacement, false);
  }
  // The character gets the finished list in a single write, so it never holds a half-built one.
  character.SetLinkList(fCharacterInterfaces, kept, true);
  return false;
}

}  // namespace

const TPartHandlerEntry kInterfaceParts[] = {
    {acSetTextOutput, SetTextOutput},   {acSetTextSpeed, SetTextSpeed},       {acSetCommand, SetCommand},
    {acIfCommand, IfCommand},           {acClearSavedobject, ClearSavedObject}, {acChangeLanguage, ChangeLanguage},
    {acChangeInterface, ChangeInterface},
    {acShowHideInterface, ShowHideInterface}, {acFadeInterface, FadeInterface},       {acSetActiveSprite, SetActiveSprite},
    {acSetCursor, SetCursor},           {acSaveObject, SaveObject},               {acExecSavedobject, ExecSavedObject},
    {acIfCurrentObject, IfCurrentObject}, {acSetPickupItem, SetPickupItem},       {acIfLanguage, IfLanguage},
};
const size_t kInterfacePartCount = std::size(kInterfaceParts);
