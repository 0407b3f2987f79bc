// Type values: a kind, a reference flag, an interned name and template arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ClassDef;
class EnumDef;
class INode;
class VariablesStack;

enum TypeKind : uint8_t {
  kVoidKind = 0,
  kInferKind = 1,
  kInfer2Kind = 2,
  kAnyKind = 3,
  kBoolKind = 4,
  kIntKind = 5,
  kCharKind = 6,
  kFloatKind = 7,
  kDoubleKind = 8,
  kLongKind = 9,
  kEnumKind = 10,
  kStringKind = 11,
  kClassKind = 12,
  kStructKind = 13,
  kArrayKind = 14,
  kNoTextKind = 15,
  kFuncPtrKind = 16,
  kMemFuncPtrKind = 17,
  kClosureKind = 18,
  kRangeKind = 19,
  kTypeValueKind = 20,
  kNativePtrKind = 21,
  kByteKind = 22,
  kUnknownKind = 23
};

/// Copied by value: the argument list deeply, the two definitions as references.
struct bpType {
  bpType() = default;
  explicit bpType(uint8_t typeKind) : kind(typeKind) {}
  bpType(uint8_t typeKind, const bpType& a) : kind(typeKind), templateArgs{a} {}
  bpType(uint8_t typeKind, const bpType& a, const bpType& b) : kind(typeKind), templateArgs{a, b} {}
  bpType(uint8_t typeKind, const bpType& a, const bpType& b, const bpType& c)
      : kind(typeKind), templateArgs{a, b, c} {}
  /// A named type of the given kind (class, struct, native pointer...).
  static bpType Named(uint8_t typeKind, uint16_t id) {
    bpType type(typeKind);
    type.nameId = id;
    return type;
  }

  bpType MakeRef() const {
    bpType copy = *this;
    copy.isRef = 1;
    return copy;
  }
  /// Class, array, closure: heap objects with a count word.
  bool IsRefCounted() const { return kind == kClassKind || kind == kArrayKind || kind == kClosureKind; }
  /// String, struct, range: kept inline and returned through a hidden pointer.
  bool IsInlineStruct() const { return kind == kStringKind || kind == kStructKind || kind == kRangeKind; }

  /// Source text; omitRef drops the "ref " of the outermost type only.
  std::string ToString(bool omitRef = false) const;
  /// As ToString, except that a type used as a value prints its bare name.
  std::string ToTypeText(bool omitRef = false) const;
  /// The text of a basic kind (the name for an enum, empty for kinds without one).
  std::string KindName() const;

  /// Binds the type to its definition in place; false with a report at the node when it can't.
  bool Resolve(VariablesStack& context, const INode* node);

  bool operator==(const bpType& other) const;
  bool operator!=(const bpType& other) const { return !(*this == other); }

  uint8_t kind = kVoidKind;
  uint8_t isRef = 0;
  uint16_t nameId = 0;
  std::vector<bpType> templateArgs;  ///< function kinds: parameters, then the return type
  ClassDef* definition = nullptr;
  EnumDef* enumDefinition = nullptr;
};

/// Kinds, argument lists and (for classes, structs and pointers) names; b named "null" equals
/// a named "object". Reference flags and definitions are not compared.
bool TypesEqual(const bpType& a, const bpType& b);
/// Two function types with the same parameters, whatever their return types.
bool SameParameters(const bpType& a, const bpType& b);
/// Two method types equal but for the class of their leading "this".
bool SameSignatureIgnoringThis(const bpType& a, const bpType& b);

// Made at program start; the engine binding gives them their definitions.
extern bpType VoidType, BoolType, IntType, CharType, FloatType, DoubleType, LongType, EnumType,
    StringType, WStringType, NullType, ByteType, IntPtrType;
