// The upgrade steps for data versions 111 to 172: shared, classed interfaces, defaults of new
// settings, reworked action-part arguments, SDL2 key codes and text languages as records.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/game_animations.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/game_upgrade_steps.h"

namespace {

// Brings a loaded game of an older data version forward by editing its object tables in place.
// UpgradeVersions111To172 runs its steps in ascending order, and nearly all are guarded only by
// the highest version that still needs them, so an older game passes through more steps and each
// one sees what the earlier ones left. The helpers share no state but the game itself. The largest
// step creates interface classes, copies the characters' interfaces to the game, redirects
// references before the originals go, and then rewrites the action parts from the classes just
// assigned.
template <class F>
void ForEachActionPart(TQuenvalineGame& game, std::initializer_list<int32_t> commands, F&& change) {
  ForEachObject(game, eActionParts, [&](TQuenvalineObject& part) {
    const int32_t command = part.GetInt(fActionPartCommand);
    if (std::find(commands.begin(), commands.end(), command) != commands.end()) change(part, command);
  });
}

// False for an object deleted by the step that lists it, or taken out with a deleted owner.
bool IsLive(TQuenvalineGame& game, const TQuenvalineObject& object) {
  // The key has to lead back to this very object: a key that finds nothing, or finds another
  // object, counts as not live.
  return !object.IsNull() && game.FindObject(object.GetKey()) == &object;
}

const TObjectKey& LinkedKey(const TQuenvalineObject& object, int32_t fieldId) {
  return object.GetLinkValue(fieldId).GetKey();
}

// ---- Interfaces move from the characters to the game and get classes.

const char* const kInterfaceClassNames[] = {"MainInterface", "Inventory", "SecondaryInterface", "OptionsInterface",
                                            "Miscellaneous"};
// The values index both kInterfaceClassNames and the classes array, so their order must match the
// names. Positions 2 and 3 have no constant because no step here assigns them, yet their classes
// are created too.
enum { kMainClass = 0, kInventoryClass = 1, kMiscellaneousClass = 4, kClassCount = 5 };

// One owned list of an interface and of its copy, by order: an entry of the original stands for
// the copy's entry at the same position.
struct TMovedList {
  // Keys of the original's entries and of the copy's entries, parallel by position. The two can
  // differ in length, so a position taken from one must be checked before it is used in the other.
  std::vector<TObjectKey> from, to;

