// The rows a list box shows: the abstract provider and the two ready-made ones over string
// lists. A row moved to index `to` lands just before the row that was at `to`.
#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Event;
class ItemStyle;
class ListBox;
class TextCache;

/// Where a row at index ends up after the row at from moved before the row that was at to.
int64_t MovedRowIndex(int64_t index, int64_t from, int64_t to);

/// Moves an entry of a list by that rule; indices out of range change nothing.
template <class TList>
void MoveListEntry(TList& list, int64_t from, int64_t to) {
  const auto count = static_cast<int64_t>(list.size());
  if (from < 0 || from >= count || to < 0 || to > count) return;
  const int64_t dest = MovedRowIndex(from, from, to);
  auto entry = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + dest, std::move(entry));
}

class DataProvider {
public:
  virtual ~DataProvider() = default;

  virtual int64_t GetCount() = 0;
  /// Valid until the provider changes; "" for a row out of range.
  virtual const char* GetText(int64_t row) = 0;
  /// The row lands just before the row that was at to (to == count: at the end).
  virtual void MoveRow(int64_t from, int64_t to) = 0;
  /// A committed in-place edit.
  virtual void SetText(int64_t row, const std::string& text) = 0;
  /// After each row is drawn.
  virtual void DrawRowExtra(int64_t row, ItemStyle& style, bool selected, bool hovered, const TFloatRect& rect);
  virtual void SelectionChanged(const std::vector<int64_t>& selection) { (void)selection; }
  /// Before a row's visibility is asked or it is drawn.
  virtual void PrepareRow(int64_t row) { (void)row; }
  virtual void DrawRow(int64_t row, const TFloatRect& rect, ItemStyle& style, bool hovered, bool selected, float textX,
                       float textY, TextCache& cache);
  /// Asked only of a filtered provider.
  virtual bool IsRowVisible(int64_t row) {
    (void)row;
    return true;
  }
  /// True when the provider draws the rows through DrawRow.
  virtual bool OwnerDraw(int rowHeight) {
    (void)rowHeight;
    return false;
  }
  /// May consume a mouse event; the row under the mouse is in event->wheel.
  virtual bool OnMouse(Event* event) {
    (void)event;
    return false;
  }

  bool editable = false;
  bool filtered = false;
  bool reserved = false;
  ListBox* owner = nullptr;  ///< set by the list box
};

/// Rows over a list of strings.
class StringListProvider : public DataProvider {
public:
  int64_t GetCount() override { return static_cast<int64_t>(items.size()); }
  const char* GetText(int64_t row) override;
  void MoveRow(int64_t from, int64_t to) override { MoveListEntry(items, from, to); }
  void SetText(int64_t row, const std::string& text) override;

  std::vector<std::string> items;
};

class StringVecDataProvider : public StringListProvider {
public:
  /// Calls every selection callback when exactly one row is selected.
  void SelectionChanged(const std::vector<int64_t>& selection) override;

  /// Also marks the owner's row caches stale.
  void SetItems(std::vector<std::string> list);
  void AddItem(const std::string& text) { items.push_back(text); }
  void Clear() { items.clear(); }

  std::vector<std::function<void(int)>> selectionCallbacks;
};

/// Moving a row moves its text only; the user pointers stay where they are.
class StringVoidVecDataProvider : public StringListProvider {
public:
  void AddItem(const std::string& text, void* data);
  /// Null out of range.
  void* GetData(int64_t row) const;
  void SetData(int64_t row, void* data);
  void Clear();

  std::vector<void*> userData;  ///< not owned
};
