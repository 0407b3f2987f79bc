// The pins of visual-script blocks, derived from the block type, the class and func texts and
// the count, by looking up the script language's types, classes and members.
#include "base/log.h"
#include "base/tstring.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"
#include "script/frontend/block_model.h"
#include "script/frontend/block_types.h"

#include <algorithm>
#include <cctype>

namespace {

bpPin Pin(const bpType& type, const char* name = "") { return bpPin{name, type}; }
bpPin Flow(const char* name = "") { return Pin(bpType(kInfer2Kind), name); }
bpPin Link() { return Pin(bpType(kInferKind)); }
bpType ObjectType() { return bpType::Named(kClassKind, kObjectName); }

/// An overload set stands for its first overload; an empty set for no member.
const INode* FirstOverload(const INode* member) {
  if (!member || member->kind != kOverloadNode) return member;
  const auto& set = static_cast<const OverloadNode&>(*member);
  return set.overloads.empty() ? nullptr : set.overloads.front().get();
}

const bpType* LastTypeArgument(const bpType* type) {
  return type && !type->templateArgs.empty() ? &type->templateArgs.back() : nullptr;
}

/// The signature types and parameters of a function or an interface method; none otherwise.
struct TCallee {
  const std::vector<bpType>* signature = nullptr;
  const NodeList* parameters = nullptr;
};

TCallee CalleeOf(const INode* member) {
  if (member && member->kind == kFunctionDefNode) {
    const auto& function = static_cast<const FunctionDef&>(*member);
    return {&function.functionType.templateArgs, &function.parameters};
  }
  if (member && member->kind == kIFunctionDefNode) {
    const auto& function = static_cast<const IFunctionDef&>(*member);
    return {&function.functionType.templateArgs, &function.parameters};
  }
  return {};
}

std::string ParameterName(const NodeList& parameters, size_t index) {
  if (index >= parameters.size() || !parameters[index] || parameters[index]->kind != kParamNode) return {};
  return static_cast<const bpParam&>(*parameters[index]).name;
}

/// The overload of the set whose type is the signature, else the one whose type is the
/// signature as a method's; tried says which matched.
const FunctionDef* FindOverloadOfType(const OverloadNode& set, bpType signature, bool* asMethod) {
  *asMethod = false;
  if (const FunctionDef* found = OverloadNode::FindByType(set, signature)) return found;
  signature.kind = kMemFuncPtrKind;
  *asMethod = true;
  return OverloadNode::FindByType(set, signature);
}

/// A stored count can be anything; a block repeats at most this many pins.
constexpr int32_t kMaxRepeatedPins = 4096;

/// How many times the block type repeats its pins for the count: at least least, at most
/// kMaxRepeatedPins, with a warning where the count is cut.
size_t RepeatCount(int32_t count, int32_t least, int32_t blockType) {
  if (count > kMaxRepeatedPins) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"Block of type %d: its count %d is cut to %d repeated pins", blockType, count,
                 kMaxRepeatedPins);
    return kMaxRepeatedPins;
  }
  return static_cast<size_t>(std::max(count, least));
}

void LogMemberNames(const ClassDef& definition) {
  if (gLogLevel < kLogInfo) return;
  for (int32_t bucket = 0; bucket < definition.members.BucketCount(); ++bucket)
    for (auto* entry = definition.members.BucketHead(bucket); entry; entry = entry->next)
      LogTypeError(kLogInfo, L"%s", entry->key, std::string());
}

}  // namespace

void bpBlock::BuildPins() {
  inputs.clear();
  outputs.clear();
  if (BuildFixedPins()) return;
  if (blockType == 15 || blockType == 17 || blockType == 18 || blockType == 21) {
    inputs.push_back(Flow());
    outputs.push_back(Flow());
  }
  // Resolution errors only leave the type without a definition, and the member-based pins out.
  VariablesStack context;
  classType = ParseTypeString(className);
  classType.Resolve(context, nullptr);
  const ClassDef* definition = classType.definition;
  switch (blockType) {
    case 6: BuildMemberPins(definition, true, context); break;
    case 7: BuildMemberPins(definition, false, context); break;
    case 13: BuildIndexPins(definition, context); break;
    case 16:
    case 17: BuildFunctionValuePins(context); break;
    case 25: BuildLoopPins(definition, context); break;
    case 1: case 2: case 3: case 4: case 5: case 9: case 10: case 11: case 12: case 18: case 20: case 21:
    case 22: case 26: case 27: case 29: case 30: BuildClassPins(context); break;
    default: BuildCallPins(definition, context); break;
  }
}

