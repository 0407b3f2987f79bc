// Action areas and their index: a chained hash map from a scene's object id to its areas,
// 1024 buckets by the id modulo 1024.
#include "scene/characters/actionareas.h"

#include <array>

#include "base/log.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvaline.h"

namespace {

// Keeps a game's action areas ready for lookup by scene and tells whether a point lies in one.
// BuildActionAreaIndex frees the old index, then reads each scene's areas into TSceneActionArea
// objects; FindSceneActionAreas hands out a scene's list without copying it. The index is global
// and owns the areas, so pointers taken from it, such as those a character keeps, end with the
// next build or free.
constexpr int kBuckets = 1024;

struct IndexNode {
  int32_t sceneId;
  TSceneActionAreaList areas;
  std::unique_ptr<IndexNode> next;
};

// Built when a game starts and freed with its game control.
std::array<std::unique_ptr<IndexNode>, kBuckets> gActionAreaIndex;

std::unique_ptr<IndexNode>& Bucket(int32_t sceneId) {
  // The cast keeps negative ids in range: -1 becomes 4294967295, bucket 1023. Ids 5 and 1029 share
  // bucket 5, so FindNode compares the full id.
  return gActionAreaIndex[static_cast<uint32_t>(sceneId) % kBuckets];
}

IndexNode* FindNode(int32_t sceneId) {
  for (IndexNode* node = Bucket(sceneId).get(); node; node = node->next.get())
    if (node->sceneId == sceneId) return node;
  return nullptr;
}

}  // namespace

TSceneActionArea::TSceneActionArea(const TQelObjRef& area) : area_(area) {
  std::vector<TPoint> points;
  area.GetPointList(fActionAreaPolygon, points);
  if (!polygon_.BuildFromPoints(points) && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"Illegal polygon border for action area '%s' (id: %d)", area.GetNamePath(3).c_str(),
               area.GetKey().objectId);
  bounds_ = polygon_.GetBoundingRect();
  TQelObjList actions;
  area.GetLinkList(fActionAreaActions, kStoredOrder, actions);
  for (TQuenvalineObject* action : actions)
    if (action->GetBool(fAreaActionExecuteAlways)) executeAlways_ = true;
}

bool TSceneActionArea::AppliesTo(const TQelObjRef& character, const TQelObjRef& currentScene) const {
  return executeAlways_ || character.GetLink(fCharacterScene) == currentScene;
}

bool TSceneActionArea::Contains(const TPoint& point) const {
  // The rectangle test comes first and spares the polygon test for points outside it.
  return bounds_.Contains(point) && polygon_.Contains(point);
}

void BuildActionAreaIndex(TQuenvaline& game) {
  FreeActionAreaIndex();
  TQelObjList scenes;
  game.GetTableObjects(eScenes, scenes, false);
  for (TQuenvalineObject* scene : scenes) {
    TQelObjList areas;
    scene->GetLinkList(fSceneActionAreas, kStoredOrder, areas);
    for (TQuenvalineObject* area : areas) {
      const int32_t sceneId = scene->GetKey().objectId;
      IndexNode* node = FindNode(sceneId);
      // A node is made only for a scene's first area, so a scene without areas has none and its
      // lookup gives null, not an empty list.
      if (!node) {
        std::unique_ptr<IndexNode>* slot = &Bucket(sceneId);
        while (*slot) slot = &(*slot)->next;
        *slot = std::make_unique<IndexNode>(IndexNode{sceneId, {}, nullptr});
        node = slot->get();
      }
      // Held by pointer, so an area keeps its address when the list grows.
      node->areas.push_back(std::make_unique<TSceneActionArea>(TQelObjRef(area)));
    }
  }
}

const TSceneActionAreaList* FindSceneActionAreas(const TQelObjRef& scene) {
  if (scene.IsNull()) return nullptr;
  const IndexNode* node = FindNode(scene.GetKey().objectId);
  return node ? &node->areas : nullptr;
}

void FreeActionAreaIndex() {
  for (std::unique_ptr<IndexNode>& bucket : gActionAreaIndex)
    // Unlinked one by one, so a long chain is not freed by recursion.
    while (bucket) bucket = std::move(bucket->next);
}
