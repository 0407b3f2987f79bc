// Merging another database of the same project: its new objects, its changes, the conflicts.
#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "base/log.h"
#include "data/fieldvalue.h"
#include "data/mergestate.h"
#include "data/quenvaline.h"

namespace {

// Orders pairs by their source key alone; the target key plays no part. ImportNew sorts imported_
// with it and MapImported searches with it, so both must keep using the same order.
bool PairLess(const TDuplicationPair& a, const TDuplicationPair& b) {
  return std::tie(a.from.tableId, a.from.objectId) < std::tie(b.from.tableId, b.from.objectId);
}

struct TKeyHash {
  size_t operator()(const TObjectKey& key) const { return std::hash<int64_t>()(key.Pack()); }
};
using TKeySet = std::unordered_set<TObjectKey, TKeyHash>;

// New means an id above the table's versioned id: with a versioned id of 40, object 41 is new and
// object 40 is not. A null table gives false, so a key whose table cannot be found counts as not
// new.
bool IsNewIn(const TTable* table, int32_t objectId) { return table && objectId > table->GetVersionedId(); }

// A stamp equal to the revision counts as changed: at revision 7 an object stamped 7 is changed,
// one stamped 6 is not.
bool IsChangedSince(const TQuenvalineObject& object, int32_t revision) { return object.GetStamp() >= revision; }

// A database that never switched its layout (the clipboard's) is laid out for its own version.
int32_t LaidOutVersion(const TQuenvaline& database) {
  return database.GetPreparedVersion() > 0 ? database.GetPreparedVersion() : database.GetDataVersion();
}

// Fields are compared position by position, so the same fields in another order make a different
// layout.
bool SameLayout(const TTypeGroup* a, const TTypeGroup* b) {
  // Two missing groups match each other; a missing group never matches a present one.
  if (!a || !b) return a == b;
  const auto& mine = a->GetFields();
  const auto& theirs = b->GetFields();
  if (mine.size() != theirs.size() || a->GetKind() != b->GetKind()) return false;
  for (size_t i = 0; i < mine.size(); ++i) {
    const TDataField& x = *mine[i];
    const TDataField& y = *theirs[i];
    if (x.GetId() != y.GetId() || x.GetType() != y.GetType() || x.IsActive() != y.IsActive() ||
        x.IsInHeap() != y.IsInHeap())
      return false;
  }
  return true;
}

// Ownership is the structure of the tree, which the end of the merge brings in line; values
// are everything else.
bool HoldsParentLink(int32_t type, const void* value) {
  // One parent link in a list is enough to make the whole field part of the tree.
  if (type == ftLink) return static_cast<const TLink*>(value)->IsParentLink();
  if (type != ftLinkList) return false;
  for (const TLink& link : *static_cast<const std::vector<TLink>*>(value))
    if (link.IsParentLink()) return true;
  return false;
}

// The project fields of both objects that hold values, in the field order of this side.
template <class Visit> void ForEachMergedField(TQuenvalineObject& mine, TQuenvalineObject& theirs, Visit visit) {
  for (const TDataField* field : mine.GetTypeGroup()->GetSelectedFields()) {
    const TDataField* other = theirs.GetTypeGroup()->FindField(field->GetId());
    void* a = mine.GetFieldPtr(*field);
    // A field that the other side lacks, or holds with another type, becomes null here and is
    // skipped by the next check.
    void* b = other && other->GetType() == field->GetType() ? theirs.GetFieldPtr(*other) : nullptr;
    // A parent link on either side is enough to skip the field, so neither the taking nor the
    // comparing of values can move an object in the tree.
    if (!a || !b || HoldsParentLink(field->GetType(), a) || HoldsParentLink(field->GetType(), b)) continue;
    visit(*field, a, b);
  }
}

// The selection is kept in the type groups, not by the caller, and ForEachMergedField walks
// whatever is selected at that moment. It therefore has to be made in both databases before any
// field is visited.
void SelectMergedFields(TQuenvaline& database) {
  database.GetGameTypeGroup()->SelectFields(false, false, true);
  for (TTable* table : database.GetTablesInOrder())
    if (table->GetTypeGroup()) table->GetTypeGroup()->SelectFields(false, false, true);
}

// Detaches child from its parent's field without taking it out of the database.
void Detach(TQuenvalineObject& parent, int32_t fieldId, const TObjectKey& child) {
  const TDataField* field = parent.GetTypeGroup() ? parent.GetTypeGroup()->FindField(fieldId) : nullptr;
  void* value = field ? parent.GetFieldPtr(*field) : nullptr;
  if (!value) return;
  if (field->GetType() == ftLinkList) {
    std::vector<TLink>& links = ValueAsLinkList(value);
    // Only parent links go; an ordinary link to the same object stays in the list.
    links.erase(std::remove_if(links.begin(), links.end(),
                               [&](const TLink& l) { return l.IsParentLink() && l.GetKey() == child; }),
                links.end());
  } else if (field->GetType() == ftLink && ValueAsLink(value).GetKey() == child) {
    ValueAsLink(value).Clear();
  }
}

// True when object is above (or is) start in its tree; the walk stops at a loop.
bool IsAncestorOrSelf(TQuenvaline& database, const TQuenvalineObject& object, TQuenvalineObject* start) {
  // FinishMerge asks this before it moves an object. If M is to go under P and P already stands
  // below M, the walk from P reaches M and the move is dropped, as it would close a loop.
  TKeySet seen;
  for (TQuenvalineObject* at = start; at && seen.insert(at->GetKey()).second;
       at = database.FindObject(at->GetParentKey()))
    if (at == &object) return true;
  return false;
}

}  // namespace

