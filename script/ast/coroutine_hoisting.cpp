// Hoisting: names bound to variables that must outlive a suspension become the machine's
// fields. Locals are followed by their binding, so two locals of one name in nested blocks
// keep apart; parameters and captures by name, as the closures around them declare.
#include "script/ast/coroutine_hoisting.h"

#include "script/ast/built_nodes.h"
#include "script/ast/class_def.h"
#include "script/ast/coroutine_lowering.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

bool IsSuspendingCall(const INode& node) {
  if (node.kind != kFunctionCallNode) return false;
  const INode* callee = static_cast<const FunctionCallNode&>(node).callee.get();
  return callee && callee->kind == kVarNode && static_cast<const VarNode*>(callee)->suspends;
}

std::string HoistVariable(StateMachine& machine, const std::string& name, const bpType* type) {
  std::string field = "__" + name;
  // Numbered from where the last field of the name stopped, so many locals of one name stay linear.
  int32_t& number = machine.nextFieldNumber[name];
  if (number < 2) number = 2;
  while (machine.fieldNames.count(field)) field = "__" + name + std::to_string(number++);
  machine.fieldNames.insert(field);
  auto variable = MakeNode<VariableDef>();
  variable->name = field;
  variable->type = std::make_unique<bpType>(type ? *type : VoidType);
  variable->type->isRef = 0;
  machine.machineClass->fields.push_back(std::move(variable));
  return field;
}

namespace {

/// A name the first check bound to a parameter: nothing else it could stand for was found.
bool BoundToParameter(const VarNode& name) {
  return !name.localVariable && !name.bindingNode && !name.member && !name.typeClass && !name.enumDef &&
         !name.globalAddress && !name.suspends;
}

bool DeclaresName(const FunctionNode& closure, const std::string& name) {
  for (const NodeList* list : {&closure.parameters, &closure.captures})
    for (const NodePtr& node : *list) {
      if (node && node->kind == kParamNode && static_cast<const bpParam&>(*node).name == name) return true;
      if (node && node->kind == kCaptureNode && static_cast<const bpCapture&>(*node).name == name) return true;
    }
  return false;
}

class HoistingVisitor {
public:
  HoistingVisitor(VariablesStack& context, StateMachine& machine) : context_(context), machine_(machine) {}

  void operator()(INode* parent, INode* node) {
    parents_[node] = parent;
    switch (node->kind) {
      case kVarNode: Rename(static_cast<VarNode&>(*node)); break;
      case kFunctionCallNode:
        if (IsSuspendingCall(*node)) {
          scan.hasSuspension = true;
          if ((!parent || parent->kind != kBlockNode) && machine_.reported.insert(node).second)
            context_.AddError("a suspending call can't stand inside an expression", node);
        }
        break;
      case kReturnNode:
        if (static_cast<ReturnNode&>(*node).isYield) scan.hasSuspension = true;
        break;
      case kBreakNode:
        if (static_cast<BreakNode&>(*node).isYield) scan.hasSuspension = true;
        break;
      case kContinueNode: scan.hasContinue = true; break;
      case kFunctionNode: PrepareClosure(static_cast<FunctionNode&>(*node)); break;
      default: break;
    }
  }

  StatementScan scan;

private:
  /// The field a name at the node stands for; empty when it stays.
  std::string FieldAt(INode* at, const std::string& name, bool parameterBinding) {
    for (auto up = parents_.find(at); up != parents_.end() && up->second; up = parents_.find(up->second)) {
      INode* ancestor = up->second;
      if (ancestor->kind != kFunctionNode) continue;
      auto remapped = closureFields_.find(ancestor);
      if (remapped != closureFields_.end()) {
        auto field = remapped->second.find(name);
        if (field != remapped->second.end()) return field->second;
      }
      if (DeclaresName(static_cast<FunctionNode&>(*ancestor), name)) return {};
    }
    if (!parameterBinding) return {};
    auto field = machine_.parameterFields.find(name);
    return field == machine_.parameterFields.end() ? std::string() : field->second;
  }

