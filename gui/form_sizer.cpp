/*
 * Stacks rows from the top of the sizer's cell and goes on in a further column when the next row
 * would reach the height limit. Adding a row lays everything out at once. Layout passes over the
 * visible entries twice, first summing their heights to choose the number of columns, then placing
 * them. Both passes get the heights from RowMinimum, which recomputes the minimum of the field or
 * nested sizer each time.
 */
#include "gui/form_sizer.h"

#include "gui/container.h"

#include <algorithm>

namespace {

constexpr int64_t kUnsetRowHeight = 30;
constexpr int64_t kFieldInset = 20;

}  // namespace

FormSizer::~FormSizer() {
  for (const Entry& entry : entries) delete entry.sizer;
}

void FormSizer::AddRow(Component* field, Component* label) {
  if (!field) return;
  entries.push_back({label, field, nullptr});
  Sizer::Add(field, -1, 0);
  if (label) Sizer::Add(label, -1, 0);
  Layout();
}

void FormSizer::AddSizerRow(Sizer* nested, Component* label) {
  if (!nested) return;
  Nest(nested);
  entries.push_back({label, nullptr, nested});
  if (label) Sizer::Add(label, -1, 0);
  Layout();
}

// The field or the nested sizer alone decides; the label is not asked.
bool FormSizer::IsVisible(const Entry& entry) {
  if (entry.field) return entry.field->IsVisible();
  return entry.sizer && entry.sizer->HasVisibleEntries();
}

float FormSizer::RowMinimum(const Entry& entry) {
  if (entry.field) {
    entry.field->CalcMinSize();
    return entry.field->GetMinSize().height;
  }
  entry.sizer->CalcMinSize();
  return entry.sizer->GetMinSize().height;
}

void FormSizer::Layout() {
  // Rows added before the container has a size are only recorded; a later Layout places them.
  if (!container || container->bounds.width == 0 || container->bounds.height == 0) return;
  const TFloatRect cell = Cell();
  const auto room = static_cast<int64_t>(cell.height) - 2 * static_cast<int64_t>(margin);
  int64_t total = 1;
  for (const Entry& entry : entries) {
    if (!IsVisible(entry)) continue;
    if (entry.label) entry.label->CalcMinSize();
    const float h = RowMinimum(entry);
    total += (h == kSizeNotSet ? 0 : static_cast<int64_t>(h)) + gap;
  }
  // Without room for a row or with no limit set, the rows stay in one column.
  int64_t columns = 1;
  // Rounds up: with room 100, gap 10 and three rows of 30 the total is 121, which needs 2 columns.
  // The inner max keeps the upper bound from falling below 1, which std::clamp requires.
  if (room > 0) columns = std::clamp<int64_t>((total + room - 1) / room, 1, std::max(maxColumns, 1));
  const int64_t columnWidth = (static_cast<int64_t>(cell.width) - 2 * static_cast<int64_t>(margin)) / columns;
  const auto fieldWidth = static_cast<float>(columnWidth - kFieldInset);

  const float top = cell.y + static_cast<float>(margin);
  float x = cell.x + static_cast<float>(margin);
  float y = top;
  int64_t remaining = columns;
  for (const Entry& entry : entries) {
    if (!IsVisible(entry)) continue;
    const float minimum = RowMinimum(entry);
    const float h = minimum == kSizeNotSet ? kUnsetRowHeight : static_cast<float>(static_cast<int64_t>(minimum));
    // The last column takes all remaining rows, even past the bottom. In the example above the
    // third row would end at 110, so it opens column two.
    if (remaining > 1 && y - cell.y + h >= static_cast<float>(room)) {
      x += static_cast<float>(columnWidth);
      y = top;
      --remaining;
    }
    TFloatRect fieldRect{x, y, fieldWidth, h};
    if (entry.label) {
      const FloatSize size = entry.label->GetMinSize();
      // Centres the label on the row, using the minimum computed in the first pass: a row of 30
      // and a label of 16 put it 7 below the row's top.
      entry.label->SetBounds({x, y + static_cast<float>(static_cast<int64_t>(h) / 2) - size.height / 2, size.width,
                              size.height});
      entry.label->Layout();
      fieldRect.x += static_cast<float>(gap) + size.width;
      fieldRect.width -= static_cast<float>(gap) + size.width;
    }
    if (entry.field) {
      entry.field->SetBounds(fieldRect);
      entry.field->Layout();
    } else {
      PlaceSizer(entry.sizer, fieldRect);
    }
    y += h + static_cast<float>(gap);
  }
}

void FormSizer::DrawDebug() {
  DrawDebugOutline();
  for (const Entry& entry : entries) {
    if (!IsVisible(entry)) continue;
    if (entry.label) DrawComponentDebug(entry.label);
    if (entry.field) DrawComponentDebug(entry.field);
  }
}
