// Bringing the game's data into shape before it is saved: outfit animation lists and orders, item
// animation names.
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "data/quenvalineobject.h"

namespace {

// The outfits' walking, talking and standing animations.
constexpr int32_t kOutfitAnimationLists[] = {fOutfitWalkAnimations, fOutfitTalkAnimations,
                                              fOutfitStandingAnimations};

bool DirectionThenOrderLess(const TQuenvalineObject* a, const TQuenvalineObject* b) {
  const int32_t da = a->GetInt(fAnimationDirection), db = b->GetInt(fAnimationDirection);
  return da != db ? da < db : a->GetOrder() < b->GetOrder();
}

}  // namespace

bool TQuenvalineGame::NormalizeData() {
  TQelObjList outfits;
  GetTableObjects(eOutfits, outfits, false);
  for (TQuenvalineObject* outfit : outfits)
    for (int32_t field : kOutfitAnimationLists) {
      TQelObjList animations;
      outfit->GetLinkList(field, kStoredOrder, animations);
      animations.Sort(DirectionThenOrderLess);
      // Stored so too: a running character looks up its animations by direction in list order.
      outfit->ReorderLinkList(field, animations, false);
      int32_t order = 0;
      for (TQuenvalineObject* animation : animations) animation->SetOrder(order++);
    }

  TQelObjList items;
  GetGameObject()->GetLinkList(fGameItems, kStoredOrder, items);
  for (TQuenvalineObject* item : items)
    if (TQuenvalineObject* animation = item->GetLink(fObjectAnimation))
      if (!animation->IsAny()) animation->SetName(item->GetName());
  return true;
}
