// The one store of entities and their components, with parent links, listeners and events.
#pragma once

#include "ecs/ecs_services.h"
#include "ecs/eparent.h"
#include "ecs/entity_events.h"
#include "ecs/entity_id.h"
#include "ecs/index_set.h"
#include "ecs/sparse_set.h"
#include "ecs/type_id.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

class EComponent;
template <class... T>
class TEntityView;

/// Runs with the entity whose component was just added or is about to go.
using TEntityListener = std::function<void(EntityId)>;

class TEntityRegistry {
public:
  TEntityRegistry();
  ~TEntityRegistry();
  TEntityRegistry(const TEntityRegistry&) = delete;
  TEntityRegistry& operator=(const TEntityRegistry&) = delete;

  // Entity life.

  /// A new entity below the current parent, holding only EParent; freed indices come back most
  /// recently freed first. kNoEntity, with an error, once all 2^20 indices are alive.
  EntityId CreateEntity();
  /// Destroys the entity and everything below it, children before their parent. Each entity's
  /// destroy listeners run once (highest type id first) while all its components still exist;
  /// an entity destroyed again by its own listeners goes when they are done.
  /// False for an id that is not alive (for example one that went with its parent).
  bool DestroyEntity(EntityId entity);
  bool IsAlive(EntityId entity) const;
  uint32_t AliveCount() const { return static_cast<uint32_t>(entities_.size()) - free_.Size(); }

  // Parents.

  /// Parent of the entities created afterwards (kNoEntity: roots). Refused for a dead entity.
  bool SetCurrentParent(EntityId parent);
  EntityId GetCurrentParent() const { return currentParent_; }
  /// Moves the entity with its subtree below parent (kNoEntity: a root), last among its
  /// siblings; depths follow. Refused with a message, nothing changed, for a dead entity or
  /// parent, the entity itself, or an entity below it.
  bool SetParent(EntityId entity, EntityId parent);
  EntityId GetParent(EntityId entity) const;
  /// In the order they were attached; empty for a dead entity.
  std::vector<EntityId> GetChildren(EntityId entity) const;

  // Components.

  /// The pool of T, created empty on first use.
  template <class T>
  TStorage<T>& GetStorage() {
    const uint32_t type = TypeOf<T>();
    if (TSparseSet* pool = PoolAt(type)) return static_cast<TStorage<T>&>(*pool);
    return static_cast<TStorage<T>&>(AddPool(type, std::make_unique<TStorage<T>>(), typeid(T).name()));
  }
  /// Adds T to a live entity that lacks it, then runs T's construction listener. Null, with a
  /// message, for a dead entity or one that has T already.
  template <class T, class... Args>
  T* Emplace(EntityId entity, Args&&... args) {
    TStorage<T>& pool = GetStorage<T>();
    if (!CanAdd(TypeOf<T>(), pool, entity)) return nullptr;
    T& value = pool.Emplace(entity, std::forward<Args>(args)...);
    if (!HasListener(construction_, TypeOf<T>())) return &value;
    construction_[TypeOf<T>()](entity);
    return pool.Get(entity);  // the listener may have moved or removed it
  }
  template <class T>
  bool Has(EntityId entity) const {
    const TSparseSet* pool = PoolAt(TypeOf<T>());
    return pool && pool->Contains(entity);
  }
  /// Null when the entity lacks T (or is dead).
  template <class T>
  T* Get(EntityId entity) {
    TSparseSet* pool = PoolAt(TypeOf<T>());
    return pool ? static_cast<TStorage<T>*>(pool)->Get(entity) : nullptr;
  }
  /// Runs T's destroy listener, then removes T. False when absent; refused for EParent.
  template <class T>
  bool Remove(EntityId entity) { return RemoveComponent(TypeOf<T>(), entity); }
  /// The entities holding all of T..., led by the first type's pool (ecs/entity_view.h).
  template <class... T>
  TEntityView<T...> View() { return TEntityView<T...>(GetStorage<T>()...); }

