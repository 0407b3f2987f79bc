// Literal expressions: the checks (interpolations, int literals meeting a float, default(T)),
// copies, texts and walks.
#include "script/ast/built_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/literal_text.h"
#include "script/ast/node_copy.h"
#include "script/ast/number_format.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/type_resolve.h"
#include "script/ast/variables_stack.h"


namespace {

/// The conversions a number can be printed with (a "%s" given a number reads memory as text);
/// every one for texts and objects, whose ToString reads the format its own way.
const char* ConversionsOf(uint8_t kind) {
  switch (kind) {
    case kIntKind:
    case kLongKind:
    case kCharKind:
    case kByteKind:
    case kEnumKind: return "diouxXc";
    case kFloatKind:
    case kDoubleKind: return "eEfFgGaA";
    default: return "diouxXceEfFgGaAs";
  }
}

/// One conversion that fits the value, nothing after it: "%" and the format reach a
/// printf-style formatter.
bool IsSafeFormat(const std::string& format, const bpType* type) {
  NumberFormat read;
  return ReadNumberFormat("%" + format, ConversionsOf(type ? type->kind : static_cast<uint8_t>(kVoidKind)), read) &&
         read.conversion + 1 == read.text.size();
}

/// A part that the literal takes as it is: text of the literal's own kind.
bool KeepsPart(const StringNode& literal, const bpType* type, const std::string& format) {
  if (!type) return false;
  if (literal.isWide && type->kind == kStructKind && type->nameId == kWStringName) return true;
  return type->kind == kStringKind && format.empty();
}

/// part.ToString() or part.ToString("%format"), taking the part's place.
NodePtr ToStringCall(NodePtr part, const std::string& format) {
  const SourceRange range = part->range;
  auto call = MakeNode<FunctionCallNode>();
  call->range = range;
  call->callee = MemberOf(std::move(part), "ToString", SourceRange{});
  static_cast<IndexNode&>(*call->callee).range = range;
  if (!format.empty()) {
    auto argument = MakeNode<StringNode>();
    argument->range = range;
    argument->text = "%" + format;
    call->arguments.push_back(std::move(argument));
  }
  return call;
}

/// The literal or creation that gives the default value of a kind; none for kinds without one.
NodePtr DefaultValueOf(const bpType& type) {
  switch (type.kind) {
    case kBoolKind: return MakeNode<BoolNode>();
    case kIntKind:
    case kEnumKind: return MakeNode<IntNode>();
    case kCharKind: return MakeNode<CharNode>();
    case kFloatKind: return MakeNode<FloatNode>();
    case kDoubleKind: return MakeNode<DoubleNode>();
    case kLongKind: return MakeNode<Int64Node>();
    case kStringKind:
    case kStructKind:
    case kRangeKind: {
      auto creation = MakeNode<NewNode>();
      creation->type = type;
      return creation;
    }
    case kClassKind:
    case kArrayKind:
    case kFuncPtrKind:
    case kMemFuncPtrKind:
    case kClosureKind:
    case kNativePtrKind: return MakeNode<NullNode>();
    default: return nullptr;
  }
}

/// A number, character or boolean literal's copy: its range and value.
template <class Literal>
NodePtr CopyValue(const Literal& literal) {
  auto copy = CopyOf<Literal>(literal);
  copy->value = literal.value;
  return copy;
}

}  // namespace

bool StringNode::TypeCheck(VariablesStack& context) {
  // A check again starts from the parts as written, not from the conversions it made before.
  for (size_t i = 0; i < parts.size() && i < converted.size(); ++i) {
    if (!converted[i] || !parts[i] || parts[i]->kind != kFunctionCallNode) continue;
    NodePtr& callee = static_cast<FunctionCallNode&>(*parts[i]).callee;
    if (callee && callee->kind == kIndexNode && static_cast<IndexNode&>(*callee).object) {
      NodePtr written = std::move(static_cast<IndexNode&>(*callee).object);
      parts[i] = std::move(written);
    }
  }
  checked = 1;
  if (unusedHoleExpressions) context.AddError("an interpolation takes one expression, not a list", this);
  converted.clear();
  for (size_t i = 0; i < parts.size(); ++i) {
    NodePtr& part = parts[i];
    const std::string format = i < formats.size() ? formats[i] : std::string();
    if (!part) {
      converted.push_back(false);
      continue;
    }
    part->TypeCheck(context);
    const bpType* type = part->GetType();
    if (KeepsPart(*this, type, format)) {
      converted.push_back(false);
      continue;
    }
    if (!format.empty() && !IsSafeFormat(format, type)) {
      context.AddError(FormatNameMessage("invalid format \"%s\"", format), part.get());
      converted.push_back(false);
      continue;
    }
    part = ToStringCall(std::move(part), format);
    part->TypeCheck(context);
    converted.push_back(true);
  }
  return true;
}

