/*
 * Arranges components and nested sizers in a grid whose lines are sized by their visible entries.
 * Measure collects one minimum per column and per distinct row; CalcMinSize adds them up, while
 * Layout shares the area out among them, turns the lengths into edges and sets the bounds. Layout
 * measures for itself, so it does not depend on an earlier CalcMinSize. Entries may stand in any
 * order, and several may name the same cell.
 */
#include "gui/grid_sizer.h"

#include "gui/container.h"

#include <algorithm>

namespace {

/// The larger of two minima, unset when either is.
float MaxUnlessUnset(float a, float b) { return a == kSizeNotSet || b == kSizeNotSet ? kSizeNotSet : std::max(a, b); }

float Sum(const std::vector<float>& minima) {
  float sum = 0;
  for (float m : minima) sum = AddUnlessUnset(sum, m);
  return sum;
}

/// Every line gets its minimum (unset counts as 0); the lines without one share the rest.
std::vector<int64_t> Share(const std::vector<float>& minima, float room) {
  std::vector<int64_t> lengths;
  int64_t left = static_cast<int64_t>(room);
  int64_t shared = 0;
  for (float m : minima) {
    // The fraction is cut off, so a minimum below 1 also counts as none and the line takes a
    // share.
    const int64_t length = m == kSizeNotSet ? 0 : static_cast<int64_t>(m);
    lengths.push_back(length);
    left -= length;
    if (length == 0) ++shared;
  }
  // Room 301 with minima 100, 0 and unset leaves 201 for two lines, 100 each; the odd unit stays
  // unused. The max avoids dividing by zero when every line has a length.
  const int64_t each = left / std::max<int64_t>(shared, 1);
  for (int64_t& length : lengths)
    if (length == 0) length = each;
  return lengths;
}

/// The start of every line from the origin.
std::vector<float> Edges(const std::vector<int64_t>& lengths, float origin) {
  std::vector<float> edges;
  for (int64_t length : lengths) {
    edges.push_back(origin);
    origin += static_cast<float>(length);
  }
  return edges;
}

}  // namespace

GridSizer::~GridSizer() {
  for (const Entry& entry : entries) delete entry.sizer;
}

// The cell argument is ignored. The place follows the entry added last, not the rightmost one, and
// an empty grid starts at row 0, column 0.
void GridSizer::Add(Component* component, int32_t, int32_t flags) {
  int32_t row = 0;
  int32_t column = 0;
  if (!entries.empty()) {
    row = entries.back().row;
    column = entries.back().column + 1;
  }
  Add(component, row, column, flags);
}

void GridSizer::Add(Component* component, int32_t row, int32_t column, int32_t flags) {
  if (!component) return;
  // The entry holds column before row, the reverse of the parameter order.
  entries.push_back({column, row, flags, component, nullptr, SkinnedPartOf(component)});
  // The qualified call matters: an unqualified one would reach the three-argument override above,
  // which calls back here and would recurse without end.
  Sizer::Add(component, -1, flags);
}

void GridSizer::AddSizer(Sizer* nested, int32_t row, int32_t column, int32_t flags) {
  if (!nested) return;
  Nest(nested);
  entries.push_back({column, row, flags, nullptr, nested});
}

void GridSizer::Clear() {
  for (const Entry& entry : entries) delete entry.sizer;
  entries.clear();
}

void GridSizer::DeleteAll() {
  for (const Entry& entry : entries) {
    delete entry.sizer;
    if (!entry.component) continue;
    // The component is taken from its actual parent, not from the sizer's container; if the parent
    // is no Container, the component is only scheduled for deletion.
    if (auto* owner = dynamic_cast<Container*>(entry.component->GetParent())) owner->RemoveChild(entry.component);
    entry.component->DeleteLater();
  }
  entries.clear();
}

void GridSizer::MakeSingleColumn() {
  int32_t columns = 1;
  // Hidden entries count too, so they have their place in the order when they are shown again.
  for (const Entry& entry : entries) columns = std::max(columns, entry.column + 1);
  for (Entry& entry : entries) {
    // With 3 columns, row 1 and column 2 become row 5. The column must be read here before it is
    // reset. Gaps in the new row numbers cost no space, since Measure keeps only rows in use.
    entry.row = entry.column + entry.row * columns;
    entry.column = 0;
  }
}