  // Reads both lists in the same order, because position is the only thing that ties an entry to
  // its copy. The original must still own its entries at this point.
  TMovedList(const TQuenvalineObject& original, const TQuenvalineObject& copy, int32_t fieldId) {
    TQelObjList objects;
    original.GetLinkList(fieldId, kByObjectOrder, objects);
    for (const TQuenvalineObject* object : objects) from.push_back(object->GetKey());
    copy.GetLinkList(fieldId, kByObjectOrder, objects);
    for (const TQuenvalineObject* object : objects) to.push_back(object->GetKey());
  }
  // Gives the position in the original's list, or -1. An empty key gives -1 at once, so an unset
  // link never counts as a match.
  int32_t Find(const TObjectKey& key) const {
    const auto it = key.IsEmpty() ? from.end() : std::find(from.begin(), from.end(), key);
    return it == from.end() ? -1 : static_cast<int32_t>(it - from.begin());
  }
  // False for the -1 of Find and for a position past the copy's end. With three original entries
  // and two copied ones, positions 0 and 1 have a counterpart and 2 has none.
  bool HasCounterpart(int32_t position) const { return position >= 0 && position < static_cast<int32_t>(to.size()); }
};

// A link to an entry of the original's list goes to the copy's entry at the same position,
// when the copy has that many.
void MoveLink(TQuenvalineObject& object, int32_t fieldId, const TMovedList& list) {
  // A link to anything outside the list gives -1 and stays as it is, so callers can try several
  // lists on one field, one after the other.
  const int32_t position = list.Find(LinkedKey(object, fieldId));
  if (list.HasCounterpart(position)) object.SetLink(fieldId, list.to[position], true);
}

// A button group keeps its other members; the original's buttons become the copy's, or leave
// the group when the copy has fewer buttons.
void MoveGroupMembers(TQuenvaline& game, TQuenvalineObject& button, const TMovedList& buttons) {
  // Builds the new member list in stored order. With original buttons A, B, C and copied buttons
  // A2, B2, a group of A, X, C becomes A2, X: A is replaced, X is foreign and stays, and C has no
  // counterpart.
  TQelObjList members, moved;
  button.GetLinkList(fButtonGroup, kStoredOrder, members);
  bool changed = false;
  for (TQuenvalineObject* member : members) {
    const int32_t position = buttons.Find(member->GetKey());
    if (position < 0) {
      moved.PushBack(member);
      continue;
    }
    // Set before the counterpart is checked, so a group that only loses members is written back as
    // well.
    changed = true;
    if (buttons.HasCounterpart(position)) moved.PushBack(game.FindObject(buttons.to[position]));
  }
  if (changed) button.SetLinkList(fButtonGroup, moved, true);
}

// Every reference to the original interface and to what it owns goes to the copy.
void MoveReferences(TQuenvalineGame& game, const TQuenvalineObject& original, const TQuenvalineObject& copy) {
  // All three lists are taken before any link changes and serve the whole pass. They need both the
  // original and the copy alive, so the caller deletes the original only afterwards.
  const TMovedList buttons(original, copy, fInterfaceButtons);
  const TMovedList conditions(original, copy, fInterfaceConditions);
  const TMovedList values(original, copy, fInterfaceValues);
  ForEachObject(game, eActionParts, [&](TQuenvalineObject& part) {
    const int32_t command = part.GetInt(fActionPartCommand);
    // Only for these three commands is the part's link matched against the buttons; the condition
    // and value lists below are tried for every command.
    if (command == acSetCommand || command == acIfCommand || command == acSetActiveSprite)
      MoveLink(part, fActionPartLink, buttons);
    // The interface itself is in none of the owned lists, so its link is compared directly with
    // the original's key.
    if ((command == acShowHideInterface || command == acChangeInterface || command == acFadeInterface) &&
        LinkedKey(part, fActionPartLink) == original.GetKey())
      part.SetLink(fActionPartLink, copy.GetKey(), true);
    // Either link of a part may name a condition or a value. A link already moved to the copy's
    // button is not found in these lists and stays.
    for (int32_t field : {fActionPartLink, fActionPartAltLink}) {
      MoveLink(part, field, conditions);
      MoveLink(part, field, values);
    }
  });
  ForEachObject(game, eActions, [&](TQuenvalineObject& action) { MoveLink(action, fActionCommand, buttons); });
  ForEachObject(game, eInterfaces,
                [&](TQuenvalineObject& interface) { MoveLink(interface, fInterfaceStandardCommand, buttons); });
  ForEachObject(game, eObjects, [&](TQuenvalineObject& object) { MoveLink(object, fObjectCondition, conditions); });
  ForEachObject(game, eButtons, [&](TQuenvalineObject& button) {
    MoveLink(button, fButtonCondition, conditions);
    MoveGroupMembers(game, button, buttons);
  });
}

// The class an interface takes by its position in a character's list, counted from 1.
int32_t ClassForPosition(int32_t position) {
  return position == 1 ? kMainClass : position == 2 ? kInventoryClass : kMiscellaneousClass;
}

// Works from a snapshot of every character's interface keys. An interface still owned by a
// character is copied under the game, references are redirected and the original is deleted; then
// the character's list is rewritten with the objects now in use.
void ShareInterfaces(TQuenvalineGame& game, const TQelObjRef (&classes)[kClassCount]) {
  const TQelObjRef gameRef = game.GetGameObjectRef();
  TQelObjList characters;
  game.GetTableObjects(eCharacters, characters, false);
  // Taken before anything moves: an interface that two lists share, or one list twice, moves once
  // and every list gets its copy.
  std::vector<std::vector<TObjectKey>> lists;
  for (const TQuenvalineObject* character : characters) {
    TQelObjList interfaces;
    character->GetLinkList(fCharacterInterfaces, kByObjectOrder, interfaces);
    lists.emplace_back();
    for (const TQuenvalineObject* interface : interfaces) lists.back().push_back(interface->GetKey());
  }
  // Leads from the old key, as table and object id, to the key of the copy. A second mention of a
  // moved interface finds its copy here instead of looking for the deleted original.
  std::map<std::pair<int32_t, int32_t>, TObjectKey> copies;
  for (size_t c = 0; c < lists.size(); ++c) {
    TQelObjList shared;
    bool allMoved = true;
    for (size_t k = 0; k < lists[c].size(); ++k) {
      const TObjectKey& key = lists[c][k];
      const auto copied = copies.find({key.tableId, key.objectId});
      TQuenvalineObject* interface = game.FindObject(copied != copies.end() ? copied->second : key);
      // An entry that leads to no object is left out of the rewritten list, but it still counts
      // for the positions of those after it.
      if (!interface) continue;
      TQelObjRef kept(interface);
      // An interface with another owner, such as the game, is not copied. It still gets a class
      // below and stays in the list.
      if (copied == copies.end() && interface->GetParentKey().tableId == eCharacters) {
        const TQelObjRef copy = game.CopyObject(kept, gameRef, fGameInterfaces);
        if (copy.IsNull()) {
          // Kept where it is; rewriting the list would delete it with the character's ownership.
          allMoved = false;
        } else {
          // Must come before the original is deleted, since it reads the lists the original owns
          // and compares links with its key.
          MoveReferences(game, *interface, *copy.Get());
          // The key comes from the snapshot, not from the interface, so it can be used whatever
          // becomes of the original.
          copies[{key.tableId, key.objectId}] = copy.GetKey();
          kept.DeleteObject();
          kept = copy;
        }
      }
      // The class follows the position in the list being walked and is set on each mention. An
      // interface that is second for one character and first for a later one therefore ends as the
      // main class.
      kept.SetLink(fInterfaceInterfaceClass, classes[ClassForPosition(static_cast<int32_t>(k) + 1)], true);
      shared.PushBack(kept.Get());
    }
    // The snapshot was filled in the order of the characters, so index c names the same character
    // in both.
    if (allMoved) characters.Get(static_cast<int32_t>(c))->SetLinkList(fCharacterInterfaces, shared, true);
  }
}

// Show, hide and fade name an interface class where they named an interface or a character's
// interface by number; their arguments move down by one.
void ClassInterfaceParts(TQuenvalineGame& game, const TQelObjRef (&classes)[kClassCount]) {
  // Reads the class that ShareInterfaces put on each interface, so it can run only after that
  // step.
  ForEachActionPart(
      game, {acShowHideInterface, acFadeInterface, acChangeInterface}, [&](TQuenvalineObject& part, int32_t command) {
        // This command goes on naming a single interface: its main link stays, the other link and
        // the number are cleared, and the early return skips the shift of arguments below.
        if (command == acChangeInterface) {
          part.ClearLink(fActionPartAltLink, true);
          part.SetInt(fActionPartInt, 0, smChangedSilent);
          return;
        }
        const TQuenvalineObject* linked = part.GetLink(fActionPartLink);
        if (!linked) {
          // Without a link the number decides: 1 is the main class, 2 the inventory, and anything
          // else the miscellaneous class.
          const int32_t number = part.GetInt(fActionPartInt);
          const int32_t named = number == 2 ? kInventoryClass : number == 1 ? kMainClass : kMiscellaneousClass;
          part.SetLink(fActionPartLink, classes[named].GetKey(), true);
        } else if (linked->GetKey().tableId == eInterfaces) {
          // An interface that got no class, for instance because no character listed it, falls
          // back to the miscellaneous class. A link into a table other than the interfaces is left
          // alone.
          const TQuenvalineObject* own = linked->GetLink(fInterfaceInterfaceClass);
          part.SetLink(fActionPartLink, own ? own->GetKey() : classes[kMiscellaneousClass].GetKey(), true);
        }
        // Both values are read first because the writes below overwrite their fields. A fade with
        // the numbers 1, 5, 300 becomes 5, 300, 0; a show or hide with the same numbers becomes 5,
        // 0, 0.
        const int32_t altInt = part.GetInt(fActionPartAltInt), altInt2 = part.GetInt(fActionPartAltInt2);
        part.SetInt(fActionPartInt, altInt, smChangedSilent);
        part.SetInt(fActionPartAltInt, command == acFadeInterface ? altInt2 : 0, smChangedSilent);
        part.SetInt(fActionPartAltInt2, 0, smChangedSilent);
      });
}

// The order is fixed: the classes must exist before interfaces can link to them, and the
// interfaces must have their classes before the action parts look them up.
void MoveInterfacesToGame(TQuenvalineGame& game) {
  TQelObjRef classes[kClassCount];
  for (int i = 0; i < kClassCount; ++i) {
    classes[i] = game.CreateObject(eInterfaceClasses, game.GetGameObjectRef(), fGameInterfaceClasses, true);
    classes[i].SetStringRaw(fInterfaceClassName, kInterfaceClassNames[i], smChanged);
  }
  ShareInterfaces(game, classes);
  ClassInterfaceParts(game, classes);
}

// ---- Action-part arguments.

// IF_CURRENT_OBJECT's kind and sub-kind become one kind; -1 where the two contradict.
int32_t CurrentObjectKind(int32_t kind, int32_t subKind, bool& invalid) {
  // Sub-kinds 1 to 3 give 2 to 4: kind 0 with sub-kind 2 becomes 3, and kind 1 with sub-kind 3
  // becomes 4. Kind 1 without a named sub-kind gives 0, and kind 2 without one gives 1. Other
  // kinds pass unchanged. Kind 0 without a named sub-kind, or kind 2 with one, is invalid.
  const bool named = subKind >= 1 && subKind <= 3;  // an object, an item, a character
  invalid = (kind == 0 && !named) || (kind == 2 && named);
  if (invalid) return -1;
  if (kind == 0 || kind == 1) return named ? subKind + 1 : 0;
  return kind == 2 ? 1 : kind;
}

// An invalid part is stored with kind -1 and its sub-kind is cleared like the others; the log
// message is the only record of where it sits.
void MergeCurrentObjectKinds(TQuenvalineGame& game) {
  ForEachActionPart(game, {acIfCurrentObject}, [&](TQuenvalineObject& part, int32_t) {
    bool invalid = false;
    part.SetInt(fActionPartInt, CurrentObjectKind(part.GetInt(fActionPartInt), part.GetInt(fActionPartAltInt), invalid),
                smChangedSilent);
    part.SetInt(fActionPartAltInt, 0, smChangedSilent);
    if (!invalid || gLogLevel < 1) return;
    // The action or its owner may not be found, so the message falls back to empty names and an
    // empty key.
    const TQuenvalineObject* action = part.GetParent();
    const TQuenvalineObject* owner = action ? action->GetParent() : nullptr;
    const TObjectKey ownerKey = action ? action->GetParentKey() : TObjectKey();
    LogMessage(1,
               L"IF_CURRENT_OBJECT action part (id: %d) of action '%s' (id: %d) contains invalid settings. Action is "
               L"stored in '%s' (id %d, table: %s). Please correct this settings.",
               part.GetKey().objectId, action ? action->GetName().ToWide().c_str() : L"", part.GetParentKey().objectId,
               owner ? owner->GetName().ToWide().c_str() : L"", ownerKey.objectId,
               FromUTF8(game.GetTableSingularName(ownerKey.tableId, false)).c_str());
  });
}

// ---- Other objects.

void KeepOnlyPointRelations(TQuenvalineObject& point) {
  // Keeps the first mention of each related point, in stored order, and drops repeats and links to
  // other tables.
  TQelObjList related, kept;
  point.GetLinkList(fPointRelations, kStoredOrder, related);
  for (TQuenvalineObject* other : related)
    if (other->GetKey().tableId == ePoints && std::find(kept.begin(), kept.end(), other) == kept.end())
      kept.PushBack(other);
  // Filtering can only remove entries, so an equal count means that nothing changed and the list
  // need not be written.
  if (kept.Count() != point.GetListCount(fPointRelations)) point.SetLinkList(fPointRelations, kept, true);
}

// A frame belongs to a sprite by its index. With four sprites the frames 0 to 3 stay while -1 and
// 4 go, and an animation without sprites loses all its frames. The loop runs over a list of its
// own, gathered before the first deletion.
void DeleteFramesOutsideSprites(TQuenvalineObject& animation) {
  const int32_t sprites = animation.GetListCount(fAnimationSprites);
  TQelObjList frames;
  animation.GetLinkList(fAnimationPropertyFrames, kStoredOrder, frames);
  for (TQuenvalineObject* frame : frames) {
    const int32_t index = frame->GetInt(fAnimationFrameIndex);
    if (index < 0 || index >= sprites) TQelObjRef(frame).DeleteObject();
  }
}

// Toward zero, held to the int range; a value that is no number gives 0.
int32_t TruncateToInt(float value) {
  // Has to come first: clamping lets a NaN through, and converting one to an integer is undefined.
  if (std::isnan(value)) return 0;
  // Floats of this size lie 128 apart, so 2147483647 would round up to 2^31 and no longer fit an
  // int. The lower limit is the same number negated. Within the range 12.9 gives 12 and -3.7 gives
  // -3.
  constexpr float kHighest = 2147483520.0f;  // the largest float below 2^31
  return static_cast<int32_t>(std::clamp(value, -kHighest, kHighest));
}

// Before version 143 the visibility is a plain 100. From 143 on it is the complement of the stored
// translucency, so 30 becomes 70, and a translucency outside 0 to 100 gives -1. The other two
// settings do not depend on the version.
void SetShadowDefaults(TQuenvalineObject& outfit, int32_t version) {
  int32_t visibility = 100;
  if (version >= 143) {
    const int32_t translucency = outfit.GetInt(fOutfitModelShadowTranslucency);
    visibility = translucency >= 0 && translucency <= 100 ? 100 - translucency : -1;
  }
  outfit.SetInt(fOutfitModelShadowVisibility, visibility, smChangedSilent);
  outfit.SetInt(fOutfitModelShadow, 2, smChangedSilent);
  outfit.SetInt(fOutfitModelAmbientOcclusion, 50, smChangedSilent);
}

// SDL 1.2 key numbers of the cursor and function keys as SDL2 key codes.
int32_t Sdl2KeyCode(int32_t old) {
  // The function keys keep their order, so one offset serves all twelve: 282 becomes 1073741882,
  // which is 0x4000003A, and 293 becomes 0x40000045. Any other number is returned unchanged.
  switch (old) {
    case 273: return 0x40000052;                                        // up
    case 274: return 0x40000051;                                        // down
    case 275: return 0x4000004F;                                        // right
    case 276: return 0x40000050;                                        // left
    default: return old >= 282 && old <= 293 ? old + 1073741600 : old;  // F1 to F12
  }
}

// The execution type holds the key number for key actions. Values outside the two converted ranges
// come back as they were, so the list needs no filtering.
void ConvertKeyActions(TQuenvalineGame& game) {
  TQelObjList actions;
  game.GetGameObject()->GetLinkList(fGameActions, kByObjectOrder, actions);
  for (TQuenvalineObject* action : actions)
    action->SetInt(fActionExecutionType, Sdl2KeyCode(action->GetInt(fActionExecutionType)), smChanged);
}

// Turns the linked entries of each text into records stored in the text itself, appended after
// records it already has. An entry with neither text nor sound gives no record.
void TextLanguagesToRecords(TQuenvalineGame& game) {
  ForEachObject(game, eTexts, [](TQuenvalineObject& text) {
    TQelObjList languages;
    text.GetLinkList(fTextAll, kStoredOrder, languages);
    std::vector<TTextRecord> records;
    text.GetRecordList(fTextTextLanguages, records);
    const size_t before = records.size();
    for (TQuenvalineObject* entry : languages) {
      TTextRecord record;
      record.text = entry->GetStringRaw(fTextLanguageText);
      record.speechPath = entry->GetStringRaw(fTextLanguageSound);
      if (!record.text.IsSet() && !record.speechPath.IsSet()) continue;
      const TQuenvalineObject* language = entry->GetLink(fTextLanguageLanguage);
      // An entry whose language link leads nowhere still keeps its text, under language -1.
      record.language = language ? language->GetKey().objectId : -1;
      records.push_back(std::move(record));
      entry->SetStringRaw(fTextLanguageText, TCharString(), smChangedSilent);
      entry->SetPath(fTextLanguageSound, wxFileName(), smChangedSilent);
    }
    if (records.size() != before) text.SetRecordList(fTextTextLanguages, records, smChangedSilent);
  });
  // Waits until the loop has been through all texts, because the entries are the source of the
  // records.
  if (TTable* table = game.FindTable(eTextLanguages)) table->Clear();
  // The texts owned the entries just deleted: their lists let go of them.
  ForEachObject(game, eTexts, [](TQuenvalineObject& text) { text.ClearLinkList(fTextAll); });
}

// Click settings with a behaviour other than running their action lose the action; a right click
// that meant a command change gets an action that makes it.
void ResetClickActions(TQuenvalineGame& game) {
  const std::pair<int32_t, int32_t> kClicks[] = {
      {fGameLeftMouseClick, fGameLeftClickAction},       {fGameRightMouseClick, fGameRightClickAction},
      {fGameLeftMouseDblClick, fGameLeftDblClickAction}, {fGameLeftMouseHold, fGameLeftHoldAction},
      {fGameLeftMouseHolding, fGameLeftHoldingAction},
  };
  TQuenvalineObject& settings = *game.GetGameObject();
  for (const auto& [behaviour, actionField] : kClicks) {
    const int32_t value = settings.GetInt(behaviour);
    // With these two values the click keeps its action link; with any other it is cleared.
    if (value == 3 || value == 4) continue;
    settings.ClearLink(actionField, true);
    if (behaviour != fGameRightMouseClick || (value != 1 && value != 2)) continue;
    // The new action is owned by the game through the click's own action field. It gets a single
    // part that sets the command, with the old click value 1 or 2 as its number.
    const TQelObjRef action = game.CreateObject(eActions, game.GetGameObjectRef(), actionField, true);
    TQelObjRef part = game.CreateObject(eActionParts, action, fActionActionParts, true);
    part.SetInt(fActionPartCommand, acSetCommand, smChangedSilent);
    part.SetInt(fActionPartInt, value, smChangedSilent);
  }
}

// Looks only at sprites linked from objects. The table is checked because the link can also lead
// to something other than a sprite, which is left alone.
void DeleteSpritesWithoutPicture(TQuenvalineGame& game) {
  ForEachObject(game, eObjects, [](TQuenvalineObject& object) {
    TQuenvalineObject* sprite = object.GetLink(fObjectSprite);
    if (sprite && sprite->GetKey().tableId == eSprites && !sprite->GetSprite(fSpriteSprite).GetPath().IsSet())
      TQelObjRef(sprite).DeleteObject();
  });
}

}  // namespace