bool TQuenvaline::CanMergeWith(const TQuenvaline& other) const {
  if (&other == this) {
    if (gLogLevel >= 0) LogMessage(0, L"Merge refused: a database cannot be merged with itself");
    return false;
  }
  const int32_t version = LaidOutVersion(*this), otherVersion = LaidOutVersion(other);
  if (dataVersion_ != other.dataVersion_ || version != otherVersion) {
    if (gLogLevel >= 0)
      LogMessage(0, L"Merge refused: the databases have different data versions (%d and %d)", version, otherVersion);
    return false;
  }
  // The table number stays -1 when the game group or the number of tables differs; the log then
  // shows -1 rather than a table.
  bool same = SameLayout(gameGroup_.get(), other.gameGroup_.get()) && tablesById_.size() == other.tablesById_.size();
  int32_t table = -1;
  // The loop ends at the first mismatch, so the logged number is that of the first differing
  // table. An id unused on both sides counts as equal.
  for (size_t i = 0; same && i < tablesById_.size(); ++i) {
    const TTable* mine = tablesById_[i].get();
    const TTable* theirs = other.tablesById_[i].get();
    same = (!mine && !theirs) ||
           (mine && theirs && mine->GetXmlNameId() == theirs->GetXmlNameId() &&
            SameLayout(mine->GetTypeGroup(), theirs->GetTypeGroup()));
    if (!same) table = static_cast<int32_t>(i);
  }
  if (!same && gLogLevel >= 0)
    LogMessage(0, L"Merge refused: the databases have different layouts (table %d)", table);
  return same;
}

// Turns a key of the other database into the key its object has here. With the single pair (3,41)
// to (3,52), key (3,41) gives (3,52), while (3,12) was not imported and comes back unchanged.
// Needs imported_ sorted by PairLess.
TObjectKey TQuenvaline::MapImported(const TObjectKey& theirs) const {
  const TDuplicationPair wanted{theirs, TObjectKey()};
  auto it = std::lower_bound(imported_.begin(), imported_.end(), wanted, PairLess);
  // The search stops at the first pair not below the wanted key, which may belong to a later
  // object, hence the test for equality.
  return it != imported_.end() && it->from == theirs ? it->to : theirs;
}

