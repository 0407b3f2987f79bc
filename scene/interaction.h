// Interaction evaluation: which of a target's actions a click, or the cursor entering or leaving
// the target, starts, or whether it waits until the current character has walked there.
#pragma once

#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <cstdint>
#include <vector>

class TGCharacter;

/// Interaction kinds.
enum TInteractionKind : int32_t {
  ikNone = 0,
  ikLeftClick = 1,
  ikRightClick = 2,
  ikDoubleClick = 3,
  ikHold = 4,
  ikEnter = 5,
  ikLeave = 6,
  ikMiddleClick = 7,
  ikWheelUp = 8,
  ikWheelDown = 9,
};

/// Values of ActionExecutionType and of requested-type lists.
enum TExecutionType : int32_t {
  eExecutionTypeRightMouseClick = 0,
  eExecutionTypeMouseEntersArea = 1,
  eExecutionTypeMouseLeavesArea = 2,
  eExecutionTypeFixtureDropped = 3,
  eExecutionTypeCalledByOtherAction = 5,
  eExecutionTypeActionCommand = 6,
  eExecutionTypeLeftMouseClickIm = 7,
  eRequestCommandClick = 10,          // requested only: a command action without fixture
  eRequestCommandClickWithItem = 11,  // requested only: a command action with the used item
  eExecutionTypeLeftMouseDblClick = 12,
  eExecutionTypeLeftMouseDblClickIm = 13,
  eExecutionTypeLeftMouseHold = 14,
  eExecutionTypeLeftMouseHoldIm = 15,
  eExecutionTypeRightMouseClickIm = 16,
  eExecutionTypeActionCommandIm = 17,
  eExecutionTypeCommandMouseClickIm = 18,
  eExecutionTypeCombinedCommandMouseClickIm = 19,
  eExecutionTypeFixtureDroppedIm = 20,
  eExecutionTypeActionCommandBoth = 21,
  eExecutionTypeActionCommandImBoth = 22,
  eExecutionTypeActionCommandOther = 23,
  eExecutionTypeActionCommandImOther = 24,
  eExecutionTypeFixtureDroppedBoth = 25,
  eExecutionTypeFixtureDroppedImBoth = 26,
  eExecutionTypeFixtureDroppedOther = 27,
  eExecutionTypeFixtureDroppedImOther = 28,
  eAtBeginningOfScene = 31,
  eAtEndOfScene = 32,
  eExecutionTypeMiddleClick = 33,
  eExecutionTypeMiddleClickIm = 34,
  eExecutionTypeWheelUp = 35,
  eExecutionTypeWheelDown = 36,
};

/// Values of the game's click behaviour settings.
enum TMouseActionBehaviour : int32_t {
  eMouseActionBehaviourDoNotSendCharacter = 0,
  eMouseActionBehaviourSendCharacterToCursor = 1,
  eMouseActionBehaviourSendCharacterToObjects = 2,
};

/// Values of GameCommandBehaviour.
enum TCommandBehaviour : int32_t { eSetStdCommandAlways = 0, eSetStdCommandNever = 1, eSetStdCommandOnSuccess = 2 };

struct TInteractionEvent {
  TQelObjRef usedItem;  // null when none
  bool usedItemPicked = false;
  int32_t kind = ikNone;
  TQelObjRef command;  // the command button, null when none
  TGCharacter* character = nullptr;  // the current character while it is on the current scene
};

struct TInteractionResult {
  int32_t matchedType = -1;  // ActionExecutionType of the last matching action
  bool started = false;
  bool deferred = false;  // waits until the character has walked to the target
  bool atTarget = false;
  bool attemptComplete = false;
  bool itemPicked = false;
  bool anyFixtureMatched = false;
  bool sendCharacter = false;
};

/// The kind of a game-control mouse event (numbered like the Lua event constants); 0 outside 2..13.
int32_t MouseEventToInteractionKind(int32_t event);
/// The action starts without walking.
bool IsImmediateExecutionType(int32_t type);

/// Evaluates the event on the target entity; nothing for kNoEntity or an entity without data.
TInteractionResult Interact(EntityId entity, const TInteractionEvent& event);
void BuildRequestedTypes(EntityId entity, const TInteractionEvent& event, std::vector<int32_t>& types,
                         TInteractionResult& result, bool noWalk);
void RunMatchingAction(EntityId entity, const TQelObjList& actions, const std::vector<int32_t>& types,
                       const TInteractionEvent& event, TInteractionResult& result, bool noWalk);
bool IsCharacterAtTarget(EntityId entity, TGCharacter* character);
void TurnCharacterToTarget(EntityId entity, TGCharacter* character);

/// An event of the kind with the game's active command and used item and the current character.
TInteractionEvent MakeInteractionEvent(int32_t kind);
/// The current character while its CharacterScene is the current scene, else null.
TGCharacter* CurrentCharacterOnScene();

/// Keeps the active command, used item and kind for the character's arrival.
void StoreDestinationInteraction(int32_t kind);
/// Evaluates the stored interaction on the entity; nothing for kNoEntity.
void RunDestinationInteraction(EntityId entity);
/// The current character arrived at (or turned to) the object: its stored interaction runs.
void OnCharacterReachedTarget(TGCharacter* character, const TQelObjRef& object);
