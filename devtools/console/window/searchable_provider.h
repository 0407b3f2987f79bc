// Object lists filtered by a search text, the matches highlighted, conditions with their state
// and values with their value.
#pragma once

#include "data/qelobjref.h"
#include "devtools/console/window/console_providers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TextBox;
class TQelObjList;

struct MatchRange {
  int64_t start = 0;
  int64_t end = 0;
  bool operator==(const MatchRange&) const = default;
};

/// Whether name contains search, ASCII letters regardless of case.
bool ContainsFolded(std::string_view name, std::string_view search);
/// Where search occurs in name exactly; overlapping occurrences are merged into one range.
std::vector<MatchRange> FindMatchRanges(std::string_view name, std::string_view search);
/// The number a value row shows: the integer, with two decimals of the float's fraction when
/// that is over 0.01; the sign of the integer, or of the float when the integer is 0.
std::string ValueNumberText(int32_t valueInt, float valueFloat);

/// Data objects by name, those holding a search text, with its matches marked.
class SearchableQelObjProvider : public QelObjProvider {
public:
  void DrawRowExtra(int64_t row, ItemStyle& style, bool selected, bool hovered, const TFloatRect& rect) override;
  /// Every listener with the one selected object, or a null handle.
  void SelectionChanged(const std::vector<int64_t>& selection) override;
  void DrawRow(int64_t row, const TFloatRect& rect, ItemStyle& style, bool hovered, bool selected, float textX,
               float textY, TextCache& cache) override;
  bool OwnerDraw(int) override { return true; }

  /// The objects whose names hold the box's text (null: all of them).
  void SetObjects(const TQelObjList& list, TextBox* box);

  std::vector<std::function<void(TQelObjRef)>> selectionListeners;
  std::vector<std::vector<MatchRange>> matchRanges;

private:
  void DrawValue(const TQelObjRef& value, const ItemStyle& style, const TFloatRect& rect);
};
