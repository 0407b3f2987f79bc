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
#include <vector>

class OrvexLangInterface : public LangInterface {
public:
  /// host outlives the interface. With parseAsBlock the text is one action part, compiled as
  /// the static function "__ap<actionPartNumber>" of "__ActionPartsOX", returning bool or void.
  OrvexLangInterface(TScriptEditorHost* host, bool parseAsBlock, int32_t actionPartNumber, bool actionPartReturnsBool);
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

  /// Told the messages of each parse, each ending in "\n".
  std::function<void(const std::string&)> onMessages;

  const CompileContext& Context() const { return *context_; }
  const TTokenStream::TokenList& Tokens() const { return tokens_; }
  /// Start and end byte of each token, two entries per token.
  const std::vector<int32_t>& TokenRanges() const { return tokenRanges_; }
  const std::vector<INode*>& NodeAtToken() const { return nodeAtToken_; }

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
  bool syntaxError_ = false;
};
