/*
 * Measures and places components for two layouts: AlignSizer puts them one after another along an
 * axis, GridSizer puts them in cells. Both take their sizes from the components' own minimums,
 * skip invisible ones, and lay out each component after giving it its bounds. Each keeps its own
 * entry list beside the base Sizer's, and the sums here use only that list.
 */
#include "gui/widgets/simple_sizers.h"

#include "gui/container.h"

#include <algorithm>

namespace {

/// A minimum size with the unset parts as 0.
FloatSize SetPart(const Component& component) {
  // kSizeNotSet is a marker, not a length, and must not get into the sums and maximums below.
  const FloatSize size = component.GetMinSize();
  return {size.width == kSizeNotSet ? 0 : size.width, size.height == kSizeNotSet ? 0 : size.height};
}

}  // namespace

void AlignSizer::Add(Component* component, int32_t, int32_t) {
  if (!component) return;
  // Both numbers are ignored: the order of adding is the order on screen.
  entries.push_back(component);
  Sizer::Add(component, -1, 0);
}

void AlignSizer::CalcMinSize() {
  float along = 0;
  float across = 0;
  for (Component* entry : entries) {
    if (!entry->IsVisible()) continue;
    entry->CalcMinSize();
    const FloatSize size = SetPart(*entry);
    // Lengths add up along the axis and the largest counts across it. In a row, entries of 40 × 20
    // and 60 × 30 with borders of 5 need 110 × 40.
    along += orientation == kHorizontal ? size.width : size.height;
    across = std::max(across, orientation == kHorizontal ? size.height : size.width);
  }
  const float horizontal = borderLeft + borderRight;
  const float vertical = borderTop + borderBottom;
  minSize = orientation == kHorizontal ? FloatSize{along + horizontal, across + vertical}
                                       : FloatSize{across + horizontal, along + vertical};
}

void AlignSizer::Layout() {
  if (!container) return;
  // Along the axis an entry gets its minimum, and across it whatever the container leaves between
  // the borders. In a column 200 wide with borders of 5, an entry 20 high gets x 5, y 5, 190 × 20,
  // and the next starts at y 25.
  float pos = orientation == kHorizontal ? borderLeft : borderTop;
  for (Component* entry : entries) {
    if (!entry->IsVisible()) continue;
    entry->CalcMinSize();
    const FloatSize size = SetPart(*entry);
    if (orientation == kHorizontal) {
      entry->SetBounds({pos, borderTop, size.width, container->bounds.height - borderTop - borderBottom});
      pos += size.width;
    } else {
      entry->SetBounds({borderLeft, pos, container->bounds.width - borderLeft - borderRight, size.height});
      pos += size.height;
    }
    // Comes after SetBounds, because the entry arranges its own content within the new bounds.
    entry->Layout();
  }
}

bool AlignSizer::HasVisibleEntries() {
  return std::any_of(entries.begin(), entries.end(), [](Component* entry) { return entry->IsVisible(); });
}

void GridSizer::Add(Component* component, int32_t, int32_t flags) {
  int32_t row = 0;
  int32_t column = 0;
  // Without a given cell the component goes to the right of the one added last: after row 2,
  // column 1 comes row 2, column 2. The first goes to 0, 0, and a new row is never started here.
  if (!entries.empty()) {
    row = entries.back().row;
    column = entries.back().column + 1;
  }
  Add(component, row, column, flags);
}

void GridSizer::Add(Component* component, int32_t row, int32_t column, int32_t flags) {
  if (!component) return;
  entries.push_back({component, row, column, flags});
  Sizer::Add(component, -1, flags);
}

void GridSizer::Measure(std::vector<float>& widths, std::vector<float>& heights) const {
  for (const Entry& entry : entries) {
    // A negative cell would turn into a huge index in the casts below, so such an entry is neither
    // measured nor placed.
    if (!entry.component->IsVisible() || entry.row < 0 || entry.column < 0) continue;
    entry.component->CalcMinSize();
    const FloatSize size = SetPart(*entry.component);
    // New elements start at 0, so a column or row without entries takes no room.
    if (static_cast<size_t>(entry.column) >= widths.size()) widths.resize(static_cast<size_t>(entry.column) + 1);
    if (static_cast<size_t>(entry.row) >= heights.size()) heights.resize(static_cast<size_t>(entry.row) + 1);
    // The widest entry sets its column and the tallest its row: widths of 40 and 60 in one column
    // make it 60.
    widths[static_cast<size_t>(entry.column)] = std::max(widths[static_cast<size_t>(entry.column)], size.width);
    heights[static_cast<size_t>(entry.row)] = std::max(heights[static_cast<size_t>(entry.row)], size.height);
  }
}

void GridSizer::CalcMinSize() {
  std::vector<float> widths, heights;
  Measure(widths, heights);
  float width = borderLeft + borderRight;
  float height = borderTop + borderBottom;
  for (float w : widths) width += w;
  for (float h : heights) height += h;
  minSize = {width, height};
}

void GridSizer::Layout() {
  std::vector<float> widths, heights;
  Measure(widths, heights);
  for (const Entry& entry : entries) {
    // Must skip the same entries as Measure, since the two lists reach only as far as the cells
    // measured there.
    if (!entry.component->IsVisible() || entry.row < 0 || entry.column < 0) continue;
    float x = borderLeft;
    float y = borderTop;
    // Adds up the columns before this one: with widths 40 and 60 and a left border of 5, column 2
    // starts at 105.
    for (int32_t c = 0; c < entry.column; ++c) x += widths[static_cast<size_t>(c)];
    for (int32_t r = 0; r < entry.row; ++r) y += heights[static_cast<size_t>(r)];
    // The component gets the whole cell, which may be larger than its own minimum. The container's
    // size is not used, so spare room stays empty at the right and bottom.
    entry.component->SetBounds(
        {x, y, widths[static_cast<size_t>(entry.column)], heights[static_cast<size_t>(entry.row)]});
    entry.component->Layout();
  }
}

bool GridSizer::HasVisibleEntries() {
  return std::any_of(entries.begin(), entries.end(), [](const Entry& entry) { return entry.component->IsVisible(); });
}
