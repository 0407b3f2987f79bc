// Creating the child objects that a new object of the game's tables starts with.
#include "data/game/decl_children.h"

#include "data/quenvaline.h"

TQelObjRef CreateChildObject(TQuenvalineObject* parent, int32_t tableId, int32_t fieldId) {
  auto* database = dynamic_cast<TQuenvaline*>(parent->GetDatabase());
  return database ? database->CreateObject(tableId, TQelObjRef(parent), fieldId, false) : TQelObjRef();
}