// The version is that of the game as loaded and does not advance between steps. A game of version
// 140 skips everything guarded up to 139 and starts with the step for 141.
void UpgradeVersions111To172(TQuenvalineGame& game, int32_t version) {
  TQuenvalineObject& settings = *game.GetGameObject();
  if (version <= 111)
    ForEachObject(game, eAnimations, [](TQuenvalineObject& animation) {
      // Random order wins when both old flags are set.
      const int32_t replay = animation.GetBool(fAnimationRandomOrder)         ? eReplayRandom
                             : animation.GetBool(fAnimationOppositeDirection) ? eReplayReverse
                                                                              : eReplayNormal;
      animation.SetInt(fAnimationReplay, replay, smChangedSilent);
    });
  if (version <= 112)
    ForEachObject(game, eAnimations, [](TQuenvalineObject& animation) {
      // Only animations owned by outfits and cursors keep their centre.
      const int32_t owner = animation.GetParentKey().tableId;
      if (owner != eOutfits && owner != eCursors) animation.SetPoint(fAnimationCenter, TPoint(0, 0), smChangedSilent);
    });
  if (version <= 113) MoveInterfacesToGame(game);
  if (version <= 114)
    ForEachObject(game, eCharacters,
                  [](TQuenvalineObject& character) { character.SetInt(fCharacterTint, -1, smChangedSilent); });
  if (version <= 117) settings.SetInt(fGamePictureCacheSize, 40, smChangedSilent);
  if (version <= 118) settings.SetInt(fGameInterfaceComposedFiles, 0, smChangedSilent);  // the main container
  if (version <= 120) settings.SetInt(fGameGameComposedFiles, 0, smChangedSilent);
  if (version <= 121)
    ForEachActionPart(game, {acIfSavegameExists}, [](TQuenvalineObject& part, int32_t) {
      // Works together with the next step, which a game this old also runs: a kind of 1 becomes 2
      // here and 3 there, while 0 stays 0 through both.
      if (part.GetInt(fActionPartInt) != 0) part.SetInt(fActionPartInt, 2, smChangedSilent);
    });
  if (version <= 122)
    ForEachActionPart(game, {acIfSavegameExists}, [](TQuenvalineObject& part, int32_t) {
      // Shifts the kinds from 1 upward by one and leaves 0 and negative ones. The largest int is
      // left out because adding one would overflow.
      const int32_t kind = part.GetInt(fActionPartInt);
      if (kind >= 1 && kind < std::numeric_limits<int32_t>::max())
        part.SetInt(fActionPartInt, kind + 1, smChangedSilent);
    });
  if (version <= 123) MergeCurrentObjectKinds(game);
  if (version <= 126) ForEachObject(game, ePoints, KeepOnlyPointRelations);
  if (version <= 128) game.NormalizeData();
  if (version <= 130)
    ForEachObject(game, eAnimations, [&game](TQuenvalineObject& animation) {
      // Deleting one animation can take others with it, so each is checked for being live before
      // its name is read.
      if (IsLive(game, animation) && animation.GetName().Equals("<TempMirroredAnimation>"))
        TQelObjRef(animation).DeleteObject();
    });
  if (version <= 133) settings.SetBool(fGameVideosEncrypted, true, smChangedSilent);
  if (version <= 134) ForEachObject(game, eAnimations, DeleteFramesOutsideSprites);
  if (version <= 136) settings.SetInt(fGameObjectTextOutput, 0, smChangedSilent);  // text and speech
  if (version <= 139)
    ForEachObject(game, eOutfits, [](TQuenvalineObject& outfit) {
      outfit.SetInt(fOutfitCameraHeight, 0, smChanged);
      outfit.SetInt(fOutfitCameraAngle, 0, smChanged);
      for (int32_t field : {fOutfitLightPosX, fOutfitLightPosY, fOutfitLightPosZ})
        outfit.SetFloat(field, 1.0f, smChanged);
      outfit.SetInt(fOutfitLightColor, 0x99998E, smChanged);
    });
  if (version <= 141)
    ForEachObject(game, eOutfits, [](TQuenvalineObject& outfit) {
      outfit.SetInt(fOutfitModelScaleFactor, 100, smChanged);
      outfit.SetBool(fOutfitModelUseToonShading, false, smChanged);
      outfit.SetInt(fOutfitModelToonNuances, 3, smChanged);
      outfit.SetBool(fOutfitModelShowOutline, false, smChanged);
      outfit.SetInt(fOutfitModelOutlineColor, 0, smChanged);
      outfit.SetInt(fOutfitModelOutlineWidth, 20, smChanged);
    });
  if (version <= 143)
    ForEachObject(game, eOutfits, [](TQuenvalineObject& outfit) {
      outfit.SetInt(fOutfitAmbientLightColor, 0x7F7F66, smChangedSilent);
    });
  if (version <= 146) {
    settings.SetInt(fGamePreloadPicThreads, 3, smChangedSilent);
    settings.SetInt(fGamePreloadedPicBufferSize, 16384, smChangedSilent);
    settings.SetInt(fGamePicBufferSize, 120000, smChangedSilent);
  }
  if (version <= 148)
    ForEachObject(game, eCharacters, [](TQuenvalineObject& character) {
      character.SetPoint(fCharacterActionDestPosition, TPoint(-1, -1), smChangedSilent);
    });
  if (version <= 151)
    ForEachObject(game, eParticles, [](TQuenvalineObject& particle) {
      particle.SetInt(fParticlePosX, TruncateToInt(particle.GetFloat(fParticleXPos)), smChangedSilent);
      particle.SetInt(fParticlePosY, TruncateToInt(particle.GetFloat(fParticleYPos)), smChangedSilent);
    });
  // Unlike the other steps this one has a lower bound too: only versions 151 to 153 take the sum
  // of the two older counts.
  if (version >= 151 && version <= 153) {
    // Added in 64 bits, since the sum of two ints may not fit an int; the clamp then brings it
    // back into range.
    const int64_t textures =
        int64_t{settings.GetInt(fGamePreallocatedTextures3Bpt)} + settings.GetInt(fGamePreallocatedTextures4Bpt);
    settings.SetInt(fGamePreallocatedTextures,
                    static_cast<int32_t>(std::clamp<int64_t>(textures, std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max())),
                    smChangedSilent);
  }
  if (version <= 158)
    ForEachActionPart(game, {acPlayVideo}, [](TQuenvalineObject& part, int32_t) {
      if (part.GetInt(fActionPartAltInt) == 2) part.SetInt(fActionPartAltInt, 3, smChangedSilent);
    });
  if (version <= 159)
    ForEachObject(game, eOutfits, [version](TQuenvalineObject& outfit) { SetShadowDefaults(outfit, version); });
  if (version <= 162)
    ForEachObject(game, eOutfits, [](TQuenvalineObject& outfit) {
      outfit.SetInt(fOutfitRandomMinTime, 10000, smChanged);
      outfit.SetInt(fOutfitRandomMaxTime, 30000, smChanged);
    });
  if (version <= 163) settings.SetInt(fSpeakerSoundPanFactor, 8, smChangedSilent);
  if (version <= 164) ConvertKeyActions(game);
  if (version <= 166) TextLanguagesToRecords(game);
  if (version <= 167)
    ForEachObject(game, eOutfits,
                  [](TQuenvalineObject& outfit) { outfit.SetBool(fOutfitSlideWalkAnimation, true, smChanged); });
  if (version <= 170) {
    ForEachObject(game, eFonts, [](TQuenvalineObject& font) {
      font.SetBool(fFontTrueTypeFont, false, smChangedSilent);
      font.SetFloat(fFontSize, 12.0f, smChangedSilent);
      font.SetFloat(fFontBorderSize, 2.0f, smChangedSilent);
    });
    // Has to run before ResetClickActions, which creates new parts of this command with the number
    // 1 or 2. In the reverse order those numbers would be set to 0.
    ForEachActionPart(game, {acSetCommand},
                      [](TQuenvalineObject& part, int32_t) { part.SetInt(fActionPartInt, 0, smChangedSilent); });
    ResetClickActions(game);
    DeleteSpritesWithoutPicture(game);
  }
  if (version <= 172)
    for (int32_t field : {fGameLeftHoldBehaviour, fGameMiddleClickBehaviour, fGameRightClickBehaviour})
      settings.SetInt(field, 0, smChangedSilent);  // do not send the character
}