bool bpBlock::BuildFixedPins() {
  switch (blockType) {
    case 0: outputs.assign(RepeatCount(count, 0, blockType), Link()); return true;
    case 8:
      inputs.assign(RepeatCount(count, 1, blockType), Pin(bpType(kStringKind)));
      outputs = {Pin(bpType(kStringKind))};
      return true;
    case 19:
      inputs = {Flow(), Pin(bpType(kBoolKind), "if")};
      outputs = {Flow(), Flow("true"), Flow("false")};
      return true;
    case 23:
    case 31: inputs = {Flow()}; return true;
    case 24:
      inputs = {Flow(), Pin(bpType(kBoolKind), "cond")};
      outputs = {Flow(), Flow("do")};
      return true;
    case 28:
      inputs = {Pin(bpType(kIntKind), "from"), Pin(bpType(kIntKind), "to")};
      outputs = {Pin(bpType(kRangeKind))};
      return true;
    default: return false;
  }
}

void bpBlock::BuildClassPins(VariablesStack& context) {
  const bpPin self = Pin(classType);
  switch (blockType) {
    case 1: inputs = {Link()}; outputs = {Flow()}; break;
    case 2: inputs = {Link()}; break;
    case 3:
      inputs = {Link(), Pin(classType, "value")};
      outputs = {Pin(bpType(kInferKind), "get"), Pin(bpType(kInferKind), "set")};
      break;
    case 4: inputs = {Link(), Pin(classType, "value")}; break;
    case 5: outputs = {self}; break;
    case 9: inputs = {Pin(ObjectType())}; outputs = {Pin(bpType(kBoolKind))}; break;
    case 10: {
      bpType target = ObjectType();
      if (!funcText.empty()) {
        target = ParseTypeString(funcText);
        target.Resolve(context, nullptr);
      }
      inputs = {Pin(target)};
      outputs = {self};
      break;
    }
    case 11: inputs = {self, self}; outputs = {self}; break;
    case 12:
    case 29: {
      // A collection of any gets arguments of any: the pins use them, classType stays as resolved.
      bpType collection = classType;
      const size_t arguments = blockType == 12 ? 1 : 2;
      if (collection.kind == kAnyKind) collection.templateArgs.assign(arguments, bpType(kAnyKind));
      for (size_t i = 0, repeat = RepeatCount(count, 1, blockType); i < repeat; ++i)
        for (size_t k = 0; k < arguments; ++k)
          inputs.push_back(Pin(k < collection.templateArgs.size() ? collection.templateArgs[k] : bpType(kAnyKind)));
      outputs = {Pin(collection)};
      break;
    }
    case 18: inputs.push_back(self); break;
    case 20:
      inputs = {Flow()};
      if (classType.kind != kVoidKind) inputs.push_back(self);
      break;
    case 21: inputs.push_back(self); inputs.push_back(self); break;
    case 22: outputs = {self, Flow()}; break;
    case 26:
      inputs = {Flow(), Pin(bpType(kBoolKind), "while")};
      outputs = {Flow(), Flow("var"), Flow("incr"), Flow("do")};
      break;
    case 27: {
      const size_t repeat = RepeatCount(count, 1, blockType);
      inputs = {Flow(), Pin(classType, "on")};
      inputs.insert(inputs.end(), repeat, self);
      outputs = {Flow(), Flow("default")};
      outputs.insert(outputs.end(), repeat, Flow());
      break;
    }
    case 30:
      inputs = {Pin(bpType(kBoolKind), "isA"), Pin(classType, "A"), Pin(classType, "B")};
      outputs = {self};
      break;
    default: break;
  }
}

// Types 6 (with the object as input) and 7 (without).
void bpBlock::BuildMemberPins(const ClassDef* definition, bool withObject, VariablesStack& context) {
  if (!definition) return BuildCallPins(definition, context);
  const INode* member = FirstOverload(FindMember(definition, funcText));
  if (!withObject) {
    if (member && member->GetType()) outputs.push_back(Pin(*member->GetType()));
    return;
  }
  inputs.push_back(Pin(classType));
  if (!member || !member->GetType()) {
    outputs.push_back(Pin(bpType(kVoidKind)));
    return;
  }
  bpType type = *member->GetType();
  if (member->kind == kFunctionDefNode && type.kind == kMemFuncPtrKind) {
    // The object is bound: what is left is a closure over the other parameters.
    if (!type.templateArgs.empty()) type.templateArgs.erase(type.templateArgs.begin());
    type.kind = kClosureKind;
  }
  outputs.push_back(Pin(type));
}

