// Prints what resolution and layout made of a stream's classes.
#include "script/ast/tools/oxtree_classes.h"

#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/tools/oxtree_check.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"

#include <algorithm>
#include <vector>

namespace {

// Turns what a check run left in a stream's definitions into text listings. Each public function
// sets an inspect hook and calls CheckTreeStream, which runs the hook after the definitions and
// top-level blocks are checked and while the run's context still exists. The hook walks the
// records in stream order, and the Append helpers add their lines to the one string the caller
// passed. The check's reports are appended after the call returns, so they follow the listing and
// are there even when the result is false.
const char* TableOf(const ClassDef& definition, const VariablesStack& context) {
  const std::string& name = definition.Name();
  // A matching name is not enough: the entry must point to this very definition. A class whose
  // name is held by another definition is therefore "none", and one found in both tables counts as
  // "local".
  if (auto* local = context.localClasses.Find(name); local && local->value == &definition) return "local";
  if (auto* library = LibraryClasses().Find(name); library && library->value == &definition) return "library";
  return "none";
}

void AppendFunction(std::string& out, const char* label, const FunctionDef& function) {
  // Parameters are listed too: a struct type prints without its "ref ".
  std::string parameters;
  for (const NodePtr& each : function.parameters) {
    // The kind test makes the cast below valid. The separator depends on the text gathered so far,
    // so a skipped entry leaves no stray comma.
    if (!each || each->kind != kParamNode) continue;
    const auto& parameter = static_cast<const bpParam&>(*each);
    if (!parameters.empty()) parameters += ", ";
    if (parameter.type.isRef) parameters += "ref ";
    parameters += parameter.type.ToString(true) + " " + parameter.name;
  }
  out += "  ";
  out += label;
  // A function without a name goes straight from its label to its type, with no double space.
  if (!function.name.empty()) {
    out += ' ';
    out += function.name;
  }
  out += ' ';
  out += function.functionType.ToString();
  out += " (" + parameters + ")\n";
}

void AppendFunctions(std::string& out, const char* label, const NodeList& functions) {
  for (const NodePtr& node : functions)
    if (node && node->kind == kFunctionDefNode) AppendFunction(out, label, static_cast<const FunctionDef&>(*node));
}

/// Each property with its accessors, as resolution named and typed them.
void AppendProperties(std::string& out, const NodeList& properties) {
  for (const NodePtr& node : properties) {
    // Entries that are null or of another kind are passed over, since the cast below needs a
    // FieldDef.
    if (!node || node->kind != kFieldDefNode) continue;
    const auto& property = static_cast<const FieldDef&>(*node);
    out += "  property " + property.name + " " + property.type.ToString() + "\n";
    // The labels carry two spaces of their own on top of the two AppendFunction writes, so
    // accessors stand four deep under their property. A missing accessor is null and gets no line.
    for (const auto& [label, accessor] : {std::pair{"  getter", property.Getter()}, std::pair{"  setter", property.Setter()}})
      if (accessor) AppendFunction(out, label, *accessor);
  }
}

// Collects the keys by walking every bucket's chain, then sorts them so that the text does not
// depend on bucket order. Each name gets a space in front, so the result can follow a label
// directly: keys "b" and "a" give " a b", and an empty table gives an empty string.
std::string SortedNames(const TIndexedNameTable<INode*>& table) {
  std::vector<std::string> names;
  for (int32_t bucket = 0; bucket < table.BucketCount(); ++bucket)
    for (auto* entry = table.BucketHead(bucket); entry; entry = entry->next) names.push_back(entry->key);
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += " " + name;
  return text;
}

void AppendClass(std::string& out, const ClassDef& definition, const VariablesStack& context) {
  out += "class " + definition.Name() + " " + TableOf(definition, context) + "\n";
  if (definition.baseClass) out += "  base " + definition.baseClass->Name() + "\n";
  for (const ClassDef* each : definition.interfaces) out += "  interface " + each->Name() + "\n";
  // Constructor lines are written only when the node is an OverloadNode, as the cast needs; the
  // overloads keep their stored order.
  if (definition.constructors && definition.constructors->kind == kOverloadNode)
    AppendFunctions(out, "constructor", static_cast<const OverloadNode&>(*definition.constructors).overloads);
  AppendFunctions(out, "method", definition.methods);
  // A native class gets no property lines.
  if (!definition.isNative) AppendProperties(out, definition.properties);
  const std::string members = SortedNames(definition.members);
  if (!members.empty()) out += "  members" + members + "\n";
  // An array class also lists the members of the shared array extension class, on a line of its
  // own and only when that class has some.
  if (definition.isArray && ArrayExtensionClass().members.Count())
    out += "  array members" + SortedNames(ArrayExtensionClass().members) + "\n";
}

/// The methods an extension declared, and the target's members with them.
void AppendExtension(std::string& out, const ExtensionDef& extension) {
  out += "extension " + extension.targetName + "\n";
  // The target class is reached through the methods' ownerClass, the last one found being kept. A
  // method without an owner is left out, and if none has one, only the heading line is printed.
  const ClassDef* target = nullptr;
  for (const NodePtr& node : extension.methods) {
    if (!node || node->kind != kFunctionDefNode) continue;
    const auto& method = static_cast<const FunctionDef&>(*node);
    if (!method.ownerClass) continue;
    target = method.ownerClass;
    out += "  method " + method.name + " " + method.functionType.ToString() + "\n";
  }
  if (target) out += "  members" + SortedNames(target->members) + "\n";
}

void AppendEnum(std::string& out, const EnumDef& definition) {
  out += "enum " + TypeNameById(definition.nameId);
  for (const EnumEntry& entry : definition.entries) out += " " + entry.name + "=" + std::to_string(entry.value);
  out += "\n";
}

void AppendLayout(std::string& out, const ClassDef& definition) {
  if (!definition.templateParams.empty()) return;  // only instances are laid out
  // Structs and classes keep their stored size in different fields. It is printed next to what
  // ComputeSize gives, so a difference between the two can be seen in the listing.
  const int32_t size = definition.isStruct ? definition.structSize : definition.instanceSize;
  out += std::string(definition.isStruct ? "struct " : "class ") + definition.Name() + " size " + std::to_string(size) +
         " computed " + std::to_string(definition.ComputeSize(true)) + "\n";
  // Interfaces and offsets are paired by index, and the loop stops at the end of the shorter list.
  for (size_t i = 0; i < definition.interfaces.size() && i < definition.interfaceOffsets.size(); ++i)
    out += "  interface " + definition.interfaces[i]->Name() + " at " + std::to_string(definition.interfaceOffsets[i]) + "\n";
  for (const NodePtr& node : definition.fields) {
    if (!node || node->kind != kVariableDefNode) continue;
    const auto& field = static_cast<const VariableDef&>(*node);
    // The offset is printed as stored, for static fields too; a field without a type shows size 0.
    out += std::string(field.isStatic ? "  static " : "  field ") + field.name + " at " + std::to_string(field.offset) +
           " size " + std::to_string(field.type ? FieldSize(*field.type) : 0) + "\n";
  }
}

// A null slot reads "empty", and the destructor test comes before the name is used. A method Draw
// owned by Shape gives "Shape.Draw"; without an owner it is just "Draw".
std::string SlotName(const FunctionDef* function) {
  if (!function) return "empty";
  if (function->functionKind == kDestructorFunction) return "destructor";
  return (function->ownerClass ? function->ownerClass->Name() + "." : std::string()) + function->name;
}

std::string SlotList(const std::vector<FunctionDef*>& slots) {
  std::string text;
  for (const FunctionDef* function : slots) text += (text.empty() ? "" : ", ") + SlotName(function);
  return "[" + text + "]";
}

void AppendVirtualTables(std::string& out, ClassDef& definition) {
  if (!definition.templateParams.empty() || definition.isStruct) return;
  // An interface lists the slot number of each of its methods and returns before any table is
  // allocated for it.
  if (definition.isInterface) {
    out += "interface " + definition.Name();
    for (const NodePtr& node : definition.interfaceMethods)
      if (node && node->kind == kIFunctionDefNode) {
        const auto& method = static_cast<const IFunctionDef&>(*node);
        out += " " + method.name + " " + std::to_string(method.slot);
      }
    out += "\n";
    return;
  }
  // Has to come before the slot lists and interface tables are read below. It works on the class
  // itself, which is why the definition is not const here.
  definition.AllocateVirtualTables();
  out += "class " + definition.Name() + " slots " + SlotList(definition.virtualFunctions) + "\n";
  for (size_t i = 0; i < definition.interfaces.size() && i < definition.interfaceTables.size(); ++i)
    out += "  interface " + definition.interfaces[i]->Name() + " " + SlotList(definition.interfaceTables[i]) + "\n";
  // Both the hierarchy and its entries pointer may be null; the line is then left out altogether.
  if (!definition.hierarchy || !definition.hierarchy->entries) return;
  out += "  hierarchy";
  HierarchyEntry** entries = *definition.hierarchy->entries;
  for (uint64_t i = 0; i < definition.hierarchy->count; ++i) {
    const HierarchyEntry& entry = *entries[i];
    out += std::string(" ") + (entry.info && entry.info->name ? entry.info->name : "?");
    // Only a nonzero offset is shown: an entry at 16 ends in "@16", while one at 0 is the bare
    // name.
    if (entry.offset) {
      out += '@';
      out += std::to_string(entry.offset);
    }
  }
  out += "\n";
}

}  // namespace

