// The list box's geometry, selection and drawing.
#include "gui/widgets/list_box.h"

#include "assets/fonts/freetypefont.h"
#include "gui/base_container.h"
#include "gui/widgets/scroll_pane.h"

#include <algorithm>

// The result points into the given text, so it must not outlive it; null gives an empty view. With
// 199 ASCII bytes followed by a three-byte character, byte 200 is a continuation byte, so the cut
// moves back to 199 and drops that character whole.
std::string_view CutRowText(const char* text) {
  std::string_view all(text ? text : "");
  if (all.size() <= kRowTextLimit) return all;
  size_t end = kRowTextLimit;
  // Not inside a character: back to the lead byte of the one that does not fit.
  while (end > 0 && (static_cast<unsigned char>(all[end]) & 0xC0) == 0x80) --end;
  return all.substr(0, end);
}

ListBox::ListBox(DataProvider* rows) : WidgetStyle(this), Container("listbox"), provider(rows) {
  if (provider) provider->owner = this;
  editor.SetSingleLine(true);
}

ListBox::~ListBox() {
  // The editor and the item style are members: they must not stay focused or hovered.
  ForgetChild(&editor);
  ForgetChild(&itemStyle);
  delete provider;
}

// The selection and the row caches are left as they are; both are row indexes into whatever
// provider is current.
void ListBox::SetProvider(DataProvider* rows) {
  if (provider && provider != rows) provider->owner = nullptr;
  provider = rows;
  if (provider) provider->owner = this;
}

// The binary search needs a sorted selection: ToggleSelection inserts in place and MoveSelectionTo
// sorts before it stores.
bool ListBox::IsSelected(int64_t row) const { return std::binary_search(selection.begin(), selection.end(), row); }

// Needs a provider. PrepareRow comes before the visibility question for the same row.
bool ListBox::IsShown(int64_t row) {
  provider->PrepareRow(row);
  return !provider->filtered || provider->IsRowVisible(row);
}

void ListBox::Select(int64_t row) {
  if (!provider || row < 0 || row >= provider->GetCount()) return;
  selection.assign(1, row);
}

void ListBox::FireSelectionChanged() {
  if (provider) provider->SelectionChanged(selection);
  Event toggled(kEventSelectionToggled, this);
  DispatchEvent(&toggled);
}

// With {2, 5} selected, toggling 5 leaves {2}, toggling 3 gives {2, 3, 5} without scrolling, and
// toggling 7 gives {2, 5, 7} and scrolls to row 7. After a clear every added row counts as
// appended, so SelectOnly scrolls too.
void ListBox::ToggleSelection(int64_t row, bool fire) {
  if (!provider || row < 0 || row >= provider->GetCount()) return;
  const auto at = std::lower_bound(selection.begin(), selection.end(), row);
  bool appended = false;
  if (at != selection.end() && *at == row) {
    selection.erase(at);
  } else {
    // Must be worked out before the insert, which invalidates the iterator.
    appended = at == selection.end();
    selection.insert(at, row);
  }
  if (fire) FireSelectionChanged();
  if (appended) EnsureVisible(row);
}

void ListBox::InvalidateRows(int64_t row) {
  if (row == -1) {
    for (auto& cache : rowCaches) cache->Invalidate();
  } else if (row >= 0 && static_cast<size_t>(row) < rowCaches.size()) {
    rowCaches[static_cast<size_t>(row)]->Invalidate();
  }
}

int ListBox::GetRowHeight() const {
  return static_cast<int>(static_cast<float>(itemStyle.LineHeight()) + itemStyle.paddingTop + itemStyle.paddingBottom);
}

int ListBox::GetRowTop(int64_t row) {
  int64_t k = row;
  if (provider && provider->filtered) {
    k = 0;
    for (int64_t i = 0; i < row; ++i)
      if (IsShown(i)) ++k;
  }
  return static_cast<int>(static_cast<double>(GetRowHeight()) * static_cast<double>(k) + scrollOffset.y +
                          itemStyle.paddingTop + paddingTop);
}

int64_t ListBox::RowAt(int y) {
  if (!provider) return -1;
  int offset = y - static_cast<int>(paddingTop) - scrollOffset.y - static_cast<int>(itemStyle.paddingTop);
  if (offset < 0) offset = -1;
  const int height = GetRowHeight();
  if (height <= 0) return -1;
  const auto line = static_cast<int64_t>(static_cast<double>(offset) / height);
  const int64_t count = provider->GetCount();
  int64_t row = line;
  if (provider->filtered) {
    int64_t shown = 0;
    for (row = 0; row < count; ++row) {
      const bool visible = IsShown(row);
      if (shown == line && visible) break;
      if (visible) ++shown;
    }
  }
  return row < count ? row : -1;
}

// Does nothing before the first layout or outside a ScrollPane. Scrolling down leaves one spare
// row below: in an unfiltered list with height 20, a box height of 100 and no paddings, row 10
// gives 40 + 200 - 100 = 140, which puts it at 60 to 80.
void ListBox::EnsureVisible(int64_t row) {
  auto* pane = dynamic_cast<ScrollPane*>(scrollOwner);
  if (bounds.height == 0 || !pane) return;
  const int h = GetRowHeight();
  const int top = GetRowTop(row);
  const auto rowOffset = static_cast<int>(row) * h;
  if (static_cast<float>(top) > bounds.height - static_cast<float>(h))
    pane->ScrollTo(-1, static_cast<int>(static_cast<float>(2 * h + rowOffset) + paddingTop - bounds.height));
  else if (top < 0)
    pane->ScrollTo(-1, static_cast<int>(paddingTop) + rowOffset);
}

