#include "scene/used_item.h"

#include "data/game/game_fields.h"
#include "scene/interaction_access.h"
#include "scene/interaction_services.h"

using namespace interaction;

namespace {

void ClearTempCursor() {
  if (TInteractionHost* host = gInteractionHost.Get()) host->ClearTempCursor();
}

/// Clears the item; a picked one also takes its cursor with it.
void ClearItem(TQuenvalineObject& game) {
  game.ClearLink(fGameUsedItem, true);
  if (!game.GetBool(fGameUsedItemPicked)) return;
  ClearTempCursor();
  game.SetBool(fGameUsedItemPicked, false, smChanged);
}

}  // namespace

void ResetUsedItem() {
  TQuenvalineObject* game = Game().Get();
  if (!game) return;
  game->ClearLink(fGameUsedItem, true);
  ClearTempCursor();
  game->SetBool(fGameUsedItemPicked, false, smChanged);
}

void ClearUsedItemIfEqual(const TQelObjRef& item) {
  TQuenvalineObject* game = Game().Get();
  if (game && SameObject(TQelObjRef(game->GetLink(fGameUsedItem)), item)) ClearItem(*game);
}

void ClearUsedItem(bool onlyIfPicked) {
  TQuenvalineObject* game = Game().Get();
  if (!game || (onlyIfPicked && !game->GetBool(fGameUsedItemPicked))) return;
  ClearItem(*game);
}

void SetUsedItem(const TQelObjRef& item, bool picked) {
  TQuenvalineObject* game = Game().Get();
  if (!game) return;
  WriteLink(TQelObjRef(game), fGameUsedItem, item, true);
  game->SetBool(fGameUsedItemPicked, picked && !item.IsNull(), smChanged);
  if (TInteractionHost* host = gInteractionHost.Get()) {
    if (picked)
      host->SetTempItemCursor(item);
    else
      host->ClearTempCursor();
  }
}
