// The console commands that change the running game: the current character and scene, where
// characters stand, conditions, values, outfits, items, and what runs or shows.
#include "devtools/console/console.h"

#include "actions/action_game_control.h"
#include "actions/animation/animation_console.h"
#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "data/game/game_characters.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "data/quenvaline.h"
#include "devtools/console/console_host.h"

#include <cstdint>
#include <cwchar>

namespace {

// A failed lookup is turned back into a null handle whatever the call left in found, and a null
// game gives a null handle too. The commands therefore test only IsNull, and without a loaded game
// they report the name as not found.
TQelObjRef FindNamed(TQuenvaline* game, int tableId, const TString& name) {
  TQelObjRef found;
  if (game && !game->GetObjectByName(name, tableId, found)) found = TQelObjRef();
  return found;
}

// The first of the owner's linked objects with exactly that name (its UTF-8 bytes).
TQelObjRef FindLinkedNamed(const TQelObjRef& owner, int fieldId, const TString& name) {
  TQelObjList objects;
  // An owner without the list gives a null handle, the same answer as a name that matches nothing.
  // The stored order decides between linked objects of equal name: the earliest wins.
  if (!owner.GetLinkList(fieldId, kStoredOrder, objects)) return TQelObjRef();
  const std::string wanted = ToUTF8(name);
  for (TQuenvalineObject* object : objects)
    if (object && object->GetName() == wanted.c_str()) return TQelObjRef(object);
  return TQelObjRef();
}

// Items are ordinary rows of the object table marked by fObjectIsItem. The whole table is scanned
// because a plain object may carry the same name as an item; a lookup by name alone could stop at
// that one. A null game leaves the list empty and the result null.
TQelObjRef FindItem(TQuenvaline* game, const TString& name) {
  TQelObjList objects;
  if (game) game->GetTableObjects(eObjects, objects, false);
  const std::string wanted = ToUTF8(name);
  for (TQuenvalineObject* object : objects) {
    const TQelObjRef handle(object);
    if (object && handle.GetBool(fObjectIsItem) && object->GetName() == wanted.c_str()) return handle;
  }
  return TQelObjRef();
}

}  // namespace

// A player without a game control is reported in the same way as an unknown name, so the message
// alone does not tell the two cases apart.
void TConsole::ExecChangeCharacter() {
  const TQelObjRef character = FindNamed(host_.GetGameDb(), eCharacters, args[0]);
  TActionGameControl* control = host_.GetGameControl();
  if (character.IsNull() || !control) {
    ReportObjectNotFound(args[0]);
    return;
  }
  control->ChangeCharacter(character, TQelObjRef());
  Write(L"Current Character Changed");
}

// The scene is not switched directly: the command picks one of its objects and beams the current
// character there. A second argument names that object, which must be linked to this scene;
// without it the first object with a usable position is taken.
void TConsole::ExecChangeScene() {
  const TQelObjRef scene = FindNamed(host_.GetGameDb(), eScenes, args[0]);
  TActionGameControl* control = host_.GetGameControl();
  if (scene.IsNull() || !control) {
    ReportObjectNotFound(args[0]);
    return;
  }
  TQelObjRef object;
  if (args[1].empty()) {
    TQelObjList objects;
    scene.GetLinkList(fSceneObjects, kStoredOrder, objects);
    for (TQuenvalineObject* candidate : objects) {
      const TQelObjRef handle(candidate);
      const TPoint position = handle.GetPoint(fObjectPosition);
      // Both coordinates must be above 0. Objects at (0, 0) and (0, 300) are passed over, and one
      // at (120, 400) ends the search.
      if (candidate && position.x > 0 && position.y > 0) {
        object = handle;
        break;
      }
    }
  } else {
    object = FindLinkedNamed(scene, fSceneObjects, args[1]);
  }
  // The object is null for two reasons, told apart by the second argument: a name that was given
  // is reported as not found, while an empty one means that no object of the scene had a usable
  // position.
  if (!object.IsNull()) control->BeamCharacterToObject(control->GetCurrentCharacterData(), object, true, -1);
  else if (args[1].empty()) Write(TString::Format(L"The Scene %s Has No Objects", args[0].c_str()));
  else ReportObjectNotFound(args[1]);
}