bool GridSizer::IsVisible(const Entry& entry) {
  // A cell left of the first column has no place.
  if (entry.column < 0) return false;
  return entry.component ? entry.component->IsVisible() : entry.sizer->HasVisibleEntries();
}

bool GridSizer::HasVisibleEntries() { return std::any_of(entries.begin(), entries.end(), IsVisible); }

// Needs the row numbers sorted and the row among them: in 2, 5, 9 row 5 has index 1.
size_t GridSizer::RowIndex(const Lines& lines, int32_t row) const {
  return static_cast<size_t>(std::lower_bound(lines.rowNumbers.begin(), lines.rowNumbers.end(), row) -
                             lines.rowNumbers.begin());
}

GridSizer::Lines GridSizer::Measure() const {
  Lines lines;
  lines.columns.assign(1, 0);
  for (const Entry& entry : entries) {
    if (!IsVisible(entry)) continue;
    lines.rowNumbers.push_back(entry.row);
    // Unlike rows, skipped columns are kept with minimum 0, so they take a share of the spare
    // width.
    if (static_cast<size_t>(entry.column) >= lines.columns.size()) lines.columns.resize(static_cast<size_t>(entry.column) + 1, 0);
  }
  // Sorting comes first because std::unique drops only neighbouring duplicates and RowIndex
  // searches by halves.
  std::sort(lines.rowNumbers.begin(), lines.rowNumbers.end());
  lines.rowNumbers.erase(std::unique(lines.rowNumbers.begin(), lines.rowNumbers.end()), lines.rowNumbers.end());
  lines.rows.assign(lines.rowNumbers.size(), 0);
  for (const Entry& entry : entries) {
    if (!IsVisible(entry)) continue;
    FloatSize size;
    if (entry.sizer) {
      entry.sizer->CalcMinSize();
      size = entry.sizer->GetMinSize();
    } else {
      entry.component->CalcMinSize();
      size = MinSizeWithMargins(entry.component->GetMinSize(), MarginsOf(entry.skinned));
    }
    float& column = lines.columns[static_cast<size_t>(entry.column)];
    // One unset width makes the whole column unset, whatever its other entries need, and Share
    // then treats it as a column without a minimum.
    column = MaxUnlessUnset(column, size.width);
    float& row = lines.rows[RowIndex(lines, entry.row)];
    row = MaxUnlessUnset(row, size.height);
  }
  return lines;
}

void GridSizer::CalcMinSize() {
  const Lines lines = Measure();
  minSize = {Sum(lines.columns), Sum(lines.rows)};
}

void GridSizer::Layout() {
  if (!container) return;
  const Lines lines = Measure();
  const TFloatRect area = Area();
  const std::vector<int64_t> widths = Share(lines.columns, area.width);
  const std::vector<int64_t> heights = Share(lines.rows, area.height);
  const std::vector<float> lefts = Edges(widths, area.x);
  const std::vector<float> tops = Edges(heights, area.y);
  for (const Entry& entry : entries) {
    // This must be the same test as in Measure; the row and column of a skipped entry may have no
    // line to index.
    if (!IsVisible(entry)) continue;
    const auto column = static_cast<size_t>(entry.column);
    const size_t row = RowIndex(lines, entry.row);
    const TFloatRect cell{lefts[column], tops[row], static_cast<float>(widths[column]), static_cast<float>(heights[row])};
    if (entry.sizer) {
      PlaceSizer(entry.sizer, cell);
      continue;
    }
    Component* component = entry.component;
    const FloatSize own = component->GetMinSize();
    const SizerMargins m = MarginsOf(entry.skinned);
    const FloatSize minimum = MinSizeWithMargins(own, m);
    // The component never exceeds its own minimum, so spare space stays at the right and bottom of
    // the cell. A narrower cell shrinks it: own width 80 with margins of 5 and 5 in a cell of 60
    // gives 50.
    const float width = std::min(std::min(cell.width, minimum.width) - m.left - m.right, own.width);
    const float height = std::min(std::min(cell.height, minimum.height) - m.top - m.bottom, own.height);
    component->SetBounds({cell.x + m.left, cell.y + m.top, width, height});
    component->Layout();
  }
}

void GridSizer::DrawDebug() {
  DrawDebugOutline();
  for (const Entry& entry : entries) {
    if (IsVisible(entry)) DrawEntryDebug(entry.component, entry.sizer);
  }
}
