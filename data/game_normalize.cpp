// Bringing the game's data into shape before it is saved: outfit animation orders, item animation names.
#include "data/game_database.h"
#include "data/game_tables.h"
#include "data/qelobjlist.h"
#include "data/quenvalineobject.h"

namespace {

// The outfits' walking, talking and standing animations.
constexpr int32_t kOutfitAnimationLists[] = {267, 268, 383};
constexpr int32_t kAnimationDirection = 285;
constexpr int32_t kGameItems = 349;
constexpr int32_t kObjectAnimation = 171;

// Equal directions fall back to the old order, so animations of one direction keep their sequence.
bool DirectionThenOrderLess(const TQuenvalineObject* a, const TQuenvalineObject* b) {
  const int32_t da = a->GetInt(kAnimationDirection), db = b->GetInt(kAnimationDirection);
  return da != db ? da < db : a->GetOrder() < b->GetOrder();
}

}  // namespace

bool TQuenvalineGame::NormalizeData() {
  TQelObjList outfits;
  GetTableObjects(eOutfits, outfits, false);
  for (TQuenvalineObject* outfit : outfits)
    for (int32_t field : kOutfitAnimationLists) {
      // Each list is sorted and numbered by itself, starting again at 0. Animations with
      // (direction, order) of (2, 0), (1, 5), (1, 3) sort to (1, 3), (1, 5), (2, 0) and get the
      // orders 0, 1, 2.
      TQelObjList animations;
      outfit->GetLinkList(field, 0, animations);
      animations.Sort(DirectionThenOrderLess);
      // Numbering waits until the sort is over, because the comparison reads the orders being
      // replaced.
      int32_t order = 0;
      for (TQuenvalineObject* animation : animations) animation->SetOrder(order++);
    }

  TQelObjList items;
  GetGameObject()->GetLinkList(kGameItems, 0, items);
  for (TQuenvalineObject* item : items)
    if (TQuenvalineObject* animation = item->GetLink(kObjectAnimation))
      if (!animation->IsAny()) animation->SetName(item->GetName());
  return true;
}
