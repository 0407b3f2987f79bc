// Parsing the type and signature texts of visual-script blocks with a parser of their own.
#include "script/frontend/block_types.h"

#include <atn/ParserATNSimulator.h>
#include <atn/PredictionMode.h>

#include "base/log.h"
#include "base/tstring.h"
#include "script/ast/variables_stack.h"
#include "script/frontend/errorlistener.h"
#include "script/frontend/parse.h"
#include "script/frontend/scriptinput.h"
#include "script/frontend/treecreator.h"

#include <unordered_map>

namespace {

const antlr4::Token* TokenAt(const TTokenStream::TokenList& tokens, int32_t index) {
  for (const auto& token : tokens)
    if (static_cast<int32_t>(token->getTokenIndex()) == index) return token.get();
  return nullptr;
}

/// The text from the start of the error's first token to the end of its last one; the runtime
/// counts characters, the excerpt is bytes.
std::string Excerpt(std::string_view text, const TTokenStream::TokenList& tokens, const SourceRange& range) {
  const antlr4::Token* first = TokenAt(tokens, range.firstToken);
  const antlr4::Token* last = TokenAt(tokens, range.lastToken);
  if (!first || !last || last->getStopIndex() + 1 <= first->getStartIndex()) return {};
  const size_t begin = ScriptTextByteOffset(text, first->getStartIndex());
  const size_t end = ScriptTextByteOffset(text, last->getStopIndex() + 1);
  return std::string(text.substr(begin, end - begin));
}

bpType ParseWithRule(std::string_view text, EOrvexRule rule, antlr4::atn::PredictionMode mode, bool* clean) {
  TOrvexParse parse(text);
  VariablesStack context;
  ErrorListener listener(text, &context);
  parse.Parser().addErrorListener(&listener);
  parse.Parser().getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(mode);
  antlrcpp::Any result = CreateSyntaxTree(parse, rule);
  bpType type = result.is<bpType>() ? result.as<bpType>() : bpType(kAnyKind);
  *clean = context.errors.empty();
  if (gLogLevel >= kLogInfo)
    for (const CompileError& error : context.errors)
      LogTypeError(kLogInfo, L"%s %s", Excerpt(text, parse.Tokens(), error.range), error.message);
  return type;
}

/// Texts that parsed without an error; a text with errors is parsed (and logged) each time.
struct TTypeTextCache {
  static constexpr size_t kMaxTexts = 4096;
  bool enabled = true;
  std::unordered_map<std::string, bpType> types;
};

TTypeTextCache& TypeTextCache() {
  static TTypeTextCache cache;
  return cache;
}

}  // namespace

void SetTypeTextCache(bool enabled) {
  TypeTextCache().enabled = enabled;
  TypeTextCache().types.clear();
}

void LogTypeError(int level, const wchar_t* format, const std::string& first, const std::string& second) {
  LogFromChars(level, format, first.c_str(), second.c_str(), 0);
}

bpType ParseTypeString(const std::string& text) {
  if (text == "enum") return bpType(kEnumKind);
  if (text.empty()) return bpType(kAnyKind);
  TTypeTextCache& cache = TypeTextCache();
  if (cache.enabled)
    if (auto found = cache.types.find(text); found != cache.types.end()) return found->second;
  const bool isRef = text.starts_with("ref ");
  bool clean = false;
  bpType type = ParseWithRule(std::string_view(text).substr(isRef ? 4 : 0), EOrvexRule::TypeEof,
                              antlr4::atn::PredictionMode::LL_EXACT_AMBIG_DETECTION, &clean);
  if (isRef) type.isRef = 1;
  if (cache.enabled && clean) {
    if (cache.types.size() >= TTypeTextCache::kMaxTexts) cache.types.clear();
    cache.types.emplace(text, type);
  }
  return type;
}

bpType ParseSignature(const std::string& text) {
  if (text.empty()) return bpType(kAnyKind);
  bool clean = false;
  return ParseWithRule(text, EOrvexRule::TypeList, antlr4::atn::PredictionMode::SLL, &clean);
}
