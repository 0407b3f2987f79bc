// bpBlock: one block of a visual script as the editor of blocks sees it: its configuration
// (stored as JSON with single quotes in the block's BlockConfig), pins, connections and the
// default values of its input pins.
#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/qelobjref.h"
#include "script/ast/bp_type.h"
#include "script/frontend/block_defaults.h"

class ClassDef;
class VariablesStack;

/// A pin of TypeKind 2 carries the order of execution, one of TypeKind 1 joins a block of type 0
/// to blocks of types 1 to 4; every other pin carries a value of its type.
struct bpPin {
  std::string name;
  bpType type;
};

/// A connection from a pin of this block to a pin of another block.
struct bpConnection {
  int32_t pin = 0;
  TQelObjRef block;
  int32_t otherPin = 0;
};

/// Pin numbers: inputs from 0, outputs from this number on.
inline constexpr int32_t kFirstOutputPin = 1000;

using BlockJsonAllocator = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;

class bpBlock {
public:
  /// Reads BlockType, BlockLinks and BlockConfig of the block's data object. A configuration
  /// that is not JSON is logged as a warning naming the block and leaves the block unchanged.
  void Load(const TQelObjRef& block);
  /// Applies every element of the stored document in turn; links is BlockLinks in stored order
  /// (unresolved entries as null elements, whose connections are dropped). False, with nothing
  /// changed, when the text is not JSON.
  bool ReadConfig(const std::string& text, const TQelObjList& links);
  void ReadConfigObject(const rapidjson::Value& object, const TQelObjList& links);
  /// Rebuilds the pins from the block type, the class and func texts and the count.
  void BuildPins();
  /// The stored document: one object in an array, compact, double quotes turned to single ones
  /// (a single quote inside a text is written as \u0027). The keys of linked blocks that keys
  /// lacks are appended to it; the caller keeps it as BlockLinks.
  void SaveConfig(std::string& out, std::vector<TObjectKey>& keys) const;
  void WriteConfigObject(rapidjson::Value& object, BlockJsonAllocator& allocator, std::vector<TObjectKey>& keys) const;

  // Default values of input pins; pin indexes must name existing inputs.
  bpDefaultValue* FindDefault(int32_t pin) const;
  /// Made from the pin's type and appended when absent; none when the type has no default.
  bpDefaultValue* GetDefault(int32_t pin);
  std::string GetDefaultText(int32_t pin);
  void RefreshDefaultTexts(int32_t pin);
  bool HasEditableDefault(int32_t index) const;

  // Pins and connections; numbers below kFirstOutputPin are inputs.
  const bpPin& PinAt(int32_t number) const;
  const bpPin& InputAt(int32_t index) const { return inputs[static_cast<size_t>(index)]; }
  const bpPin& OutputAt(int32_t index) const { return outputs[static_cast<size_t>(index)]; }
  int32_t InputCount() const { return static_cast<int32_t>(inputs.size()); }
  int32_t OutputCount() const { return static_cast<int32_t>(outputs.size()); }
  const std::vector<bpPin>& Inputs() const { return inputs; }
  const std::vector<bpPin>& Outputs() const { return outputs; }
  bool IsInputConnected(int32_t number) const;
  bool IsOutputConnected(int32_t number) const;

  int32_t count = 0;  ///< repeats the pins of some block types; 0 when the document gives none
  std::vector<bpPin> inputs;
  std::vector<bpPin> outputs;
  std::vector<bpConnection> inputConnections;
  std::vector<bpConnection> outputConnections;
  std::vector<std::unique_ptr<bpDefaultValue>> defaults;
  std::string className;  ///< a type in source form
  std::string funcText;   ///< member, loop variable, type or signature, by block type
  std::vector<std::string> names;
  int32_t blockType = 0;
  bpType classType;    ///< className resolved by BuildPins
  bpType elementType;  ///< the loop variable's type of block type 25

private:
  // The pin derivations of BuildPins, by the tables of block types.
  bool BuildFixedPins();
  void BuildClassPins(VariablesStack& context);
  void BuildMemberPins(const ClassDef* definition, bool withObject, VariablesStack& context);
  void BuildIndexPins(const ClassDef* definition, VariablesStack& context);
  void BuildLoopPins(const ClassDef* definition, VariablesStack& context);
  void BuildFunctionValuePins(VariablesStack& context);
  void BuildCallPins(const ClassDef* definition, VariablesStack& context);
};