  void Rename(VarNode& name) {
    if (auto local = machine_.localFields.find(name.localVariable); name.localVariable && local != machine_.localFields.end()) {
      name.name = local->second;
      return;
    }
    if (name.member && name.member->kind == kIndexNode) {
      RebindImplicitMember(name);
      return;
    }
    std::string field = FieldAt(&name, name.name, BoundToParameter(name));
    if (field.empty()) return;
    name.name = field;
    name.noMemberLookup = 0;  // the field is a member of the machine
  }

  /// x standing for this.x, where "this" is hoisted: this.<field>.x from now on.
  void RebindImplicitMember(VarNode& name) {
    auto& access = static_cast<IndexNode&>(*name.member);
    if (!access.object || access.object->kind != kVarNode || static_cast<VarNode&>(*access.object).name != "this") return;
    std::string field = FieldAt(&name, "this", true);
    if (field.empty()) return;
    access.object = MemberAccess("this", field, access.range);
    name.keepsMember = 1;
  }

  /// The capture's binding: a hoisted local, or a hoisted parameter.
  std::string CapturedField(const bpCapture& capture) {
    if (capture.definition) {
      auto local = machine_.localFields.find(capture.definition);
      return local == machine_.localFields.end() ? std::string() : local->second;
    }
    auto parameter = machine_.parameterFields.find(capture.name);
    return parameter == machine_.parameterFields.end() ? std::string() : parameter->second;
  }

  void PrepareClosure(FunctionNode& closure) {
    if (closure.staticFunction && !closure.isMethodReference && !closure.isFunctionPointer) Reset(closure);
    // The machine holds every hoisted variable: one capture of it, "this", reaches them all.
    bool thisCaptured = false;
    auto& remap = closureFields_[&closure];
    for (size_t k = 0; k < closure.captures.size();) {
      NodePtr& node = closure.captures[k];
      auto* capture = node && node->kind == kCaptureNode ? static_cast<bpCapture*>(node.get()) : nullptr;
      const std::string field = capture ? CapturedField(*capture) : std::string();
      if (field.empty()) {
        ++k;
        continue;
      }
      remap[capture->name] = field;
      if (thisCaptured) {
        machine_.dropped.push_back(std::move(node));
        closure.captures.erase(closure.captures.begin() + static_cast<std::ptrdiff_t>(k));
        continue;
      }
      capture->name = "this";
      capture->definition = nullptr;
      thisCaptured = true;
      ++k;
    }
  }

  /// Undoes the closure's lowering: its body back from the static function, its scope class
  /// gone, so that the check of "Resume" lowers it again.
  void Reset(FunctionNode& closure) {
    closure.body = std::move(closure.staticFunction->body);
    ClassDef* scope = closure.scopeClass;
    auto forget = [&closure](ClassDef& definition) {
      auto& list = definition.closures;
      list.erase(std::remove(list.begin(), list.end(), closure.staticFunction), list.end());
    };
    for (NodePtr& made : context_.runClasses)
      if (made && made->kind == kClassDefNode) forget(static_cast<ClassDef&>(*made));
    for (int32_t bucket = 0; bucket < context_.localClasses.BucketCount(); ++bucket)
      for (auto* entry = context_.localClasses.BucketHead(bucket); entry; entry = entry->next)
        if (entry->value) forget(*entry->value);
    if (scope) {
      context_.localClasses.Erase(scope->Name());
      auto owned = std::find_if(context_.runClasses.begin(), context_.runClasses.end(),
                                [scope](const NodePtr& each) { return each.get() == scope; });
      if (owned != context_.runClasses.end()) context_.runClasses.erase(owned);
    }
    closure.objectCreation.reset();
    closure.staticFunction = nullptr;
    closure.scopeClass = nullptr;
    closure.type = bpType();
    closure.returnType = bpType();
    closure.returnTypeKnown = 0;
  }

  VariablesStack& context_;
  StateMachine& machine_;
  std::unordered_map<INode*, INode*> parents_;
  std::unordered_map<INode*, std::unordered_map<std::string, std::string>> closureFields_;
};

}  // namespace

StatementScan ScanStatement(INode& statement, INode* parent, VariablesStack& context, StateMachine& machine) {
  HoistingVisitor visitor(context, machine);
  statement.Visit(parent, [&visitor](INode* above, INode* node) { visitor(above, node); });
  return visitor.scan;
}