// Works in two passes: the first collects the keys that come over and counts them per table, the
// second makes the copies and notes each old and new key in imported_. Every refusal comes before
// the first copy, so a false result leaves no partial import behind. Links between the copies are
// settled later, in FinishMerge.
bool TQuenvaline::ImportNew(TQuenvaline& other) {
  if (!CanMergeWith(other)) return false;
  // A second import before the merge ends would copy everything again.
  if (!imported_.empty()) {
    if (gLogLevel >= 0) LogMessage(0, L"Merge refused: the new objects are already imported");
    return false;
  }
  // Only trees that have a place here come over: a new object whose parent is gone here would
  // be owned by nothing. The walk down from each root meets every object once, also in loops.
  std::vector<TQuenvalineObject*> roots;
  TQuenvalineObject* object = nullptr;
  for (TTable* theirs : other.tablesInOrder_)
    for (int32_t i = 0; theirs->GetObjectAt(object, i); ++i) {
      if (!FindTable(theirs->GetId()) || !IsNewIn(theirs, object->GetKey().objectId)) continue;
      const TObjectKey parent = object->GetParentKey();
      // An object under a new parent is no root; it is reached, if at all, by the walk down from
      // that parent.
      if (IsNewIn(other.FindTable(parent.tableId), parent.objectId)) continue;
      if (parent.IsEmpty() || FindObject(parent)) roots.push_back(object);
    }
  TKeySet importing;
  std::vector<int32_t> needed(tablesById_.size(), 0);
  // The list grows while it is walked, so it serves as the queue too. The index stays good when
  // push_back moves the storage, where an iterator would not.
  for (size_t next = 0; next < roots.size(); ++next) {
    TQuenvalineObject* at = roots[next];
    if (!importing.insert(at->GetKey()).second) continue;
    ++needed[at->GetKey().tableId];
    TQelObjList children;
    at->GetReferencedObjects(children);
    for (TQuenvalineObject* child : children)
      if (child && FindTable(child->GetKey().tableId) &&
          IsNewIn(other.FindTable(child->GetKey().tableId), child->GetKey().objectId))
        roots.push_back(child);
  }
  // Room is checked for the total of each table before anything is copied; a table that would end
  // exactly at the limit still passes.
  for (size_t id = 0; id < needed.size(); ++id)
    if (needed[id] && tablesById_[id]->GetCount() + needed[id] > TTable::kMaxObjectId) {
      if (gLogLevel >= 0)
        LogMessage(0, L"Merge refused: table %d has no room for the new objects", static_cast<int32_t>(id));
      return false;
    }

  for (TTable* table : tablesInOrder_) table->MarkCount();
  // The place of each child in its parent's list sorted by order, worked out once per list.
  std::map<std::pair<const TQuenvalineObject*, int32_t>, std::unordered_map<const TQuenvalineObject*, int32_t>> places;
  auto placeIn = [&](const TQuenvalineObject& parent, int32_t field, const TQuenvalineObject& child) {
    auto [entry, added] = places.try_emplace({&parent, field});
    if (added) {
      TQelObjList siblings;
      parent.GetSortedLinkList(field, siblings);
      for (int32_t i = 0; i < siblings.Count(); ++i) entry->second.emplace(siblings.Get(i), i);
    }
    auto it = entry->second.find(&child);
    // A child that is not in the sorted list goes behind the last one: with three siblings it gets
    // place 3.
    return it == entry->second.end() ? static_cast<int32_t>(entry->second.size()) : it->second;
  };
  for (TTable* theirs : other.tablesInOrder_)
    for (int32_t i = 0; theirs->GetObjectAt(object, i); ++i) {
      if (!importing.count(object->GetKey())) continue;
      const TObjectKey parentKey = object->GetParentKey();
      const int32_t field = object->GetParentField();
      const bool newParent = IsNewIn(other.FindTable(parentKey.tableId), parentKey.objectId);
      // A new parent that does not come over leaves its child without an owner here.
      if (newParent && !importing.count(parentKey)) continue;
      TQuenvalineObject* copy = nullptr;
      // A copy starts without a parent in two cases: its parent is itself new and has another key
      // here, or there is no parent at all. In the second case no sibling list gives it a place,
      // so its new id serves as its order.
      if (newParent || parentKey.IsEmpty()) {
        // Joins its parent's copy when the links are remapped.
        copy = DuplicateObjectRaw(object, TObjectKey(), -1);
        if (copy && !newParent) copy->SetOrder(copy->GetKey().objectId);
      } else {
        // The parent is not new, so its key needs no mapping.
        copy = DuplicateObjectRaw(object, parentKey, field);
        TQuenvalineObject* parent = other.FindObject(parentKey);
        if (copy && parent && parent->GetFieldType(field) == ftLinkList) {
          // A provisional order: the second child of the other's list gets 1. The pending mark
          // makes FinishMerge replace it with the counterpart's real order.
          copy->SetOrder(placeIn(*parent, field, *object));
          copy->SetReorderPending(true);
        } else if (copy) {
          copy->SetOrder(copy->GetKey().objectId);
        }
      }
      if (copy) imported_.push_back({object->GetKey(), copy->GetKey()});
    }
  // MapImported searches by halves and gives wrong answers until this sort is done.
  std::sort(imported_.begin(), imported_.end(), PairLess);
  return true;
}

