// Rows of a data provider, one line of text each: sorted multi-selection with shift and command
// clicks, keyboard moves and type-ahead, drag-and-drop of the selected rows, in-place editing,
// hidden rows and rows the provider draws itself.
#pragma once

#include "gui/container.h"
#include "gui/text_cache.h"
#include "gui/widgets/data_provider.h"
#include "gui/widgets/simple_widgets.h"
#include "gui/widgets/text_box.h"
#include "gui/widgets/widget_style.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

/// The most bytes of a row's text that are laid out, cut back to a whole character.
constexpr size_t kRowTextLimit = 200;
std::string_view CutRowText(const char* text);

class ListBox : public WidgetStyle, public Container {
public:
  /// Owns the provider (may be null).
  explicit ListBox(DataProvider* rows);
  /// Deletes the provider.
  ~ListBox() override;

  bool HandleEvent(Event* event) override;
  void Draw() override;
  void Layout() override;
  void CalcMinSize() override;
  Component* GetComponentAt(float, float) override { return this; }

  /// Owned from now on; the old one is not deleted and forgets its owner.
  void SetProvider(DataProvider* rows);
  DataProvider* GetProvider() const { return provider; }
  /// The first selected row, -1 when none.
  int64_t GetSelection() const { return selection.empty() ? -1 : selection.front(); }
  std::vector<int64_t> GetSelectionList() const { return selection; }
  /// Just that row, without telling anyone; rows out of range change nothing.
  void Select(int64_t row);
  void ClearSelection() { selection.clear(); }
  void ToggleSelection(int64_t row, bool fire);
  /// -1 marks every row's cache stale.
  void InvalidateRows(int64_t row);
  /// -1 outside the rows.
  int64_t RowAt(int y);
  int GetRowTop(int64_t row);
  int GetRowHeight() const;
  void EnsureVisible(int64_t row);
  void BeginEdit();
  bool IsEditing() const { return editing; }
  void StopEditing() { editing = false; }
  void SetReturnToggles(bool on) { returnToggles = on; }
  /// Drops the selected rows before the hover row (or at the end); they stay selected.
  void MoveSelectionTo();
  /// How often a row was asked of the provider while drawing the last frame.
  int64_t LastFrameRowVisits() const { return rowVisits; }

  std::vector<std::function<void()>> editCancelledCallbacks;
  std::vector<std::function<void()>> editCommittedCallbacks;
  TextBox editor;
  ItemStyle itemStyle{"listboxitem"};
  DataProvider* provider = nullptr;
  std::vector<int64_t> selection;
  int64_t anchor = -1;
  int64_t hoverRow = -1;
  int64_t pressRow = -1;
  bool dragging = false;
  std::vector<std::unique_ptr<TextCache>> rowCaches;
  bool editing = false;
  bool returnToggles = false;

private:
  bool HandleEditing(Event* event);
  void CommitEdit();
  void EndEdit();
  bool HandleKey(Event* event);
  void HandleLeftDown(Event* event);
  void HandleLeftUp(Event* event);
  void TypeAhead(int32_t code);
  /// The selection becomes just that row, told to the provider unless return toggles is set.
  void SelectOnly(int64_t row, bool fire);
  /// The event's wheel field becomes the row at its y; true when the provider consumed it.
  bool OfferToProvider(Event* event);
  bool IsSelected(int64_t row) const;
  bool IsShown(int64_t row);
  void FireSelectionChanged();
  TextCache& RowCache(int64_t row);
  void DrawOneRow(int64_t row, float t, bool hovered, bool selected, bool ownerDraws);
  /// Draws the selected rows one row height apart after t, which moves past them.
  void DrawDraggedRows(float& t, bool hovered, bool selected, bool ownerDraws);

  int64_t rowVisits = 0;
};
