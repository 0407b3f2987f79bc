// Printing and structural comparison of type values.
#include "script/ast/bp_type.h"

#include "base/tstring.h"
#include "script/ast/type_names.h"

// EnumType and IntPtrType carry name id 0; Print relies on that to show the latter as "IntPtr".
bpType VoidType(kVoidKind), BoolType(kBoolKind), IntType(kIntKind), CharType(kCharKind),
    FloatType(kFloatKind), DoubleType(kDoubleKind), LongType(kLongKind), EnumType(kEnumKind),
    StringType(kStringKind), WStringType = bpType::Named(kStructKind, kWStringName),
    NullType = bpType::Named(kClassKind, kNullName), ByteType(kByteKind), IntPtrType(kNativePtrKind);

namespace {

// Joins with a bare comma, and each argument keeps its own "ref ", as in "ref int,string".
std::string Arguments(const bpType& type) {
  std::string text;
  for (size_t i = 0; i < type.templateArgs.size(); ++i) {
    if (i) text += ',';
    text += type.templateArgs[i].ToString();
  }
  return text;
}

std::string NameWithArguments(const bpType& type) {
  std::string text = TypeNameById(type.nameId);
  if (type.templateArgs.empty()) return text;
  text += '<';
  text += Arguments(type);
  text += '>';
  return text;
}

/// Fills one "%s" through the base layer's formatting, as every type text is made.
std::string FormatOne(const wchar_t* format, const std::string& argument) {
  // The argument goes from UTF-8 to wide text for Format, and the result goes back to UTF-8.
  TString wide;
  AssignFromUTF8(wide, argument.c_str());
  return ToUTF8(TString::Format(format, wide.c_str()));
}

// Both flags act on the outermost type only. Arguments are printed through ToString with its
// default, so a type value inside a list still reads "Class<...>" under ToTypeText.
std::string Print(const bpType& type, bool omitRef, bool bareTypeValue) {
  const std::string prefix = type.isRef && !omitRef ? "ref " : "";
  switch (type.kind) {
    case kClassKind:
      // The null type is a class named "null" inside; in text it reads "object", without any "ref
      // ".
      if (type.nameId == kNullName) return "object";
      return prefix + NameWithArguments(type);
    case kStructKind:
      // Structs print without "ref " even when the flag is set.
      return NameWithArguments(type);
    case kArrayKind:
      if (type.templateArgs.size() != 1) return "Array";
      return prefix + FormatOne(L"%s[]", type.templateArgs[0].ToString());
    case kFuncPtrKind:
      return prefix + FormatOne(L"FuncPtr<%s>", Arguments(type));
    case kMemFuncPtrKind:
      return prefix + FormatOne(L"MemFuncPtr<%s>", Arguments(type));
    case kClosureKind:
      return prefix + FormatOne(L"Func<%s>", Arguments(type));
    case kRangeKind:
      return prefix + "range";
    case kTypeValueKind:
      if (bareTypeValue) return TypeNameById(type.nameId);
      return "Class<" + TypeNameById(type.nameId) + ">";
    case kNativePtrKind:
      return prefix + (type.nameId ? TypeNameById(type.nameId) : std::string("IntPtr"));
    default:
      return prefix + type.KindName();
  }
}

bool NamedKind(uint8_t kind) { return kind == kClassKind || kind == kStructKind || kind == kNativePtrKind; }

// Reads both lists up to count without a bounds check, so callers compare the list sizes first.
bool ArgumentsEqual(const bpType& a, const bpType& b, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!TypesEqual(a.templateArgs[i], b.templateArgs[i])) return false;
  return true;
}

}  // namespace

std::string bpType::ToString(bool omitRef) const { return Print(*this, omitRef, false); }

std::string bpType::ToTypeText(bool omitRef) const { return Print(*this, omitRef, true); }

std::string bpType::KindName() const {
  switch (kind) {
    case kVoidKind: return "void";
    case kInferKind:
    case kInfer2Kind:
    case kUnknownKind: return "<>";
    case kAnyKind: return "any";
    case kBoolKind: return "bool";
    case kIntKind: return "int";
    case kCharKind: return "char";
    case kFloatKind: return "float";
    case kDoubleKind: return "double";
    case kLongKind: return "long";
    case kEnumKind: return TypeNameById(nameId);
    case kStringKind: return "string";
    case kTypeValueKind: return "type";
    case kByteKind: return "byte";
    // Classes, structs, arrays, function kinds, ranges and native pointers end here; Print builds
    // their text itself before it would ask for a kind name.
    default: return "";
  }
}

bool bpType::operator==(const bpType& other) const { return TypesEqual(*this, other); }

// The order of the operands matters: "object" against "null" is equal, "null" against "object" is
// not. operator== inherits this. Names of enums are not compared, so two enum types are equal
// whatever they are called.
bool TypesEqual(const bpType& a, const bpType& b) {
  if (a.kind != b.kind) return false;
  if (a.templateArgs.size() != b.templateArgs.size()) return false;
  if (!ArgumentsEqual(a, b, a.templateArgs.size())) return false;
  if (NamedKind(a.kind) && a.nameId != b.nameId && !(b.nameId == kNullName && a.nameId == kObjectName))
    return false;
  return true;
}

bool SameParameters(const bpType& a, const bpType& b) {
  if (a.kind != b.kind || a.templateArgs.size() != b.templateArgs.size()) return false;
  // The last argument is the return type and is left out: Func<int,string> and Func<int,bool> have
  // two entries each, and only entry 0 is compared. The empty test comes first because size() - 1
  // would wrap around on an empty list.
  return a.templateArgs.empty() || ArgumentsEqual(a, b, a.templateArgs.size() - 1);
}

bool SameSignatureIgnoringThis(const bpType& a, const bpType& b) {
  // For a named type the kind and name decide alone; template arguments are not looked at.
  if (NamedKind(b.kind)) return a.kind == b.kind && a.nameId == b.nameId;
  if (a.kind != b.kind || a.templateArgs.size() != b.templateArgs.size()) return false;
  if (a.templateArgs.empty() || a.templateArgs[0].kind != kClassKind || b.templateArgs[0].kind != kClassKind)
    return false;
  // Starts after "this" and runs to the end, so unlike in SameParameters the return types must
  // match too.
  for (size_t i = 1; i < a.templateArgs.size(); ++i)
    if (!TypesEqual(a.templateArgs[i], b.templateArgs[i])) return false;
  return true;
}
