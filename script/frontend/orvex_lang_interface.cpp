// The parse of the language service: pipeline, checks, stored code, token bytes, the node
// under each token, indicators, messages and colour runs.
#include "script/frontend/orvex_lang_interface.h"

#include "base/log.h"
#include "data/game/game_fields.h"
#include "data/quenvalineobject.h"
#include "script/ast/check_run.h"
#include "script/ast/compiled_stream.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/frontend/errorlistener.h"
#include "script/frontend/parse.h"
#include "script/frontend/autocomplete_data.h"
#include "script/frontend/tokentables.h"

#include "gui/base_container.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"
#include "gui/widgets/tooltip.h"

#include <algorithm>
#include <exception>

// Runs the whole front end over the host's edited text and turns the outcome into editor marks,
// colours and messages. Parse guards ParseText, which clears the old state, parses, builds and
// checks the definitions, optionally stores them, and then derives the token tables. Everything
// after the parse speaks in token indices, so tokens_, tokenBytes_, tokenRanges_ and nodeAtToken_
// must come from the same run. The hover and position lookups read these tables later.
OrvexLangInterface::OrvexLangInterface(TScriptEditorHost* host, bool parseAsBlock, int32_t actionPartNumber,
                                       bool actionPartReturnsBool)
    : host_(host), parseAsBlock_(parseAsBlock), actionPartReturnsBool_(actionPartReturnsBool),
      actionPartNumber_(actionPartNumber), context_(std::make_unique<CompileContext>()) {}

// The event filter is withdrawn before the popup is deleted, so the host can't call into a
// half-destroyed interface.
OrvexLangInterface::~OrvexLangInterface() {
  // The host goes on handling events: nothing of this interface may be left in it.
  if (completionPopup_) {
    host_->SetEventFilter({});
    RemoveFromRoot(signatureTooltip_.get());
    RemoveFromRoot(completionPopup_);
    delete completionPopup_;
  }
  ClearParseState();
}

// Brings the object back to the state before a parse. It replaces context_, so a pointer taken
// from it earlier is dead afterwards.
void OrvexLangInterface::ClearParseState() {
  tokens_.clear();
  tokenBytes_.clear();
  // The nodes go with their classes: nothing may point at them afterwards.
  tokenRanges_.clear();
  nodeAtToken_.clear();
  parentOf_.clear();
  context_ = std::make_unique<CompileContext>();
  result_ = CompileResult();
  actionParts_.reset();
  // These two tables are keyed by token index and are not members. Entries left from an earlier
  // text would be taken for tokens of the new one.
  VariableUseIndex().Clear();
  TokenTypeTable().Clear();
}

void OrvexLangInterface::Parse() {
  try {
    ParseText();
  } catch (const std::exception& fault) {
    if (gLogLevel >= kLogError) {
      TString what = FromUTF8(fault.what());
      LogMessage(kLogError, L"parse failed: %s", what.c_str());
    }
    // A parse that threw may have filled only some of the tables, so all of them are emptied
    // together.
    ClearParseState();
  }
}

