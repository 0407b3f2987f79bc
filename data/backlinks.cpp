// The back-link list: sorted part, waiting adds by target, removal by binary search, the load mark
// and one sort.
#include "data/backlinks.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace {

bool TargetLess(const TBackLink& link, const TObjectKey& target) {
  return BackLinkKeyOrder(link.target) < BackLinkKeyOrder(target);
}

// A lambda, so that the sorts inline the comparison.
constexpr auto kOrder = [](const TBackLink& a, const TBackLink& b) { return BackLinkLess(a, b); };

// Within one target's records: by source, then field.
constexpr auto kSourceOrder = [](const TBackLink& a, const TBackLink& b) {
  const uint64_t as = BackLinkKeyOrder(a.source), bs = BackLinkKeyOrder(b.source);
  return as != bs ? as < bs : a.fieldId < b.fieldId;
};

// One target's records, two or more. A load appends them by source, so they mostly are in order.
void SortRun(std::vector<TBackLink>::iterator first, std::vector<TBackLink>::iterator last) {
  if (!std::is_sorted(first, last, kSourceOrder)) std::sort(first, last, kSourceOrder);
}

// Stable, by target alone: a radix sort over the bytes of the target's order key that differ
// among the records (for ids handed out from 0 about four of the eight).
void SortByTarget(std::vector<TBackLink>& links) {
  std::vector<TBackLink> buffer(links.size());
  for (int shift = 0; shift < 64; shift += 8) {
    size_t starts[256] = {};
    for (const TBackLink& link : links) ++starts[(BackLinkKeyOrder(link.target) >> shift) & 0xFF];
    if (std::find(std::begin(starts), std::end(starts), links.size()) != std::end(starts)) continue;
    size_t at = 0;
    for (size_t& start : starts) at += std::exchange(start, at);
    for (const TBackLink& link : links) buffer[starts[(BackLinkKeyOrder(link.target) >> shift) & 0xFF]++] = link;
    links.swap(buffer);
  }
}

// The full order through one counting pass by target, when the targets are dense: table ids
// -1 to 127 and object ids from 0 to not much more than the record count, as a game's are. The
// counts give each target's run.
bool SortByDenseTarget(std::vector<TBackLink>& links) {
  constexpr int32_t kTables = 129;
  int64_t highest[kTables];
  std::fill(std::begin(highest), std::end(highest), -1);
  for (const TBackLink& link : links) {
    const uint32_t table = static_cast<uint32_t>(link.target.tableId) + 1u;
    if (table >= kTables || link.target.objectId < 0) return false;
    highest[table] = std::max<int64_t>(highest[table], link.target.objectId);
  }
  // Each table's ids follow the lower tables' ones, as the order key has it.
  int64_t base[kTables], range = 0;
  for (int32_t table = 0; table < kTables; ++table) {
    base[table] = range;
    range += highest[table] + 1;
  }
  if (range > 4 * static_cast<int64_t>(links.size()) + 4096) return false;
  auto slot = [&](const TBackLink& link) {
    return static_cast<size_t>(base[link.target.tableId + 1] + link.target.objectId);
  };
  std::vector<uint32_t> starts(static_cast<size_t>(range) + 1, 0);
  for (const TBackLink& link : links) ++starts[slot(link) + 1];
  for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  std::vector<TBackLink> sorted(links.size());
  for (const TBackLink& link : links) sorted[starts[slot(link)]++] = link;
  links.swap(sorted);
  // Each start now is its target's end.
  for (size_t target = 0, begin = 0; target + 1 < starts.size(); begin = starts[target++])
    if (starts[target] - begin > 1)
      SortRun(links.begin() + static_cast<std::ptrdiff_t>(begin), links.begin() + starts[target]);
  return true;
}

}  // namespace

void TBackLinkList::Add(const TBackLink& link, bool sorted) {
  if (!sorted || (links_.empty() && waitingCount_ == 0)) {
    links_.push_back(link);
    if (!dead_.empty()) dead_.push_back(false);
    return;
  }
  if (FindOrRevive(link)) return;
  std::vector<TBackLink>& records = waiting_[BackLinkKeyOrder(link.target)];
  const auto at = std::lower_bound(records.begin(), records.end(), link, kSourceOrder);
  if (at != records.end() && *at == link) return;
  records.insert(at, link);
  // Merged once they are a good part of the sorted ones, so that each add pays a constant share.
  if (++waitingCount_ > 4096 && waitingCount_ * 4 > static_cast<int64_t>(SortedEnd())) MergeWaiting();
}

std::pair<size_t, size_t> TBackLinkList::SortedRange(const TObjectKey& target) const {
  const auto begin = links_.begin(), end = links_.begin() + static_cast<std::ptrdiff_t>(SortedEnd());
  const auto first = std::lower_bound(begin, end, target, TargetLess);
  auto last = first;
  while (last != end && last->target == target) ++last;
  return {static_cast<size_t>(first - begin), static_cast<size_t>(last - begin)};
}

bool TBackLinkList::FindOrRevive(const TBackLink& link) {
  const auto end = links_.begin() + static_cast<std::ptrdiff_t>(SortedEnd());
  const auto it = std::lower_bound(links_.begin(), end, link, kOrder);
  auto at = it;
  for (; at != end && *at == link; ++at)
    if (dead_.empty() || !dead_[static_cast<size_t>(at - links_.begin())]) return true;
  if (at == it) return false;
  // Only removed copies: the first comes back.
  dead_[static_cast<size_t>(it - links_.begin())] = false;
  --removed_;
  return true;
}

