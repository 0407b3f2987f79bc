// The node base: default operations, freeing without deep recursion, and the kind table.
#include "script/ast/node.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

namespace {

// Indexed by NodeKind, so the order must follow the enum's values: entry 7 is "IFunctionDef" for
// kIFunctionDefNode. A new kind needs its name at the same position; a list that is too short
// still compiles and leaves null pointers at its end.
constexpr const char* kKindNames[kNodeKindCount] = {
    "IndexNode",    "bpCapture",       "bpParam",          "OverloadNode", "FunctionDef",
    "VariableDef",  "FieldDef",        "IFunctionDef",     "ClassDef",     "StringNode",
    "BoolNode",     "IntNode",         "CharNode",         "FloatNode",    "VarDefNode",
    "VarNode",      "FunctionCallNode", "FunctionNode",    "SwitchNode",   "MapConstructor",
    "ArrayConstructor", "ReturnNode",  "BlockNode",        "BreakNode",    "ContinueNode",
    "WhileNode",    "BranchNode",      "RangeNode",        "NullNode",     "ForeachNode",
    "ForNode",      "AssignNode",      "LocalNode",        "NewNode",      "IsNode",
    "AsNode",       "TernaryNode",     "NewClassNode",     "OptNode",      "DoubleNode",
    "ExtensionDef", "Int64Node",       "EnumDef",          "DefaultNode"};

// Nodes freed while another node is being freed; the outermost free works through them.
thread_local std::vector<INode*>* pendingFrees = nullptr;

}  // namespace

// The outermost call on a thread owns the queue and runs the loop. Deleting a node destroys its
// child pointers, which call this operator again; those inner calls only queue the child and
// return. A chain of 100,000 nested nodes is thus freed one after another at constant stack depth.
void NodeDeleter::operator()(INode* node) const {
  if (!node) return;
  if (pendingFrees) {
    // The node is still alive when this call returns; the outermost loop deletes it later. A
    // destructor therefore cannot count on its children being gone already.
    pendingFrees->push_back(node);
    return;
  }
  std::vector<INode*> queue{node};
  // Points at a local vector, which is valid only while this call runs. The pointer is
  // thread-local, so frees on different threads do not share a queue.
  pendingFrees = &queue;
  while (!queue.empty()) {
    INode* next = queue.back();
    // Popped before the delete, because the destructor may append children to the queue. Popping
    // afterwards would drop the last child instead of this node.
    queue.pop_back();
    delete next;
  }
  // Must be cleared before the vector goes out of scope, or the next free on this thread would
  // push into a destroyed queue.
  pendingFrees = nullptr;
}

// Both bounds are tested, so a negative kind or kNodeKindCount itself gives an empty string, not a
// read outside the table.
const char* NodeKindName(int32_t kind) { return kind >= 0 && kind < kNodeKindCount ? kKindNames[kind] : ""; }

// Accepts by default, so a class that has something to verify must override this.
bool INode::TypeCheck(VariablesStack&) { return true; }

// Refuses by default: only classes that override it can be assignment targets.
bool INode::CheckAssignable(VariablesStack& context, bool quiet) {
  if (!quiet) context.AddError("node is not a reference", this);
  return false;
}

void INode::GenerateStore(Generator&, INode*) {}

void INode::Generate(Generator&, INode*, const ValueDest&) {}

// Null stands for "cannot be copied", so code that clones an arbitrary node has to expect it.
NodePtr INode::Clone(const std::vector<std::string>&, const std::vector<bpType>&) const { return nullptr; }

std::string INode::ToString(int) const { return ""; }

// Reports the node alone. A class with children must override this and pass itself as their
// parent, as VariableDef does with its initializer, or a walk will not reach them.
void INode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) { callable(parent, this); }

int32_t INode::GenerateMIR(MIRGenContext&) { return 0; }

void INode::GenerateMIRStore(MIRGenContext&, INode*) {}

// Turns a kind number back into an object of the matching class, built with its default
// constructor. A new NodeKind needs a case here as well as a name in kKindNames; without the case
// it falls to the default and gives null, as 44 or -1 do.
NodePtr CreateByKind(int32_t kind) {
  switch (kind) {
    case kIndexNode: return MakeNode<IndexNode>();
    case kCaptureNode: return MakeNode<bpCapture>();
    case kParamNode: return MakeNode<bpParam>();
    case kOverloadNode: return MakeNode<OverloadNode>();
    case kFunctionDefNode: return MakeNode<FunctionDef>();
    case kVariableDefNode: return MakeNode<VariableDef>();
    case kFieldDefNode: return MakeNode<FieldDef>();
    case kIFunctionDefNode: return MakeNode<IFunctionDef>();
    case kClassDefNode: return MakeNode<ClassDef>();
    case kStringNode: return MakeNode<StringNode>();
    case kBoolNode: return MakeNode<BoolNode>();
    case kIntNode: return MakeNode<IntNode>();
    case kCharNode: return MakeNode<CharNode>();
    case kFloatNode: return MakeNode<FloatNode>();
    case kVarDefNode: return MakeNode<VarDefNode>();
    case kVarNode: return MakeNode<VarNode>();
    case kFunctionCallNode: return MakeNode<FunctionCallNode>();
    case kFunctionNode: return MakeNode<FunctionNode>();
    case kSwitchNode: return MakeNode<SwitchNode>();
    case kMapConstructorNode: return MakeNode<MapConstructor>();
    case kArrayConstructorNode: return MakeNode<ArrayConstructor>();
    case kReturnNode: return MakeNode<ReturnNode>();
    case kBlockNode: return MakeNode<BlockNode>();
    case kBreakNode: return MakeNode<BreakNode>();
    case kContinueNode: return MakeNode<ContinueNode>();
    case kWhileNode: return MakeNode<WhileNode>();
    case kBranchNode: return MakeNode<BranchNode>();
    case kRangeNode: return MakeNode<RangeNode>();
    case kNullNode: return MakeNode<NullNode>();
    case kForeachNode: return MakeNode<ForeachNode>();
    case kForNode: return MakeNode<ForNode>();
    case kAssignNode: return MakeNode<AssignNode>();
    case kLocalNode: return MakeNode<LocalNode>();
    case kNewNode: return MakeNode<NewNode>();
    case kIsNode: return MakeNode<IsNode>();
    case kAsNode: return MakeNode<AsNode>();
    case kTernaryNode: return MakeNode<TernaryNode>();
    case kNewClassNode: return MakeNode<NewClassNode>();
    case kOptNode: return MakeNode<OptNode>();
    case kDoubleNode: return MakeNode<DoubleNode>();
    case kExtensionDefNode: return MakeNode<ExtensionDef>();
    case kInt64Node: return MakeNode<Int64Node>();
    case kEnumDefNode: return MakeNode<EnumDef>();
    case kDefaultNode: return MakeNode<DefaultNode>();
    default: return nullptr;
  }
}
