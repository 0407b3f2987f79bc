// Literal expression nodes: texts, numbers, booleans, null and default(T).
#pragma once

#include "script/ast/node.h"

#include <cstdint>
#include <string>
#include <vector>

class StringNode : public INode {
public:
  StringNode() : INode(kStringNode, false) {}
  OX_NODE_RECORD

  uint8_t checked = 0;  ///< set when the check starts
  uint8_t isWide = 0;
  std::string text;                  ///< up to the first interpolation
  std::vector<bool> converted;       ///< per part: replaced by a ToString call
  NodeList parts;                    ///< entries may be absent
  std::vector<std::string> formats;  ///< one per part
  /// A case value written with interpolations, which a case value cannot hold; the check
  /// reports it. Not stored.
  uint8_t droppedInterpolation = 0;
};

class BoolNode : public INode {
public:
  BoolNode() : INode(kBoolNode, false) {}
  OX_NODE_RECORD
  uint8_t value = 0;
};

class IntNode : public INode {
public:
  IntNode() : INode(kIntNode, false) {}
  explicit IntNode(int32_t number) : IntNode() { value = number; }
  OX_NODE_RECORD
  int32_t value = 0;
  uint8_t isFloat = 0;  ///< the context expects a float
};

class Int64Node : public INode {
public:
  Int64Node() : INode(kInt64Node, false) {}
  OX_NODE_RECORD
  int64_t value = 0;
};

class CharNode : public INode {
public:
  CharNode() : INode(kCharNode, false) {}
  OX_NODE_RECORD
  int32_t value = 0;  ///< code point
};

class FloatNode : public INode {
public:
  FloatNode() : INode(kFloatNode, false) {}
  OX_NODE_RECORD
  float value = 0;
};

class DoubleNode : public INode {
public:
  DoubleNode() : INode(kDoubleNode, false) {}
  OX_NODE_RECORD
  double value = 0;
};

class NullNode : public INode {
public:
  NullNode() : INode(kNullNode, false) {}
  OX_NODE_RECORD
};

class DefaultNode : public INode {
public:
  DefaultNode() : INode(kDefaultNode, false) {}
  OX_NODE_RECORD
  NodePtr lowered;  ///< what the check makes of the type; not stored
  bpType type;      ///< as written in default(...)
};
