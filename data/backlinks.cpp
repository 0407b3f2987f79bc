// The back-link list: sorted inserts, removal by binary search, the load mark and one sort.
#include "data/backlinks.h"

#include <algorithm>
#include <tuple>

namespace {

bool TargetLess(const TBackLink& link, const TObjectKey& target) {
  return std::tie(link.target.tableId, link.target.objectId) < std::tie(target.tableId, target.objectId);
}

}  // namespace

bool BackLinkLess(const TBackLink& a, const TBackLink& b) {
  return std::tie(a.target.tableId, a.target.objectId, a.source.tableId, a.source.objectId, a.fieldId) <
         std::tie(b.target.tableId, b.target.objectId, b.source.tableId, b.source.objectId, b.fieldId);
}

void TBackLinkList::Add(const TBackLink& link, bool sorted) {
  if (!sorted || links_.empty()) {
    links_.push_back(link);
    if (!dead_.empty()) dead_.push_back(false);
    return;
  }
  const auto end = links_.begin() + static_cast<std::ptrdiff_t>(SortedEnd());
  auto it = std::lower_bound(links_.begin(), end, link, BackLinkLess);
  auto at = it;
  for (; at != end && *at == link; ++at)
    if (dead_.empty() || !dead_[static_cast<size_t>(at - links_.begin())]) return;
  if (at != it) {  // only removed copies: the first comes back
    dead_[static_cast<size_t>(it - links_.begin())] = false;
    --removed_;
    return;
  }
  const size_t position = static_cast<size_t>(it - links_.begin());
  links_.insert(it, link);
  if (!dead_.empty()) dead_.insert(dead_.begin() + static_cast<std::ptrdiff_t>(position), false);
  if (mark_ >= 0) ++mark_;
}

bool TBackLinkList::Remove(const TBackLink& link) {
  const auto end = links_.begin() + static_cast<std::ptrdiff_t>(SortedEnd());
  for (auto it = std::lower_bound(links_.begin(), end, link, BackLinkLess); it != end && *it == link; ++it) {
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
  const auto end = links_.begin() + static_cast<std::ptrdiff_t>(SortedEnd());
  for (auto it = std::lower_bound(links_.begin(), end, target, TargetLess);
       it != end && it->target == target; ++it)
    if (dead_.empty() || !dead_[static_cast<size_t>(it - links_.begin())]) out.push_back(*it);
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
  Compact();
  std::sort(links_.begin(), links_.end(), BackLinkLess);
  mark_ = -1;
}

void TBackLinkList::Clear() {
  links_.clear();
  dead_.clear();
  removed_ = 0;
}

std::vector<TBackLink> TBackLinkList::Records() const {
  std::vector<TBackLink> out;
  for (size_t i = 0; i < links_.size(); ++i)
    if (dead_.empty() || !dead_[i]) out.push_back(links_[i]);
  return out;
}
