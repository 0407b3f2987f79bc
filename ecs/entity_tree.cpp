// Parent links and child lists of the registry.
#include "ecs/entity_registry.h"

#include "base/log.h"

// CreateEntity reads the current parent's depth without a null test, so a dead id must be refused
// here. DestroyOne resets it to kNoEntity when that entity goes.
bool TEntityRegistry::SetCurrentParent(EntityId parent) {
  if (parent != kNoEntity && !IsAlive(parent)) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Entity %d does not exist and cannot be a parent", static_cast<int>(parent));
    return false;
  }
  currentParent_ = parent;
  return true;
}

// A root and a dead entity both give kNoEntity, so callers that must tell them apart need IsAlive.
EntityId TEntityRegistry::GetParent(EntityId entity) const {
  const TSparseSet* pool = PoolAt(TypeOf<EParent>());
  const EParent* link = pool ? static_cast<const TStorage<EParent>*>(pool)->Get(entity) : nullptr;
  return link ? link->parent : kNoEntity;
}

std::vector<EntityId> TEntityRegistry::GetChildren(EntityId entity) const {
  std::vector<EntityId> children;
  if (!IsAlive(entity)) return children;
  for (EntityId child = links_[EntityIndex(entity)].firstChild; child != kNoEntity;
       child = links_[EntityIndex(child)].next)
    children.push_back(child);
  return children;
}

bool TEntityRegistry::SetParent(EntityId entity, EntityId parent) {
  const auto refuse = [&](const wchar_t* format) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, format, static_cast<int>(entity), static_cast<int>(parent));
    return false;
  };
  if (!IsAlive(entity)) return refuse(L"Entity %d does not exist; not moved below %d");
  if (parent != kNoEntity && !IsAlive(parent)) return refuse(L"Entity %d not moved: parent %d does not exist");
  if (parent == entity) return refuse(L"Entity %d cannot be its own parent (%d)");
  TStorage<EParent>& parents = GetStorage<EParent>();
  // Climbs from the new parent to its root. With A above B above C, moving A below C meets C, B,
  // then A and is refused; otherwise the three would form a ring and Subtree would never end.
  for (EntityId above = parent; above != kNoEntity; above = parents.Get(above)->parent)
    if (above == entity) return refuse(L"Entity %d cannot move below %d, which is below it");

  EParent& link = *parents.Get(entity);
  // Also done when the parent stays the same, which moves the entity to the end of its siblings.
  if (link.parent != kNoEntity) Unlink(entity, link.parent);
  link.parent = parent;
  if (parent != kNoEntity) Link(entity, parent);
  // An entity at depth 1 moved below a parent at depth 3 gets shift 4 - 1 = 3, so it goes to 4 and
  // its children from 2 to 5.
  const int32_t shift = (parent == kNoEntity ? 0 : parents.Get(parent)->depth + 1) - link.depth;
  if (shift != 0)
    for (EntityId below : Subtree(entity)) parents.Get(below)->depth += shift;
  return true;
}

// Touches the sibling list only: callers set EParent's parent and depth, and must have unlinked
// the entity from any earlier parent first.
void TEntityRegistry::Link(EntityId entity, EntityId parent) {
  TLinks& up = links_[EntityIndex(parent)];
  TLinks& self = links_[EntityIndex(entity)];
  self.previous = up.lastChild;
  self.next = kNoEntity;
  if (up.lastChild != kNoEntity) links_[EntityIndex(up.lastChild)].next = entity;
  else up.firstChild = entity;
  up.lastChild = entity;
}

// parent must be the one the entity is linked to, since a first or last child rewrites that
// parent's ends.
void TEntityRegistry::Unlink(EntityId entity, EntityId parent) {
  TLinks& up = links_[EntityIndex(parent)];
  TLinks& self = links_[EntityIndex(entity)];
  if (self.previous != kNoEntity) links_[EntityIndex(self.previous)].next = self.next;
  else up.firstChild = self.next;
  if (self.next != kNoEntity) links_[EntityIndex(self.next)].previous = self.previous;
  else up.lastChild = self.previous;
  self.previous = self.next = kNoEntity;
}

// For A with children B and C, and D below B, the order is A, B, D, C; DestroyEntity walks it
// backwards as C, D, B, A.
std::vector<EntityId> TEntityRegistry::Subtree(EntityId entity) const {
  std::vector<EntityId> order;
  std::vector<EntityId> stack{entity};
  while (!stack.empty()) {
    const EntityId top = stack.back();
    stack.pop_back();
    order.push_back(top);
    // Reversed onto the stack, so the first child comes out first.
    for (EntityId child = links_[EntityIndex(top)].lastChild; child != kNoEntity;
         child = links_[EntityIndex(child)].previous)
      stack.push_back(child);
  }
  return order;
}
