/*
 * Keeps three things in step: the link to the used item, its picked flag and the temporary cursor.
 * Every public function first gets the game object through the host and does nothing without it.
 * Two of them clear under a condition and share ClearItem, while the reset clears all three
 * regardless of the flag.
 */
#include "scene/used_item.h"

#include "data/game/game_fields.h"
#include "scene/interaction_access.h"
#include "scene/interaction_services.h"

using namespace interaction;

namespace {

/// Clears the item; a picked one also takes its cursor with it.
void ClearItem(TInteractionHost& host, TQuenvalineObject& game) {
  game.ClearLink(fGameUsedItem, true);
  // An item that wasn't picked leaves the temporary cursor alone.
  if (!game.GetBool(fGameUsedItemPicked)) return;
  host.ClearTempCursor();
  game.SetBool(fGameUsedItemPicked, false, smChanged);
}

}  // namespace

void ResetUsedItem(TInteractionHost* host) {
  TQuenvalineObject* game = Game(host).Get();
  if (!game) return;
  game->ClearLink(fGameUsedItem, true);
  host->ClearTempCursor();
  game->SetBool(fGameUsedItemPicked, false, smChanged);
}

void ClearUsedItemIfEqual(TInteractionHost* host, const TQelObjRef& item) {
  TQuenvalineObject* game = Game(host).Get();
  if (game && SameObject(TQelObjRef(game->GetLink(fGameUsedItem)), item)) ClearItem(*host, *game);
}

void ClearUsedItem(TInteractionHost* host, bool onlyIfPicked) {
  TQuenvalineObject* game = Game(host).Get();
  if (!game || (onlyIfPicked && !game->GetBool(fGameUsedItemPicked))) return;
  ClearItem(*host, *game);
}

void SetUsedItem(TInteractionHost* host, const TQelObjRef& item, bool picked) {
  TQuenvalineObject* game = Game(host).Get();
  if (!game) return;
  WriteLink(TQelObjRef(game), fGameUsedItem, item, true);
  // A null item is never recorded as picked, whatever the caller passes.
  game->SetBool(fGameUsedItemPicked, picked && !item.IsNull(), smChanged);
  if (picked)
    host->SetTempItemCursor(item);
  else
    host->ClearTempCursor();
}
