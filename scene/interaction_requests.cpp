// The requested execution types of an interaction event, and the walk over a target's actions
// that starts or defers the first one that matches them.
#include "base/planegeometry.h"
#include "data/game/game_fields.h"
#include "data/game/game_interfaces.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "scene/action_starter.h"
#include "scene/interaction.h"
#include "scene/interaction_access.h"
#include "scene/interaction_services.h"

#include <algorithm>
#include <initializer_list>

using namespace interaction;

namespace {

bool OneOf(int32_t value, std::initializer_list<int32_t> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool SendsCharacter(const TQelObjRef& game, int32_t behaviourField) {
  return game.GetInt(behaviourField) != eMouseActionBehaviourDoNotSendCharacter;
}

// Either the action's command is itself a command button equal to the active one, or its button
// group contains the active one. The null test comes first because SameObject would call two nulls
// equal.
bool CommandMatches(const TQelObjRef& actionCommand, const TQelObjRef& command) {
  if (actionCommand.IsNull() || command.IsNull()) return false;
  const int32_t type = actionCommand.GetInt(fButtonType);
  if ((type == eButtonCommand || type == eButtonCommandInGroup) && SameObject(actionCommand, command)) return true;
  TQelObjList group;
  actionCommand.GetLinkList(fButtonGroup, kStoredOrder, group);
  return std::any_of(group.begin(), group.end(), [&](TQuenvalineObject* member) { return SameObject(TQelObjRef(member), command); });
}

/// The requested type that the action matches, or -1.
int32_t MatchingRequest(const TQelObjRef& action, const std::vector<int32_t>& types, const TInteractionEvent& event) {
  const TQelObjRef fixture = action.GetLink(fActionFixture);
  const int32_t h = action.GetInt(fActionExecutionType);
  const bool fixtureAny = fixture.IsAny();
  const bool fixtureEmpty = fixture.IsNull() && !fixtureAny;
  const bool commandMatches = CommandMatches(action.GetLink(fActionCommand), event.command);
  // An action without a fixture also matches here when no item is used, since SameObject treats
  // two nulls as equal.
  const bool itemMatches = fixtureAny || SameObject(fixture, event.usedItem);
  // The two eRequest values are never compared with the stored type. Both look for
  // eExecutionTypeActionCommand and differ in the fixture: the plain click needs it empty, the
  // click with an item needs it to fit that item. The two command mouse click types split
  // eExecutionTypeActionCommandIm in the same way.
  for (const int32_t w : types) {
    bool matches = false;
    if (OneOf(w, {eExecutionTypeFixtureDropped, eExecutionTypeFixtureDroppedIm, eExecutionTypeFixtureDroppedBoth,
                  eExecutionTypeFixtureDroppedImBoth, eExecutionTypeFixtureDroppedOther,
                  eExecutionTypeFixtureDroppedImOther}))
      matches = h == w && itemMatches;
    else if (OneOf(w, {eExecutionTypeActionCommandBoth, eExecutionTypeActionCommandImBoth,
                       eExecutionTypeActionCommandOther, eExecutionTypeActionCommandImOther}))
      matches = commandMatches && h == w && itemMatches;
    else if (w == eRequestCommandClick)
      matches = commandMatches && h == eExecutionTypeActionCommand && fixtureEmpty;
    else if (w == eRequestCommandClickWithItem)
      matches = commandMatches && h == eExecutionTypeActionCommand && itemMatches;
    else if (w == eExecutionTypeCommandMouseClickIm)
      matches = commandMatches && h == eExecutionTypeActionCommandIm && fixtureEmpty;
    else if (w == eExecutionTypeCombinedCommandMouseClickIm)
      matches = commandMatches && h == eExecutionTypeActionCommandIm && itemMatches;
    else
      matches = h == w;
    if (matches) return w;
  }
  return -1;
}

// The position is read after the stop, so the angle starts from where the character stands: at
// (100, 100) with a walk position of (150, 100), the vector is (50, 0).
void AlignCharacter(const TInteractionContext& context, EntityId entity, TGCharacter* character) {
  TInteractionCharacters* characters = context.characters;
  if (!characters) return;
  characters->StopWalking(character);
  const TQelObjRef data = characters->GetData(character);
  const EWalkPosition* walk = context.registry.Get<EWalkPosition>(entity);
  const TPoint target = walk ? TPoint(walk->x, walk->y) : TPoint(0, 0);
  const TPoint& position = data.GetPoint(fCharacterPosition);
  if (TQuenvalineObject* object = data.Get())
    object->SetInt(fCharacterDirection, GetVectorAngle(target.x - position.x, target.y - position.y), smChanged);
}

}  // namespace

// Appends to types without clearing it, so the caller passes an empty list. Three result flags are
// reset here, but atTarget is only ever raised, so a value the caller left in it survives.
void BuildRequestedTypes(const TInteractionContext& context, EntityId entity, const TInteractionEvent& event,
                         std::vector<int32_t>& types, TInteractionResult& result, bool noWalk) {
  result.attemptComplete = result.itemPicked = result.sendCharacter = false;
  // Without walking the target counts as reached, so RunMatchingAction starts each match at once
  // and defers none.
  if (noWalk || (event.character && IsCharacterAtTarget(context, entity, event.character))) result.atTarget = true;
  const TQelObjRef game = Game(context.host);
  const bool menu = IsMenuScene(context.host);
  const bool withItem = !event.usedItem.IsNull();
  // The type that is not immediate comes first, outside menus, and decides sendCharacter.
  const auto walking = [&](int32_t type, int32_t behaviourField) {
    // In a menu sendCharacter keeps the false set above, and only the immediate type pushed by the
    // caller is requested.
    if (menu) return;
    types.push_back(type);
    result.sendCharacter = SendsCharacter(game, behaviourField);
  };
  switch (event.kind) {
    case ikLeftClick:
      types.push_back(eExecutionTypeLeftMouseClickIm);
      if (menu) break;
      // Three cases outside menus: a bare command click, a click with an item not flagged as
      // picked, and a click with a picked item, which asks for the dropped types instead of the
      // command types. Without an item the list becomes eExecutionTypeLeftMouseClickIm,
      // eRequestCommandClick, eExecutionTypeCommandMouseClickIm.
      if (!withItem)
        types.insert(types.end(), {eRequestCommandClick, eExecutionTypeCommandMouseClickIm});
      else if (!event.usedItemPicked)
        types.insert(types.end(), {eRequestCommandClickWithItem, eExecutionTypeActionCommandBoth,
                                  eExecutionTypeCombinedCommandMouseClickIm, eExecutionTypeActionCommandImBoth});
      else
        types.insert(types.end(), {eExecutionTypeFixtureDropped, eExecutionTypeFixtureDroppedBoth,
                                  eExecutionTypeFixtureDroppedIm, eExecutionTypeFixtureDroppedImBoth}),
            result.itemPicked = true;
      result.sendCharacter = SendsCharacter(game, fGameLeftClickBehaviour);
      // Provisional: the test after the switch can still take it back.
      result.attemptComplete = result.atTarget;
      break;
    case ikRightClick:
      walking(eExecutionTypeRightMouseClick, fGameRightClickBehaviour);
      types.push_back(eExecutionTypeRightMouseClickIm);
      break;
    case ikDoubleClick:
      walking(eExecutionTypeLeftMouseDblClick, fGameLeftClickBehaviour);
      types.push_back(eExecutionTypeLeftMouseDblClickIm);
      break;
    case ikHold:
      walking(eExecutionTypeLeftMouseHold, fGameLeftHoldBehaviour);
      types.push_back(eExecutionTypeLeftMouseHoldIm);
      break;
    // Entering, leaving and the wheel request one type each, in menus too, and never send the
    // character.
    case ikEnter: types.push_back(eExecutionTypeMouseEntersArea); break;
    case ikLeave: types.push_back(eExecutionTypeMouseLeavesArea); break;
    case ikMiddleClick:
      walking(eExecutionTypeMiddleClick, fGameMiddleClickBehaviour);
      types.push_back(eExecutionTypeMiddleClickIm);
      break;
    case ikWheelUp: types.push_back(eExecutionTypeWheelUp); break;
    case ikWheelDown: types.push_back(eExecutionTypeWheelDown); break;
    default: break;
  }
  // The interface's standard command without an item does not count as a complete attempt. Neither
  // does an event with no command and no item, because StandardCommandOf then gives null and two
  // nulls are the same object.
  if (menu || (SameObject(event.command, StandardCommandOf(event.command)) && !withItem)) result.attemptComplete = false;
}

// Takes the actions in list order and ends at the first match that starts or is deferred, so at
// most one action starts per call. Expects types and result.atTarget as BuildRequestedTypes left
// them.
void RunMatchingAction(const TInteractionContext& context, EntityId entity, const TQelObjList& actions,
                       const std::vector<int32_t>& types, const TInteractionEvent& event, TInteractionResult& result,
                       bool noWalk) {
  result.started = result.deferred = false;
  for (TQuenvalineObject* object : actions) {
    const TQelObjRef action(object);
    const int32_t w = MatchingRequest(action, types, event);
    if (w < 0) continue;
    const bool fixtureAny = action.GetLink(fActionFixture).IsAny();
    // Written before it is known whether the action starts, so it also holds the type of an
    // any-fixture match that was passed over when no later action matches.
    result.matchedType = action.GetInt(fActionExecutionType);
    // A range test on the enum: it relies on the command and dropped types lying between these two
    // values in game_actions.h.
    if (w >= eExecutionTypeActionCommandBoth && w <= eExecutionTypeFixtureDroppedImOther && fixtureAny)
      result.anyFixtureMatched = true;
    bool stop = true;
    // At the target every match starts. Away from it an immediate type still starts, while another
    // type is deferred until the character arrives, unless its fixture is the any object.
    if (result.atTarget || IsImmediateExecutionType(w))
      result.started = true;
    else if (!fixtureAny)
      result.deferred = true;
    else
      stop = false;  // an any-object action waits for no walk: a later action may still match
    // Applies only when the game asks for it and a character is on the scene. A match on
    // eExecutionTypeLeftMouseClickIm is not in the list, so a plain immediate left click neither
    // stops nor turns the character.
    if (event.character && !noWalk && Game(context.host).GetBool(fGameAlignCharacterOnImExecution) &&
        OneOf(w, {eExecutionTypeLeftMouseDblClickIm, eExecutionTypeLeftMouseHoldIm, eExecutionTypeRightMouseClickIm,
                  eExecutionTypeCommandMouseClickIm, eExecutionTypeCombinedCommandMouseClickIm,
                  eExecutionTypeFixtureDroppedIm, eExecutionTypeMiddleClickIm}))
      AlignCharacter(context, entity, event.character);
    // Starting comes after the alignment, so the stop and the turn cannot undo what the action
    // does to the character.
    if (result.started) context.actions.StartAction(action);
    if (stop) return;
  }
}

bool IsCharacterAtTarget(const TInteractionContext& context, EntityId entity, TGCharacter* character) {
  TEntityRegistry& registry = context.registry;
  TInteractionCharacters* characters = context.characters;
  if (!character || !characters) return false;
  const TQelObjRef target = EntityData(context.registry, entity);
  // For a character the target itself judges nearness, given the other's data, so standing close
  // is enough. A target with no running character on its entity is never reached.
  if (target.GetKey().tableId == eCharacters) {
    TGCharacter** targetCharacter = registry.Get<TGCharacter*>(entity);
    return targetCharacter && characters->IsNear(*targetCharacter, characters->GetData(character));
  }
  const EWalkPosition* walk = registry.Get<EWalkPosition>(entity);
  // A target without a walk position counts as reached from anywhere. Otherwise the points must be
  // equal: a character at (201, 150) has not reached (200, 150).
  return !walk || TPoint(walk->x, walk->y) == characters->GetData(character).GetPoint(fCharacterPosition);
}

void TurnCharacterToTarget(const TInteractionContext& context, EntityId entity, TGCharacter* character) {
  TInteractionCharacters* characters = context.characters;
  if (!character || !characters) return;
  const TQelObjRef data = characters->GetData(character);
  const TQelObjRef target = EntityData(context.registry, entity);
  if (!data.Get() || target.IsNull()) return;
  const int32_t table = target.GetKey().tableId;
  // The character is not turned toward itself, as the vector would be (0, 0) and give no
  // direction.
  if (table == eCharacters && !SameObject(target, data)) {
    const TPoint& to = target.GetPoint(fCharacterPosition);
    const TPoint& from = data.GetPoint(fCharacterPosition);
    data.Get()->SetInt(fCharacterDirection, GetVectorAngle(to.x - from.x, to.y - from.y), smChanged);
  } else if (table == eObjects && target.GetInt(fObjectDirection) != -1) {
    // An object supplies a fixed direction instead of a computed angle, so the character's
    // position plays no part; -1 leaves the direction as it is.
    data.Get()->SetInt(fCharacterDirection, target.GetInt(fObjectDirection), smChanged);
  }
}