// Runs until a conflict needs the caller or the merge is done, with the two indices in the state
// as its bookmark. True with mine and theirs set is a conflict; true with both null and the table
// index at -1 is the end. False comes only from the check at the first step. Objects changed on
// the other side alone are taken over on the way.
bool TQuenvaline::MergeStep(TQuenvaline& other, TMergeState& state) {
  state.mine = nullptr;
  state.theirs = nullptr;
  state.differences.clear();
  if (state.tableIndex < 0 && !CanMergeWith(other)) return false;
  // Saves between the steps select fields of their own.
  SelectMergedFields(*this);
  SelectMergedFields(other);
  // Changes on both sides are measured against the other database's revision.
  const int32_t revision = other.GetRevision();

  // Copies the other's values, its links read as links here.
  auto take = [&](TQuenvalineObject& mine, TQuenvalineObject& theirs) {
    ForEachMergedField(mine, theirs, [&](const TDataField& field, void*, void* value) {
      const int32_t id = field.GetId();
      if (field.GetType() == ftLink) {
        const TLink& link = ValueAsLink(value);
        // A link to "any" names no object, so there is no key to map.
        if (link.IsAny())
          mine.SetLinkAny(id, false);
        else
          mine.SetLinkValue(id, MapImported(link.GetKey()), false, false);
      } else if (field.GetType() == ftLinkList) {
        mine.ClearLinkList(id);
        for (const TLink& link : ValueAsLinkList(value)) mine.SetLinkValue(id, MapImported(link.GetKey()), false, false);
      } else {
        // In this mode SetField writes only a value that differs and runs no change handlers.
        mine.SetField(id, value, field.GetType(), smChangedSilent);
      }
    });
    mine.SetName(theirs.GetName());
    // Set after the writes, so that the object ends with the other's stamp whatever those calls
    // did to it.
    mine.SetStamp(theirs.GetStamp());
  };
  // Fills the state when the objects differ.
  auto compare = [&](TQuenvalineObject& mine, TQuenvalineObject& theirs, bool withName) {
    if (withName && mine.GetName().Compare(theirs.GetName()) != 0)
      state.differences.push_back({-1, mine.GetName().ToWide(), theirs.GetName().ToWide()});
    ForEachMergedField(mine, theirs, [&](const TDataField& field, void* a, void* b) {
      const int32_t type = field.GetType();
      bool differs = false;
      if (type == ftLink) {
        const TLink& link = ValueAsLink(b);
        // Mapped before the comparison, else every link to an imported object would look like a
        // conflict. If theirs points to (3,41), which was copied here as (3,52), and mine points
        // to (3,52), the two are equal.
        TLink mapped(MapImported(link.GetKey()), link.GetFieldId(), link.IsAny() ? TLink::kAny : 0);
        differs = !(ValueAsLink(a) == mapped);
      } else if (type == ftLinkList) {
        std::vector<TLink> mapped;
        for (const TLink& link : ValueAsLinkList(b))
          mapped.emplace_back(MapImported(link.GetKey()), link.GetFieldId(), link.IsAny() ? TLink::kAny : 0);
        differs = CompareFieldValues(type, a, &mapped) != 0;
      } else {
        differs = CompareFieldValues(type, a, b) != 0;
      }
      // The texts are made from the unmapped values, each read through the database it belongs to.
      if (differs)
        state.differences.push_back({field.GetId(), FieldValueToText(type, a, this), FieldValueToText(type, b, &other)});
    });
    // Both sides may have arrived at the same values; that is no conflict and the caller is not
    // asked.
    if (state.differences.empty()) return false;
    state.mine = &mine;
    state.theirs = &theirs;
    state.theirsNewer = theirs.GetStamp() >= mine.GetStamp();
    return true;
  };

  if (state.tableIndex < 0) {
    merging_ = true;
    mergedCounterparts_.clear();
    state.tableIndex = 0;
    state.objectIndex = -1;
    // When this ends in a conflict, the table index is already 0, so the next call passes over
    // this block and starts with the first object of table 0.
    if (game_ && other.game_ && IsChangedSince(*other.game_, revision)) {
      if (!IsChangedSince(*game_, revision))
        take(*game_, *other.game_);
      else if (compare(*game_, *other.game_, false))
        return true;
    }
  }

  TQuenvalineObject* theirs = nullptr;
  for (; state.tableIndex < static_cast<int32_t>(tablesById_.size()); ++state.tableIndex, state.objectIndex = -1) {
    TTable* table = tablesById_[state.tableIndex].get();
    TTable* theirsTable = other.FindTable(state.tableIndex);
    if (!table || !theirsTable) continue;
    // The index moves on before the read: after a conflict at object 5 the next call resumes at 6,
    // and a fresh table starts from -1 at 0.
    while (theirsTable->GetObjectAt(theirs, ++state.objectIndex)) {
      // New objects are ImportNew's business, and unchanged ones have nothing to bring.
      if (IsNewIn(theirsTable, theirs->GetKey().objectId) || !IsChangedSince(*theirs, revision)) continue;
      TQuenvalineObject* mine = table->FindObject(theirs->GetKey());
      // An object that is gone here stays gone, even when the other side changed it.
      if (!mine) continue;
      if (IsChangedSince(*mine, revision)) {
        // Both changed it: the values are the caller's to settle, the place stays this side's.
        if (compare(*mine, *theirs, true)) return true;
        continue;
      }
      take(*mine, *theirs);
      // Only objects taken over whole are noted, so FinishMerge leaves the place of conflicting
      // ones alone.
      mergedCounterparts_.push_back(theirs->GetKey());
    }
  }
  state.tableIndex = -1;
  state.objectIndex = -1;
  FinishMerge(other);
  return true;
}

