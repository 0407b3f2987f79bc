/*
 * Fills the completion list by turning symbol tables and syntax nodes into rows of text, detail
 * and icon. The functions that gather rows add to the caller's vector and leave what is there, so
 * several sources can share one list, and SortCompletionRows has to run after the last of them.
 * Names are not made unique: a local that hides a class member gives two rows. Override and
 * implementation rows also carry a signature, from which accepting the row builds a method body in
 * place of the label.
 */
#include "script/frontend/completion_rows.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"
#include "script/frontend/signature_text.h"
#include "script/frontend/typekeywords.h"

#include <algorithm>

namespace {

// Works on unsigned bytes, so UTF-8 bytes from 0x80 up sort after ASCII whatever the sign of char.
// 'b' becomes 98 - 97 + 65 = 66, which is 'B'.
unsigned char Folded(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// Follows the chain of each bucket in turn, so entries arrive in table order rather than by name.
// The function must not add or remove entries, as the walk reads node->next after the call.
template <class TTable, class TFunction>
void ForEachEntry(const TTable& table, TFunction function) {
  for (int32_t bucket = 0; bucket < table.BucketCount(); ++bucket)
    for (auto* node = table.BucketHead(bucket); node; node = node->next) function(node->key, node->value);
}

void AddRow(CompletionRows& rows, std::string text, std::string detail, int32_t icon, std::string stub = {}) {
  rows.push_back(CompletionEntry{std::move(text), std::move(detail), icon, std::move(stub), {}});
}

int32_t ClassIcon(const ClassDef* definition) {
  return definition && definition->isInterface ? kCompletionInterface : kCompletionClass;
}

// The node kind decides the detail: a function shows its type, a set of overloads shares one row
// such as "3 overloads". A VariableDef without a type gets no row, but a name without a definition
// is still listed, with an empty detail.
void AddMemberRow(const std::string& name, const INode* definition, CompletionRows& rows) {
  if (!definition) {
    AddRow(rows, name, "", kCompletionLocal);
    return;
  }
  switch (definition->kind) {
    case kOverloadNode:
      AddRow(rows, name, std::to_string(static_cast<const OverloadNode*>(definition)->overloads.size()) + " overloads",
             kCompletionMethod);
      break;
    case kFunctionDefNode:
      AddRow(rows, name, static_cast<const FunctionDef*>(definition)->functionType.ToString(), kCompletionMethod);
      break;
    case kVariableDefNode:
      if (const auto& type = static_cast<const VariableDef*>(definition)->type)
        AddRow(rows, name, type->ToString(), kCompletionVar);
      break;
    case kFieldDefNode:
      AddRow(rows, name, static_cast<const FieldDef*>(definition)->type.ToString(), kCompletionVar);
      break;
    case kIFunctionDefNode:
      AddRow(rows, name, static_cast<const IFunctionDef*>(definition)->functionType.ToString(), kCompletionMethod);
      break;
    default:
      AddRow(rows, name, "", kCompletionLocal);
      break;
  }
}

// Statements other than variable definitions are passed over, and so is a local without a type,
// since the detail is built from it.
void AddTypedLocal(const INode* statement, CompletionRows& rows) {
  if (!statement || statement->kind != kVarDefNode) return;
  const auto& local = static_cast<const VarDefNode&>(*statement);
  if (local.type) AddRow(rows, local.name, local.type->ToString(), kCompletionLocal);
}

}  // namespace

// Must stay a strict ordering for std::sort, so texts that differ in case alone are not less
// either way. "item" comes before "Items" by length, and "Item_a" after "Items" because '_' is 95
// and 'S' is 83.
bool CompletionTextLess(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t n = 0; n < common; ++n) {
    const unsigned char x = Folded(a[n]), y = Folded(b[n]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

void SortCompletionRows(CompletionRows& rows) {
  std::sort(rows.begin(), rows.end(),
            [](const CompletionEntry& a, const CompletionEntry& b) { return CompletionTextLess(a.text, b.text); });
}

void AppendClassMemberRows(const ClassDef& definition, CompletionRows& rows) {
  ForEachEntry(definition.members, [&](const std::string& name, INode* member) { AddMemberRow(name, member, rows); });
}

// A type with neither an enum nor a class adds nothing, and ShowMemberList then shows no list.
void AppendTypeMemberRows(const bpType& type, CompletionRows& rows) {
  if (type.enumDefinition)
    for (const EnumEntry& value : type.enumDefinition->entries) AddRow(rows, value.name, "enum", kCompletionEnum);
  if (type.definition) AppendClassMemberRows(*type.definition, rows);
}

// Walks upwards through parentOf, so inner scopes come first. A block gives its direct statements
// and not those of blocks nested in it, which keeps the variables of sibling scopes out.
void CollectScopeEntries(const INode* node, const ParentLookup& parentOf, CompletionRows& rows) {
  // The parent links form a tree; the bound only guards against a broken one.
  for (int depth = 0; node && depth < 100000; node = parentOf(node), ++depth) {
    switch (node->kind) {
      case kFunctionDefNode:
        for (const NodePtr& each : static_cast<const FunctionDef*>(node)->parameters)
          if (each) {
            const auto& parameter = static_cast<const bpParam&>(*each);
            AddRow(rows, parameter.name, parameter.type.ToString(), kCompletionLocal);
          }
        break;
      case kBlockNode:
        for (const NodePtr& statement : static_cast<const BlockNode*>(node)->statements)
          AddTypedLocal(statement.get(), rows);
        break;
      case kForNode:
        for (const NodePtr& statement : static_cast<const ForNode*>(node)->initializers)
          AddTypedLocal(statement.get(), rows);
        break;
      case kForeachNode: {
        const auto& loop = static_cast<const ForeachNode&>(*node);
        AddRow(rows, loop.variable, loop.elementType.ToString(), kCompletionLocal);
        break;
      }
      case kClassDefNode:
        AppendClassMemberRows(static_cast<const ClassDef&>(*node), rows);
        break;
      default:
        break;
    }
  }
}

void AppendGlobalNameRows(const VariablesStack& context, CompletionRows& rows) {
  ForEachEntry(context.localClasses, [&](const std::string& name, ClassDef* definition) {
    // The shown name is looked up by the class's id. The table key stands in when the definition
    // is null or the looked-up name is empty.
    const std::string& typeName = definition ? TypeNameById(definition->nameId) : name;
    AddRow(rows, typeName.empty() ? name : typeName, "class", ClassIcon(definition));
  });
  ForEachEntry(context.localEnums, [&](const std::string& name, EnumDef*) { AddRow(rows, name, "enum", kCompletionEnum); });
  ForEachEntry(LibraryClasses(), [&](const std::string& name, ClassDef* definition) {
    AddRow(rows, name, "class", ClassIcon(definition));
  });
  ForEachEntry(GlobalVariables(), [&](const std::string& name, const GlobalVariable& variable) {
    AddRow(rows, name, variable.type.ToString(), kCompletionLocal);
  });
  ForEachEntry(BuiltinTypeKeywords(), [&](const std::string& name, uint8_t) { AddRow(rows, name, "class", kCompletionClass); });
  ForEachEntry(GlobalEnums(), [&](const std::string& name, EnumDef*) { AddRow(rows, name, "enum", kCompletionEnum); });
  ForEachEntry(GameClasses(), [&](const std::string& name, ClassDef* definition) {
    AddRow(rows, name, "class", ClassIcon(definition));
  });
  static const char* const kKeywords[] = {"var",   "if",        "while", "do",   "switch",  "return",
                                          "break", "continue",  "class", "interface", "enum", "weak",
                                          "virtual", "override", "static", "outlet"};
  for (const char* keyword : kKeywords) AddRow(rows, keyword, "keyword", kCompletionEnum);
}

// The labels end in words that are not code, so these rows depend on a non-empty stub:
// AcceptSelectedRow would insert the label itself without one.
void AppendOverrideRows(const ClassDef& definition, CompletionRows& rows) {
  ForEachEntry(definition.members, [&](const std::string&, INode* member) {
    if (!member || member->kind != kFunctionDefNode) return;
    const auto& method = static_cast<const FunctionDef&>(*member);
    if (method.isVirtual) AddRow(rows, method.name + " (Create Override)", "", kCompletionLocal, StubSignature(method));
  });
  // A method is offered whether or not the class already has one of that name.
  for (const ClassDef* implemented : definition.interfaces) {
    if (!implemented) continue;
    for (const NodePtr& each : implemented->interfaceMethods)
      if (each && each->kind == kIFunctionDefNode)
        AddRow(rows, static_cast<const IFunctionDef&>(*each).name + " (Create Implementation)", "", kCompletionLocal,
               StubSignature(*each));
  }
}
