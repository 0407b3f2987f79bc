// The hover text of the language service: what lies under a text position, with the hovered
// local variable's declaration and uses marked in the "scope" colour.
#include "script/frontend/orvex_lang_interface.h"

#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/frontend/tokentables.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Builds one line of hover text and marks the hovered local's declaration and uses. GetHoverInfo
// turns the position into a token, describes the node recorded there, then tries the variable
// table before the type table. The answer relies on the tables and token ranges left by the last
// parse. DescribesType holds back the type for the statement and definition kinds it lists.
bool DescribesType(int32_t kind) {
  switch (kind) {
    case kParamNode: case kFunctionDefNode: case kClassDefNode: case kSwitchNode: case kBlockNode: case kBreakNode:
    case kWhileNode: case kBranchNode: case kForeachNode: case kForNode: case kAssignNode:
      return false;
    default:
      return true;
  }
}

// A missing node or type gives the empty text, and callers then leave out the arrow.
std::string TypeOf(const INode* node) {
  const bpType* type = node ? node->GetType() : nullptr;
  return type ? type->ToString() : std::string();
}

}  // namespace

std::string OrvexLangInterface::GetHoverInfo(int64_t position) {
  if (!host_) return {};
  const uint32_t scope = host_->GetColor("scope");
  std::vector<EditorIndicator>& marks = host_->Indicators();
  // Old marks go before any lookup, so hovering over nothing still clears them. They are
  // recognised by colour alone.
  marks.erase(std::remove_if(marks.begin(), marks.end(), [scope](const EditorIndicator& e) { return e.colour == scope; }),
              marks.end());
  const int32_t token = TokenIndexContaining(position);
  if (token < 0 || size_t(token) >= nodeAtToken_.size()) return {};

  std::string description;
  if (const INode* node = nodeAtToken_[size_t(token)]) {
    // The class's name as the compiler mangles it: its length, then the name.
    description = typeid(*node).name();
    const INode* parent = ParentOf(node);
    // For a string used as an index, the type shown is that of the whole index expression, not of
    // the string.
    if (node->kind == kStringNode && parent && parent->kind == kIndexNode) {
      const std::string type = TypeOf(parent);
      if (!type.empty()) description += " -> " + type;
    } else if (DescribesType(node->kind)) {
      const std::string type = TypeOf(node);
      if (!type.empty()) description += " -> " + type;
    }
  }
  const std::string head = std::to_string(position) + " " + std::to_string(token);

  if (const auto* symbol = VariableUseIndex().Find(token); symbol && symbol->value) {
    const VarNode& use = *symbol->value;
    if (const VarDefNode* local = use.localVariable) {
      auto mark = [&](const INode& node) {
        // Token n has its first byte at entry 2n and its last at 2n + 1. The added 1 makes the
        // indicator's end exclusive.
        const int32_t first = node.range.firstToken, last = node.range.lastToken;
        if (first < 0 || last < first || size_t(last) * 2 + 1 >= tokenRanges_.size()) return;
        AddAnnotation(EditorIndicator{uint64_t(tokenRanges_[size_t(first) * 2]),
                                      uint64_t(tokenRanges_[size_t(last) * 2 + 1]) + 1, scope, 0, {}});
      };
      for (const VarNode* each : local->uses)
        if (each) mark(*each);
      mark(*local);
      return head + " Var: " + (local->type ? local->type->ToString() : std::string()) + " " + local->name + " " +
             description;
    }
    // A use with no local definition that is neither a member nor void is shown as an argument.
    if (!use.member && use.type.kind != kVoidKind)
      return head + " Arg: " + use.type.ToString() + " " + use.name + " " + description;
  }
  // Reached only when the variable branches gave no answer.
  if (const auto* typed = TokenTypeTable().Find(token))
    return head + " Type: " + typed->value.ToString() + " " + description;
  return head + " " + description;
}
