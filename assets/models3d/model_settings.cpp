// The game's settings a model follows, found through the database its outfit lives in.
#include "assets/models3d/model_settings.h"

#include "data/game/game_fields.h"
#include "data/quenvaline.h"

bool ModelUsesNearestFilter(const TQelObjRef& outfit) {
  auto* database = dynamic_cast<TQuenvaline*>(outfit.GetDatabase());
  return database && database->GetGameObjectRef().GetBool(fGameNearestNeighborInterpolation);
}
