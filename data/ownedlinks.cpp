// Data objects: reordering a link list in place, so that the children it owns stay in the database.
#include <algorithm>
#include <utility>
#include <vector>

#include "data/fieldvalue.h"
#include "data/qelobjlist.h"
#include "data/quenvalineobject.h"
#include "data/scripthooks.h"

namespace {

// The given orders, sorted and made strictly increasing: equal orders would leave the sibling
// order to an unstable sort.
std::vector<int32_t> IncreasingOrders(std::vector<int32_t> orders) {
  std::sort(orders.begin(), orders.end());
  for (size_t i = 1; i < orders.size(); ++i) orders[i] = std::max(orders[i], orders[i - 1] + 1);
  return orders;
}

}  // namespace

bool TQuenvalineObject::OwnsLinkList(int32_t fieldId) const {
  const TDataField* field = IsNull() || !group_ ? nullptr : group_->FindField(fieldId);
  if (!field || field->GetType() != ftLinkList) return false;
  const std::vector<TLink>& links = ValueAsLinkList(GetFieldPtr(*field));
  return std::any_of(links.begin(), links.end(), [](const TLink& link) { return link.IsParentLink(); });
}

bool TQuenvalineObject::ReorderLinkList(int32_t fieldId, const TQelObjList& objects, bool notify) {
  const TDataField* field = IsNull() || !group_ || !database_ ? nullptr : group_->FindField(fieldId);
  if (!field || field->GetType() != ftLinkList) return false;
  std::vector<TLink>& links = ValueAsLinkList(GetFieldPtr(*field));
  std::vector<TLink> reordered;
  reordered.reserve(links.size());
  std::vector<bool> taken(links.size(), false);
  for (const TQuenvalineObject* object : objects) {
    if (!object || object->IsNull()) continue;
    size_t at = 0;
    while (at < links.size() && (taken[at] || links[at].GetKey() != object->GetKey())) ++at;
    if (at == links.size()) return false;
    taken[at] = true;
    reordered.push_back(links[at]);
  }
  // Entries naming objects that are gone cannot be named from outside: they stay, last.
  for (size_t i = 0; i < links.size(); ++i) {
    if (taken[i]) continue;
    if (database_->FindObject(links[i].GetKey())) return false;
    reordered.push_back(links[i]);
  }
  std::vector<TQuenvalineObject*> children;
  std::vector<int32_t> orders;
  for (const TLink& link : reordered)
    if (TQuenvalineObject* child = link.IsParentLink() ? database_->FindObject(link.GetKey()) : nullptr) {
      children.push_back(child);
      orders.push_back(child->GetOrder());
    }
  orders = IncreasingOrders(std::move(orders));
  for (size_t i = 0; i < children.size(); ++i) children[i]->SetOrder(orders[i]);
  links.swap(reordered);
  database_->NoteSiblingChange();
  MarkChanged();
  MarkModified();
  ReleaseLuaObjectRefs(key_, fieldId);
  if (notify) NotifyHandlers(fieldId, nullptr);
  return true;
}
