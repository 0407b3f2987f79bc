/*
 * Feeds a list box from the object itself: texts and check flags sit in two parallel vectors,
 * which grow and empty together. The base list box gets this object as its provider, so texts and
 * row drawing come from the overrides here. Mouse events pass through HandleEvent first, which may
 * flip a flag, and then reach the base.
 */
#include "gui/widgets/checklistbox.h"

namespace {

/// Releases this far from the left edge land on the check column.
constexpr int32_t kCheckColumnWidth = 34;
/// The check box and the text start this far right of the row.
constexpr float kCheckIndent = 5;

}  // namespace

CheckListBox::CheckListBox() : ListBox(static_cast<DataProvider*>(this)) {
  DataProvider::owner = nullptr;
  checkBoxStyle.SetParent(this);
}

CheckListBox::~CheckListBox() {
  provider = nullptr;
  ForgetChild(&checkBoxStyle);
}

const char* CheckListBox::GetText(int64_t row) {
  return row >= 0 && row < GetCount() ? items[static_cast<size_t>(row)].c_str() : "";
}

void CheckListBox::SelectionChanged(const std::vector<int64_t>&) {
  for (const auto& handler : activateHandlers) handler(0);
}

void CheckListBox::DrawRow(int64_t row, const TFloatRect& rect, ItemStyle& style, bool hovered, bool selected,
                           float textX, float textY, TextCache& cache) {
  style.DrawFace(true, hovered, selected, rect);
  const TFloatRect box{rect.x + kCheckIndent, rect.y, rect.width, rect.height};
  checkBoxStyle.DrawFace(true, hovered, selected, box);
  if (IsChecked(static_cast<size_t>(row))) checkBoxStyle.DrawGlyphFace(box, false);
  // After the box: a face without placement of its own (the plain look) fills the whole row.
  if (!style.font) return;
  style.font->colour = style.GetTextColor(true, hovered, selected);
  // The text moves right by the indent and the check box's left padding: with a padding of 20 it
  // starts 25 after textX.
  cache.Draw(style.font, items[static_cast<size_t>(row)], textX + kCheckIndent + checkBoxStyle.paddingLeft, textY);
}

bool CheckListBox::HandleEvent(Event* event) {
  // The limit is inclusive, so a release at x = 34 still toggles and one at 35 does not.
  if (event->type == kEventLeftUp && event->x <= kCheckColumnWidth) {
    const int64_t row = RowAt(event->y);
    // RowAt may give a row outside the list, and then nothing toggles.
    if (row >= 0 && row < GetCount()) {
      checked[static_cast<size_t>(row)] = !checked[static_cast<size_t>(row)];
      for (const auto& handler : checkChangedHandlers) handler(static_cast<int>(row));
    }
  }
  return ListBox::HandleEvent(event);
}

void CheckListBox::Layout() {
  ListBox::Layout();
  // The style is no child of this box, so it needs its parent and its layout from here.
  checkBoxStyle.SetParent(this);
  checkBoxStyle.Component::Layout();
}

void CheckListBox::AddItem(const char* text) {
  items.emplace_back(text ? text : "");
  checked.push_back(false);
  InvalidateRows(-1);
}

void CheckListBox::SetItemText(size_t row, const char* text) {
  if (row >= items.size()) return;
  items[row] = text ? text : "";
  InvalidateRows(-1);
}

const char* CheckListBox::GetItemText(size_t row) const { return row < items.size() ? items[row].c_str() : ""; }

void CheckListBox::SetChecked(size_t row, bool on) {
  if (row < checked.size()) checked[row] = on;
}

void CheckListBox::Clear() {
  InvalidateRows(-1);
  items.clear();
  checked.clear();
}
