// Parts that move, turn, place and configure characters, manage their items and change objects.
#include <algorithm>

#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/object_tweens.h"
#include "actions/parts/flow_parts.h"
#include "actions/parts/part_fields.h"
#include "actions/running_actions.h"
#include "base/easing.h"
#include "base/log.h"
#include "base/planegeometry.h"
#include "data/game/action_commands.h"
#include "data/game/game_characters.h"
#include "data/game/game_fields.h"

namespace {

// Walk states as GetCharacterWalkState reports them. IsBusy counts standing as idle, like 0, and
// AlignCharacter waits only while the state is turning.
constexpr int32_t kStanding = 2;
constexpr int32_t kTurning = 5;


/// The linked character, or the current one when the link is empty or it does not run.
TQelObjRef CharacterOf(const TPartStep& step, const TQelObjRef& link) {
  return step.control.GetCharacterData(link);
}

/// The character itself or, when empty, the game's current character (no running one needed).
TQelObjRef CharacterOrGameCurrent(const TPartStep& step, const TQelObjRef& link) {
  // Only an empty link falls back to the game's character. A linked one is returned as it is,
  // without asking whether it runs.
  return link.IsNull() ? step.game.GetLink(fGameCurrentCharacter) : link;
}

// Every state but 0 and 2 counts as busy, turning included, so a wait on a walk also lasts through
// a turn.
bool IsBusy(const TPartStep& step, const TQelObjRef& character) {
  const int32_t state = step.control.GetCharacterWalkState(character);
  return state != 0 && state != kStanding;
}


/// Walks the character to the point, waiting on the walk when asked.
bool WalkTo(TPartStep& step, const TQelObjRef& character, const TPoint& destination, bool waits) {
  // A skip does not walk: the character is put on its destination at once, and a flag from a wait
  // begun before the skip is dropped so that the next run starts afresh.
  if (step.skipMode) {
    if (Flag(step)) SetFlag(step, false);
    TQelObjRef(character).SetPoint(fCharacterPosition, destination, smChanged);
    return false;
  }
  // The flag means that an earlier pass already gave the destination. This pass only polls, and
  // must not write the destination again.
  if (Flag(step)) {
    if (IsBusy(step, character)) return true;
    SetFlag(step, false);
    return false;
  }
  TQelObjRef(character).SetPoint(fCharacterDestination, destination, smChanged);
  if (!waits) return false;
  // The walk state is not asked in this pass, so a waiting part holds the action until at least
  // the next pass, even if the character already stands on the spot.
  SetFlag(step, true);
  return true;
}

// The place where an object is now: its position shifted by the offset that MoveOffset tweens.
// Position (200, 300) with offset (-10, 20) gives (190, 320).
TPoint ObjectSpot(const TQelObjRef& object) { return object.GetPoint(fObjectPosition) + object.GetPoint(fObjectOffset); }

bool CharacterGoto(TPartStep& step) {
  return WalkTo(step, CharacterOf(step, Linked(step)), ObjectSpot(AltLinked(step)), Int(step) != 0);
}

// Int and AltInt hold the coordinates here, so the wish to wait sits in AltInt2 and not in Int as
// in CharacterGoto.
bool CharacterGotoXy(TPartStep& step) {
  return WalkTo(step, CharacterOf(step, Linked(step)), TPoint(Int(step), AltInt(step)), AltInt2(step) != 0);
}

bool WaitOnCharacter(TPartStep& step) { return !step.skipMode && IsBusy(step, CharacterOf(step, Linked(step))); }

bool SetCharacterToObject(TPartStep& step) {
  const TQelObjRef object = AltLinked(step);
  // -1 stands for the object's own direction; any other number is passed on as the direction
  // itself.
  const int32_t direction = Int(step) == -1 ? object.GetInt(fObjectDirection) : Int(step);
  step.control.PlaceCharacterAtObject(CharacterOf(step, Linked(step)), object, direction);
  return false;
}

// The part names only the outfit, and the character is the outfit's parent. An outfit without a
// parent changes nothing.
bool ChangeOutfit(TPartStep& step) {
  const TQelObjRef outfit = Linked(step);
  TQelObjRef character = outfit.GetParent();
  if (character.IsNull()) return false;
  TActionGameControl& control = step.control;
  const bool keep = Int(step) != 0;
  // The setting has to be off while the outfit link changes, so the two calls enclose SetLink.
  // Afterwards it is set to true, whatever it was before.
  if (keep) control.SetUnloadOnOutfitChange(character, false);
  character.SetLink(fCharacterCurrentOutfit, outfit, true);
  if (keep) control.SetUnloadOnOutfitChange(character, true);
  return false;
}

// The link holds the comment set and the second link the character. An empty set leaves the
// current one in place.
bool ChangeCommentSet(TPartStep& step) {
  const TQelObjRef set = Linked(step);
  if (!set.IsNull()) CharacterOf(step, AltLinked(step)).SetLink(fCharacterCurrentCommentSet, set, true);
  return false;
}

// Turns the character to a linked object or, without one, to the direction in Int. The first pass
// writes the direction and, if a turn results, sets the flag; later passes hold the action until
// the turn is over.
bool AlignCharacter(TPartStep& step) {
  TQelObjRef character = CharacterOf(step, Linked(step));
  TActionGameControl& control = step.control;
  // This has to come before the test of fCharacterState below. A later pass that left through that
  // test would return with the flag still set.
  if (Flag(step)) {
    if (!step.skipMode && control.GetCharacterWalkState(character) == kTurning) return true;
    SetFlag(step, false);
    return false;
  }
  const int32_t state = character.GetInt(fCharacterState);
  // In any other state the part is passed over: no direction is written and nothing is waited for.
  if (state != 2 && state != 4) return false;
  const TQelObjRef object = AltLinked(step);
  int32_t direction = Int(step);
  if (!object.IsNull()) {
    const TPoint from = character.GetPoint(fCharacterPosition);
    const TPoint to = ObjectSpot(object);
    // Widening to double first makes the subtraction exact, where two distant int coordinates
    // could overflow. From (100, 100) to (160, 100) the vector is (60, 0).
    direction = GetVectorAngle(double(to.x) - from.x, double(to.y) - from.y);
  }
  character.SetInt(fCharacterDirection, direction, smChanged);
  // The walk state is read after the direction was written, because that write is what may bring
  // about the turn. If no turn is reported right away, there is nothing to wait for.
  if (step.skipMode || control.GetCharacterWalkState(character) != kTurning) return false;
  SetFlag(step, true);
  return true;
}

bool IfCharacter(TPartStep& step) {
  const TQelObjRef current = step.control.GetCurrentCharacterData();
  // The null test makes an empty link answer false even when there is no current character either.
  return Condition(step, !Linked(step).IsNull() && Linked(step) == current);
}

bool RemoveAllItems(TPartStep& step) {
  // The used item is dropped first, and this happens even if no character is found below.
  step.control.DropUsedItem();
  TQelObjRef character = CharacterOrGameCurrent(step, Linked(step));
  if (!character.IsNull()) character.SetLinkList(fCharacterItems, TQelObjList(), true);
  return false;
}

// Copies the giver's list, adds it to the receiver and only then empties the giver. The items are
// read before the giver's list is cleared, so none is lost.
bool GiveAllItems(TPartStep& step) {
  TQelObjRef giver = CharacterOf(step, Linked(step));
  TQelObjRef receiver = CharacterOf(step, AltLinked(step));
  // Giver and receiver must differ: with the same character on both sides, the final clearing
  // would take away the items just given.
  if (giver.IsNull() || receiver.IsNull() || giver == receiver) return false;
  TQelObjList items;
  giver.GetLinkList(fCharacterItems, kStoredOrder, items);
  AddCharacterItems(receiver, items);
  giver.SetLinkList(fCharacterItems, TQelObjList(), true);
  return false;
}

// The speed is stored in the current outfit and not in the character, so after a change of outfit
// the speed of the new outfit counts.
bool SetCharacterSpeed(TPartStep& step) {
  CharacterOf(step, Linked(step)).GetLink(fCharacterCurrentOutfit).SetInt(fOutfitCharacterSpeed, Int(step), smChanged);
  return false;
}

bool IfCharacterOnScene(TPartStep& step) {
  TQelObjRef scene = AltLinked(step);
  if (scene.IsNull()) {
    scene = step.control.GetCurrentSceneData();
  }
  const TQelObjRef at = CharacterOf(step, Linked(step)).GetLink(fCharacterScene);
  // Without a linked or current scene the answer is false, even for a character that has no scene.
  return Condition(step, !scene.IsNull() && at == scene);
}

// With Int equal to 1 the current character follows the linked one; with any other number the
// linked one follows the current character.
bool FollowCharacter(TPartStep& step) {
  const TQelObjRef x = CharacterOf(step, Linked(step));
  const TQelObjRef current = CharacterOf(step, TQelObjRef());
  TQelObjRef follower = Int(step) == 1 ? current : x;
  const TQelObjRef followed = Int(step) == 1 ? x : current;
  // Distance and action are written before the link to the followed character, so both are in
  // place once that link is set.
  follower.SetInt(fCharacterFollowReachDistance, AltInt(step), smChanged);
  follower.SetLink(fCharacterFollowAction, AltLinked(step), true);
  follower.SetLink(fCharacterFollowCharacter, followed, true);
  return false;
}

// Clears only the link to the followed character. Reach distance and follow action stay stored
// until FollowCharacter overwrites them.
bool StopFollow(TPartStep& step) {
  CharacterOf(step, Linked(step)).SetLink(fCharacterFollowCharacter, TQelObjRef(), true);
  return false;
}

bool StopCharacter(TPartStep& step) {
  step.control.StopCharacterWalking(CharacterOf(step, Linked(step)));
  return false;
}

bool ChangeWalkingSound(TPartStep& step) {
  CharacterOf(step, Linked(step)).SetPath(fCharacterWalkingSound, step.part.GetPath(fActionPartPath), smChanged);
  return false;
}

bool ChangeFont(TPartStep& step) {
  CharacterOf(step, AltLinked(step)).SetLink(fCharacterFont, Linked(step), true);
  return false;
}

// Only 1 hides; any other number makes the character active.
bool HideCharacter(TPartStep& step) {
  CharacterOf(step, Linked(step)).SetBool(fCharacterActive, Int(step) != 1, smChanged);
  return false;
}

/// The value's number, or Int when no value is linked.
int32_t Visibility(const TPartStep& step) {
  const TQelObjRef value = AltLinked(step);
  return value.IsNull() ? Int(step) : value.GetInt(fValueInt);
}

bool FadeObject(TPartStep& step) {
  TQelObjRef object = Linked(step);
  // The time goes in before the destination, so that the new destination never stands beside the
  // time of an earlier fade. FadeCharacter keeps the same order.
  object.SetInt(fObjectTimeToDestVisibility, AltInt(step), smChangedSilent);
  object.SetInt(fObjectDestVisibility, Visibility(step), smChanged);
  return false;
}

bool FadeCharacter(TPartStep& step) {
  TQelObjRef character = CharacterOf(step, Linked(step));
  character.SetInt(fCharacterTimeToDestVisibility, AltInt(step), smChangedSilent);
  character.SetInt(fCharacterDestVisibility, Visibility(step), smChanged);
  return false;
}

bool SetCharacterAnimIndex(TPartStep& step) {
  CharacterOf(step, Linked(step)).SetInt(fCharacterAnimIndex, Int(step), smChanged);
  return false;
}

bool SetCharacterToPosition(TPartStep& step) {
  TActionGameControl& control = step.control;
  TQelObjRef scene = AltLinked(step);
  if (scene.IsNull()) scene = control.GetCurrentSceneData();
  control.SetCharacterPosition(CharacterOf(step, Linked(step)), scene, TPoint(Int(step), AltInt(step)), AltInt2(step));
  return false;
}

// Int 0 adds the item, any other number removes it. Both need a character and an item, otherwise
// nothing happens.
bool AddRemoveItem(TPartStep& step) {
  const TQelObjRef item = Linked(step);
  const TQelObjRef character = CharacterOrGameCurrent(step, AltLinked(step));
  if (character.IsNull() || item.IsNull()) return false;
  if (Int(step) == 0) {
    AddCharacterItem(character, item, AltInt(step) != 0);
    return false;
  }
  // An item that is in use is dropped before it leaves the character's list, so it does not stay
  // in use after the character has lost it.
  step.control.DropUsedItemIfEqual(item);
  RemoveCharacterItem(character, item);
  return false;
}

// Goes through the walk, talk and standing animations of the current outfit only; other outfits of
// the character are not touched.
void LoadOutfitAnimations(TActionGameControl& control, const TQelObjRef& character, bool preload) {
  const TQelObjRef outfit = character.GetLink(fCharacterCurrentOutfit);
  for (const int32_t field : {fOutfitWalkAnimations, fOutfitTalkAnimations, fOutfitStandingAnimations}) {
    // A fresh list for each field keeps the animations of the three fields apart.
    TQelObjList animations;
    outfit.GetLinkList(field, kStoredOrder, animations);
    for (TQuenvalineObject* animation : animations) {
      if (preload) control.PreloadAnimationFrames(TQelObjRef(*animation));
      else control.UnloadAnimationFrames(TQelObjRef(*animation));
    }
  }
}

// Works only on a linked character that is not on the current scene; an empty link does not fall
// back to the current character. Unloading is also done during a skip, preloading is not.
bool PreloadUnloadCharacter(TPartStep& step) {
  const TQelObjRef character = Linked(step);
  if (character.IsNull()) return false;
  TActionGameControl& control = step.control;
  if (character.GetLink(fCharacterScene) == control.GetCurrentSceneData()) {
    // The two tests decide only about the message. The part is refused in either case.
    if (IsActionTraceOn() && gLogLevel >= kLogInfo)
      LogMessage(kLogInfo,
                 L"'Preload/Unload character' action part of action '%s' (data id: %d) was not executed because "
                 L"character '%s' (id: %d) is on current scene.",
                 step.action.data.GetName().ToWide().c_str(), step.action.data.GetKey().objectId,
                 character.GetName().ToWide().c_str(), character.GetKey().objectId);
    return false;
  }
  if (Int(step) != 0) LoadOutfitAnimations(control, character, false);
  else if (!step.skipMode) LoadOutfitAnimations(control, character, true);
  return false;
}

/// Tweens the object's offset by the distance over the time.
void MoveOffset(TPartStep& step, const TQelObjRef& object, const TPoint& distance) {
  TActionGameControl& control = step.control;
  if (object.IsNull()) return;
  // The tween starts from the offset the object has now. With offset x 20 and distance 30 it runs
  // from 20 to 50 over AltInt2 milliseconds, at an even pace.
  const TPoint offset = object.GetPoint(fObjectOffset);
  const double ms = AltInt2(step);
  control.AddObjectTween({TTween(EaseLinearIn, false, false, offset.x, double(offset.x) + distance.x, ms),
                           TTween(EaseLinearIn, false, false, offset.y, double(offset.y) + distance.y, ms), object,
                           fObjectOffset});
}

bool MoveObject(TPartStep& step) {
  MoveOffset(step, Linked(step), TPoint(Int(step), AltInt(step)));
  return false;
}

// The target is a place in the scene, yet only the offset moves. With position x 100, offset 20
// and target 250 the distance is 130, so the offset ends at 150 and 100 + 150 is the target.
bool MoveObjectTo(TPartStep& step) {
  const TQelObjRef object = Linked(step);
  const TPoint position = object.GetPoint(fObjectPosition);
  const TPoint offset = object.GetPoint(fObjectOffset);
  // The object ends with its offset at the target less its position.
  MoveOffset(step, object, TPoint(Int(step) - position.x - offset.x, AltInt(step) - position.y - offset.y));
  return false;
}

// AltInt picks the range of accepted directions. For direction 90 and tolerance 10, mode 1 accepts
// 90 to 100 and mode 0 accepts 80 to 100, both ends included. Any other mode counts as true.
bool IfCharacterIsAlignedTo(TPartStep& step) {
  // The numbers are widened to 64 bits so that adding or subtracting a large tolerance cannot
  // overflow.
  const int64_t d = CharacterOrGameCurrent(step, Linked(step)).GetInt(fCharacterDirection);
  const int64_t c = Int(step);
  const int64_t t = AltInt2(step);
  switch (AltInt(step)) {
    case 1: return Condition(step, c <= d && d <= c + t);
    case 0: return Condition(step, c - t <= d && d <= c + t);
    default: return Condition(step, true);
  }
}

bool IfCharacterHasItem(TPartStep& step) {
  return Condition(step, HasCharacterItem(CharacterOf(step, Linked(step)), AltLinked(step)));
}

bool SetOutputBus(TPartStep& step) {
  const TQelObjRef bus = Linked(step);
  // An empty bus leaves the character's present one in place; this part cannot clear it.
  if (!bus.IsNull()) CharacterOrGameCurrent(step, AltLinked(step)).SetLink(fCharacterAudioBus, bus, true);
  return false;
}

}  // namespace

