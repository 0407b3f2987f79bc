// Rows of label and field that flow into further columns when they do not fit the height.
#pragma once

#include "gui/sizer.h"

#include <cstdint>
#include <vector>

class FormSizer : public Sizer {
public:
  struct Entry {
    Component* label = nullptr;
    Component* field = nullptr;
    Sizer* sizer = nullptr;  ///< owned
  };

  FormSizer() = default;
  /// Deletes the nested sizers.
  ~FormSizer() override;

  void Layout() override;
  /// The minimum stays as it was.
  void CalcMinSize() override {}
  bool HasVisibleEntries() override { return true; }
  void DrawDebug() override;
  /// Adds the field, then the label, to the container and lays out again.
  void AddRow(Component* field, Component* label);
  void AddSizerRow(Sizer* nested, Component* label);
  void SetMargin(int32_t value) { margin = value; }
  void SetGap(int32_t value) { gap = value; }

  std::vector<Entry> entries;
  int32_t margin = 0;
  int32_t maxColumns = 1;
  int32_t gap = 0;

private:
  static bool IsVisible(const Entry& entry);
  /// The field's or nested sizer's minimum height, computed on the way.
  static float RowMinimum(const Entry& entry);
};
