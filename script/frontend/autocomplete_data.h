// The rows of the language service's completion list: one entry per name with its icon and grey
// detail, drawn by the list box through this provider. A row chosen with the pointer is
// accepted by sending the editor a Tab release, which the service's event filter handles.
#pragma once

#include "assets/fonts/freetypefont.h"
#include "gui/widgets/data_provider.h"

#include <cstdint>
#include <string>
#include <vector>

class OrvexLangInterface;

enum CompletionIcon : int32_t {
  kCompletionClass = 0,
  kCompletionEnum = 1,
  kCompletionInterface = 2,
  kCompletionLocal = 3,
  kCompletionMethod = 4,
  kCompletionVar = 5,
};

struct CompletionEntry {
  /// Shown first and inserted on acceptance.
  std::string text;
  /// Grey after the text: a type, a kind word or the overload count.
  std::string detail;
  int32_t icon = kCompletionLocal;
  /// The first line of the method an override or implementation row inserts; empty for other
  /// rows. Made with the row: the method it comes from goes with the parse that found it, and
  /// every typed letter parses again while the list is shown.
  std::string stub;
  /// The text, a space and the detail; built when the row is first drawn, dropped when the
  /// row's text changes.
  std::string displayCache;
};

/// The icon names by CompletionIcon: the SVG pictures above a UI scale of 1, else the PNGs.
const char* const* CompletionIconNames(float uiScale);

class AutocompleteData final : public DataProvider {
public:
  explicit AutocompleteData(OrvexLangInterface* owner);

  int64_t GetCount() override { return int64_t(entries.size()); }
  const char* GetText(int64_t row) override;
  void MoveRow(int64_t, int64_t) override {}
  void SetText(int64_t, const std::string&) override {}
  void SelectionChanged(const std::vector<int64_t>& selection) override;
  void DrawRow(int64_t row, const TFloatRect& rect, ItemStyle& style, bool hovered, bool selected, float textX,
               float textY, TextCache& cache) override;
  bool OwnerDraw(int) override { return true; }

  /// The row's drawn text, and the grey range over its detail (within the text).
  const std::string& DisplayText(size_t row);

  bool suppressSelection = false;
  OrvexLangInterface* owner;
  const char* const* iconNames;
  std::vector<CompletionEntry> entries;
  std::vector<TTextColorRange> detailColourRanges{TTextColorRange{0, 0, 0x666666, false}};
};