void OrvexLangInterface::ParseText() {
  if (!host_) return;
  const std::string text = host_->EditedText();
  // Must come before the listener is made, because the listener keeps a raw pointer to the context
  // that this call replaces.
  ClearParseState();
  ErrorListener listener(text, context_.get());
  // The listener alone reports: the runtime's console listeners would print every error again.
  TOrvexParse parse(text, &listener);
  parse.Parser().removeErrorListeners();
  parse.Parser().addErrorListener(&listener);
  const EOrvexRule rule = parseAsBlock_ ? EOrvexRule::BlockEof : EOrvexRule::CompileUnit;
  parse.Run(rule);
  host_->RemoveMarkerIcon("");
  antlrcpp::Any built = CreateSyntaxTree(parse, rule);
  // The tokens are taken only once the tree is built, and they are kept because the local parse
  // ends with this method.
  tokens_ = parse.TakeTokens();
  syntaxError_ = listener.HasError();
  // If the tree creator returned something else, result_ stays empty as cleared above, and the
  // later steps run on no definitions.
  if (built.is<CompileResult>()) result_ = std::move(built.as<CompileResult>());
  if (result_.root) AddActionPart(*result_.root);

  // The lists hold plain pointers. result_ and actionParts_ own the nodes and stay in place
  // throughout the check.
  CheckRunDefinitions definitions;
  for (auto& each : result_.classes) definitions.classes.push_back(each.get());
  if (actionParts_) definitions.classes.push_back(actionParts_.get());
  for (auto& each : result_.enums) definitions.enums.push_back(each.get());
  for (auto& each : result_.extensions) definitions.extensions.push_back(each.get());
  CheckDefinitions(definitions, ERunOrigin::SourceText, *context_);

  // A syntax error blocks storing, while errors found by the checks alone do not.
  if (codeTarget_ && !syntaxError_) StoreCompiledCode();
  // Needed before the error log, the indicators and the style runs, which all translate token
  // indices into bytes.
  tokenBytes_ = TokenByteRanges(text, tokens_);
  // The walk never reaches the end-of-file token: it stands at the end, not over the first
  // character.
  for (size_t n = 0; n < tokens_.size(); ++n)
    if (tokens_[n]->getType() == antlr4::Token::EOF)
      tokenBytes_[n] = TTokenBytes{int32_t(text.size()), int32_t(text.size())};
  RecordNodesAtTokens();
  // Comes after the checks so that their errors are logged as well.
  LogCompileErrors(listener, *context_, tokens_, tokenBytes_);
  RebuildIndicators();
  TellMessages();
  RebuildStyleRuns();
  // The block has been cloned into the action part and stored by now. nodeAtToken_ points into the
  // classes and the clone, not into this tree.
  result_.root.reset();
  if (gLogLevel > 1) LogMessage(kLogInfo, L"parse done");
}

// Wraps a copy of the block in a function of a synthetic class, so it is checked like any other
// method. Cloning leaves result_.root whole for StoreCompiledCode.
void OrvexLangInterface::AddActionPart(const INode& block) {
  actionParts_ = MakeNode<ClassDef>();
  actionParts_->nameId = kActionPartsName;
  auto function = MakeActionPartFunction(actionPartNumber_, actionPartReturnsBool_ != 0, block.Clone({}, {}));
  // Gives the wrapper the block's tokens, so it too can be found by position.
  function->range = block.range;
  actionParts_->methods.push_back(std::move(function));
}

// Gathers borrowed pointers to the extensions, enums, root block and classes, encodes them as text
// and writes that to codeTarget_. The nodes stay with their owners, so this must run before the
// root is released.
void OrvexLangInterface::StoreCompiledCode() {
  // The action-part class is the reader's to make, from the block.
  DefinitionSet stored;
  for (auto& extension : result_.extensions) stored.others.push_back(extension.get());
  const auto& enums = context_->localEnums;
  for (int32_t bucket = 0; bucket < enums.BucketCount(); ++bucket)
    for (auto* node = enums.BucketHead(bucket); node; node = node->next) stored.others.push_back(node->value);
  if (result_.root) stored.others.push_back(result_.root.get());
  const auto& classes = context_->localClasses;
  for (int32_t bucket = 0; bucket < classes.BucketCount(); ++bucket)
    for (auto* node = classes.BucketHead(bucket); node; node = node->next)
      if (node->value && node->value->nameId != kActionPartsName) stored.classes.push_back(node->value);
  std::string text, error;
  // On failure the target keeps the code it had, and only a warning is logged.
  if (!EncodeCompiledDefinitions(stored, text, error)) {
    if (gLogLevel >= kLogWarning) {
      TString why = FromUTF8(error);
      LogMessage(kLogWarning, L"compiled code not stored: %s", why.c_str());
    }
    return;
  }
  // Appended rather than "#" + text: GCC 12's -Wrestrict misreads that insert at -O3.
  std::string code = "#";
  code += text;
  codeTarget_->SetStringRaw(fBlockContainerCode, TCharString(code.c_str()), smChanged);
}

