// The syntax-tree node base: kind, source range, statement flag and the virtual operations.
#pragma once

#include "script/ast/bp_type.h"
#include "script/ast/source_range.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class VariablesStack;
class Generator;
struct ValueDest;
struct MIRGenContext;
class TreeWriter;
class TreeReader;
class TreeDumper;
class DumpReader;

enum NodeKind : int32_t {
  kIndexNode = 0,
  kCaptureNode = 1,
  kParamNode = 2,
  kOverloadNode = 3,
  kFunctionDefNode = 4,
  kVariableDefNode = 5,
  kFieldDefNode = 6,
  kIFunctionDefNode = 7,
  kClassDefNode = 8,
  kStringNode = 9,
  kBoolNode = 10,
  kIntNode = 11,
  kCharNode = 12,
  kFloatNode = 13,
  kVarDefNode = 14,
  kVarNode = 15,
  kFunctionCallNode = 16,
  kFunctionNode = 17,
  kSwitchNode = 18,
  kMapConstructorNode = 19,
  kArrayConstructorNode = 20,
  kReturnNode = 21,
  kBlockNode = 22,
  kBreakNode = 23,
  kContinueNode = 24,
  kWhileNode = 25,
  kBranchNode = 26,
  kRangeNode = 27,
  kNullNode = 28,
  kForeachNode = 29,
  kForNode = 30,
  kAssignNode = 31,
  kLocalNode = 32,
  kNewNode = 33,
  kIsNode = 34,
  kAsNode = 35,
  kTernaryNode = 36,
  kNewClassNode = 37,
  kOptNode = 38,
  kDoubleNode = 39,
  kExtensionDefNode = 40,
  kInt64Node = 41,
  kEnumDefNode = 42,
  kDefaultNode = 43,
  kNodeKindCount = 44
};

/// The class name of a kind ("IndexNode", "bpCapture", ...); empty outside 0..43.
const char* NodeKindName(int32_t kind);

class INode;

/// Frees a node; a node freed while another is being freed waits in a queue, so that freeing
/// a tree of any depth never recurses deeper than one node.
struct NodeDeleter {
  void operator()(INode* node) const;
};

template <class T>
using Owned = std::unique_ptr<T, NodeDeleter>;
using NodePtr = Owned<INode>;
using NodeList = std::vector<NodePtr>;

/// Makes a node with NodeDeleter ownership.
template <class T, class... Args>
Owned<T> MakeNode(Args&&... args) {
  return Owned<T>(new T(std::forward<Args>(args)...));
}

class INode {
public:
  INode(int32_t nodeKind, bool statement) : kind(nodeKind), executable(statement ? 1 : 0) {}
  virtual ~INode() = default;
  INode(const INode&) = delete;
  INode& operator=(const INode&) = delete;

  virtual bool TypeCheck(VariablesStack& context);
  /// Quiet: false without a report; otherwise reports "node is not a reference".
  virtual bool CheckAssignable(VariablesStack& context, bool quiet);
  virtual void GenerateStore(Generator& generator, INode* value);
  virtual bool AlwaysReturns() const { return false; }
  /// Valid after a successful check; lives in the node or is a global type constant.
  virtual const bpType* GetType() const { return &VoidType; }
  /// For a member access, the expression that yields the object.
  virtual INode* GetInstanceNode() const { return nullptr; }
  virtual void Generate(Generator& generator, INode* context, const ValueDest& destination);
  /// A deep copy with template substitution; none for classes that cannot be copied.
  virtual NodePtr Clone(const std::vector<std::string>& templateNames,
                        const std::vector<bpType>& templateArgs) const;
  /// Orvex source text; the indentation (in spaces) is what statement lists put before each.
  virtual std::string ToString(int indentation) const;
  /// Pre-order: the callable for (parent, this), then each present child.
  virtual void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable);
  /// The record after the kind byte, written and read in the binary syntax-tree format.
  virtual void Serialize(TreeWriter& writer) const = 0;
  virtual void Deserialize(TreeReader& reader) = 0;
  /// The same record as text, one field a line, and read back from that text.
  virtual void Dump(TreeDumper& dumper) const = 0;
  virtual void Undump(DumpReader& reader) = 0;
  /// False for what the stored form leaves out (generated backing fields).
  virtual bool IsStored() const { return true; }
  virtual int32_t GenerateMIR(MIRGenContext& context);
  virtual void GenerateMIRStore(MIRGenContext& context, INode* value);

  const int32_t kind;
  SourceRange range;
  uint8_t executable;
};

/// A new empty node of the kind's class; none outside 0..43.
NodePtr CreateByKind(int32_t kind);

/// Declares the record operations of a node class; one Record template in its .cpp lists the
/// fields once for the writer, the reader and the text form.
#define OX_NODE_RECORD                                  \
  void Serialize(TreeWriter& writer) const override;    \
  void Deserialize(TreeReader& reader) override;        \
  void Dump(TreeDumper& dumper) const override;         \
  void Undump(DumpReader& reader) override;             \
  template <class Self, class Io>                       \
  static void Record(Self& self, Io& io);
