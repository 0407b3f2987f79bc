// What the running actions ask of the game control about the running interfaces, their buttons,
// the cursor, the object under it and the used item.
#include "app/cursor_control.h"
#include "app/game_control.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "scene/button.h"
#include "scene/interface.h"
#include "scene/used_item.h"

// Gives running actions access to the interfaces, the buttons, the cursor and the object the
// player points at. Most calls pass straight on to the cursor control or the interaction state,
// which hold the actual values. CancelInteraction instead resets hover, used item, cursor and
// saved object in one go.
void TGameControl::GetRunningInterfaces(TQelObjList& interfaces) {
  for (const std::unique_ptr<TGInterface>& interface : GetInterfaces())
    if (!interface->IsNull()) interfaces.PushBack(*interface, false);
}

void TGameControl::SetButtonSprite(const TQelObjRef& button, bool active) {
  // Only visible interfaces are searched, and the search ends at the first matching button that
  // has an entity; a button not on show is left unchanged.
  for (TGInterface* interface : GetVisibleInterfaces())
    for (const std::unique_ptr<TButton>& shown : interface->GetButtons())
      if (*shown == button && shown->GetEntity() != kNoEntity) {
        shown->SetSpriteActive(active);
        return;
      }
}

void TGameControl::SetCursorByState(const TQelObjRef& object) { GetCursorControl().SetCursorByState(object); }

TQelObjRef TGameControl::GetHoverObject() {
  const TInteractionState& interaction = GetInteraction();
  return interaction.IsHoverEmpty() ? TQelObjRef() : interaction.GetCurrentObject();
}

void TGameControl::SaveCurrentObject() { GetInteraction().SaveCurrentObject(); }

void TGameControl::RestoreSavedObject() { GetInteraction().RestoreSavedObject(); }

void TGameControl::SetUsedItem(const TQelObjRef& item, bool picked) {
  ::SetUsedItem(GetInteraction().GetContext().host, item, picked);
}

void TGameControl::CancelInteraction() {
  TInteractionState& interaction = GetInteraction();
  interaction.ClearHover();
  TQelObjRef game = game_->GetGameObjectRef();
  game.ClearLink(fGameUsedItem, true);
  GetCursorControl().ClearTempCursor(false);
  game.SetBool(fGameUsedItemPicked, false, smChanged);
  game.ClearLink(fGameSavedObject, false);
  // The saved entity follows the cleared link.
  interaction.ResolveSavedObject();
  // Emptying the list here means the next mouse move finds nothing to compare with, so no leave
  // action is queued for these interfaces.
  objectsUnderCursor_.Clear();
}
