// The listing of the built-in descriptor table and of the classes its registration made.
#include "script/ast/tools/oxtree_descriptors.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/routine_words.h"
#include "script/builtins/native_descriptors.h"
#include "script/builtins/native_registration.h"
#include "script/builtins/type_code_table.h"

#include <dlfcn.h>

#include <string>
#include <vector>

namespace {

/// Names in record order, repeated names counted as forms: "Init*2".
template <typename Record>
std::string NamesWithForms(const Record* records) {
  std::string text;
  std::string last;
  int forms = 0;
  // Writes out the run of equal names that has just ended. An empty last means that no run has
  // started yet.
  auto flush = [&] {
    if (last.empty()) return;
    text += ' ' + last;
    if (forms > 1) text += '*' + std::to_string(forms);
  };
  // The list ends at a record whose name is null, and a null list gives an empty text.
  for (const Record* record = records; record && record->name; ++record) {
    // Only neighbours are merged: Init, Init, Copy gives " Init*2 Copy", while Init, Copy, Init
    // keeps three separate names.
    if (last == record->name) {
      ++forms;
      continue;
    }
    flush();
    last = record->name;
    forms = 1;
  }
  // The last run is still pending when the loop ends and would be missing without this.
  flush();
  return text;
}

/// What the registration made of a type: its constructors and methods.
const ClassDef* RegisteredClass(const std::string& name) {
  // A name that belongs to a basic type gives a kind of 0 or more and is looked up by that kind;
  // any other name is looked up in the library classes. Null means the type is in neither place,
  // which RegisteredCounts reports.
  const int32_t kind = BasicTypeKind(name);
  if (kind >= 0) {
    auto* found = BasicTypeClasses().Find(kind);
    return found ? found->value : nullptr;
  }
  auto* found = LibraryClasses().Find(name);
  return found ? found->value : nullptr;
}

std::string RegisteredCounts(const NativeTypeRecord& type) {
  const ClassDef* made = RegisteredClass(type.name);
  if (!made) return " (not registered)";
  // A class without constructors counts 0; otherwise each overload counts as one.
  const size_t constructors = made->constructors ? static_cast<OverloadNode&>(*made->constructors).overloads.size() : 0;
  return " [" + std::to_string(constructors) + " constructors, " + std::to_string(made->methods.size()) + " methods, " +
         std::to_string(made->interfaceMethods.size()) + " hooks, " + std::to_string(made->properties.size()) +
         " properties, " + std::to_string(made->fields.size()) + " fields]";
}

std::string RoutineText(uintptr_t word, uint8_t isVirtual) {
  // Has to be tested first: for a virtual method the word is a slot offset, and the tests below
  // would read that number as something else.
  if (isVirtual) return "slot offset " + std::to_string(word);
  if (IsInstructionWord(word)) return "instruction " + std::to_string(word);
  if (IsPseudoOperationWord(word)) return "operation " + std::to_string(word);
  // Library functions (the Math forms) are named; the table's own natives are not exported.
  Dl_info symbol;
  // The lookup can succeed for an address that has no symbol name, so both are tested before the
  // name is used.
  if (dladdr(reinterpret_cast<void*>(word), &symbol) && symbol.dli_sname) return std::string("native ") + symbol.dli_sname;
  return "native";
}

std::string CodeText(TypeCode code) {
  const std::string text = TypeCodeText(code);
  // Puts "ref " in front only when the type is a reference and its text does not start that way
  // already, so the word is not doubled. The rfind call with position 0 looks at the start of the
  // text alone.
  return TypeOfCode(code).isRef && text.rfind("ref ", 0) != 0 ? "ref " + text : text;
}

std::string Signature(const NativeMethodRecord& method) {
  std::string text = method.name;
  text += '(';
  // The parameters end at the first null name or at kMaxNativeParams, so a full array needs no end
  // mark. The bound is tested before the element is read. Two parameters give the form "name(a: T,
  // b: U) -> R".
  for (int i = 0; i < kMaxNativeParams && method.params[i].name; ++i) {
    if (i) text += ", ";
    text += method.params[i].name + std::string(": ") + CodeText(method.params[i].type);
  }
  return text + ") -> " + CodeText(method.result);
}

}  // namespace

std::string DescriptorSummary() {
  // Registration has to run before the listing, because the counts per type are read from the
  // classes it makes. The refusals it returns are kept for the end of the text.
  const std::vector<std::string> refusals = RegisterNativeTypes();
  std::string out = "kind names " + std::to_string(NativeKindNames().size()) + "\n";
  // Only the low byte of the kind is printed, so 0x105 would show as 5.
  for (const NativeKindName& name : NativeKindNames())
    out += "  " + std::string(name.name) + ' ' + std::to_string(name.kind & 0xFF) + '\n';
  out += "enums " + std::to_string(NativeEnums().size()) + "\n";
  for (const NativeEnumRecord& record : NativeEnums()) {
    std::string items;
    int count = 0;
    // Items run up to one with a null name. Text and count are gathered in one pass because the
    // count is printed ahead of the items.
    for (const NativeEnumItem* item = record.items; item->name; ++item, ++count)
      items += ' ' + std::string(item->name) + ' ' + std::to_string(item->value);
    out += "  " + std::string(record.name) + ": " + std::to_string(count) + " items:" + items + '\n';
  }
  out += "types " + std::to_string(NativeTypeTable().size()) + "\n";
  for (const NativeTypeRecord& type : NativeTypeTable()) {
    out += "  " + std::string(type.name);
    // A size of zero or less is left out.
    if (type.size > 0) out += " (size " + std::to_string(type.size) + ")";
    out += RegisteredCounts(type) + '\n';
    // A type without a list gets no line for it, here and for properties and fields below.
    if (type.methods) out += "    methods:" + NamesWithForms(type.methods) + '\n';
    if (type.properties) out += "    properties:" + NamesWithForms(type.properties) + '\n';
    if (type.fields) out += "    fields:" + NamesWithForms(type.fields) + '\n';
  }
  out += "type codes " + std::to_string(TypeCodeTable().size()) + "\n";
  // Goes through the codes by number up to kTypeCodeCount, while the heading above gives the size
  // of the table.
  for (int code = 0; code < kTypeCodeCount; ++code)
    out += "  " + std::to_string(code) + ' ' + CodeText(static_cast<TypeCode>(code)) + '\n';
  out += "refused " + std::to_string(refusals.size()) + "\n";
  for (const std::string& refusal : refusals) out += "  " + refusal + '\n';
  return out;
}

// Reads the descriptor records alone and registers nothing, so it needs no earlier call. Overloads
// get a line each here, where the summary folds neighbours of the same name into one.
std::string DescriptorListing() {
  std::string out;
  for (const NativeTypeRecord& type : NativeTypeTable()) {
    out += std::string(type.name) + '\n';
    for (const NativeMethodRecord* method = type.methods; method && method->name; ++method)
      out += "  " + Signature(*method) + (method->isStatic ? " static" : "") + " = " +
             RoutineText(method->routine, method->isVirtual) + '\n';
    for (const NativePropertyRecord* property = type.properties; property && property->name; ++property)
      out += "  property " + std::string(property->name) + ": " + CodeText(property->type) +
             (property->isStatic ? " static" : "") + (property->setter ? " settable" : "") + '\n';
    for (const NativeFieldRecord* field = type.fields; field && field->name; ++field)
      out += "  field " + std::string(field->name) + ": " + CodeText(field->type) + " at " +
             std::to_string(field->offset) + '\n';
  }
  return out;
}
