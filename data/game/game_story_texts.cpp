// The game's texts in story order: what scenes, items, comment sets, characters, game actions,
// buttons, interfaces and animation frames reach, each group ordered by name.
#include "data/game/game_story_texts.h"

#include <unordered_set>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "data/quenvalineobject.h"

namespace {

// Gathers texts by following links from the game object and a few whole tables, appending each hit
// to one result list. GetTextsInStoryOrder is the entry; CollectStoryTexts fixes the order of the
// groups, and the smaller collectors descend to actions and dialogs. Order of appending is the
// story order, so moving a call moves its texts. No step looks whether a text is in the list
// already, so one linked from two places is appended twice. This test guards the appends, since a
// link may be null, a wildcard or lead to another table.
bool IsText(const TQuenvalineObject* object) {
  return object && !object->IsAny() && object->GetKey().tableId == eTexts;
}

// The name sort runs last and so decides the order, whatever order the links came in. The list is
// returned by value and lives as long as the range-for loop that walks it.
TQelObjList ByName(const TQuenvalineObject* holder, int32_t field) {
  TQelObjList list;
  holder->GetSortedLinkList(field, list);
  list.Sort(ObjectNameLess);
  return list;
}

TQelObjList TableByName(TQuenvaline& database, int32_t table) {
  TQelObjList list;
  database.GetTableObjects(table, list, false);
  list.Sort(ObjectNameLess);
  return list;
}

// Walks dialogs once each, so that dialogs leading to one another come to an end.
class TDialogWalk {
public:
  // Keeps a reference, so the result list must outlive the walker.
  explicit TDialogWalk(TQelObjList& result) : result_(result) {}

  void Walk(TQuenvalineObject* dialog);

private:
  struct TFrame {
    TQelObjList parts;
    // Index of the next part to read; it is advanced before a nested dialog is pushed, so the walk
    // resumes at the part after it.
    int32_t next = 0;
    TQuenvalineObject* pendingAction = nullptr;  // after the dialog this part leads to
  };
  void Push(TQuenvalineObject* dialog);