const bpType* StringNode::GetType() const { return isWide ? &WStringType : &StringType; }

NodePtr StringNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<StringNode>(*this);
  copy->text = text;
  copy->isWide = isWide;
  copy->unusedHoleExpressions = unusedHoleExpressions;
  for (size_t i = 0; i < parts.size(); ++i) {
    const INode* written = WrittenPart(i);
    if (!written) continue;
    copy->parts.push_back(written->Clone(names, types));
    copy->formats.push_back(i < formats.size() ? formats[i] : std::string());
  }
  return copy;
}

std::string StringNode::ToString(int indentation) const {
  std::string out = isWide ? "L\"" : "\"";
  out += EscapeStringText(text);
  for (size_t i = 0; i < parts.size(); ++i) {
    const INode* part = parts[i].get();
    if (!part) continue;
    if (part->kind == kStringNode) {
      out += EscapeStringText(static_cast<const StringNode*>(part)->text);
      continue;
    }
    out += "${" + part->ToString(indentation);
    const bool asCall = i < converted.size() && converted[i];
    if (!asCall && i < formats.size() && !formats[i].empty()) {
      out += '|';
      for (char c : formats[i]) out += c == '}' ? std::string("}}") : std::string(1, c);
    }
    out += '}';
  }
  return out + '"';
}

void StringNode::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  for (NodePtr& part : parts)
    if (part) part->Visit(this, callable);
}

NodePtr BoolNode::Clone(const std::vector<std::string>&, const std::vector<bpType>&) const { return CopyValue(*this); }

std::string BoolNode::ToString(int) const { return value ? "true" : "false"; }

bool IntNode::TypeCheck(VariablesStack& context) {
  // Set afresh: a copy checked elsewhere must not keep an earlier context's float.
  isFloat = context.expectedType && context.expectedType->kind == kFloatKind;
  return true;
}

NodePtr IntNode::Clone(const std::vector<std::string>&, const std::vector<bpType>&) const { return CopyValue(*this); }

std::string IntNode::ToString(int) const { return FormatInt(value); }

NodePtr Int64Node::Clone(const std::vector<std::string>&, const std::vector<bpType>&) const { return CopyValue(*this); }

std::string Int64Node::ToString(int) const { return FormatInt64(value); }

NodePtr CharNode::Clone(const std::vector<std::string>&, const std::vector<bpType>&) const { return CopyValue(*this); }

std::string CharNode::ToString(int) const { return CharLiteralText(value); }

NodePtr FloatNode::Clone(const std::vector<std::string>&, const std::vector<bpType>&) const { return CopyValue(*this); }

std::string FloatNode::ToString(int) const { return FormatDouble(static_cast<double>(value)); }

NodePtr DoubleNode::Clone(const std::vector<std::string>&, const std::vector<bpType>&) const { return CopyValue(*this); }

std::string DoubleNode::ToString(int) const { return FormatDouble(value); }

NodePtr NullNode::Clone(const std::vector<std::string>&, const std::vector<bpType>&) const {
  return CopyOf<NullNode>(*this);
}

bool DefaultNode::TypeCheck(VariablesStack& context) {
  if (NodePtr made = DefaultValueOf(type)) {
    made->range = range;
    lowered = std::move(made);
  }
  return lowered ? lowered->TypeCheck(context) : true;
}

NodePtr DefaultNode::Clone(const std::vector<std::string>& names, const std::vector<bpType>& types) const {
  auto copy = CopyOf<DefaultNode>(*this);
  copy->type = SubstituteType(type, names, types);
  return copy;
}

std::string DefaultNode::ToString(int) const { return "default(" + type.ToString() + ")"; }
