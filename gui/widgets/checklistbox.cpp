#include "gui/widgets/checklistbox.h"

CheckListBox::CheckListBox() : ListBox(static_cast<DataProvider*>(this)) {
  DataProvider::owner = nullptr;
  checkTemplate.SetParent(this);
}

CheckListBox::~CheckListBox() {
  provider = nullptr;
  ForgetChild(&checkTemplate);
}

const char* CheckListBox::GetText(int64_t row) {
  return row >= 0 && row < GetCount() ? rowTexts[static_cast<size_t>(row)].c_str() : "";
}

void CheckListBox::MoveRow(int64_t from, int64_t to) {
  if (from < 0 || from >= GetCount() || to < 0 || to > GetCount()) return;
  MoveListEntry(rowTexts, from, to);
  const bool flag = checked[static_cast<size_t>(from)];
  checked.erase(checked.begin() + from);
  checked.insert(checked.begin() + MovedRowIndex(from, from, to), flag);
}

void CheckListBox::SetText(int64_t row, const std::string& text) {
  if (row >= 0 && row < GetCount()) rowTexts[static_cast<size_t>(row)] = text;
}