bool VirtualTablesOfStream(TreeStream& stream, std::string& out, std::string& error) {
  std::string report;
  StreamCheckHooks hooks;
  hooks.inspect = [&](VariablesStack&) {
    for (const NodePtr& record : stream.records)
      if (record && record->kind == kClassDefNode) AppendVirtualTables(out, static_cast<ClassDef&>(*record));
  };
  const bool closed = CheckTreeStream(stream, ERunOrigin::StoredTrees, report, error, hooks);
  out += report;
  return closed;
}

bool ResolveTreeStream(TreeStream& stream, ERunOrigin origin, std::string& out, std::string& error) {
  // The list of made classes is global and may already hold entries, so its length is taken before
  // the check. With 5 before and 7 after, the hook lists indices 5 and 6.
  const size_t madeBefore = GlobalDefinitions().madeClasses.size();
  StreamCheckHooks hooks;
  // Steps are written while the check is running, so they stand before the class listings that the
  // inspect hook adds.
  hooks.log = [&out](const std::string& step) { out += step + "\n"; };
  hooks.inspect = [&](VariablesStack& context) {
    for (const NodePtr& record : stream.records) {
      if (record && record->kind == kClassDefNode) AppendClass(out, static_cast<const ClassDef&>(*record), context);
      if (record && record->kind == kEnumDefNode) AppendEnum(out, static_cast<const EnumDef&>(*record));
      if (record && record->kind == kExtensionDefNode) AppendExtension(out, static_cast<const ExtensionDef&>(*record));
    }
    const NodeList& made = GlobalDefinitions().madeClasses;
    for (size_t i = madeBefore; i < made.size(); ++i) AppendClass(out, static_cast<const ClassDef&>(*made[i]), context);
    // These classes are held by the run's context, so they have to be listed inside the hook.
    for (const NodePtr& each : context.runClasses) AppendClass(out, static_cast<const ClassDef&>(*each), context);
  };
  std::string report;
  const bool closed = CheckTreeStream(stream, origin, report, error, hooks);
  out += report;
  return closed;
}

bool LayoutTreeStream(TreeStream& stream, std::string& out, std::string& error) {
  std::string report;
  StreamCheckHooks hooks;
  hooks.inspect = [&](VariablesStack&) {
    for (const NodePtr& record : stream.records)
      if (record && record->kind == kClassDefNode) AppendLayout(out, static_cast<const ClassDef&>(*record));
  };
  const bool closed = CheckTreeStream(stream, ERunOrigin::StoredTrees, report, error, hooks);
  out += report;
  return closed;
}
