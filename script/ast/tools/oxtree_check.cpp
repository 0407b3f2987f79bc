// Checks a stream's functions and top-level blocks as a load does, and prints streams back.
// A stream keeps no source positions, so each node is given the line of the printed program
// that holds its statement, and reports name that line.
#include "script/ast/tools/oxtree_check.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/variables_stack.h"

#include <algorithm>

namespace {

int32_t Lines(const std::string& text) { return static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')); }

void StampSubtree(INode& node, int32_t line) {
  node.Visit(nullptr, [line](INode*, INode* each) { each->range = SourceRange{line, line}; });
}

/// Gives each statement of the block, printed from the line at the indentation, its line;
/// answers the line after the block. Nested blocks are counted, not printed, so that deep
/// nesting costs no more than its size.
int32_t StampBlock(BlockNode& block, int32_t line, int indentation) {
  block.range = SourceRange{line, line};
  for (NodePtr& statement : block.statements) {
    if (!statement) continue;
    if (statement->kind == kBlockNode) {
      line = StampBlock(static_cast<BlockNode&>(*statement), line, indentation);
    } else {
      StampSubtree(*statement, line);
      line += Lines(statement->ToString(indentation));
    }
    if (!PrintsOwnEnding(statement->kind)) ++line;
  }
  return line;
}

void StampFunctionBody(INode& record, int32_t line, int indentation) {
  if (record.kind != kFunctionDefNode) return;
  auto& function = static_cast<FunctionDef&>(record);
  if (function.body && function.body->kind == kBlockNode)
    StampBlock(static_cast<BlockNode&>(*function.body), line + 2, indentation + 2);
}

/// Members in the order the class prints them, each from its first printed line.
void StampClass(ClassDef& definition, int32_t line) {
  StampSubtree(definition, line);
  line += 2;
  definition.ForEachPrintedMember([&](const INode& printed) {
    auto& member = const_cast<INode&>(printed);
    StampSubtree(member, line);
    StampFunctionBody(member, line, 2);
    line += Lines(definition.MemberText(member, 2));
  });
}

/// An extension prints nothing: its methods take the line of the record.
void StampExtension(ExtensionDef& extension, int32_t line) {
  for (NodePtr& method : extension.methods)
    if (method) StampSubtree(*method, line);
}

void StampRecord(INode& record, int32_t line) {
  if (record.kind == kBlockNode) {
    StampBlock(static_cast<BlockNode&>(record), line, 0);
    return;
  }
  if (record.kind == kClassDefNode) {
    StampClass(static_cast<ClassDef&>(record), line);
    return;
  }
  if (record.kind == kExtensionDefNode) {
    StampExtension(static_cast<ExtensionDef&>(record), line);
    return;
  }
  StampSubtree(record, line);
  StampFunctionBody(record, line, 0);
}

/// A top-level block runs as the body of a function whose first return decides its type.
void CheckTopLevelBlock(NodePtr& block, VariablesStack& context, std::vector<Owned<FunctionDef>>* kept) {
  auto wrapper = MakeNode<FunctionDef>();
  wrapper->isVirtual = 0;
  wrapper->range = block->range;
  wrapper->body = std::move(block);
  wrapper->ResolveSignature(context);
  wrapper->returnType = bpType(kInferKind);
  wrapper->TypeCheck(context);
  if (kept) kept->push_back(std::move(wrapper));
  else block = std::move(wrapper->body);
}

bool StacksEmpty(const VariablesStack& context) {
  return context.localScopes.empty() && context.parameterScopes.empty() && context.functionBoundaries.empty() &&
         context.expectedTypes.empty() && !context.expectedType && context.enclosingStatements.empty() &&
         context.callArguments.empty() && context.classStack.empty();
}

}  // namespace

bool CheckTreeStream(TreeStream& stream, ERunOrigin origin, std::string& report, std::string& error,
                     const StreamCheckHooks& hooks) {
  ToolEngineTypes()();
  if (hooks.registered) hooks.registered();
  int32_t line = 1;
  for (NodePtr& record : stream.records) {
    if (!record) continue;
    StampRecord(*record, line);
    line += Lines(record->ToString(0));
  }
  VariablesStack context;
  CheckDefinitions(DefinitionsOf(stream.records), origin, context, hooks.log);
  for (NodePtr& record : stream.records)
    if (record && record->kind == kBlockNode) CheckTopLevelBlock(record, context, hooks.topLevelFunctions);
  if (hooks.inspect) hooks.inspect(context);
  for (const CompileError& entry : context.errors)
    report += std::to_string(entry.severity) + " " + std::to_string(entry.range.firstToken) + " " + entry.message + "\n";
  if (StacksEmpty(context)) return true;
  error = "the check left scopes or stacks open";
  return false;
}

std::string PrintTreeStream(const TreeStream& stream) {
  std::string text;
  for (const NodePtr& record : stream.records)
    if (record) text += record->ToString(0);
  return text;
}