// Settles links first, then places, and only then forgets the imported pairs, because MapImported
// still needs them while parents are looked up.
void TQuenvaline::FinishMerge(TQuenvaline& other) {
  RemapDuplicatedLinks(false);
  std::vector<TDuplicationPair> aligned;
  for (const TDuplicationPair& pair : imported_) {
    TQuenvalineObject* copy = FindObject(pair.to);
    if (copy && copy->IsReorderPending()) aligned.push_back(pair);
  }
  // A merged object has the same key on both sides, so it is paired with itself.
  for (const TObjectKey& key : mergedCounterparts_) aligned.push_back({key, key});
  // Each object follows its counterpart's place: the parent it has there and its order.
  for (const TDuplicationPair& pair : aligned) {
    TQuenvalineObject* mine = FindObject(pair.to);
    TQuenvalineObject* theirs = other.FindObject(pair.from);
    if (!mine || !theirs) continue;
    mine->SetReorderPending(false);
    const TObjectKey parentKey = MapImported(theirs->GetParentKey());
    const int32_t field = theirs->GetParentField();
    TQuenvalineObject* parent = FindObject(parentKey);
    // Without a usable parent here the object keeps both its place and its order.
    if (!parent || parent->IsNull()) continue;
    if (parentKey != mine->GetParentKey() || field != mine->GetParentField()) {
      const int32_t type = parent->GetFieldType(field);
      // A list can always take one more child, a single link only when it is empty. An object that
      // cannot move keeps its old order as well.
      const bool free = type == ftLinkList || (type == ftLink && parent->GetLinkValue(field).GetKey().IsEmpty());
      if (!free || IsAncestorOrSelf(*this, *mine, parent)) continue;
      // The old parent lets go before the new one takes the child, so that no two fields own it at
      // once.
      if (TQuenvalineObject* old = mine->GetParent()) Detach(*old, mine->GetParentField(), mine->GetKey());
      parent->AddLink(field, mine->GetKey(), false);
      mine->SetParentKey(parentKey);
      mine->SetParent(nullptr, field, false);
    }
    // Also replaces the provisional order from ImportNew: a copy that was given 1 gets 30 if its
    // counterpart has 30.
    mine->SetOrder(theirs->GetOrder());
  }
  // An empty list is also what lets ImportNew run again.
  imported_.clear();
  mergedCounterparts_.clear();
  merging_ = false;
  modified_ = true;
}
