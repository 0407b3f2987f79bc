// Literal expression nodes: texts, numbers, booleans, null and default(T).
#pragma once

#include "script/ast/node.h"

class VariablesStack;

#include <cstdint>
#include <string>
#include <vector>

class StringNode : public INode {
public:
  StringNode() : INode(kStringNode, false) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override;
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  void Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) override;
  /// The part as written, also once the check has converted it.
  const INode* WrittenPart(size_t index) const;

  uint8_t checked = 0;  ///< set when the check starts
  uint8_t isWide = 0;
  std::string text;                  ///< up to the first interpolation
  std::vector<bool> converted;       ///< per part: replaced by a ToString call
  NodeList parts;                    ///< entries may be absent
  std::vector<std::string> formats;  ///< one per part
  /// A case value written with interpolations, which a case value cannot hold; the check
  /// reports it. Not stored.
  uint8_t droppedInterpolation = 0;
  /// An interpolation written with expressions after a ',', which only its first is taken
  /// from; the check reports them. Not stored.
  uint8_t unusedHoleExpressions = 0;
};

class BoolNode : public INode {
public:
  BoolNode() : INode(kBoolNode, false) {}
  OX_NODE_RECORD
  const bpType* GetType() const override { return &BoolType; }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  uint8_t value = 0;
};

class IntNode : public INode {
public:
  IntNode() : INode(kIntNode, false) {}
  explicit IntNode(int32_t number) : IntNode() { value = number; }
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override { return isFloat ? &FloatType : &IntType; }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  int32_t value = 0;
  uint8_t isFloat = 0;  ///< the context expects a float
};

class Int64Node : public INode {
public:
  Int64Node() : INode(kInt64Node, false) {}
  OX_NODE_RECORD
  const bpType* GetType() const override { return &LongType; }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  int64_t value = 0;
};

class CharNode : public INode {
public:
  CharNode() : INode(kCharNode, false) {}
  OX_NODE_RECORD
  const bpType* GetType() const override { return &CharType; }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  int32_t value = 0;  ///< code point
};

class FloatNode : public INode {
public:
  FloatNode() : INode(kFloatNode, false) {}
  OX_NODE_RECORD
  const bpType* GetType() const override { return &FloatType; }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  float value = 0;
};

class DoubleNode : public INode {
public:
  DoubleNode() : INode(kDoubleNode, false) {}
  OX_NODE_RECORD
  const bpType* GetType() const override { return &DoubleType; }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  double value = 0;
};

class NullNode : public INode {
public:
  NullNode() : INode(kNullNode, false) {}
  OX_NODE_RECORD
  const bpType* GetType() const override { return &NullType; }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int) const override { return "null"; }
};

class DefaultNode : public INode {
public:
  DefaultNode() : INode(kDefaultNode, false) {}
  OX_NODE_RECORD
  bool TypeCheck(VariablesStack& context) override;
  const bpType* GetType() const override { return &type; }
  NodePtr Clone(const std::vector<std::string>& templateNames,
                const std::vector<bpType>& templateArgs) const override;
  std::string ToString(int indentation) const override;
  NodePtr lowered;  ///< what the check makes of the type; not stored
  bpType type;      ///< as written in default(...)
};
