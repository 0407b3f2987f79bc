// The script editor's function outline: the Lua functions its text defines, as rows of a list
// box that move the caret to the one chosen.
#pragma once

#include "gui/widgets/data_provider.h"

#include <cstdint>
#include <string>
#include <vector>

class ScriptEditor;

struct FunctionEntry {
  /// The name with its parameter list.
  std::string label;
  /// Where the label's text starts.
  uint32_t position = 0;
};

/// "function a.b:c(x)": group 3 is the plain name.
inline const char* const kStatementFunctionPattern =
    "\\b(function)\\s+([a-zA-Z_.:]+[.:])?([a-zA-Z_]\\w*)\\s*(\\()([^)]*)(\\))";
/// "a.b = function(x)": groups 1 and 2 the whole name, 4 to 6 the parameters.
inline const char* const kAssignedFunctionPattern =
    "\\b([a-zA-Z_.:]+[.:])?([a-zA-Z_]\\w*)\\s*=\\s*(function)\\s*(\\()([^)]*)(\\))";

class FunctionDataProvider : public DataProvider {
public:
  explicit FunctionDataProvider(ScriptEditor* editor) : editor(editor) {}
  /// Tells the editor and the showing list box that it is gone.
  ~FunctionDataProvider() override;
  FunctionDataProvider(const FunctionDataProvider&) = delete;
  FunctionDataProvider& operator=(const FunctionDataProvider&) = delete;

  int64_t GetCount() override { return static_cast<int64_t>(entries.size()); }
  const char* GetText(int64_t row) override;
  void MoveRow(int64_t, int64_t) override {}
  void SetText(int64_t, const std::string&) override {}
  /// One row chosen: a single caret at its function, its row centred, the analysis told.
  void SelectionChanged(const std::vector<int64_t>& selection) override;

  void SetFunctions(const std::vector<FunctionEntry>& functions);
  void Clear() { entries.clear(); }

  /// Not owned; null once the editor is gone.
  ScriptEditor* editor;
  std::vector<FunctionEntry> entries;
};

/// Both outline passes over a text: statement-form functions, then assigned ones.
std::vector<FunctionEntry> CollectOutline(const std::string& text);