// Only the words TRUE and FALSE pass. Parse reads ON and OFF from the same table, and stores -1
// for a missing or unknown word, so all of these are refused here, before the name is even looked
// up.
void TConsole::ExecSetCondition() {
  if (switchValue != kSwitchTrue && switchValue != kSwitchFalse) {
    ReportInvalidArgument();
    return;
  }
  TConditionRef condition = FindNamed(host_.GetGameDb(), eConditions, args[0]);
  if (condition.IsNull()) {
    ReportObjectNotFound(args[0]);
    return;
  }
  Write(condition.SetValue(switchValue == kSwitchTrue) ? L"Condition Changed" : L"Condition Not Changed");
}

// Text that is no number counts as 0, so SET VALUE Gold abc sets Gold to 0. The number is taken
// from valueText, not from args, because the keyword's rule reads it as a value.
void TConsole::ExecSetValue() {
  long parsed = 0;
  if (!valueText.ToLong(&parsed)) parsed = 0;
  TQelObjRef value = FindNamed(host_.GetGameDb(), eValues, args[0]);
  if (value.IsNull()) {
    ReportObjectNotFound(args[0]);
    return;
  }
  const auto n = static_cast<int32_t>(parsed);
  // An equal value is not written again, so SetInt runs with smChanged only for a real change.
  if (value.GetInt(fValueInt) == n) {
    Write(L"Value Not Changed");
    return;
  }
  value.SetInt(fValueInt, n, smChanged);
  Write(L"Value Changed");
}

// The last step shared by the three commands that place a character. They have already refused
// null handles, so neither argument is tested again here.
void TConsole::PlaceCharacter(const TQelObjRef& character, const TQelObjRef& object) {
  if (TActionGameControl* control = host_.GetGameControl()) control->PlaceCharacterAtObject(character, object, -1);
  Write(L"Character Set To Object");
}

void TConsole::ExecSetCharacterToObject() {
  TQuenvaline* game = host_.GetGameDb();
  const TQelObjRef character = FindNamed(game, eCharacters, args[0]);
  // Several scenes may hold objects of the same name. The current scene is searched first so that
  // its own object wins, and the whole object table is used only when the scene has none.
  TQelObjRef object = FindLinkedNamed(host_.GetCurrentSceneData(), fSceneObjects, args[1]);
  if (object.IsNull()) object = FindNamed(game, eObjects, args[1]);
  if (character.IsNull()) ReportObjectNotFound(args[0]);
  else if (object.IsNull()) ReportObjectNotFound(args[1]);
  else PlaceCharacter(character, object);
}

// Places the character at the first object of the named scene. The list is read with its gaps, so
// the first entry can be null, which gets a message of its own.
void TConsole::ExecSetCharacterToScene() {
  TQuenvaline* game = host_.GetGameDb();
  const TQelObjRef character = FindNamed(game, eCharacters, args[0]);
  const TQelObjRef scene = FindNamed(game, eScenes, args[1]);
  TQelObjList objects;
  // The order of these tests matters: the scene is read only once it is known to exist, and entry
  // 0 only once the list is known to hold something. The first test that fails decides the one
  // message written.
  if (character.IsNull()) ReportObjectNotFound(args[0]);
  else if (scene.IsNull()) ReportObjectNotFound(args[1]);
  else if (scene.GetBool(fSceneIsMenu)) Write(L"Scene Is Not A Playable Scene");
  else if (!scene.GetLinkListWithGaps(fSceneObjects, objects) || objects.IsEmpty()) Write(L"Scene Has No Objects");
  else if (!objects.Get(0)) ReportObjectNotFound(L"\"Scene Object\"");
  else PlaceCharacter(character, TQelObjRef(objects.Get(0)));
}

