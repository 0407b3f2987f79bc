// A list box that is its own provider and shows a check box on each row; a left-button release
// on the check column toggles the row.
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

  int64_t GetCount() override { return static_cast<int64_t>(items.size()); }
  const char* GetText(int64_t row) override;
  /// Rows are neither moved nor edited in place.
  void MoveRow(int64_t, int64_t) override {}
  void SetText(int64_t, const std::string&) override {}
  /// Tells the activate handlers 0, whatever the selection.
  void SelectionChanged(const std::vector<int64_t>& selection) override;
  /// The item face, the whole text after the check column, the box and, when checked, its mark.
  void DrawRow(int64_t row, const TFloatRect& rect, ItemStyle& style, bool hovered, bool selected, float textX,
               float textY, TextCache& cache) override;
  bool OwnerDraw(int) override { return true; }

  /// Toggles the row under a left-button release on the check column, then handles the event as
  /// a list box.
  bool HandleEvent(Event* event) override;
  /// Also resolves the check box style under this box.
  void Layout() override;

  /// Unchecked.
  void AddItem(const char* text);
  void SetItemText(size_t row, const char* text);
  /// "" for a missing row.
  const char* GetItemText(size_t row) const;
  /// False for a missing row.
  bool IsChecked(size_t row) const { return row < checked.size() && checked[row]; }
  /// Tells no one; a missing row is left alone.
  void SetChecked(size_t row, bool on);
  void Clear();

  /// The row index after a click toggled it.
  std::vector<std::function<void(int)>> checkChangedHandlers;
  /// 0 on each selection change.
  std::vector<std::function<void(int)>> activateHandlers;
  std::vector<std::string> items;
  std::vector<bool> checked;
  /// Draws the rows' check boxes; never a child.
  CheckBox checkBoxStyle;
};
