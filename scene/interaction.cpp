// Interact: classifies the target, evaluates the event on its actions with the fall-backs
// (a left click, then the used item's own actions), then walks the character there, picks
// up an item or says a comment, and may put the interface back on its standard command.
#include "scene/interaction.h"

#include "data/game/game_fields.h"
#include "data/game/game_interfaces.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "scene/interaction_access.h"
#include "scene/interaction_services.h"
#include "scene/interface.h"
#include "scene/scene.h"
#include "scene/used_item.h"

using namespace interaction;

namespace {

/// How the target takes part, from its data object.
struct TTargetClass {
  // The pointer entered or left a scroll button: matching actions still run, but the used item's
  // own actions and all steps after the actions are skipped.
  bool scrollHover = false;
  // A placeholder or action area: skips the same steps as scrollHover, and is set together with
  // noWalk.
  bool slotButton = false;
  // An object flagged as an item; a click that starts no action can make it the game's used item.
  bool itemTarget = false;
  // Handed to the type building and the action matching, and it also rules out waiting for the
  // character to turn.
  bool noWalk = false;
  bool ends = false;  // a scroll button's click: nothing more happens
};

bool IsClick(int32_t kind) { return kind == ikLeftClick || kind == ikDoubleClick || kind == ikHold; }

bool IsCharacter(const TQelObjRef& object) { return object.GetKey().tableId == eCharacters; }

// More than a lookup: a click can scroll the interface or set its active command here, and an
// item's placeholder gets a full evaluation. It must therefore run once per interaction, before
// the target's own actions.
TTargetClass Classify(const TInteractionContext& context, EntityId entity, const TQelObjRef& target, const TInteractionEvent& event) {
  TTargetClass c;
  const int32_t table = target.GetKey().tableId;
  if (table == eButtons) {
    const int32_t type = target.GetInt(fButtonType);
    const TQelObjRef interface = target.GetParent();
    if (type == eButtonScrollUp || type == eButtonScrollDown) {
      if (IsClick(event.kind) && interface.Get()) {
        // Up subtracts and down adds one step: from position 6 with step 2, up writes 4 and down
        // writes 8.
        const int32_t step = interface.GetInt(fInterfaceScrollStepSize);
        const int32_t position = interface.GetInt(fInterfaceItemsScrollPosition);
        interface.Get()->SetInt(fInterfaceItemsScrollPosition,
                                type == eButtonScrollUp ? position - step : position + step, smChanged);
      }
      c.scrollHover = event.kind == ikEnter || event.kind == ikLeave;
      // Everything but entering and leaving ends here, including event kinds that are not clicks
      // and so did not scroll.
      c.ends = !c.scrollHover;
    } else if (type == eButtonCommand) {
      if (IsClick(event.kind)) WriteLink(interface, fInterfaceActiveCommand, target, true);
    } else if (type == eButtonPlaceholder || type == eButtonActionArea) {
      c.slotButton = c.noWalk = true;
    }
  } else if (table == eObjects && target.GetBool(fObjectIsItem)) {
    // The placeholder that shows the item is evaluated first.
    if (TInteractionHost* host = context.host)
      for (TGInterface* interface : host->GetRunningInterfaces()) {
        const EntityId placeholder = interface ? interface->FindPlaceholderForItem(entity) : kNoEntity;
        if (placeholder == kNoEntity) continue;
        // The nested result is dropped, so the item's own evaluation goes on whatever the
        // placeholder did. The loop stops at the first interface that has a placeholder for the
        // item.
        Interact(context, placeholder, event);
        break;
      }
    c.itemTarget = c.noWalk = true;
  }
  return c;
}

TQelObjList ActionsOf(const TQelObjRef& target) {
  TQelObjList actions;
  switch (target.GetKey().tableId) {
    case eButtons: target.GetSortedLinkList(fButtonActions, actions); break;
    case eCharacters: target.GetSortedLinkList(fCharacterActions, actions); break;
    case eObjects: target.GetSortedLinkList(fObjectActions, actions); break;
    default: break;
  }
  return actions;
}

/// A character standing at the target that is still turning to it finishes the interaction
/// on arrival. True when the evaluation ends here.
bool DeferUntilTurned(const TInteractionContext& context, EntityId entity, const TQelObjRef& target,
                      const TInteractionEvent& event) {
  // The turn is requested before the state is read. Only state 5 defers; any other state lets the
  // evaluation continue at once.
  TurnCharacterToTarget(context, entity, event.character);
  TInteractionCharacters* characters = context.characters;
  if (!characters || characters->GetState(event.character) != 5) return false;
  characters->SetArrivalPending(event.character);
  const TQelObjRef data = characters->GetData(event.character);
  if (IsCharacter(target)) {
    WriteLink(data, fCharacterActionCharacter, target, false);
    TPoint destination = target.GetPoint(fCharacterActionDestPosition);
    // (-1, -1) marks an unset action position, so the target character's own position is used
    // instead.
    if (destination == TPoint(-1, -1)) destination = target.GetPoint(fCharacterPosition);
    if (data.Get()) data.Get()->SetPoint(fCharacterDestination, destination, smChangedSilent);
  } else {
    WriteLink(data, fCharacterDestinationObject, target, false);
  }
  // Saves the command, item and event kind that RunDestinationInteraction reads back when the
  // character arrives.
  StoreDestinationInteraction(context, event.kind);
  return true;
}

/// The item used on the target did nothing: the item's own actions with the target as fixture.
void TryItemActions(const TInteractionContext& context, EntityId entity, const TQelObjRef& target,
                    const std::vector<int32_t>& types, const TInteractionEvent& event, TInteractionResult& result,
                    bool noWalk) {
  // Each type for a used item is replaced by its two counterparts from the item's side, Other
  // before Both: eExecutionTypeFixtureDropped becomes DroppedOther, then DroppedBoth. Types
  // without a counterpart add nothing, and if none has one the item's actions are not even
  // fetched.
  std::vector<int32_t> reversed;
  for (const int32_t type : types) {
    if (type == eExecutionTypeFixtureDropped)
      reversed.insert(reversed.end(), {eExecutionTypeFixtureDroppedOther, eExecutionTypeFixtureDroppedBoth});
    if (type == eRequestCommandClickWithItem)
      reversed.insert(reversed.end(), {eExecutionTypeActionCommandOther, eExecutionTypeActionCommandBoth});
    if (type == eExecutionTypeCombinedCommandMouseClickIm)
      reversed.insert(reversed.end(), {eExecutionTypeActionCommandImOther, eExecutionTypeActionCommandImBoth});
    if (type == eExecutionTypeFixtureDroppedIm)
      reversed.insert(reversed.end(), {eExecutionTypeFixtureDroppedImOther, eExecutionTypeFixtureDroppedImBoth});
  }
  if (reversed.empty()) return;
  TInteractionEvent itemEvent = event;
  // The roles swap here. For a key used on a door, the key's actions are searched with the door as
  // the used item, while the entity passed along is still the door's.
  itemEvent.usedItem = target;
  TQelObjList actions;
  event.usedItem.GetSortedLinkList(fObjectActions, actions);
  RunMatchingAction(context, entity, actions, reversed, itemEvent, result, noWalk);
}

void WalkToCharacter(const TInteractionContext& context, TGCharacter* character, const TQelObjRef& target,
                     int32_t kind) {
  TInteractionCharacters* characters = context.characters;
  const TQelObjRef data = characters ? characters->GetData(character) : TQelObjRef();
  if (!data.Get()) return;
  // The link is set and following ends even when the two characters are in different scenes; only
  // the walk and the stored interaction need a shared scene.
  WriteLink(data, fCharacterActionCharacter, target, false);
  data.Get()->ClearLink(fCharacterFollowCharacter, true);
  if (!SameObject(data.GetLink(fCharacterScene), target.GetLink(fCharacterScene))) return;
  TPoint destination = target.GetPoint(fCharacterActionDestPosition);
  if (destination == TPoint(-1, -1)) destination = target.GetPoint(fCharacterPosition);
  data.Get()->SetPoint(fCharacterDestination, destination, smChanged);
  StoreDestinationInteraction(context, kind);
}

/// Nothing started on a target that is not a button: walk there, give the item or comment.
void SendOrComment(const TInteractionContext& context, const TQelObjRef& target, const TInteractionEvent& event,
                   const TInteractionResult& result) {
  TInteractionCharacters* characters = context.characters;
  if (!event.character || !characters) return;
  const TQelObjRef data = characters->GetData(event.character);
  // An attempt that is not complete can only send the character, and only if the result asks for
  // it and the character is not at the target yet. The item or comment below is for completed
  // attempts.
  if (!result.attemptComplete) {
    if (!result.sendCharacter || result.atTarget) return;
    if (IsCharacter(target)) {
      WalkToCharacter(context, event.character, target, event.kind);
    } else {
      WriteLink(data, fCharacterDestinationObject, target, true);
      StoreDestinationInteraction(context, event.kind);
    }
    return;
  }
  const bool gives = event.command.GetInt(fButtonCommandType) == eButtonGive || result.itemPicked;
  // Giving works only on the acting character itself: the target must be that character, with a
  // used item at hand and at least one interface. Otherwise a comment is said, even with a give
  // command.
  if (gives && !event.usedItem.IsNull() && SameObject(target, data) && data.GetListCount(fCharacterInterfaces) > 0)
    characters->GiveItem(event.character, event.usedItem, event.character);
  else
    characters->SayRandomComment(event.character, event.command);
}

void ApplyStandardCommand(const TInteractionContext& context, const TInteractionEvent& event,
                          const TInteractionResult& result) {
  const TQelObjRef game = Game(context.host);
  // A started action counts only if it sends the character, one that did not start only if the
  // attempt was complete. In the other cases both the used item and the command stay.
  if (!(result.started ? result.sendCharacter : result.attemptComplete) || !game.Get()) return;
  // A used item that was not picked is dropped even when the command is not reset below.
  if (!game.GetLink(fGameUsedItem).IsNull() && !game.GetBool(fGameUsedItemPicked))
    game.Get()->ClearLink(fGameUsedItem, true);
  const int32_t behaviour = game.GetInt(fGameCommandBehaviour);
  // After a start, both Always and OnSuccess reset. Without one only Always does, and only if no
  // fixture matched: under OnSuccess a failed attempt keeps the command for another try.
  const bool reset = result.started ? behaviour == eSetStdCommandAlways || behaviour == eSetStdCommandOnSuccess
                                    : behaviour == eSetStdCommandAlways && !result.anyFixtureMatched;
  if (!reset || event.command.IsNull()) return;
  const TQelObjRef interface = event.command.GetParent();
  WriteLink(interface, fInterfaceActiveCommand, interface.GetLink(fInterfaceStandardCommand), true);
  ClearUsedItem(context.host, true);
}

}  // namespace

