// The database's index of plain links: one record per link, sorted by target, then source, then field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/linkdatabase.h"

/// A key's table and object id in one number that orders as the pair does.
inline uint64_t BackLinkKeyOrder(const TObjectKey& key) {
  return static_cast<uint64_t>(static_cast<uint32_t>(key.tableId) ^ 0x80000000u) << 32 |
         (static_cast<uint32_t>(key.objectId) ^ 0x80000000u);
}

/// By target, then source (each by table id, then object id), then field id.
inline bool BackLinkLess(const TBackLink& a, const TBackLink& b) {
  const uint64_t at = BackLinkKeyOrder(a.target), bt = BackLinkKeyOrder(b.target);
  if (at != bt) return at < bt;
  const uint64_t as = BackLinkKeyOrder(a.source), bs = BackLinkKeyOrder(b.source);
  return as != bs ? as < bs : a.fieldId < b.fieldId;
}

/// While a load runs, records are appended unsorted behind a mark and sorted once at its end;
/// searches see only the sorted part. Removed records stay as holes until enough gather, and
/// records added one by one wait by target beside the sorted part until enough gather, so that
/// adding and removing links cost constant time on average.
class TBackLinkList {
public:
  /// Sorted: in order, nothing when an equal record is there; else appended.
  void Add(const TBackLink& link, bool sorted);
  /// False when no equal record is in the sorted part.
  bool Remove(const TBackLink& link);
  /// Appends every record whose target is the key, in list order.
  void GetByTarget(const TObjectKey& target, std::vector<TBackLink>& out) const;
  void Mark() { mark_ = static_cast<int64_t>(links_.size()); }
  int64_t GetMark() const { return mark_; }
  /// Sorts every record and drops the mark.
  void Sort();
  void Clear();
  /// Living records.
  int64_t Count() const { return static_cast<int64_t>(links_.size()) - removed_ + waitingCount_; }
  /// The living records in list order.
  std::vector<TBackLink> Records() const;

private:
  size_t SortedEnd() const { return mark_ >= 0 ? static_cast<size_t>(mark_) : links_.size(); }
  /// The sorted part's first record of the target and the one after its last.
  std::pair<size_t, size_t> SortedRange(const TObjectKey& target) const;
  /// True when a living equal record is in the sorted part; brings back a removed one instead.
  bool FindOrRevive(const TBackLink& link);
  /// The waiting records, sorted.
  std::vector<TBackLink> SortedWaiting() const;
  /// Takes the waiting records into the sorted part.
  void MergeWaiting();
  void Compact();

  std::vector<TBackLink> links_;
  std::vector<bool> dead_;  // by position; empty while nothing was removed
  int64_t removed_ = 0;
  int64_t mark_ = -1;
  // By target's order key; each target's records by source, then field.
  std::unordered_map<uint64_t, std::vector<TBackLink>> waiting_;
  int64_t waitingCount_ = 0;
};