void TConsole::ExecSetCharacterToSceneObject() {
  TQuenvaline* game = host_.GetGameDb();
  const TQelObjRef character = FindNamed(game, eCharacters, args[0]);
  const TQelObjRef scene = FindNamed(game, eScenes, args[1]);
  if (character.IsNull()) {
    ReportObjectNotFound(args[0]);
  } else if (scene.IsNull()) {
    ReportObjectNotFound(args[1]);
  } else {
    // Only objects linked to the named scene count. There is no step back to the whole object
    // table, as there is when no scene is given, since that could place the character in another
    // scene.
    const TQelObjRef object = FindLinkedNamed(scene, fSceneObjects, args[2]);
    if (object.IsNull()) ReportObjectNotFound(args[2]);
    else PlaceCharacter(character, object);
  }
}

// The outfit's name is looked up among all characters' outfits, so its parent must be compared
// with the character before the link is set. Otherwise a character could be given an outfit that
// belongs to someone else.
void TConsole::ExecSetOutfit() {
  TQuenvaline* game = host_.GetGameDb();
  TQelObjRef character = FindNamed(game, eCharacters, args[0]);
  const TQelObjRef outfit = FindNamed(game, eOutfits, args[1]);
  if (character.IsNull()) {
    ReportObjectNotFound(args[0]);
  } else if (outfit.IsNull()) {
    ReportObjectNotFound(args[1]);
  } else if (outfit.GetParent() == character) {
    character.SetLink(fCharacterCurrentOutfit, outfit, true);
    Write(L"Outfit Changed");
  } else {
    Write(L"Outfit Does Not Belong To Character");
  }
}

void TConsole::ExecShow() {
  switch (keyword) {
    case ckObjectAnimation: ExecShowObjectAnimation(); break;
    case ckCharacterAnimation: ExecShowCharacterAnimation(); break;
    case ckScene: ExecShowScene(); break;
    case ckCharacter: ExecShowCharacter(); break;
    // These two keywords start nothing in the game; they choose which page the console shows. OFF
    // returns to the output page whichever page is open, so SHOW TEXTURES OFF also closes the
    // animation page. TRUE and FALSE are refused.
    case ckTextures:
    case ckAnimationDetails:
      if (switchValue == kSwitchOn) pageMode = keyword == ckTextures ? kTexturePage : kAnimationPage;
      else if (switchValue == kSwitchOff) pageMode = kOutputPage;
      else ReportInvalidValue();
      break;
    default: ReportInvalidArgument(); break;
  }
}

// The first argument names the object and the second its animation, both sought in the current
// scene. One lookup covers both, so a wrong object name is also reported under the animation's
// name.
void TConsole::ExecShowObjectAnimation() {
  const TQelObjRef animation = FindObjectAnimationByName(host_.GetCurrentSceneData(), args[0], args[1]);
  if (animation.IsNull()) {
    ReportObjectNotFound(args[1]);
    return;
  }
  if (TActionGameControl* control = host_.GetGameControl()) control->StartActionAnimation(animation, false);
}

// The character is resolved in a step of its own, so the message can name the argument that
// failed.
void TConsole::ExecShowCharacterAnimation() {
  const TQelObjRef character = FindNamed(host_.GetGameDb(), eCharacters, args[0]);
  if (character.IsNull()) {
    ReportObjectNotFound(args[0]);
    return;
  }
  const TQelObjRef animation = FindCharacterAnimationByName(character, args[1]);
  if (animation.IsNull()) {
    ReportObjectNotFound(args[1]);
    return;
  }
  if (TActionGameControl* control = host_.GetGameControl()) control->StartActionAnimation(animation, false);
}

// Unlike CHANGE SCENE this hands the scene straight to the control, without choosing an object or
// naming a character to move.
void TConsole::ExecShowScene() {
  const TQelObjRef scene = FindNamed(host_.GetGameDb(), eScenes, args[0]);
  TActionGameControl* control = host_.GetGameControl();
  if (scene.IsNull() || !control) ReportObjectNotFound(args[0]);
  else control->ChangeScene(scene, true);
}

