#include "gui/align_sizer.h"

#include "gui/container.h"

#include <algorithm>

AlignSizer::~AlignSizer() {
  for (const Entry& entry : entries) delete entry.sizer;
}

int32_t AlignSizer::PositionOrNext(int32_t position) const {
  return position == -1 ? static_cast<int32_t>(entries.size()) : position;
}

void AlignSizer::Add(Component* component, int32_t position, int32_t group) {
  if (!component) return;
  entries.push_back({component, nullptr, PositionOrNext(position), group, SkinnedPartOf(component)});
  Sizer::Add(component, position, group);
}

void AlignSizer::AddSizer(Sizer* nested, int32_t position, int32_t group) {
  if (!nested) return;
  Nest(nested);
  entries.push_back({nullptr, nested, PositionOrNext(position), group});
}

void AlignSizer::Clear() {
  for (const Entry& entry : entries) delete entry.sizer;
  entries.clear();
}

bool AlignSizer::IsVisible(const Entry& entry) {
  return entry.component ? entry.component->IsVisible() : entry.sizer->HasVisibleEntries();
}

FloatSize AlignSizer::EntryMinimum(const Entry& entry, SizerMargins& margins) {
  if (entry.sizer) {
    entry.sizer->CalcMinSize();
    return entry.sizer->GetMinSize();
  }
  entry.component->CalcMinSize();
  margins = MarginsOf(entry.skinned);
  return MinSizeWithMargins(entry.component->GetMinSize(), margins);
}

bool AlignSizer::HasVisibleEntries() { return std::any_of(entries.begin(), entries.end(), IsVisible); }

void AlignSizer::CalcMinSize() {
  const float alongInsets = vertical ? borderTop + borderBottom : borderLeft + borderRight;
  const float acrossInsets = vertical ? borderLeft + borderRight : borderTop + borderBottom;
  float along = alongInsets;
  float across = 0;
  bool any = false;
  for (const Entry& entry : entries) {
    if (!IsVisible(entry)) continue;
    any = true;
    SizerMargins margins;
    const FloatSize size = EntryMinimum(entry, margins);
    along = AddUnlessUnset(along, vertical ? size.height : size.width);
    const float cross = AddUnlessUnset(vertical ? size.width : size.height, acrossInsets);
    if (across != kSizeNotSet) across = cross == kSizeNotSet ? kSizeNotSet : std::max(across, cross);
  }
  if (!any) across = vertical ? 0 : kSizeNotSet;
  minSize = vertical ? FloatSize{across, along} : FloatSize{along, across};
}

void AlignSizer::Layout() {
  if (!container) return;
  struct Placed {
    const Entry* entry;
    float minimum;  ///< along the axis, with the margins
    SizerMargins margins;
    bool fixed;
  };
  std::vector<Placed> placed;
  placed.reserve(entries.size());
  for (const Entry& entry : entries) {
    if (!IsVisible(entry)) continue;
    SizerMargins margins;
    const FloatSize size = EntryMinimum(entry, margins);
    placed.push_back({&entry, vertical ? size.height : size.width, margins, false});
  }
  const auto byOrder = [](const Placed& a, const Placed& b) {
    return a.entry->group != b.entry->group ? a.entry->group < b.entry->group
                                            : a.entry->position < b.entry->position;
  };
  if (!std::is_sorted(placed.begin(), placed.end(), byOrder)) std::stable_sort(placed.begin(), placed.end(), byOrder);

  const TFloatRect area = Area();
  auto room = static_cast<int64_t>(vertical ? area.height : area.width);
  auto unfixed = static_cast<int64_t>(placed.size());
  // The share only grows while entries are fixed, so fixing the smallest minima first gives the
  // same entries as restarting the search after each one, without its quadratic cost; equal
  // minima are fixed together, so their order does not matter.
  std::vector<std::pair<float, size_t>> bySize;
  bySize.reserve(placed.size());
  for (size_t i = 0; i < placed.size(); ++i)
    if (placed[i].minimum != kSizeNotSet) bySize.emplace_back(placed[i].minimum, i);
  std::sort(bySize.begin(), bySize.end());
  for (const auto& [minimum, index] : bySize) {
    if (unfixed == 0 || !(minimum < static_cast<float>(room / unfixed))) break;
    placed[index].fixed = true;
    room -= static_cast<int64_t>(minimum);
    --unfixed;
  }
  const int64_t share = unfixed == 0 ? room : room / unfixed;

  float offset = vertical ? area.y : area.x;
  for (const Placed& p : placed) {
    const auto length = static_cast<float>(p.fixed ? static_cast<int64_t>(p.minimum) : share);
    const TFloatRect cell = vertical ? TFloatRect{area.x, offset, area.width, length}
                                     : TFloatRect{offset, area.y, length, area.height};
    if (p.entry->sizer)
      PlaceSizer(p.entry->sizer, cell);
    else
      PlaceComponent(p.entry->component, cell, p.margins);
    offset += length;
  }
}

void AlignSizer::DrawDebug() {
  DrawDebugOutline();
  for (const Entry& entry : entries) {
    if (IsVisible(entry)) DrawEntryDebug(entry.component, entry.sizer);
  }
}

Component* AlignSizer::GetNextComponent(Component* component) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].component != component) continue;
    if (i + 1 < entries.size()) return entries[i + 1].component;
    return parent ? parent->GetComponentAfter(this) : nullptr;
  }
  return nullptr;
}
