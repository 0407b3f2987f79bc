// OrvexLangInterface: the Orvex language service of one script editor. Each parse checks the
// editor's text, colours every token, turns the compile errors into indicators and messages,
// records the syntax node under each token, and stores the compiled code of a parse without
// syntax errors into its code target.
#pragma once

#include "gui/widgets/lang_interface.h"
#include "script/ast/compile_context.h"
#include "script/frontend/editor_host.h"
#include "script/frontend/token_bytes.h"
#include "script/frontend/treecreator.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class AutocompleteData;
class BaseContainer;
class Component;
class Event;
class ListBox;
class ScrollPane;
class Tooltip;

class OrvexLangInterface : public LangInterface {
public:
  /// host outlives the interface. With parseAsBlock the text is one action part, compiled as
  /// the static function "__ap<actionPartNumber>" of "__ActionPartsOX", returning bool or void.
  OrvexLangInterface(TScriptEditorHost* host, bool parseAsBlock, int32_t actionPartNumber, bool actionPartReturnsBool);
  /// Takes its event filter out of the host and its pop-ups off the root, and frees them.
  ~OrvexLangInterface() override;

  std::string GetHoverInfo(int64_t position) override;
  void ClearParseState() override;
  /// Never throws: a fault inside ends the parse with a logged message and an empty result.
  void Parse() override;
  void OnChar(int32_t character) override;
  void SetCodeTarget(TQuenvalineObject* target) override { codeTarget_ = target; }
  void UpdateCompletion() override;

  /// The texts of the tokens first to last of the last parse; empty for a bad range.
  std::string TokenText(SourceRange range) const;
  /// The token holding the offset (a token's start counts as inside), the next one when the
  /// offset lies between two, or -1 past the last.
  int32_t TokenIndexAtOrAfter(int64_t offset) const;
  /// As TokenIndexAtOrAfter, but -1 unless a token holds the offset.
  int32_t TokenIndexContaining(int64_t offset) const;
  /// Into the host's indicators, after those that start at or before it.
  void AddAnnotation(EditorIndicator indicator);
  /// The node whose child the node is in the trees of the last parse; null for none.
  INode* ParentOf(const INode* node) const;

  /// The keys that belong to the completion list while it is shown (Up, Down, Tab, Escape);
  /// false when the event is consumed.
  bool CompletionEventFilter(Event* event);

  /// Told the messages of each parse, each ending in "\n".
  std::function<void(const std::string&)> onMessages;

  const CompileContext& Context() const { return *context_; }
  const TTokenStream::TokenList& Tokens() const { return tokens_; }
  /// Start and end byte of each token, two entries per token.
  const std::vector<int32_t>& TokenRanges() const { return tokenRanges_; }
  const std::vector<INode*>& NodeAtToken() const { return nodeAtToken_; }
  TScriptEditorHost* Host() const { return host_; }

  // The editor services' state, for their tests: null until the first typed character.
  const AutocompleteData* CompletionData() const { return completionData_; }
  ListBox* CompletionList() const { return completionList_; }
  ScrollPane* CompletionPopup() const { return completionPopup_; }
  Tooltip* SignatureTooltip() const { return signatureTooltip_.get(); }
  bool CompletionShown() const { return completionShown_; }
  int32_t CompletionToken() const { return completionToken_; }
  int32_t SignatureToken() const { return signatureToken_; }

private:
  void ParseText();
  /// The top-level block as "__ActionPartsOX.__ap<N>", entered into the class table.
  void AddActionPart(const INode& block);
  void StoreCompiledCode();
  void RecordNodesAtTokens();
  void RebuildIndicators();
  void TellMessages();
  void RebuildStyleRuns();
  std::string HighlightClass(size_t token) const;

  // Completion, signatures and acceptance.
  void MakeWidgets();
  /// The token under the caret: the one holding the byte before the selection start, or the
  /// next one; -1 past the last.
  int32_t TokenBeforeCaret() const;
  void ShowMemberList(int32_t character);
  void ShowIdentifierList();
  /// Shows the list below the caret's line with row 0 selected.
  void ShowList();
  /// Below the caret's line, in root coordinates.
  void CaretPopupPoint(int* x, int* y);
  void HideCompletion();
  void HideSignature();
  void SelectRowByTyped(const std::string& typed);
  void ShowSignature();
  void IndentNewLine();
  void OutdentClosingBrace();
  /// Rebuilds the lines and tells the editor after an edit of the service's own.
  void FinishEdit();
  void AcceptSelectedRow();
  BaseContainer* Root() const;
  void RemoveFromRoot(Component* popup) const;

  TScriptEditorHost* host_;
  TQuenvalineObject* codeTarget_ = nullptr;
  bool parseAsBlock_;
  bool actionPartReturnsBool_;
  int32_t actionPartNumber_;
  // The last parse: the context goes before the definitions its run refers to.
  CompileResult result_;
  Owned<ClassDef> actionParts_;
  std::unique_ptr<CompileContext> context_;
  TTokenStream::TokenList tokens_;
  std::vector<TTokenBytes> tokenBytes_;
  std::vector<int32_t> tokenRanges_;
  std::vector<INode*> nodeAtToken_;
  std::unordered_map<const INode*, INode*> parentOf_;
  bool syntaxError_ = false;

  // The pop-up owns the list, the list owns the rows.
  ScrollPane* completionPopup_ = nullptr;
  ListBox* completionList_ = nullptr;
  AutocompleteData* completionData_ = nullptr;
  std::unique_ptr<Tooltip> signatureTooltip_;
  bool completionShown_ = false;
  std::string insertPrefix_;
  int32_t completionMode_ = 0;
  int32_t completionToken_ = -1;
  int32_t signatureToken_ = -1;
};
