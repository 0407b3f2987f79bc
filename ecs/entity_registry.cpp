// Entity life, pools and listeners of the registry.
#include "ecs/entity_registry.h"

#include "base/log.h"
#include "base/tstring.h"

#include <algorithm>

namespace {

void LogRefusal(const wchar_t* format, EntityId entity, const std::string& typeName) {
  if (gLogLevel < kLogError) return;
  TString name;
  AssignFromUTF8(name, typeName.c_str());
  LogMessage(kLogError, format, static_cast<int>(entity), name.c_str());
}

}  // namespace

TEntityRegistry::TEntityRegistry() { GetStorage<EEvents>(); }

TEntityRegistry::~TEntityRegistry() = default;

TEntityRegistry& GetRegistry() {
  static TEntityRegistry registry;
  return registry;
}

EntityId TEntityRegistry::CreateEntity() {
  EntityId entity;
  if (!free_.Empty()) {
    entity = entities_[free_.Pop()];
  } else if (entities_.size() <= kEntityIndexMask) {
    entity = MakeEntityId(static_cast<uint32_t>(entities_.size()), 0);
    entities_.push_back(entity);
    links_.emplace_back();
  } else {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"No entity can be created: all %d ids are in use", static_cast<int>(entities_.size()));
    return kNoEntity;
  }
  links_[EntityIndex(entity)] = TLinks{};
  TStorage<EParent>& parents = GetStorage<EParent>();
  // The depth is read now: the current parent may have moved since it was set.
  const int32_t depth = currentParent_ == kNoEntity ? 0 : parents.Get(currentParent_)->depth + 1;
  parents.Emplace(entity, EParent{currentParent_, depth, -1.0f});
  if (currentParent_ != kNoEntity) Link(entity, currentParent_);
  if (HasListener(construction_, TypeOf<EParent>())) construction_[TypeOf<EParent>()](entity);
  return entity;
}

bool TEntityRegistry::IsDying(EntityId entity) const {
  return std::find(dying_.begin(), dying_.end(), entity) != dying_.end();
}

bool TEntityRegistry::IsAlive(EntityId entity) const {
  const uint32_t index = EntityIndex(entity);
  return entity != kNoEntity && index < entities_.size() && entities_[index] == entity &&
         !free_.Contains(index);
}

bool TEntityRegistry::DestroyEntity(EntityId entity) {
  if (!IsAlive(entity)) return false;
  if (links_[EntityIndex(entity)].firstChild == kNoEntity) {
    DestroyOne(entity);
    return true;
  }
  const std::vector<EntityId> order = Subtree(entity);
  // Reversed, children go before their parent, and the ids come back in creation order.
  for (auto it = order.rbegin(); it != order.rend(); ++it) DestroyOne(*it);
  return true;
}

void TEntityRegistry::DestroyOne(EntityId entity) {
  // Gone already, or going further up the stack: a listener that destroys its own entity
  // (or the entity's parent) again must not run the listeners a second time.
  if (!IsAlive(entity) || IsDying(entity)) return;
  dying_.push_back(entity);
  for (uint32_t type = static_cast<uint32_t>(pools_.size()); type-- > 0;) {
    TSparseSet* pool = pools_[type].get();
    if (pool && pool->Contains(entity) && HasListener(destroy_, type)) destroy_[type](entity);
  }
  // Children that listeners attached meanwhile go too, so no link is left dangling. A child
  // that is going itself, further up the stack, is set apart as a root to finish there.
  TStorage<EParent>& parents = GetStorage<EParent>();
  while (links_[EntityIndex(entity)].firstChild != kNoEntity) {
    const EntityId child = links_[EntityIndex(entity)].firstChild;
    if (!IsDying(child)) {
      DestroyEntity(child);
      continue;
    }
    Unlink(child, entity);
    parents.Get(child)->parent = kNoEntity;
  }
  dying_.erase(std::find(dying_.begin(), dying_.end(), entity));
  const EntityId parent = parents.Get(entity)->parent;
  if (parent != kNoEntity) Unlink(entity, parent);
  for (uint32_t type = static_cast<uint32_t>(pools_.size()); type-- > 0;) {
    TSparseSet* pool = pools_[type].get();
    if (pool && pool->Contains(entity)) pool->Erase(entity);
  }
  const uint32_t index = EntityIndex(entity);
  entities_[index] = MakeEntityId(index, EntityVersion(entity) + 1);
  free_.Insert(index);
  if (currentParent_ == entity) currentParent_ = kNoEntity;
}

TSparseSet& TEntityRegistry::AddPool(uint32_t type, std::unique_ptr<TSparseSet> pool, const char* name) {
  if (type >= pools_.size()) {
    pools_.resize(type + 1);
    typeNames_.resize(type + 1);
  }
  pools_[type] = std::move(pool);
  typeNames_[type] = name;
  return *pools_[type];
}

bool TEntityRegistry::CanAdd(uint32_t type, const TSparseSet& pool, EntityId entity) const {
  if (!IsAlive(entity)) {
    LogRefusal(L"Entity %d does not exist; %s not added", entity, typeNames_[type]);
    return false;
  }
  if (pool.Contains(entity)) {
    LogRefusal(L"Entity %d has %s already", entity, typeNames_[type]);
    return false;
  }
  return true;
}

bool TEntityRegistry::RemoveComponent(uint32_t type, EntityId entity) {
  TSparseSet* pool = PoolAt(type);
  if (!IsAlive(entity)) {
    LogRefusal(L"Entity %d does not exist; %s not removed", entity, type < typeNames_.size() ? typeNames_[type] : std::string());
    return false;
  }
  if (!pool || !pool->Contains(entity)) return false;
  if (type == TypeOf<EParent>()) {
    LogRefusal(L"Entity %d keeps its %s while it lives", entity, typeNames_[type]);
    return false;
  }
  if (HasListener(destroy_, type)) {
    destroy_[type](entity);
    if (!pool->Contains(entity)) return true;  // the listener took it
  }
  pool->Erase(entity);
  return true;
}

void TEntityRegistry::SetListener(std::vector<TEntityListener>& listeners, uint32_t type, TEntityListener listener) {
  if (type >= listeners.size()) listeners.resize(type + 1);
  listeners[type] = std::move(listener);
}