  template <class T>
  void SetConstructionListener(TEntityListener listener) { SetListener(construction_, TypeOf<T>(), std::move(listener)); }
  template <class T>
  void SetDestroyListener(TEntityListener listener) { SetListener(destroy_, TypeOf<T>(), std::move(listener)); }

  // Events.

  /// Stores the handler of one event kind for one receiver class, replacing an earlier one.
  void SetUserPointer(ReceiverClassId receiverClass, EventTypeId kind, TEventHandler handler);
  /// Puts (receiverClass, object) in front of the receivers of the object's entity, adding
  /// EEvents first when the entity has none.
  bool RegisterEventReceiver(EComponent& object, ReceiverClassId receiverClass);
  /// Calls, in order, the handler for kind of each receiver of the entity that has one.
  void DispatchEvent(EventTypeId kind, EntityId entity, void* argument);
  /// The same for every entity with EEvents, the last added first.
  void BroadcastEvent(EventTypeId kind, void* argument = nullptr);

  // Object map: the object of each receiver class on an entity.

  bool SetComponentObject(EntityId entity, ReceiverClassId receiverClass, EComponent* object);
  /// Null when the entity has no map or no object of that class.
  EComponent* GetComponentObject(EntityId entity, ReceiverClassId receiverClass);

  // Services.

  /// The subsystems the entity systems call, filled by their owners.
  TEcsServices& GetServices() { return services_; }

  // Diagnostics.

  /// One line per entity (all for kNoEntity, else the filter and its children), newest first:
  /// "id,depth,parent,z," then the data object's name and a space, then each pool's type name
  /// and "," in type-id order.
  std::string DumpText(EntityId filter) const;
  /// Logs DumpText at level 2.
  void DumpEntities(EntityId filter) const;

private:
  // Child lists, kept beside EParent and indexed by entity index.
  struct TLinks {
    EntityId firstChild = kNoEntity;
    EntityId lastChild = kNoEntity;
    EntityId previous = kNoEntity;
    EntityId next = kNoEntity;
  };

  template <class T>
  static uint32_t TypeOf() { return static_cast<uint32_t>(ComponentTypeId<T>()); }
  static bool HasListener(const std::vector<TEntityListener>& listeners, uint32_t type) {
    return type < listeners.size() && listeners[type];
  }

  TSparseSet* PoolAt(uint32_t type) const { return type < pools_.size() ? pools_[type].get() : nullptr; }
  TSparseSet& AddPool(uint32_t type, std::unique_ptr<TSparseSet> pool, const char* name);
  bool CanAdd(uint32_t type, const TSparseSet& pool, EntityId entity) const;
  bool RemoveComponent(uint32_t type, EntityId entity);
  static void SetListener(std::vector<TEntityListener>& listeners, uint32_t type, TEntityListener listener);

  void DestroyOne(EntityId entity);
  /// Its destroy listeners are running.
  bool IsDying(EntityId entity) const;
  void Link(EntityId entity, EntityId parent);
  void Unlink(EntityId entity, EntityId parent);
  /// The entity and everything below it, each before its descendants.
  std::vector<EntityId> Subtree(EntityId entity) const;

  TEcsServices services_;
  TIndexSet free_;
  /// The current id of every index handed out: its version says which entity it names now.
  std::vector<EntityId> entities_;
  std::vector<TLinks> links_;
  std::vector<std::unique_ptr<TSparseSet>> pools_;
  std::vector<std::string> typeNames_;
  std::vector<std::vector<TEventHandler>> handlers_;
  std::vector<TEntityListener> destroy_;
  std::vector<TEntityListener> construction_;
  EntityId currentParent_ = kNoEntity;
  /// The entities whose destruction is under way, innermost last.
  std::vector<EntityId> dying_;
};

/// The global registry, built on first use and destroyed at exit.
TEntityRegistry& GetRegistry();