// Fills nodeAtToken_ and parentOf_ from the same walk. Each call overwrites earlier entries, so
// the innermost node wins as long as Visit reports a parent before its children.
void OrvexLangInterface::RecordNodesAtTokens() {
  nodeAtToken_.assign(tokens_.size(), nullptr);
  parentOf_.clear();
  auto record = [this](INode* parent, INode* node) {
    // The parent link is kept even for a node without a token range, so chains of parents have no
    // gaps there.
    if (node && parent) parentOf_[node] = parent;
    if (!node || node->range.firstToken < 0 || node->range.lastToken < node->range.firstToken) return;
    const size_t last = std::min<size_t>(size_t(node->range.lastToken), nodeAtToken_.size() - 1);
    for (size_t token = size_t(node->range.firstToken); token <= last; ++token) nodeAtToken_[token] = node;
  };
  // The lambda subtracts 1 from the size, which would wrap round if there were no tokens.
  if (nodeAtToken_.empty()) return;
  for (auto& cls : result_.classes)
    if (cls->Name().find('<') == std::string::npos) cls->Visit(nullptr, record);
  if (actionParts_) actionParts_->Visit(nullptr, record);
}

INode* OrvexLangInterface::ParentOf(const INode* node) const {
  auto found = parentOf_.find(node);
  return found == parentOf_.end() ? nullptr : found->second;
}

// Keeps the host's list sorted by start. An equal start goes after the existing ones, so adding 7
// to 3, 7, 9 puts it just before 9.
void OrvexLangInterface::AddAnnotation(EditorIndicator indicator) {
  std::vector<EditorIndicator>& list = host_->Indicators();
  auto at = std::upper_bound(list.begin(), list.end(), indicator.start,
                             [](uint64_t start, const EditorIndicator& entry) { return start < entry.start; });
  list.insert(at, std::move(indicator));
}

void OrvexLangInterface::RebuildIndicators() {
  host_->Indicators().clear();
  const uint32_t error = host_->GetColor("error");
  const uint32_t warning = host_->GetColor("warning");
  for (const CompileError& entry : context_->errors) {
    const int32_t first = entry.range.firstToken, last = entry.range.lastToken;
    // An error without a usable position gets no mark here, though TellMessages still passes its
    // text on.
    if (first < 0 || last < 0 || size_t(first) >= tokens_.size() || size_t(last) >= tokens_.size()) continue;
    const uint64_t start = uint64_t(tokenBytes_[size_t(first)].start);
    const uint64_t end = uint64_t(tokenBytes_[size_t(last)].last) + 1;
    const std::vector<EditorIndicator>& list = host_->Indicators();
    // Only the first error on a given span is drawn; later ones with the same start and end are
    // dropped.
    if (std::any_of(list.begin(), list.end(), [&](const EditorIndicator& e) { return e.start == start && e.end == end; }))
      continue;
    AddAnnotation(EditorIndicator{start, end, entry.severity == 1 ? error : warning, 1, entry.message});
  }
}

// Sends one message per line, and also the empty text when there are no errors, so the receiver
// hears of every completed parse.
void OrvexLangInterface::TellMessages() {
  if (!onMessages) return;
  std::string messages;
  for (const CompileError& entry : context_->errors) messages += entry.message + "\n";
  onMessages(messages);
}

void OrvexLangInterface::RebuildStyleRuns() {
  tokenRanges_.clear();
  std::vector<StyleRun>& runs = host_->StyleRuns();
  runs.clear();
  for (size_t n = 0; n < tokens_.size(); ++n) {
    const TTokenBytes bytes = tokenBytes_[n];
    // Two entries per token: bytes 4 to 6 are stored as 4, 6, while the run gets the exclusive end
    // 7. The position lookups search this list by halving and need it in ascending order.
    tokenRanges_.push_back(bytes.start);
    tokenRanges_.push_back(bytes.last);
    runs.push_back(StyleRun{uint64_t(bytes.start), uint64_t(bytes.last) + 1, host_->GetColor(HighlightClass(n)), 0});
  }
}

