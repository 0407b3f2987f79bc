/*
 * Keeps the rows of a list box in plain vectors and works out where rows land after a move. Reads
 * outside the list give "" or null, and writes there are ignored.
 */
#include "gui/widgets/data_provider.h"

#include "gui/widgets/list_box.h"

namespace {

bool InRange(int64_t row, size_t count) { return row >= 0 && static_cast<size_t>(row) < count; }

}  // namespace

int64_t MovedRowIndex(int64_t index, int64_t from, int64_t to) {
  // Taking the row out shifts later ones down by one. Moving row 1 to 4 gives dest 3: row 1
  // becomes 3, rows 2 and 3 become 1 and 2, and row 4 stays.
  const int64_t dest = from < to ? to - 1 : to;
  if (index == from) return dest;
  const int64_t removed = index > from ? index - 1 : index;
  return removed >= dest ? removed + 1 : removed;
}

void DataProvider::DrawRowExtra(int64_t, ItemStyle&, bool, bool, const TFloatRect&) {}

void DataProvider::DrawRow(int64_t, const TFloatRect&, ItemStyle&, bool, bool, float, float, TextCache&) {}

const char* StringListProvider::GetText(int64_t row) {
  return InRange(row, items.size()) ? items[static_cast<size_t>(row)].c_str() : "";
}

void StringListProvider::SetText(int64_t row, const std::string& text) {
  if (InRange(row, items.size())) items[static_cast<size_t>(row)] = text;
}

void StringVecDataProvider::SelectionChanged(const std::vector<int64_t>& selection) {
  // An empty or multiple selection is not reported.
  if (selection.size() != 1) return;
  for (const auto& callback : selectionCallbacks) callback(static_cast<int>(selection[0]));
}

void StringVecDataProvider::SetItems(std::vector<std::string> list) {
  // A provider not yet given to a list box has no owner to tell.
  if (owner) owner->InvalidateRows(-1);
  items = std::move(list);
}

void StringVoidVecDataProvider::AddItem(const std::string& text, void* data) {
  items.push_back(text);
  // Both vectors grow together, so a new row's pointer has the same index as its text.
  userData.push_back(data);
}

void* StringVoidVecDataProvider::GetData(int64_t row) const {
  return InRange(row, userData.size()) ? userData[static_cast<size_t>(row)] : nullptr;
}

void StringVoidVecDataProvider::SetData(int64_t row, void* data) {
  if (InRange(row, userData.size())) userData[static_cast<size_t>(row)] = data;
}

void StringVoidVecDataProvider::Clear() {
  items.clear();
  userData.clear();
}
