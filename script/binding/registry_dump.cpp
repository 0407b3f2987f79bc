// One line per class, member, enum item and global symbol.
#include "script/binding/registry_dump.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/binding/global_functions.h"
#include "script/binding/registration_parts.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Turns the registries into one string that does not depend on the order of hash buckets.
// DumpEngineRegistry copies each registry into a std::map, which sorts it by key, then writes
// basic kinds, library classes, enums and globals in turn. ClassText writes a class with its
// members and leaves the signatures to FunctionLine and Parameters. Members and enum items keep
// their stored order, so registering the same methods in another order changes the text.
template <class Map, class Fn>
void EachEntry(const Map& map, Fn fn) {
  for (int32_t bucket = 0; bucket < map.BucketCount(); ++bucket)
    for (auto* entry = map.BucketHead(bucket); entry; entry = entry->next) fn(*entry);
}

std::string Parameters(const bpType& functionType, bool withResult) {
  std::string text = "(";
  // A function type lists its result last, so a type holding int, string and void has two
  // parameters to print. The test for empty keeps 0 - 1 from wrapping round to a huge size_t.
  const size_t count = functionType.templateArgs.size() - (withResult && !functionType.templateArgs.empty() ? 1 : 0);
  for (size_t i = 0; i < count; ++i) text += (i ? ", " : "") + functionType.templateArgs[i].ToString();
  return text + ")";
}

std::string FunctionLine(const char* what, const FunctionDef& function) {
  std::string line = std::string("  ") + what + " " + (function.name.empty() ? "(unnamed)" : function.name);
  const std::vector<bpType>& types = function.functionType.templateArgs;
  // Parameters left out the last type, the result, which is added here; a type with no entries at
  // all reads as void.
  line += Parameters(function.functionType, true) + " : " + (types.empty() ? std::string("void") : types.back().ToString());
  if (function.isStatic) line += " static";
  if (function.functionKind == kNativeMethodFunction) line += " receiver";
  if (function.isVirtual) line += " virtual";
  return line + "\n";
}

std::string ClassText(const std::string& key, const ClassDef& definition) {
  std::string text = "class " + key;
  // A resolved base is preferred. Without one, only the first of the base names is shown, marked
  // as unresolved.
  if (definition.baseClass) text += " : " + definition.baseClass->Name();
  else if (!definition.baseNames.empty()) text += " : " + definition.baseNames.front() + " (unresolved)";
  if (definition.isStruct) text += " value " + std::to_string(definition.structSize);
  if (definition.isInterface) text += " interface";
  if (!definition.interfaceMethods.empty()) text += " abstract";
  if (definition.pobjectBase) text += " native-pointer";
  if (IsListClass(definition)) text += " list";
  // Only -2 means that no table was recorded, so the game's class does print "table -1".
  if (ClassTableId(definition) != -2) text += " table " + std::to_string(ClassTableId(definition));
  text += "\n";
  for (const NodePtr& node : definition.fields) {
    const auto& field = static_cast<const VariableDef&>(*node);
    text += "  field " + field.name + " : " + (field.type ? field.type->ToString() : "var") + "\n";
  }
  for (const NodePtr& node : definition.properties) {
    const auto& property = static_cast<const FieldDef&>(*node);
    text += "  property " + property.name + " : " + property.type.ToString() + (property.isReadOnly ? " get" : " get set");
    if (property.isStatic) text += " static";
    // A bound argument of -1 means there is none; a property bound to 12 ends in "field 12".
    if (property.boundArgument != -1) text += " field " + std::to_string(property.boundArgument);
    text += "\n";
  }
  // The kind is checked before the cast, as the node's type is known only by it. The empty set
  // that NewLibraryClass makes adds no lines.
  if (definition.constructors && definition.constructors->kind == kOverloadNode)
    for (const NodePtr& node : static_cast<const OverloadNode&>(*definition.constructors).overloads)
      if (node && node->kind == kFunctionDefNode) text += FunctionLine("constructor", static_cast<const FunctionDef&>(*node));
  if (definition.destructor && definition.destructor->kind == kFunctionDefNode) text += "  destructor\n";
  for (const NodePtr& node : definition.methods)
    if (node && node->kind == kFunctionDefNode) text += FunctionLine("method", static_cast<const FunctionDef&>(*node));
  // Global functions belong to no class in this text; they are listed under the Array extension
  // class, which is recognised by address, not by name.
  if (&definition == &ArrayExtensionClass())
    for (const FunctionDef* function : GlobalFunctionList()) text += FunctionLine("function", *function);
  for (const NodePtr& node : definition.interfaceMethods) {
    const auto& method = static_cast<const IFunctionDef&>(*node);
    // The result is read from returnType, but functionType holds it as its last entry too, so it
    // still has to be left out of the parameters.
    text += "  abstract " + method.name + Parameters(method.functionType, true) + " : " + method.returnType.ToString() + "\n";
  }
  return text;
}

}  // namespace

std::string DumpEngineRegistry() {
  std::map<std::string, const ClassDef*> classes;
  EachEntry(LibraryClasses(), [&classes](auto& entry) {
    // Null entries and array classes are skipped. The registry's key is used, not the definition's
    // own name, so a class shows under the name that scripts look up.
    if (entry.value && !entry.value->isArray) classes[entry.key] = entry.value;
  });
  std::map<int32_t, const ClassDef*> kinds;
  BasicTypeClasses().ForEach([&kinds](auto& node) { kinds[node.key] = node.value; });
  std::string text;
  // These are sorted by kind number and, having no name as key, take the name from the definition.
  for (const auto& [kind, definition] : kinds)
    if (definition) text += "kind " + std::to_string(kind) + " " + ClassText(definition->Name(), *definition);
  for (const auto& [name, definition] : classes) text += ClassText(name, *definition);
  std::map<std::string, const EnumDef*> enums;
  EachEntry(GlobalEnums(), [&enums](auto& node) { enums[node.key] = node.value; });
  for (const auto& [name, definition] : enums) {
    text += "enum " + name + "\n";
    for (const EnumEntry& entry : definition->entries) text += "  item " + entry.name + " = " + std::to_string(entry.value) + "\n";
  }
  std::map<std::string, std::string> globals;
  // Only the type is kept: addresses can change from run to run and would spoil a line-by-line
  // comparison.
  EachEntry(GlobalVariables(), [&globals](auto& node) { globals[node.key] = node.value.type.ToString(); });
  for (const auto& [name, type] : globals) text += "global " + name + " : " + type + "\n";
  return text;
}
