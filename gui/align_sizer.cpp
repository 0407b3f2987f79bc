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
  entries.push_back({component, nullptr, PositionOrNext(position), group});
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

FloatSize AlignSizer::EntryMinimum(const Entry& entry) {
  if (entry.sizer) {
    entry.sizer->CalcMinSize();
    return entry.sizer->GetMinSize();
  }
  entry.component->CalcMinSize();
  return MinSizeWithMargins(entry.component);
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
    const FloatSize size = EntryMinimum(entry);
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
    float minimum;  ///< along the axis
    bool fixed;
  };
  std::vector<Placed> placed;
  for (const Entry& entry : entries) {
    if (!IsVisible(entry)) continue;
    const FloatSize size = EntryMinimum(entry);
    placed.push_back({&entry, vertical ? size.height : size.width, false});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.entry->group != b.entry->group ? a.entry->group < b.entry->group
                                            : a.entry->position < b.entry->position;
  });

  const TFloatRect area = Area();
  auto room = static_cast<int64_t>(vertical ? area.height : area.width);
  auto unfixed = static_cast<int64_t>(placed.size());
  // The share only grows while entries are fixed, so fixing the smallest minima first gives the
  // same entries as restarting the search after each one, without its quadratic cost.
  std::vector<Placed*> bySize;
  for (Placed& p : placed)
    if (p.minimum != kSizeNotSet) bySize.push_back(&p);
  std::stable_sort(bySize.begin(), bySize.end(), [](const Placed* a, const Placed* b) { return a->minimum < b->minimum; });
  for (Placed* p : bySize) {
    if (unfixed == 0 || !(p->minimum < static_cast<float>(room / unfixed))) break;
    p->fixed = true;
    room -= static_cast<int64_t>(p->minimum);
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
      PlaceComponent(p.entry->component, cell);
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
