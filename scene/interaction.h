// Interaction evaluation: which of a target's actions a click, or the cursor entering or leaving
// the target, starts, or whether it waits until the current character has walked there.
#pragma once

#include "data/qelobjlist.h"
#include "data/game/game_actions.h"
#include "data/game/game_settings.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <cstdint>
#include <vector>

class TGCharacter;
struct TInteractionContext;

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

/// Requested types beside the stored execution types of game_actions.h.
enum TInteractionRequest : int32_t {
  eRequestCommandClick = 10,          // a command action without fixture
  eRequestCommandClickWithItem = 11,  // a command action with the used item
};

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


/// Evaluates the event on the target entity; nothing for kNoEntity or an entity without data.
/// The actions it matches start in the context's running actions.
TInteractionResult Interact(const TInteractionContext& context, EntityId entity, const TInteractionEvent& event);
void BuildRequestedTypes(const TInteractionContext& context, EntityId entity, const TInteractionEvent& event,
                         std::vector<int32_t>& types, TInteractionResult& result, bool noWalk);
void RunMatchingAction(const TInteractionContext& context, EntityId entity, const TQelObjList& actions,
                       const std::vector<int32_t>& types, const TInteractionEvent& event, TInteractionResult& result,
                       bool noWalk);
bool IsCharacterAtTarget(const TInteractionContext& context, EntityId entity, TGCharacter* character);
void TurnCharacterToTarget(const TInteractionContext& context, EntityId entity, TGCharacter* character);

/// An event of the kind with the game's active command and used item and the current character.
TInteractionEvent MakeInteractionEvent(const TInteractionContext& context, int32_t kind);
/// The current character while its CharacterScene is the current scene, else null.
TGCharacter* CurrentCharacterOnScene(const TInteractionContext& context);

/// Keeps the active command, used item and kind for the character's arrival.
void StoreDestinationInteraction(const TInteractionContext& context, int32_t kind);
/// Evaluates the stored interaction on the entity; nothing for kNoEntity.
void RunDestinationInteraction(const TInteractionContext& context, EntityId entity);
/// The current character arrived at (or turned to) the object: its stored interaction runs.
void OnCharacterReachedTarget(const TInteractionContext& context, TGCharacter* character,
                              const TQelObjRef& object);