bool TBackLinkList::Remove(const TBackLink& link) {
  if (auto found = waiting_.find(BackLinkKeyOrder(link.target)); found != waiting_.end()) {
    std::vector<TBackLink>& records = found->second;
    const auto at = std::lower_bound(records.begin(), records.end(), link, kSourceOrder);
    if (at != records.end() && *at == link) {
      records.erase(at);
      if (records.empty()) waiting_.erase(found);
      --waitingCount_;
      return true;
    }
  }
  const auto end = links_.begin() + static_cast<std::ptrdiff_t>(SortedEnd());
  for (auto it = std::lower_bound(links_.begin(), end, link, kOrder); it != end && *it == link; ++it) {
    const size_t position = static_cast<size_t>(it - links_.begin());
    if (!dead_.empty() && dead_[position]) continue;
    if (dead_.empty()) dead_.assign(links_.size(), false);
    dead_[position] = true;
    ++removed_;
    if (removed_ > 1024 && removed_ * 2 > static_cast<int64_t>(links_.size())) Compact();
    return true;
  }
  return false;
}

void TBackLinkList::GetByTarget(const TObjectKey& target, std::vector<TBackLink>& out) const {
  const auto [first, last] = SortedRange(target);
  const auto found = waiting_.find(BackLinkKeyOrder(target));
  const TBackLink* waiting = found != waiting_.end() ? found->second.data() : nullptr;
  const TBackLink* waitingEnd = waiting ? waiting + found->second.size() : nullptr;
  for (size_t i = first; i < last; ++i) {
    if (!dead_.empty() && dead_[i]) continue;
    while (waiting != waitingEnd && kSourceOrder(*waiting, links_[i])) out.push_back(*waiting++);
    out.push_back(links_[i]);
  }
  out.insert(out.end(), waiting, waitingEnd);
}

std::vector<TBackLink> TBackLinkList::SortedWaiting() const {
  std::vector<TBackLink> records;
  records.reserve(static_cast<size_t>(waitingCount_));
  for (const auto& [key, list] : waiting_) records.insert(records.end(), list.begin(), list.end());
  std::sort(records.begin(), records.end(), kOrder);
  return records;
}

void TBackLinkList::MergeWaiting() {
  if (waitingCount_ == 0) return;
  Compact();
  const std::vector<TBackLink> records = SortedWaiting();
  const auto end = links_.begin() + static_cast<std::ptrdiff_t>(SortedEnd());
  std::vector<TBackLink> merged;
  merged.reserve(links_.size() + records.size());
  std::merge(links_.begin(), end, records.begin(), records.end(), std::back_inserter(merged), kOrder);
  if (mark_ >= 0) mark_ = static_cast<int64_t>(merged.size());
  merged.insert(merged.end(), end, links_.end());
  links_.swap(merged);
  waiting_.clear();
  waitingCount_ = 0;
}

void TBackLinkList::Compact() {
  if (removed_ == 0) return;
  size_t kept = 0, keptBeforeMark = 0;
  for (size_t i = 0; i < links_.size(); ++i) {
    if (dead_[i]) continue;
    if (mark_ >= 0 && i < static_cast<size_t>(mark_)) ++keptBeforeMark;
    links_[kept++] = links_[i];
  }
  links_.resize(kept);
  if (mark_ >= 0) mark_ = static_cast<int64_t>(keptBeforeMark);
  dead_.clear();
  removed_ = 0;
}

void TBackLinkList::Sort() {
  MergeWaiting();
  Compact();
  // A load appends hundreds of thousands of records: grouped by target in linear time, then
  // each target's few records sorted.
  mark_ = -1;
  if (links_.size() <= std::numeric_limits<uint32_t>::max() && SortByDenseTarget(links_)) return;
  SortByTarget(links_);
  for (auto run = links_.begin(); run != links_.end();) {
    auto end = run + 1;
    while (end != links_.end() && end->target == run->target) ++end;
    if (end - run > 1) SortRun(run, end);
    run = end;
  }
}

void TBackLinkList::Clear() {
  links_.clear();
  dead_.clear();
  removed_ = 0;
  waiting_.clear();
  waitingCount_ = 0;
}

std::vector<TBackLink> TBackLinkList::Records() const {
  std::vector<TBackLink> living;
  for (size_t i = 0; i < links_.size(); ++i)
    if (dead_.empty() || !dead_[i]) living.push_back(links_[i]);
  if (waitingCount_ == 0) return living;
  // The waiting records belong among the sorted ones, which end before the mark's living records.
  size_t sortedLiving = 0;
  for (size_t i = 0; i < SortedEnd(); ++i) sortedLiving += dead_.empty() || !dead_[i] ? 1 : 0;
  const std::vector<TBackLink> waiting = SortedWaiting();
  std::vector<TBackLink> out;
  out.reserve(living.size() + waiting.size());
  const auto split = living.begin() + static_cast<std::ptrdiff_t>(sortedLiving);
  std::merge(living.begin(), split, waiting.begin(), waiting.end(), std::back_inserter(out), kOrder);
  out.insert(out.end(), split, living.end());
  return out;
}