// The order of steps matters. Waiting for a turn is decided before the target's actions run, so
// they are not run now and again on arrival. The fall-backs run only while nothing has started or
// been deferred, and selecting an item as the used one returns before any walk or comment.
TInteractionResult Interact(const TInteractionContext& context, EntityId entity, const TInteractionEvent& event) {
  TInteractionResult result;
  const TQelObjRef target = EntityData(context.registry, entity);
  if (target.IsNull()) return result;
  const TTargetClass c = Classify(context, entity, target, event);
  if (c.ends) return result;

  std::vector<int32_t> types;
  BuildRequestedTypes(context, entity, event, types, result, c.noWalk);
  if (!c.noWalk && event.kind != ikEnter && event.kind != ikLeave && event.character &&
      IsCharacterAtTarget(context, entity, event.character) && DeferUntilTurned(context, entity, target, event))
    return result;

  const TQelObjRef game = Game(context.host);
  // Remembered because the actions below may set another command; ApplyStandardCommand is then
  // skipped so that it does not overwrite that choice.
  const TQelObjRef previousCommand = game.GetLink(fGameActiveCommand);
  const TQelObjList actions = ActionsOf(target);
  RunMatchingAction(context, entity, actions, types, event, result, c.noWalk);
  if (!result.started && !result.deferred) {
    if (event.kind == ikDoubleClick || event.kind == ikHold) {
      TInteractionEvent click = event;
      click.kind = ikLeftClick;
      // The list is emptied so that only left click types are tried. They stay in it for
      // TryItemActions below, which still receives the original event.
      types.clear();
      BuildRequestedTypes(context, entity, click, types, result, c.noWalk);
      RunMatchingAction(context, entity, actions, types, click, result, c.noWalk);
    }
    if (!result.started && !result.deferred && !c.scrollHover && !c.slotButton && !event.usedItem.IsNull())
      TryItemActions(context, entity, target, types, event, result, c.noWalk);
  }
  const bool commandUnchanged = SameObject(game.GetLink(fGameActiveCommand), previousCommand);
  if (c.slotButton || c.scrollHover || IsMenuScene(context.host)) return result;

  if (c.itemTarget && !result.started && event.usedItem.IsNull() && IsClick(event.kind)) {
    // Dragging needs both the game's setting and a draggable command. Without it the item still
    // becomes the used one under a combined or give command, with the picked flag false; under
    // other commands the click goes on to walking or commenting.
    const bool picked = game.GetBool(fGameDraggableItems) && event.command.GetBool(fButtonDraggable);
    if (picked && context.host) context.host->SetTempItemCursor(target);
    const int32_t commandType = event.command.GetInt(fButtonCommandType);
    if (picked || commandType == eButtonCombined || commandType == eButtonGive) {
      WriteLink(game, fGameUsedItem, target, true);
      if (game.Get()) game.Get()->SetBool(fGameUsedItemPicked, picked, smChanged);
      return result;
    }
  }
  const bool button = target.GetKey().tableId == eButtons;
  if (!button && !result.started) SendOrComment(context, target, event, result);
  if (!button && commandUnchanged) ApplyStandardCommand(context, event, result);
  return result;
}

