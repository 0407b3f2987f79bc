// A grid of cells addressed by row and column: columns and rows with a minimum keep it, the
// others share the rest; empty row numbers take no space.
#pragma once

#include "gui/sizer.h"

#include <cstdint>
#include <vector>

class GridSizer : public Sizer {
public:
  struct Entry {
    int32_t column = 0;
    int32_t row = 0;
    int32_t flags = 0;  ///< kept for the owner; the layout ignores it
    Component* component = nullptr;
    Sizer* sizer = nullptr;  ///< owned
    const CssSkinnedObject* skinned = nullptr;  ///< the component's style part
  };

  GridSizer() = default;
  /// Deletes the nested sizers.
  ~GridSizer() override;

  void Layout() override;
  void CalcMinSize() override;
  bool HasVisibleEntries() override;
  void DrawDebug() override;
  /// In the next column of the last row.
  void Add(Component* component, int32_t cell, int32_t flags) override;
  /// Also makes the component a child of the container.
  void Add(Component* component, int32_t row, int32_t column, int32_t flags);
  void AddSizer(Sizer* nested, int32_t row, int32_t column, int32_t flags);
  /// Deletes the nested sizers and forgets the entries; the components stay in the container.
  void Clear();
  /// Also takes the components out of their parents and deletes them later.
  void DeleteAll();
  /// Puts the cells one below the other in reading order.
  void MakeSingleColumn();

  std::vector<Entry> entries;

private:
  struct Lines {
    std::vector<float> columns;  ///< minimum width per column
    std::vector<int32_t> rowNumbers;  ///< the distinct rows, ascending
    std::vector<float> rows;  ///< minimum height per distinct row
  };
  static bool IsVisible(const Entry& entry);
  /// Computes every visible entry's minimum and the minima of the columns and rows.
  Lines Measure() const;
  size_t RowIndex(const Lines& lines, int32_t row) const;
};
