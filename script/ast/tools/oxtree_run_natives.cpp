// Operator methods, conversions and text forms of int, long, float, double and bool from the
// descriptor table, its string, wstring and char, Math.Sqrt, and print functions.
#include "script/ast/tools/oxtree_run_natives.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/routine_words.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/type_names.h"
#include "script/builtins/native_descriptors.h"
#include "script/builtins/native_registration.h"
#include "script/builtins/script_strings.h"
#include "script/builtins/type_code_table.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

size_t ParameterCount(const NativeMethodRecord& entry) {
  size_t count = 0;
  while (count < kMaxNativeParams && entry.params[count].name) ++count;
  return count;
}

/// The record's conversions ("Init" with an inline word) as constructors of the members
/// class, once.
void GiveConversion(ClassDef& members, const NativeMethodRecord& entry) {
  if (!members.constructors) members.constructors = MakeNode<OverloadNode>();
  auto& set = static_cast<OverloadNode&>(*members.constructors);
  void* code = reinterpret_cast<void*>(entry.routine);
  for (const NodePtr& overload : set.overloads)
    if (overload && overload->kind == kFunctionDefNode && static_cast<FunctionDef&>(*overload).nativeEntry == code &&
        static_cast<FunctionDef&>(*overload).functionType.templateArgs.front() == TypeOfCode(entry.params[0].type))
      return;
  Owned<FunctionDef> conversion = MakeNative(entry.name, code, TypeOfCode(entry.result), {TypeOfCode(entry.params[0].type)});
  conversion->isStatic = 1;
  conversion->ownerClass = &members;
  set.overloads.push_back(std::move(conversion));
}

/// A method of the basic type's members class for each operator of the descriptor table's
/// record, emitted inline from its routine word; an existing stand-in entry takes the word.
/// The text forms (ToString) replace the stand-in's forms with as many parameters.
void GiveOperators(const NativeTypeRecord& record, uint8_t kind) {
  auto* found = BasicTypeClasses().Find(kind);
  if (!found || !found->value) return;
  ClassDef& members = *found->value;
  for (const NativeMethodRecord* entry = record.methods; entry && entry->name; ++entry) {
    const bool text = std::string(entry->name) == "ToString" && IsAddressWord(entry->routine);
    if (entry->isStatic && std::string(entry->name) == "Init" && IsInlineWord(entry->routine)) GiveConversion(members, *entry);
    if (entry->isStatic || (!IsInlineWord(entry->routine) && !text)) continue;
    void* code = reinterpret_cast<void*>(entry->routine);
    if (auto* existing = members.members.Find(entry->name)) {
      INode* member = existing->value;
      if (member && member->kind == kOverloadNode)
        for (NodePtr& overload : static_cast<OverloadNode&>(*member).overloads) {
          if (!overload || overload->kind != kFunctionDefNode) continue;
          auto& method = static_cast<FunctionDef&>(*overload);
          if (!text || method.functionType.templateArgs.size() == ParameterCount(*entry) + 1) method.nativeEntry = code;
        }
      continue;
    }
    const bpType result = TypeOfCode(entry->result);
    const bpType first = TypeOfCode(entry->params[0].type);
    if (entry->params[1].name)
      GiveNativeMethod(members, entry->name, code, result, {first, TypeOfCode(entry->params[1].type)});
    else
      GiveNativeMethod(members, entry->name, code, result, {first});
  }
}

void PrintInt(int32_t value) { std::printf("%d\n", value); }
void PrintLong(int64_t value) { std::printf("%" PRId64 "\n", value); }
// Enough digits to tell every float apart.
void PrintFloat(float value) { std::printf("%.9g\n", static_cast<double>(value)); }
void PrintDouble(double value) { std::printf("%.17g\n", value); }
void PrintBool(bool value) { std::puts(value ? "true" : "false"); }
/// The string's bytes as they are, then a line feed.
void PrintString(const void* value) {
  const std::string bytes = ScriptStringText(value);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fputc('\n', stdout);
}
double SquareRoot(double value) { return std::sqrt(value); }
float SquareRootF(float value) { return std::sqrt(value); }
double Power(double base, double exponent) { return std::pow(base, exponent); }

void GivePrint(const char* name, void* routine, uint8_t kind) {
  GlobalVariable global;
  global.type = bpType(kFuncPtrKind, bpType(kind), VoidType);
  global.address = reinterpret_cast<uintptr_t>(routine);
  GlobalVariables()[name] = global;
}

void GiveMath() {
  static Owned<ClassDef> math;
  // The engine's registration (--game) gives the whole Math of the descriptor table.
  if (auto* registered = LibraryClasses().Find("Math"); registered && registered->value && registered->value != math.get())
    return;
  if (!math) {
    math = ClassDefNative();
    auto set = MakeNode<OverloadNode>();
    auto add = [&](Owned<FunctionDef> function) {
      function->isStatic = 1;
      function->ownerClass = math.get();
      set->overloads.emplace_back(function.get());
      math->methods.push_back(std::move(function));
    };
    add(MakeNative("Sqrt", reinterpret_cast<void*>(&SquareRoot), DoubleType, {DoubleType}));
    add(MakeNative("Sqrt", reinterpret_cast<void*>(&SquareRootF), FloatType, {FloatType}));
    math->members["Sqrt"] = set.get();
    math->overloadSets.push_back(std::move(set));
    auto power = MakeNative("Pow", reinterpret_cast<void*>(&Power), DoubleType, {DoubleType, DoubleType});
    power->isStatic = 1;
    power->ownerClass = math.get();
    math->members["Pow"] = power.get();
    math->methods.push_back(std::move(power));
  }
  math->nameId = InternTypeName("Math");
  LibraryClasses()["Math"] = math.get();
}

}  // namespace

void RegisterTextTypes() {
  std::vector<NativeTypeRecord> texts;
  for (const NativeTypeRecord& record : NativeTypeTable())
    for (const char* name : {"string", "wstring", "char"})
      if (record.name && std::string(record.name) == name) texts.push_back(record);
  RegisterNativeTypeRecords(texts);
  InstallScriptStrings();
}

void RegisterRunNatives() {
  const std::pair<const char*, uint8_t> primitives[] = {
      {"int", kIntKind}, {"long", kLongKind}, {"float", kFloatKind}, {"double", kDoubleKind}, {"bool", kBoolKind}};
  for (const NativeTypeRecord& record : NativeTypeTable())
    for (const auto& [name, kind] : primitives)
      if (record.name && std::string(record.name) == name) GiveOperators(record, kind);
  GivePrint("print", reinterpret_cast<void*>(&PrintInt), kIntKind);
  GivePrint("printLong", reinterpret_cast<void*>(&PrintLong), kLongKind);
  GivePrint("printFloat", reinterpret_cast<void*>(&PrintFloat), kFloatKind);
  GivePrint("printDouble", reinterpret_cast<void*>(&PrintDouble), kDoubleKind);
  GivePrint("printBool", reinterpret_cast<void*>(&PrintBool), kBoolKind);
  GivePrint("printString", reinterpret_cast<void*>(&PrintString), kStringKind);
  GiveMath();
}
