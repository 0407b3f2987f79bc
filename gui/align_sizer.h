// A row or a column of entries: components with a minimum keep it while the room allows, the
// others share the rest equally.
#pragma once

#include "gui/sizer.h"

#include <cstdint>
#include <vector>

class AlignSizer : public Sizer {
public:
  enum Orientation : int32_t { kHorizontal = 0, kVertical = 1 };
  struct Entry {
    Component* component = nullptr;
    Sizer* sizer = nullptr;  ///< owned
    int32_t position = 0;
    int32_t group = 0;
    const CssSkinnedObject* skinned = nullptr;  ///< the component's style part
  };

  explicit AlignSizer(int32_t orientation) : vertical(orientation) {}
  /// Deletes the nested sizers.
  ~AlignSizer() override;

  void Layout() override;
  void CalcMinSize() override;
  bool HasVisibleEntries() override;
  void DrawDebug() override;
  Component* GetNextComponent(Component* component) override;
  /// Placed by (group, position); position -1 is the number of entries so far.
  void Add(Component* component, int32_t position, int32_t group) override;
  void AddSizer(Sizer* nested, int32_t position, int32_t group);
  /// Deletes the nested sizers and forgets the entries; the components stay in the container.
  void Clear();

  int32_t vertical;
  std::vector<Entry> entries;

private:
  int32_t PositionOrNext(int32_t position) const;
  /// Computes the entry's minimum: a component's with its margins (which it also hands back), a
  /// nested sizer's own.
  static FloatSize EntryMinimum(const Entry& entry, SizerMargins& margins);
  static bool IsVisible(const Entry& entry);
};