// Null when the current character is not in the current scene. An event without a character
// neither waits for a turn nor walks or comments.
TGCharacter* CurrentCharacterOnScene(const TInteractionContext& context) {
  TInteractionHost* host = context.host;
  TInteractionCharacters* characters = context.characters;
  TGCharacter* character = host ? host->GetCurrentCharacter() : nullptr;
  const TGScene* scene = CurrentScene(host);
  if (!character || !characters || !scene || scene->IsNull()) return nullptr;
  return SameObject(characters->GetData(character).GetLink(fCharacterScene), *scene) ? character : nullptr;
}

// Reads the used item and command once, before any action runs, so the whole evaluation works with
// the values from the time of the event.
TInteractionEvent MakeInteractionEvent(const TInteractionContext& context, int32_t kind) {
  const TQelObjRef game = Game(context.host);
  TInteractionEvent event;
  event.usedItem = game.GetLink(fGameUsedItem);
  event.usedItemPicked = game.GetBool(fGameUsedItemPicked);
  event.kind = kind;
  event.command = game.GetLink(fGameActiveCommand);
  event.character = CurrentCharacterOnScene(context);
  return event;
}

void StoreDestinationInteraction(const TInteractionContext& context, int32_t kind) {
  const TQelObjRef game = Game(context.host);
  if (!game.Get()) return;
  WriteLink(game, fGameDestinationCommand, game.GetLink(fGameActiveCommand), false);
  WriteLink(game, fGameDestinationItem, game.GetLink(fGameUsedItem), false);
  game.Get()->SetBool(fGameDestinationItemPicked, game.GetBool(fGameUsedItemPicked), smChangedSilent);
  game.Get()->SetInt(fGameDestinationEvent, kind, smChangedSilent);
}

void RunDestinationInteraction(const TInteractionContext& context, EntityId entity) {
  if (entity == kNoEntity) return;
  const TQelObjRef game = Game(context.host);
  TInteractionEvent event;
  // Command, item and kind come from the stored copies, since the player may have chosen others
  // during the walk. The character is looked up anew and is null if it is no longer in the current
  // scene.
  event.usedItem = game.GetLink(fGameDestinationItem);
  event.usedItemPicked = game.GetBool(fGameDestinationItemPicked);
  event.kind = game.GetInt(fGameDestinationEvent);
  event.command = game.GetLink(fGameDestinationCommand);
  event.character = CurrentCharacterOnScene(context);
  Interact(context, entity, event);
}

void OnCharacterReachedTarget(const TInteractionContext& context, TGCharacter* character,
                              const TQelObjRef& object) {
  TGCharacter* current = CurrentCharacterOnScene(context);
  const TGScene* scene = CurrentScene(context.host);
  // Arrivals of characters other than the current one start nothing, and an object without an
  // entity is turned away by the kNoEntity test in RunDestinationInteraction.
  if (current && current == character && scene) RunDestinationInteraction(context, scene->FindObjectEntity(object));
}