  TQelObjList& result_;
  // Not emptied between calls of Walk: a dialog reached under one character is skipped under the
  // next when both share the walker.
  std::unordered_set<const TQuenvalineObject*> walked_;
  std::vector<TFrame> frames_;  // a stack: next-dialog chains may be long
};

// Growing the stack may move its frames, so a reference to an earlier frame is invalid after this
// call.
void TDialogWalk::Push(TQuenvalineObject* dialog) {
  frames_.emplace_back();
  dialog->GetSortedLinkList(fDialogDialogParts, frames_.back().parts);
}

// Depth first without recursion. Say dialog A has parts p1, leading to B with action X, and p2:
// the result gets p1's texts, B's texts, X's texts, then p2's. If B leads back to A, A is already
// marked and is not pushed again.
void TDialogWalk::Walk(TQuenvalineObject* dialog) {
  if (!dialog || dialog->IsAny() || dialog->GetKey().tableId != eDialogs || !walked_.insert(dialog).second) return;
  Push(dialog);
  while (!frames_.empty()) {
    TFrame& frame = frames_.back();
    // Tested before the end of the parts, because the last part may have left an action waiting
    // when its dialog was pushed.
    if (frame.pendingAction) {
      CollectActionTexts(result_, frame.pendingAction);
      frame.pendingAction = nullptr;
      continue;
    }
    if (frame.next >= frame.parts.Count()) {
      frames_.pop_back();
      continue;
    }
    TQuenvalineObject* part = frame.parts.Get(frame.next++);
    for (int32_t field : {fDialogPartText, fDialogPartAltText, fDialogPartAnswerText})
      if (TQuenvalineObject* text = part->GetLink(field); IsText(text)) result_.PushBack(text);
    TQuenvalineObject* action = part->GetLink(fDialogPartAction);
    TQuenvalineObject* next = part->GetLink(fDialogPartNextDialog);
    // The insert stands last, so only a real dialog gets marked. When it was walked before,
    // control falls to the branch below and the part's action is still collected.
    if (next && !next->IsAny() && next->GetKey().tableId == eDialogs && walked_.insert(next).second) {
      frame.pendingAction = action;
      Push(next);  // frame is not used after this
    } else if (action) {
      CollectActionTexts(result_, action);
    }
  }
}

void CollectActionsByName(TQelObjList& result, const TQuenvalineObject* holder, int32_t field) {
  for (TQuenvalineObject* action : ByName(holder, field)) CollectActionTexts(result, action);
}

// An object or item: its name text, then the texts of its actions.
void CollectObjectTexts(TQelObjList& result, const TQuenvalineObject* object) {
  AddTextIfNotEmpty(result, object->GetLink(fObjectName));
  CollectActionsByName(result, object, fObjectActions);
}

// Objects come first, then the scene's own actions, then its action areas. Areas are ordered by
// name, but the actions inside an area keep their sorted link order.
void CollectSceneTexts(TQelObjList& result, const TQuenvalineObject* scene) {
  for (const TQuenvalineObject* object : ByName(scene, fSceneObjects)) CollectObjectTexts(result, object);
  CollectActionsByName(result, scene, fSceneActions);
  for (const TQuenvalineObject* area : ByName(scene, fSceneActionAreas)) {
    TQelObjList areaActions;
    area->GetSortedLinkList(fActionAreaActions, areaActions);
    for (const TQuenvalineObject* areaAction : areaActions)
      CollectActionTexts(result, areaAction->GetLink(fAreaActionAction));
  }
}

// Each comment set's entry texts, ordered by the texts' names.
void CollectCommentSetTexts(TQuenvaline& database, TQelObjList& result) {
  // The sets themselves stay in table order; only the texts within a set are sorted. They are
  // gathered in a separate list because sorting the result would also shuffle what earlier groups
  // appended.
  TQelObjList sets;
  database.GetTableObjects(eCommentSets, sets, false);
  for (const TQuenvalineObject* set : sets) {
    TQelObjList entries, texts;
    set->GetSortedLinkList(fCommentSetEntries, entries);
    for (const TQuenvalineObject* entry : entries)
      if (TQuenvalineObject* text = entry->GetLink(fCommentSetEntryText); IsText(text)) texts.PushBack(text);
    texts.Sort(ObjectNameLess);
    for (TQuenvalineObject* text : texts) result.PushBack(text);
  }
}

void CollectStoryTexts(TQuenvalineGame& database, TQelObjList& result) {
  TQuenvalineObject* game = database.GetGameObject();
  // One walker serves all characters, so a dialog they share appears once, at the first character
  // that reaches it.
  TDialogWalk dialogs(result);
  for (const TQuenvalineObject* scene : ByName(game, fGameSceneLinks)) CollectSceneTexts(result, scene);
  for (const TQuenvalineObject* item : ByName(game, fGameItems)) CollectObjectTexts(result, item);
  CollectCommentSetTexts(database, result);
  for (const TQuenvalineObject* character : ByName(game, fGameCharacterLinks)) {
    AddTextIfNotEmpty(result, character->GetLink(fCharacterName));
    CollectActionsByName(result, character, fCharacterActions);
    for (TQuenvalineObject* dialog : ByName(character, fCharacterDialogs)) dialogs.Walk(dialog);
  }
  CollectActionsByName(result, game, fGameActions);
  for (int32_t field : {fGameStartAction, fGameRightClickAction, fGameLeftDblClickAction, fGameLeftHoldAction,
                        fGameLeftHoldingAction})
    CollectActionTexts(result, game->GetLink(field));
  for (const TQuenvalineObject* button : TableByName(database, eButtons)) {
    AddTextIfNotEmpty(result, button->GetLink(fButtonName));
    TQelObjList actions;
    // A button's actions keep their stored order, unlike the holders read through ByName.
    button->GetLinkList(fButtonActions, kStoredOrder, actions);
    for (TQuenvalineObject* action : actions) CollectActionTexts(result, action);
  }
  for (const TQuenvalineObject* interface : TableByName(database, eInterfaces))
    CollectActionTexts(result, interface->GetLink(fInterfaceLeaveAction));
  for (const TQuenvalineObject* frame : TableByName(database, eAnimationFrames))
    CollectActionTexts(result, frame->GetLink(fAnimationFrameAction));
}

}  // namespace

void AddTextIfNotEmpty(TQelObjList& result, TQuenvalineObject* text) {
  if (!IsText(text)) return;
  const std::vector<TTextRecord>* entries = nullptr;
  text->GetRecordListRef(fTextTextLanguages, entries);
  // One non-empty language entry is enough; the return keeps a text with several filled languages
  // from being appended once for each.
  for (const TTextRecord& entry : *entries)
    if (entry.text.CStr()[0]) {
      result.PushBack(text);
      return;
    }
}

void CollectActionTexts(TQelObjList& result, TQuenvalineObject* action) {
  // Callers hand over link results unchecked, so null, wildcard and foreign objects have to be
  // dropped here.
  if (!action || action->IsAny() || action->GetKey().tableId != eActions) return;
  TQelObjList parts;
  action->GetSortedLinkList(fActionActionParts, parts);
  for (const TQuenvalineObject* part : parts)
    if (TQuenvalineObject* text = part->GetLink(fActionPartLink); IsText(text)) result.PushBack(text);
}

void CollectDialogTexts(TQelObjList& result, TQuenvalineObject* dialog) { TDialogWalk(result).Walk(dialog); }

bool TQuenvalineGame::GetTextsInStoryOrder(int32_t tableId, TQelObjList& result, bool sortByOrder) {
  // Other tables take the plain listing; for texts sortByOrder has no effect.
  if (tableId != eTexts) return GetTableObjects(tableId, result, sortByOrder);
  result.Clear();
  TQuenvalineObject* game = GetGameObject();
  // A game object with this name lists its texts directly in the scene links field, so they are
  // taken in sorted link order without walking the story.
  if (!game->GetName().Equals("##TEXTS")) {
    CollectStoryTexts(*this, result);
    return true;
  }
  TQelObjList listed;
  game->GetSortedLinkList(fGameSceneLinks, listed);
  for (TQuenvalineObject* object : listed)
    if (IsText(object)) result.PushBack(object);
  return true;
}