void ListBox::Layout() {
  Container::Layout();
  itemStyle.SetParent(this);
  itemStyle.ApplyStyle();
  // Set after ApplyStyle, because the row height comes from the item style's font and paddings.
  if (auto* pane = dynamic_cast<ScrollPane*>(scrollOwner)) pane->scrollStep = 3 * GetRowHeight();
}

void ListBox::CalcMinSize() {
  ApplyStyle();
  itemStyle.SetParent(this);
  itemStyle.ApplyStyle();
  if (!provider) {
    minSize.height = kSizeNotSet;
    return;
  }
  minSize.height = static_cast<float>(GetRowHeight()) * static_cast<float>(provider->GetCount()) +
                   itemStyle.paddingTop + itemStyle.paddingBottom;
}

// Grows on demand up to the row asked for. The caches are held by pointer, so a returned reference
// survives later growth. They belong to indexes, not to data, so reordered rows need
// InvalidateRows.
TextCache& ListBox::RowCache(int64_t row) {
  while (rowCaches.size() <= static_cast<size_t>(row)) rowCaches.push_back(std::make_unique<TextCache>());
  return *rowCaches[static_cast<size_t>(row)];
}

void ListBox::DrawOneRow(int64_t row, float t, bool hovered, bool selected, bool ownerDraws) {
  const float y = DrawOffset.y + paddingTop + t;
  // t is where the text starts, so the face begins one item padding higher. Horizontal scrolling
  // moves the text only; the face stays put.
  const TFloatRect rect{DrawOffset.x + paddingLeft, y - itemStyle.paddingTop, bounds.width - paddingLeft,
                        static_cast<float>(GetRowHeight())};
  const float textX = DrawOffset.x + paddingLeft + itemStyle.paddingLeft + static_cast<float>(scrollOffset.x);
  TextCache& cache = RowCache(row);
  if (ownerDraws) {
    provider->DrawRow(row, rect, itemStyle, hovered, selected, textX, y, cache);
  } else {
    itemStyle.DrawFace(true, hovered, selected, rect);
    if (itemStyle.font) {
      itemStyle.font->colour = itemStyle.GetTextColor(true, hovered, selected);
      const std::string_view text = CutRowText(provider->GetText(row));
      cache.Draw(itemStyle.font, text.data(), text.data() + text.size(), textX, y);
    }
  }
  provider->DrawRowExtra(row, itemStyle, selected, hovered, rect);
}

// Since t is passed by reference, the rows drawn afterwards move down and make room for the
// dragged ones.
void ListBox::DrawDraggedRows(float& t, bool hovered, bool selected, bool ownerDraws) {
  const auto height = static_cast<float>(GetRowHeight());
  for (int64_t row : selection) {
    if (row >= provider->GetCount()) continue;
    t += height;
    DrawOneRow(row, t, hovered, selected, ownerDraws);
  }
}

void ListBox::Draw() {
  const TFloatRect rect{DrawOffset.x, DrawOffset.y, bounds.width, bounds.height};
  DrawFace(true, false, false, rect);
  rowVisits = 0;
  if (!provider) return;
  itemStyle.SetParent(this);
  itemStyle.ApplyStyle();
  // Matched by the PopClipRect at the end, so no return may be added in between.
  PushClip();
  const int height = GetRowHeight();
  const bool ownerDraws = provider->OwnerDraw(height);
  const auto lineHeight = static_cast<float>(itemStyle.LineHeight());
  SavedTextColour saved(itemStyle.font);
  const int64_t count = provider->GetCount();
  // Starts one step early because the loop adds a row height before it draws.
  float t = static_cast<float>(scrollOffset.y) - lineHeight;
  int64_t first = 0;
  // Rows above the view need not be visited when each takes one row height.
  if (!provider->filtered && !dragging && height > 0 && scrollOffset.y < 0) {
    // With height 20 and a scroll offset of -100, 5 rows lie above the view and drawing starts at
    // row 4, one row early as a margin; t skips the same 4 rows. A filtered list or a drag changes
    // how many rows take up space, so both walk from row 0.
    first = std::clamp<int64_t>(static_cast<int64_t>(-scrollOffset.y / height) - 1, 0, count);
    t += static_cast<float>(first * height);
  }
  for (int64_t i = first; i < count; ++i) {
    ++rowVisits;
    if (!IsShown(i)) continue;
    const bool selected = IsSelected(i);
    // Dragged rows leave their own place and are drawn together before the hover row instead.
    if (dragging && selected) continue;
    if (dragging && i == hoverRow) DrawDraggedRows(t, true, false, ownerDraws);
    t += static_cast<float>(height);
    if (t + lineHeight < 0) continue;
    if (t - itemStyle.paddingTop > bounds.height) break;
    DrawOneRow(i, t, i == hoverRow, selected, ownerDraws);
  }
  // Without a hover row the drop goes to the end, as in MoveSelectionTo, so the dragged rows are
  // shown there.
  if (dragging && hoverRow == -1) DrawDraggedRows(t, false, true, ownerDraws);
  if (editing) {
    // The editor's bounds are kept without scrolling, so the offset is added here and the editor
    // moves with its row. DrawOffset is swapped only for this call, since the caller's drawing
    // still relies on it.
    const TFloatPoint at{DrawOffset.x + editor.bounds.x + static_cast<float>(scrollOffset.x),
                         DrawOffset.y + editor.bounds.y + static_cast<float>(scrollOffset.y)};
    const TFloatPoint kept = DrawOffset;
    DrawOffset = at;
    editor.Draw();
    DrawOffset = kept;
  }
  if (BaseContainer* root = GetRoot()) root->PopClipRect();
}
