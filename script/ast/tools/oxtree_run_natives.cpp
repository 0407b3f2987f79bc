// Operator methods of int, long, float, double and bool, Math.Sqrt, and print functions.
#include "script/ast/tools/oxtree_run_natives.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/type_names.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>

namespace {

struct TOperator {
  const char* name;
  uint64_t code;
  int arity;  ///< 1 or 2; 3 for a compound assignment and 4 for an increment, which take the target by reference
  uint8_t result;  ///< the result's kind; kVoidKind for compound assignments
};

// The operator codes of the primitive types' methods (the compiler's instruction numbers).
constexpr TOperator kIntOperators[] = {
    {"Add", 14, 2, kIntKind},  {"Sub", 18, 2, kIntKind},  {"Mul", 22, 2, kIntKind},   {"Div", 26, 2, kIntKind},
    {"Mod", 30, 2, kIntKind},  {"Band", 32, 2, kIntKind}, {"Bor", 34, 2, kIntKind},   {"Xor", 36, 2, kIntKind},
    {"Shl", 38, 2, kIntKind},  {"Shr", 40, 2, kIntKind},  {"Eq", 69, 2, kBoolKind},   {"Neq", 74, 2, kBoolKind},
    {"Le", 79, 2, kBoolKind},  {"Leq", 86, 2, kBoolKind}, {"Ge", 93, 2, kBoolKind},   {"Geq", 100, 2, kBoolKind},
    {"Neg", 10, 1, kIntKind},  {"Bnot", 1002, 1, kIntKind}, {"Inc", 1003, 4, kVoidKind},
    {"Dec", 1004, 4, kVoidKind}, {"AddAssign", 14, 3, kVoidKind},
    {"SubAssign", 18, 3, kVoidKind}, {"MulAssign", 22, 3, kVoidKind}};
constexpr TOperator kLongOperators[] = {
    {"Add", 13, 2, kLongKind}, {"Sub", 17, 2, kLongKind}, {"Mul", 21, 2, kLongKind}, {"Div", 25, 2, kLongKind},
    {"Mod", 29, 2, kLongKind}, {"Eq", 68, 2, kBoolKind},  {"Neq", 73, 2, kBoolKind}, {"Le", 78, 2, kBoolKind},
    {"Leq", 85, 2, kBoolKind}, {"Ge", 92, 2, kBoolKind},  {"Geq", 99, 2, kBoolKind}, {"Neg", 9, 1, kLongKind}};
constexpr TOperator kFloatOperators[] = {
    {"Add", 15, 2, kFloatKind}, {"Sub", 19, 2, kFloatKind}, {"Mul", 23, 2, kFloatKind}, {"Div", 27, 2, kFloatKind},
    {"Mod", 1010, 2, kFloatKind}, {"Eq", 70, 2, kBoolKind}, {"Neq", 75, 2, kBoolKind}, {"Le", 82, 2, kBoolKind},
    {"Leq", 89, 2, kBoolKind},  {"Ge", 96, 2, kBoolKind},   {"Geq", 103, 2, kBoolKind}, {"Neg", 11, 1, kFloatKind}};
constexpr TOperator kDoubleOperators[] = {
    {"Add", 16, 2, kDoubleKind}, {"Sub", 20, 2, kDoubleKind}, {"Mul", 24, 2, kDoubleKind}, {"Div", 28, 2, kDoubleKind},
    {"Mod", 1011, 2, kDoubleKind}, {"Eq", 71, 2, kBoolKind}, {"Neq", 76, 2, kBoolKind}, {"Le", 83, 2, kBoolKind},
    {"Leq", 90, 2, kBoolKind},   {"Ge", 97, 2, kBoolKind},   {"Geq", 104, 2, kBoolKind}, {"Neg", 12, 1, kDoubleKind}};
constexpr TOperator kBoolOperators[] = {
    {"And", 1005, 2, kBoolKind}, {"Or", 1006, 2, kBoolKind}, {"Not", 1007, 1, kBoolKind},
    {"Eq", 68, 2, kBoolKind},    {"Neq", 73, 2, kBoolKind},  {"Xor", 35, 2, kBoolKind}};

/// A member set of one method, made when the class lacks the name; an existing stand-in
/// entry takes the operator's code.
void GiveOperator(ClassDef& members, const TOperator& entry, uint8_t kind) {
  const bpType self(kind);
  const bpType result(entry.result);
  void* code = reinterpret_cast<void*>(static_cast<uintptr_t>(entry.code));
  if (auto* found = members.members.Find(entry.name)) {
    INode* member = found->value;
    if (member && member->kind == kOverloadNode)
      for (NodePtr& overload : static_cast<OverloadNode&>(*member).overloads)
        if (overload && overload->kind == kFunctionDefNode) static_cast<FunctionDef&>(*overload).nativeEntry = code;
    return;
  }
  if (entry.arity == 1) GiveNativeMethod(members, entry.name, code, result, {self});
  else if (entry.arity == 2) GiveNativeMethod(members, entry.name, code, result, {self, self});
  else if (entry.arity == 3) GiveNativeMethod(members, entry.name, code, result, {self.MakeRef(), self});
  else GiveNativeMethod(members, entry.name, code, result, {self.MakeRef()});
}

template <size_t N>
void GiveOperators(uint8_t kind, const TOperator (&operators)[N]) {
  auto* found = BasicTypeClasses().Find(kind);
  if (!found || !found->value) return;
  for (const TOperator& entry : operators) GiveOperator(*found->value, entry, kind);
}

void PrintInt(int32_t value) { std::printf("%d\n", value); }
void PrintLong(int64_t value) { std::printf("%" PRId64 "\n", value); }
void PrintFloat(float value) { std::printf("%g\n", static_cast<double>(value)); }
void PrintDouble(double value) { std::printf("%.17g\n", value); }
void PrintBool(bool value) { std::puts(value ? "true" : "false"); }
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

void RegisterRunNatives() {
  GiveOperators(kIntKind, kIntOperators);
  GiveOperators(kLongKind, kLongOperators);
  GiveOperators(kFloatKind, kFloatOperators);
  GiveOperators(kDoubleKind, kDoubleOperators);
  GiveOperators(kBoolKind, kBoolOperators);
  GivePrint("print", reinterpret_cast<void*>(&PrintInt), kIntKind);
  GivePrint("printLong", reinterpret_cast<void*>(&PrintLong), kLongKind);
  GivePrint("printFloat", reinterpret_cast<void*>(&PrintFloat), kFloatKind);
  GivePrint("printDouble", reinterpret_cast<void*>(&PrintDouble), kDoubleKind);
  GivePrint("printBool", reinterpret_cast<void*>(&PrintBool), kBoolKind);
  GiveMath();
}
