// Syntax-tree dumps.
#include "script/frontend/treedump.h"

#include "script/ast/tree_dump.h"
#include "script/ast/tree_io.h"
#include "script/frontend/errorcollector.h"
#include "script/frontend/tokentables.h"
#include "script/frontend/treecreator.h"

namespace {

/// A text's trees built with its syntax errors collected; the token type table is emptied
/// before the trees record their types in it.
struct TTrees {
  TTrees(std::string_view utf8, EOrvexRule rule) : parse(utf8, &collector) {
    // Drops ANTLR's default console listener, so that syntax errors reach the collector only.
    parse.Parser().removeErrorListeners();
    parse.Parser().addErrorListener(&collector);
    // The table lives outside this struct and is keyed by token index, so entries of an earlier
    // text would otherwise show up under this text's tokens.
    TokenTypeTable().Clear();
    result = CreateSyntaxTree(parse, rule);
  }
  std::string ErrorLines() const {
    std::string lines;
    for (const std::string& error : errors) lines += "error: " + error + "\n";
    return lines;
  }

  // The order of these members matters: collector refers to errors and parse is given collector's
  // address, so each must be constructed before, and destroyed after, the one that uses it.
  std::vector<std::string> errors;
  TErrorCollector collector{errors};
  TOrvexParse parse;
  antlrcpp::Any result;
};

template <class List>
void DumpList(TreeDumper& dumper, const char* name, const List& list) {
  dumper.BeginList(name, list.size(), kInt32Count, 1);
  for (const auto& node : list) dumper.Node("item", node.get());
  dumper.EndList();
}

// Tests the kind before each read, as Any::as throws on another kind. An empty result ends as "no
// tree".
void DumpResult(TreeDumper& dumper, antlrcpp::Any& result) {
  if (result.is<CompileResult>()) {
    const CompileResult& unit = result.as<CompileResult>();
    DumpList(dumper, "classes", unit.classes);
    DumpList(dumper, "enums", unit.enums);
    DumpList(dumper, "extensions", unit.extensions);
    dumper.Node("root", unit.root);
  } else if (result.is<bpType>()) {
    dumper.Type("type", result.as<bpType>());
  } else if (result.is<NodePtr>()) {
    dumper.Node("root", result.as<NodePtr>());
  } else {
    dumper.Line("no tree");
  }
}

template <class List>
void MoveRecords(TreeStream& stream, List& list) {
  for (auto& node : list) stream.records.push_back(std::move(node));
}

}  // namespace

// Returns false with the error lines, leaving bytes untouched, when the text has any syntax error.
bool StoreSyntaxTrees(std::string_view utf8, EOrvexRule rule, std::string& bytes, std::string& error) {
  TTrees trees(utf8, rule);
  antlrcpp::Any& result = trees.result;
  error = trees.ErrorLines();
  if (!trees.errors.empty()) return false;
  TreeStream stream;
  if (result.is<CompileResult>()) {
    CompileResult& unit = result.as<CompileResult>();
    // The order of the records is classes, enums, extensions, then the root if there is one.
    MoveRecords(stream, unit.classes);
    MoveRecords(stream, unit.enums);
    MoveRecords(stream, unit.extensions);
    if (unit.root) stream.records.push_back(std::move(unit.root));
  } else if (result.is<NodePtr>()) {
    stream.records.push_back(std::move(result.as<NodePtr>()));
  } else {
    error = "a type has no stored form\n";
    return false;
  }
  if (WriteTreeStream(stream, bytes, error)) return true;
  error += "\n";
  return false;
}

// Unlike StoreSyntaxTrees, this dumps the tree even after syntax errors and appends their lines.
std::string DumpSyntaxTrees(std::string_view utf8, EOrvexRule rule) {
  TTrees trees(utf8, rule);
  TreeDumper dumper(kTreeFormatVersionWritten, true);
  DumpResult(dumper, trees.result);
  const auto& tokens = trees.parse.Tokens();
  // Goes through the tokens by index for source order; tokens without a recorded type are skipped.
  for (size_t index = 0; index < tokens.size(); ++index) {
    if (const auto* entry = TokenTypeTable().Find(static_cast<int32_t>(index)))
      dumper.Type(("token " + std::to_string(index) + " " + tokens[index]->getText()).c_str(), entry->value);
  }
  // A refused dump replaces the whole text, but the syntax errors still follow it.
  std::string text = dumper.Ok() ? dumper.Text() : "dump refused: " + dumper.Error() + "\n";
  return text + trees.ErrorLines();
}