// The goto codes with and without the trailing P share a handler. Whether the action waits depends
// on the part's number fields and not on the code.
const TPartHandlerEntry kCharacterParts[] = {
    {acCharacterGoto, CharacterGoto},
    {acCharacterGotoP, CharacterGoto},
    {acWaitonCharacter, WaitOnCharacter},
    {acCharacterGotoXy, CharacterGotoXy},
    {acCharacterGotoXyp, CharacterGotoXy},
    {acSetCharacterToObject, SetCharacterToObject},
    {acChangeOutfit, ChangeOutfit},
    {acChangeCommentset, ChangeCommentSet},
    {acAlignCharacter, AlignCharacter},
    {acIfCharacter, IfCharacter},
    {acRemoveAllItemsFromCharacter, RemoveAllItems},
    {acGiveAllItemsToCharacter, GiveAllItems},
    {acSetCharacterspeed, SetCharacterSpeed},
    {acIfCharacterOnScene, IfCharacterOnScene},
    {acFollowCharacter, FollowCharacter},
    {acStopFollow, StopFollow},
    {acStopCharacter, StopCharacter},
    {acChangeWalkingsound, ChangeWalkingSound},
    {acChangeFont, ChangeFont},
    {acHideCharacter, HideCharacter},
    {acFadeObject, FadeObject},
    {acFadeCharacter, FadeCharacter},
    {acSetCharacteranimIndex, SetCharacterAnimIndex},
    {acSetCharacterToPosition, SetCharacterToPosition},
    {acAddRemoveItem, AddRemoveItem},
    {acPreloadUnloadCharacter, PreloadUnloadCharacter},
    {acMoveObject, MoveObject},
    {acMoveObjectTo, MoveObjectTo},
    {acIfCharacterIsAlignedTo, IfCharacterIsAlignedTo},
    {acIfCharacterHasItem, IfCharacterHasItem},
    {acSetOutputBus, SetOutputBus},
};
const size_t kCharacterPartCount = std::size(kCharacterParts);
