// A list box that is its own provider and shows a check box on each row.
#pragma once

#include "gui/widgets/buttons.h"
#include "gui/widgets/list_box.h"

#include <functional>
#include <string>
#include <vector>

class CheckListBox : public DataProvider, public ListBox {
public:
  CheckListBox();
  /// Its provider is itself: the list box must not delete it.
  ~CheckListBox() override;

  int64_t GetCount() override { return static_cast<int64_t>(rowTexts.size()); }
  const char* GetText(int64_t row) override;
  /// The text and its checked flag move together.
  void MoveRow(int64_t from, int64_t to) override;
  void SetText(int64_t row, const std::string& text) override;

  std::vector<std::function<void(int64_t)>> toggleCallbacks;
  std::vector<std::string> rowTexts;
  std::vector<bool> checked;
  /// Draws the rows' check boxes; never a child.
  CheckBox checkTemplate;
};
