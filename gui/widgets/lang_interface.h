// The language service of a script editor, which the editor and its text box call at fixed
// moments. It lives down here so the toolkit can call a service that sits above it.
#pragma once

#include <cstdint>
#include <string>

class TQuenvalineObject;

class LangInterface {
public:
  virtual ~LangInterface() = default;
  /// The hover text for a byte position of the editor's text.
  virtual std::string GetHoverInfo(int64_t position) = 0;
  /// Drops what the last parse left, before the editor's whole text is replaced.
  virtual void ClearParseState() = 0;
  /// Parses the editor's text, after it rebuilt its lines.
  virtual void Parse() = 0;
  virtual void GotoDefinition() {}
  virtual void OnUpdateUI() {}
  /// After the editor inserted a typed character.
  virtual void OnChar(int32_t character) = 0;
  /// The data object that receives the compiled code of each parse without syntax errors;
  /// null for none. Not owned.
  virtual void SetCodeTarget(TQuenvalineObject* target) = 0;
  /// After caret moves, selection changes and deletions.
  virtual void UpdateCompletion() = 0;
};
