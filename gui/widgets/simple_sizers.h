// The two sizers the widgets build on until the full sizer family exists: one that places its
// entries one after the other and one that places them in (row, column) cells, each at its
// minimum size.
#pragma once

#include "gui/sizer.h"

#include <cstdint>
#include <vector>

class AlignSizer : public Sizer {
public:
  enum Orientation : int32_t { kHorizontal = 0, kVertical = 1 };
  explicit AlignSizer(int32_t orientation) : orientation(orientation) {}

  void Layout() override;
  void CalcMinSize() override;
  bool HasVisibleEntries() override;
  void DrawDebug() override {}
  void Add(Component* component, int32_t cell, int32_t flags) override;

  int32_t orientation;
  std::vector<Component*> entries;
};

class GridSizer : public Sizer {
public:
  struct Entry {
    Component* component = nullptr;
    int32_t row = 0;
    int32_t column = 0;
    int32_t flags = 0;
  };

  void Layout() override;
  void CalcMinSize() override;
  bool HasVisibleEntries() override;
  void DrawDebug() override {}
  /// In the next column of the last row.
  void Add(Component* component, int32_t cell, int32_t flags) override;
  /// Also makes the component a child of the container.
  void Add(Component* component, int32_t row, int32_t column, int32_t flags);
  /// Empties the entries; the components stay in the container.
  void Clear() { entries.clear(); }

  std::vector<Entry> entries;

private:
  /// The widest minimum width of each column and the tallest minimum height of each row.
  void Measure(std::vector<float>& widths, std::vector<float>& heights) const;
};