// Type 13: the class's IndexInt, IndexString, IndexObject... for the index type in funcText.
void bpBlock::BuildIndexPins(const ClassDef* definition, VariablesStack& context) {
  if (!definition) return BuildCallPins(definition, context);
  const bpType index = ParseTypeString(funcText);
  std::string name = "Index";
  name += index.kind == kClassKind || index.kind == kArrayKind ? "object" : index.ToString(false);
  if (name.size() > 5) name[5] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])));
  const INode* member = FindMember(definition, name);
  if (!member || member->kind != kFunctionDefNode) return BuildCallPins(definition, context);
  const std::vector<bpType>& signature = *CalleeOf(member).signature;
  if (signature.empty()) return;
  outputs.push_back(Pin(signature.back()));
  for (size_t k = 0; k + 1 < signature.size(); ++k) inputs.push_back(Pin(signature[k]));
}

// Type 25: a loop over the elements of the value.
void bpBlock::BuildLoopPins(const ClassDef* definition, VariablesStack& context) {
  const INode* enumerator = FirstOverload(FindMember(definition, "GetEnumerator"));
  const INode* indexer = enumerator ? nullptr : FirstOverload(FindMember(definition, "Index"));
  if (const INode* member = enumerator ? enumerator : indexer) {
    if (const bpType* element = LastTypeArgument(member->GetType())) elementType = *element;
  } else if (classType.kind == kRangeKind) {
    elementType = bpType(kIntKind);
    elementType.Resolve(context, nullptr);
  } else if (classType.kind == kArrayKind && !classType.templateArgs.empty()) {
    elementType = classType.templateArgs.front();
    elementType.Resolve(context, nullptr);
  }
  inputs = {Flow(), Pin(classType, "value")};
  outputs = {Flow(), Flow("foreach")};
  // The loop variable's name; push_back spares GCC 12 a false -Wrestrict on assigning "i".
  if (funcText.empty()) funcText.push_back('i');
}

// Types 16 (with the result) and 17 (a statement): calling a function value.
void bpBlock::BuildFunctionValuePins(VariablesStack& context) {
  bpType function = ParseTypeString(funcText);
  function.Resolve(context, nullptr);
  inputs.push_back(Pin(function, "func"));
  if (function.kind == kAnyKind || function.templateArgs.empty()) return;
  const bpType& result = function.templateArgs.back();
  if (result.kind != kVoidKind && blockType == 16) outputs.push_back(Pin(result));
  for (size_t k = 0; k + 1 < function.templateArgs.size(); ++k) inputs.push_back(Pin(function.templateArgs[k]));
}

// Types 14, 15 and every other number: a call of a function, method or constructor of the class.
void bpBlock::BuildCallPins(const ClassDef* definition, VariablesStack& context) {
  bpType signature = ParseSignature(funcText);
  signature.Resolve(context, nullptr);
  if (!definition) return;
  const INode* function = nullptr;
  size_t skip = 0;
  if (funcText.starts_with(".ctor(")) {
    if (!definition->constructors || definition->constructors->kind != kOverloadNode) return;
    bool asMethod = false;
    function = FindOverloadOfType(static_cast<const OverloadNode&>(*definition->constructors), signature, &asMethod);
    // A constructor matched as a method has its "this" among the signature types.
    skip = asMethod ? 1 : 0;
  } else {
    const INode* member = FindMember(definition, TypeNameById(signature.nameId));
    if (!member) member = FindMember(definition, funcText);
    if (!member) return LogMemberNames(*definition);
    if (member->kind == kOverloadNode) {
      bool asMethod = false;
      function = FindOverloadOfType(static_cast<const OverloadNode&>(*member), signature, &asMethod);
    } else {
      function = member;
    }
  }
  const TCallee callee = CalleeOf(function);
  if (!callee.signature) return;
  const bpType* result = LastTypeArgument(&signature);
  if (result && result->kind != kVoidKind && blockType != 15 && !callee.signature->empty())
    outputs.push_back(Pin(callee.signature->back()));
  for (size_t k = skip; k + 1 < callee.signature->size(); ++k)
    inputs.push_back(bpPin{ParameterName(*callee.parameters, k), (*callee.signature)[k]});
}
