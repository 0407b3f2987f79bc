// The hover and saved entities with GameCurrentObject and GameSavedObject kept in step, their
// enter and leave events, and the queries the game control's input handlers ask.
#include "scene/interaction_state.h"

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/linkdatabase.h"
#include "scene/interaction.h"
#include "scene/interaction_access.h"
#include "scene/interaction_services.h"
#include "scene/interface.h"

using namespace interaction;

namespace {

// The class writes its game links through this helper. SaveCurrentObject is the one caller that
// passes false for notify.
void WriteGameLink(TInteractionHost* host, int32_t field, const TQelObjRef& target, bool notify) {
  WriteLink(Game(host), field, target, notify);
}

/// An enter or leave event without command or item.
void SendHoverEvent(const TInteractionContext& context, EntityId entity, int32_t kind) {
  TInteractionEvent event;
  event.kind = kind;
  event.character = CurrentCharacterOnScene(context);
  Interact(context, entity, event);
}

// Callers pass type 0 for entering and 1 for leaving. The cursor position is read at the moment of
// sending, so without a host nothing is sent.
void NotifyBehaviours(TInteractionHost* host, EntityId entity, int32_t type) {
  if (!host) return;
  const TPoint cursor = host->GetCursorPosition();
  host->NotifyBehaviours(entity, TBehaviourMouseEvent{type, cursor.x, cursor.y, 0});
}

}  // namespace

// Leaves hoverEntity_ unchanged; the caller has to replace or clear it afterwards.
void TInteractionState::LeaveHover() {
  // A target whose object was deleted hears nothing.
  if (hoverEntity_ == kNoEntity || !EntityData(context_.registry, hoverEntity_).GetDatabase()) return;
  SendHoverEvent(context_, hoverEntity_, ikLeave);
  NotifyBehaviours(context_.host, hoverEntity_, 1);
}

// An unchanged target returns early, so repeated mouse moves over one entity send no further
// events. During the leave and enter events hoverEntity_ and GameCurrentObject still name the old
// target; both change only afterwards.
void TInteractionState::SetHoverEntity(EntityId entity) {
  if (entity == hoverEntity_) return;
  LeaveHover();
  if (entity == kNoEntity) {
    ClearHover();
    return;
  }
  SendHoverEvent(context_, entity, ikEnter);
  NotifyBehaviours(context_.host, entity, 0);
  hoverEntity_ = entity;
  WriteGameLink(context_.host, fGameCurrentObject, EntityData(context_.registry, entity), true);
}

// Sends no leave event itself. SetHoverEntity calls LeaveHover first, while ResetInteractionState
// drops the target without one.
void TInteractionState::ClearHover() {
  hoverEntity_ = kNoEntity;
  WriteGameLink(context_.host, fGameCurrentObject, TQelObjRef(), true);
}

void TInteractionState::ResetInteractionState() {
  if (savedEntity_ != kNoEntity) {
    // Cleared before the link is written, so whatever reacts to the write already finds no saved
    // entity.
    savedEntity_ = kNoEntity;
    WriteGameLink(context_.host, fGameSavedObject, TQelObjRef(), true);
  }
  if (hoverEntity_ != kNoEntity) ClearHover();
}

void TInteractionState::RepeatLastMouseMove() {
  if (TInteractionHost* host = context_.host) SetHoverEntity(host->FindEntityAtCursor());
}

void TInteractionState::SaveCurrentObject() {
  // savedEntity_ is set directly here, so the link write below need not trigger ResolveSavedObject
  // to find it again.
  savedEntity_ = hoverEntity_;
  const TQelObjRef object = EntityData(context_.registry, hoverEntity_);
  if (!SameObject(Game(context_.host).GetLink(fGameSavedObject), object))
    WriteGameLink(context_.host, fGameSavedObject, object, false);
}

void TInteractionState::RestoreSavedObject() {
  // The leave event is skipped when the saved entity is the one already hovered.
  if (hoverEntity_ != kNoEntity && (hoverEntity_ != savedEntity_ || savedEntity_ == kNoEntity))
    SendHoverEvent(context_, hoverEntity_, ikLeave);
  hoverEntity_ = savedEntity_;
  WriteGameLink(context_.host, fGameCurrentObject, EntityData(context_.registry, savedEntity_), true);
  // The click goes to hoverEntity_, so this call must follow the assignment above.
  InteractAtHover(ikLeftClick);
}

void TInteractionState::ResolveSavedObject() {
  TInteractionHost* host = context_.host;
  const TQelObjRef saved = Game(host).GetLink(fGameSavedObject);
  // A null link or a missing host leaves no saved entity, which also drops an earlier one.
  savedEntity_ = saved.IsNull() || !host ? kNoEntity : host->FindEntityForObject(saved);
}

void TInteractionState::InteractAtHover(int32_t kind) {
  const TInteractionEvent event = MakeInteractionEvent(context_, kind);
  if (hoverEntity_ != kNoEntity) Interact(context_, hoverEntity_, event);
}

bool TInteractionState::IsHoverEmpty() const { return EntityData(context_.registry, hoverEntity_).IsNull(); }

bool TInteractionState::IsHoverInteractive() const {
  if (hoverEntity_ == kNoEntity) return false;
  const TQelObjRef object = EntityData(context_.registry, hoverEntity_);
  // The table is tested first because the button type is read only from buttons. Objects of other
  // tables, such as an item shown in a placeholder, count as interactive.
  return object.GetKey().tableId != eButtons || object.GetInt(fButtonType) != eButtonPlaceholder;
}

// The target must be a walkable scene object that is not an item. In addition the active command
// must be its own standard command and no item may be picked up for use; otherwise the click
// belongs to the target.
bool TInteractionState::IsHoverWalkable() const {
  const TQelObjRef object = EntityData(context_.registry, hoverEntity_);
  if (object.IsNull() || object.GetKey().tableId != eObjects) return false;
  if (!object.GetBool(fObjectIsWalkable) || object.GetBool(fObjectIsItem)) return false;
  const TQelObjRef game = Game(context_.host);
  const TQelObjRef command = game.GetLink(fGameActiveCommand);
  return SameObject(command, StandardCommandOf(command)) && !game.GetBool(fGameUsedItemPicked);
}

TQelObjRef TInteractionState::GetCurrentObject() const {
  if (hoverEntity_ != kNoEntity) return EntityData(context_.registry, hoverEntity_);
  TLinkDatabase* database = Game(context_.host).GetDatabase();
  return database ? TQelObjRef(database->GetAnyObject()) : TQelObjRef();
}