// The token type settles most cases. Names fall through to the variable and type tables, so those
// must have been filled before the style runs are built.
std::string OrvexLangInterface::HighlightClass(size_t token) const {
  using L = OrvexLexer;
  const size_t type = tokens_[token]->getType();
  switch (type) {
    case L::REGEX: case L::INTERPOLATED_REGULAR_STRING_START: case L::INTERPOLATED_VERBATIM_STRING_START:
    case L::ONECHAR_STRING: case L::REGULAR_CHAR_INSIDE: case L::VERBATIM_DOUBLE_QUOTE_INSIDE:
    case L::DOUBLE_QUOTE_INSIDE: case L::REGULAR_STRING_INSIDE: case L::VERBATIM_INSIDE_STRING:
      return "string";
    case L::TEXT: case L::TOUTLET: case L::TDO: case L::TVAR: case L::TNEW: case L::TSWITCH: case L::TCASE:
    case L::TDEFAULT: case L::TGET: case L::TSET: case L::TREF: case L::TSTATIC: case L::TYIELD:
      return "keyword";
    case L::INT: case L::HEX: case L::FLOAT: case L::HEX_FLOAT: return "knownglobal";
    case L::COMMENT: case L::LINE_COMMENT: return "comment";
    case L::NAME: case L::SIMPLE_NAME: break;
    // Compares token numbers, so it depends on the order in which the lexer numbers its tokens.
    default: return type >= L::T40 && type <= L::TWEAK ? "keyword" : "foreground";
  }
  std::string name = "foreground";
  if (const auto* symbol = VariableUseIndex().Find(int32_t(token)); symbol && symbol->value) {
    const VarNode& use = *symbol->value;
    name = use.localVariable ? "knownglobal" : use.type.kind != kVoidKind ? "field" : "foreground";
  }
  // A type entry overrides what the variable entry chose above.
  if (const auto* typed = TokenTypeTable().Find(int32_t(token))) {
    switch (typed->value.kind) {
      case kClassKind: case kArrayKind: case kFuncPtrKind: case kMemFuncPtrKind: case kClosureKind: name = "field"; break;
      default: name = "keyword"; break;
    }
  }
  return name;
}

// Joins the tokens with nothing added between them. Both ends are inclusive, a last token past the
// list is cut off, and a reversed or negative range gives the empty text.
std::string OrvexLangInterface::TokenText(SourceRange range) const {
  std::string text;
  if (range.firstToken < 0 || range.firstToken > range.lastToken) return text;
  for (int32_t n = range.firstToken; n <= range.lastToken && size_t(n) < tokens_.size(); ++n)
    text += tokens_[size_t(n)]->getText();
  return text;
}

// Searches starts and ends as one list, and halving the entry's index gives the token. With ranges
// 0, 2, 7, 9, offset 1 finds the 2 and token 0, while offset 5 finds the 7 and token 1. Past the
// last token it is -1.
int32_t OrvexLangInterface::TokenIndexAtOrAfter(int64_t offset) const {
  auto found = std::lower_bound(tokenRanges_.begin(), tokenRanges_.end(), offset,
                                [](int32_t entry, int64_t wanted) { return entry < wanted; });
  if (found == tokenRanges_.end()) return -1;
  return int32_t((found - tokenRanges_.begin()) / 2);
}

int32_t OrvexLangInterface::TokenIndexContaining(int64_t offset) const {
  const int32_t token = TokenIndexAtOrAfter(offset);
  if (token < 0) return -1;
  // An offset in a gap yields the following token, whose start lies beyond it. With the ranges 0,
  // 2, 7, 9, offset 5 is therefore turned down.
  return tokenRanges_[size_t(token) * 2] <= offset ? token : -1;
}