void TConsole::ExecShowCharacter() {
  const TQelObjRef character = FindNamed(host_.GetGameDb(), eCharacters, args[0]);
  TActionGameControl* control = host_.GetGameControl();
  if (character.IsNull() || !control) {
    ReportObjectNotFound(args[0]);
    return;
  }
  // The scene is read from the data object the control returns for the character, not from the
  // object found by name. A character in no scene leaves the view as it is, without a message.
  const TQelObjRef scene = control->GetCharacterData(character).GetLink(fCharacterScene);
  if (!scene.IsNull()) control->ChangeScene(scene, true);
}

void TConsole::ExecAdd() {
  if (keyword == ckItem) ExecItem(true);
}

void TConsole::ExecRemove() {
  if (keyword == ckItem) ExecItem(false);
  else if (keyword == ckAction) ExecRemoveAction();
  else if (keyword == ckAnimation) ExecRemoveAnimation();
}

// Serves both ADD ITEM and REMOVE ITEM, on the current character. Without a control the character
// stays null, which is reported under the item's name. The result of the call picks the message,
// so adding an item already held or removing one not held is answered and is no error.
void TConsole::ExecItem(bool add) {
  const TQelObjRef item = FindItem(host_.GetGameDb(), args[0]);
  TActionGameControl* control = host_.GetGameControl();
  const TQelObjRef character = control ? control->GetCurrentCharacterData() : TQelObjRef();
  if (item.IsNull() || character.IsNull()) {
    ReportObjectNotFound(args[0]);
  } else if (add) {
    Write(AddCharacterItem(character, item, true) ? L"Item Added" : L"Item Already Exists");
  } else {
    Write(RemoveCharacterItem(character, item) ? L"Item Removed" : L"Item Does Not Exist");
  }
}

// A running id is only looked for when the name is a whole decimal number.
static bool ReadRunningId(const TString& text, int32_t& id) {
  wchar_t* end = nullptr;
  const long value = std::wcstol(text.c_str(), &end, 10);
  // No digits leave end at the start, and trailing text leaves it on a character other than 0:
  // "42" passes, "42a" and "" do not. The range test matters where long is wider than 32 bits and
  // the cast would cut the number. On refusal id is left untouched.
  if (text.empty() || end == text.c_str() || *end != 0 || value < INT32_MIN || value > INT32_MAX) return false;
  id = static_cast<int32_t>(value);
  return true;
}

void TConsole::ExecRemoveAction() {
  TQelObjRef active = actions_.FindActiveActionByName(args[0]);
  int32_t id = 0;
  // The name goes first, so an action called "42" is preferred to the running action with id 42.
  // The id is tried only when no name matched.
  if (active.IsNull() && ReadRunningId(args[0], id)) active = actions_.FindActiveActionById(id);
  if (active.IsNull()) {
    ReportObjectNotFound(args[0]);
    return;
  }
  actions_.StopAction(active, false);
  Write(L"Action Removed");
}

// Works in three steps: the active entry is found by name or else by id, the running animation is
// found from that entry, and its data object is what the final call takes. An entry without a
// running animation ends with an empty output line.
void TConsole::ExecRemoveAnimation() {
  TRunningAnimations& animations = actions_.GetServices().animations;
  TQelObjRef active = animations.FindActiveAnimationByName(args[0]);
  int32_t id = 0;
  if (active.IsNull() && ReadRunningId(args[0], id)) active = animations.FindActiveAnimationByDataId(id);
  if (active.IsNull()) {
    ReportObjectNotFound(args[0]);
    return;
  }
  TGAnimation* running = animations.FindRunningAnimationByActive(active);
  if (!running) {
    Write(TString());
    return;
  }
  const TQelObjRef data = running->GetDataObject();
  // A preloaded animation is unloaded, any other one is hidden, and the message says which of the
  // two happened.
  if (running->IsPreloaded()) {
    animations.UnloadAnimation(data);
    Write(L"Animation Unloaded");
  } else {
    animations.HideAnimation(data);
    Write(L"Animation Stopped");
  }
}
