#include "ecs/draw_order.h"

#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A z that is not a number (scripts can write one) would break the sort's ordering, and the
// sort may then run off the array; it counts as the lowest z.
float OrderedZ(float z) { return std::isnan(z) ? -std::numeric_limits<float>::infinity() : z; }

// Parents compare as signed ids, so a root's parent (-1) comes before every entity.
bool DrawsLater(const EParent& a, const EParent& b) {
  if (a.depth != b.depth) return a.depth > b.depth;
  const int32_t parentA = static_cast<int32_t>(a.parent), parentB = static_cast<int32_t>(b.parent);
  if (parentA != parentB) return parentA > parentB;
  return OrderedZ(a.z) > OrderedZ(b.z);
}

}  // namespace

void SortDrawOrder(TEntityRegistry& registry) {
  TStorage<EParent>& parents = registry.GetStorage<EParent>();
  parents.Sort(DrawsLater);
  registry.GetStorage<ERenderable>().Respect(parents);
  registry.GetStorage<EInteractionArea>().Respect(parents);
  registry.GetStorage<RTransform>().Respect(parents);
  registry.GetStorage<EActive>().Respect(parents);
}
