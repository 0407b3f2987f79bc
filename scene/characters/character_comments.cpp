// A running character's comments, items and walks to other characters.
#include "scene/characters/character.h"

#include "data/game/game_characters.h"
#include "data/game/game_fields.h"
#include "data/game/game_interfaces.h"
#include "scene/characters/character_host.h"
#include "scene/scene_host.h"

#include <cstdlib>

namespace {

// Builds a character's remarks, hands items over and starts walks to other characters.
// SetCommentSet groups the texts of a comment set by command behind a fallback record, and
// SayRandomComment shows one of them through the game control. A record matches through its own
// command or, by way of GroupHolds, when its command is a button group with the wanted command as
// a member.
bool GroupHolds(const TQelObjRef& button, const TQelObjRef& command) {
  const int32_t type = button.GetInt(fButtonType);
  if (type != eButtonCommandGroup && type != eButtonCommandInGroup) return false;
  TQelObjList group;
  button.GetLinkList(fButtonGroup, kStoredOrder, group);
  for (TQuenvalineObject* member : group)
    if (command == member) return true;
  return false;
}

}  // namespace

void TGCharacter::SetCommentSet(const TQelObjRef& commentSet) {
  commentEntries_.clear();
  // The record without a command comes first, because SayRandomComment falls back on the front
  // record when nothing matches.
  commentEntries_.push_back({});
  TQelObjList entries;
  commentSet.GetLinkList(fCommentSetEntries, kStoredOrder, entries);
  for (TQuenvalineObject* entry : entries) {
    if (!entry) continue;
    const TQelObjRef command(entry->GetLink(fCommentSetEntryCommand));
    const TQelObjRef text(entry->GetLink(fCommentSetEntryText));
    CommentEntry* record = nullptr;
    for (CommentEntry& existing : commentEntries_)
      if (existing.command == command) {
        record = &existing;
        break;
      }
    // Entries that share a command gather their texts in one record.
    if (!record) record = &commentEntries_.emplace_back(CommentEntry{command, {}});
    record->texts.PushBack(text, true);
  }
}

void TGCharacter::SayRandomComment(const TQelObjRef& command) {
  if (commentEntries_.empty()) return;
  const CommentEntry* chosen = &commentEntries_.front();
  // The first match in record order wins, so a group listed before the command's own entry takes
  // precedence over it.
  for (const CommentEntry& record : commentEntries_)
    if (record.command == command || GroupHolds(record.command, command)) {
      chosen = &record;
      break;
    }
  const int32_t count = chosen->texts.Count();
  TCharacterGameControl* control = context_.control;
  TSceneGameControl* scene = context_.scene;
  // A fallback record without texts stays silent; the check also keeps the modulo below from
  // dividing by zero.
  if (count == 0 || !control) return;
  const int32_t alignment = scene && scene->GetGameObject() ? scene->GetGameObject()->GetInt(fGameTextAlignment) : 0;
  control->ShowCharacterText(this, TQelObjRef(chosen->texts.Get(std::rand() % count)), alignment);
}

int TGCharacter::GiveItem(TGCharacter* target, const TQelObjRef& item) {
  if (!target || item.IsNull()) return 0;
  RemoveCharacterItem(*this, item);
  AddCharacterItem(*target, item, false);
  return 1;
}

void TGCharacter::GiveAllItems(TGCharacter* target) {
  if (!target) return;
  TQelObjList mine, theirs;
  GetLinkList(fCharacterItems, kStoredOrder, mine);
  target->GetLinkList(fCharacterItems, kStoredOrder, theirs);
  // The check runs against the growing list: with A, B here and B, C there, the target ends with
  // B, C, A.
  for (TQuenvalineObject* item : mine) {
    bool held = false;
    for (TQuenvalineObject* other : theirs) held = held || other == item;
    if (item && !held) theirs.PushBack(item);
  }
  target->SetLinkList(fCharacterItems, theirs, true);
  SetLinkList(fCharacterItems, TQelObjList(), true);
}

void TGCharacter::WalkToCharacter(TGCharacter* target, int32_t kind) {
  if (!target) return;
  SetLink(fCharacterActionCharacter, *target, false);
  ClearLink(fCharacterFollowCharacter, true);
  if (target->GetLink(fCharacterScene) == GetLink(fCharacterScene)) {
    const TPoint fixed = target->GetPoint(fCharacterActionDestPosition);
    // (-1, -1) means the target has no fixed meeting spot. With a spot the interaction waits for
    // ArriveAtDestination, otherwise CheckActionCharacter tests for nearness on each update.
    const TPoint destination = fixed != TPoint(-1, -1) ? fixed : target->GetPosition();
    SetPoint(fCharacterDestination, destination, smChanged);
    if (TCharacterGameControl* control = context_.control) control->StoreDestinationInteraction(this, kind);
  }
  followTimer_ = 0;
}
