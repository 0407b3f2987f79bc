// The two regular-expression passes of the script editor's rebuild: the function outline and
// the colours of its style patterns.
#include "devtools/debugger/editor/function_outline.h"
#include "devtools/debugger/editor/pattern_matches.h"
#include "devtools/debugger/editor/script_editor.h"

#include <algorithm>

// Turns each match into an outline entry: a position to jump to and a label. The statement form
// takes the label from group 3 to the match's end. The assignment form joins two pieces, the name
// and the stretch from group 4 to the end of group 6, and so drops what stands between them.
// Matches without the needed groups add nothing.
void ScriptEditor::CollectFunctions(const std::string& pattern, const std::string& text, OutlineForm form,
                                    std::vector<FunctionEntry>& entries) {
  ForEachMatch(pattern, text, [&](const PatternMatch& match) {
    FunctionEntry entry;
    if (form == OutlineForm::kStatement) {
      if (!match.IsSet(3)) return;
      entry.position = static_cast<uint32_t>(match.Start(3));
      entry.label = text.substr(match.Start(3), match.End(0) - match.Start(3));
    } else {
      if (!match.IsSet(2) || !match.IsSet(6)) return;
      // Group 1 is optional; when it took part, the name and the position begin there instead of
      // at group 2.
      const size_t nameStart = match.IsSet(1) ? match.Start(1) : match.Start(2);
      entry.position = static_cast<uint32_t>(nameStart);
      entry.label = text.substr(nameStart, match.End(2) - nameStart);
      entry.label.append(text, match.Start(4), match.End(6) - match.Start(4));
    }
    entries.push_back(std::move(entry));
  });
}

// Entries are grouped by form, statements first, so the list as a whole is not in text order.
std::vector<FunctionEntry> CollectOutline(const std::string& text) {
  std::vector<FunctionEntry> entries;
  ScriptEditor::CollectFunctions(kStatementFunctionPattern, text, OutlineForm::kStatement, entries);
  ScriptEditor::CollectFunctions(kAssignedFunctionPattern, text, OutlineForm::kAssignment, entries);
  return entries;
}

// Inserts a run per match and keeps runs sorted by start, which they must already be on entry.
void ScriptEditor::AddPatternRuns(const std::string& pattern, const std::string& text, std::vector<StyleRun>& runs,
                                  uint32_t colour) {
  // A pattern's matches come in text order, so each place is searched from the last one on.
  size_t place = 0;
  ForEachMatch(pattern, text, [&](const PatternMatch& match) {
    // An empty match would give a run that colours nothing.
    if (match.End(0) <= match.Start(0)) return;
    // upper_bound puts a new run behind those with the same start, so the pattern added first wins
    // when overlaps are removed.
    const auto after = std::upper_bound(runs.begin() + static_cast<std::ptrdiff_t>(place), runs.end(), match.Start(0),
                                        [](uint64_t start, const StyleRun& run) { return start < run.start; });
    const auto inserted = runs.insert(after, {match.Start(0), match.End(0), colour, 0});
    place = static_cast<size_t>(inserted - runs.begin()) + 1;
  });
}

// Needs runs sorted by start. Each run is compared with the last one kept, not with its neighbour:
// of 0 to 10, 4 to 6, 8 to 12 and 10 to 14, the first and the last remain. Ends are exclusive, so
// touching runs both stay.
void ScriptEditor::RemoveOverlappingRuns(std::vector<StyleRun>& runs) {
  if (runs.empty()) return;
  size_t kept = 0;
  for (size_t i = 1; i < runs.size(); ++i)
    if (runs[i].start >= runs[kept].end) runs[++kept] = runs[i];
  runs.resize(kept + 1);
}
