// The built-in type keywords.
#include "script/frontend/typekeywords.h"

#include "script/ast/bp_type.h"

namespace {

// Maps keyword spellings to type kinds through a fixed table that is copied into one shared map.
// RegisterBuiltinTypeKeywords has to run before a lookup can find anything, since the map starts
// empty.
struct TKeyword {
  const char* name;
  uint8_t kind;
};

constexpr TKeyword kKeywords[] = {
    {"void", kVoidKind},       {"any", kAnyKind},           {"int", kIntKind},       {"string", kStringKind},
    {"char", kCharKind},       {"bool", kBoolKind},         {"float", kFloatKind},   {"double", kDoubleKind},
    {"long", kLongKind},       {"Array", kArrayKind},       {"Func", kClosureKind},  {"MemFuncPtr", kMemFuncPtrKind},
    {"FuncPtr", kFuncPtrKind}, {"range", kRangeKind},       {"byte", kByteKind},     {"IntPtr", kNativePtrKind}};

}  // namespace

TStringHashMap<std::string, uint8_t>& BuiltinTypeKeywords() {
  // Built on the first call, so code running during static initialisation can already use it.
  static TStringHashMap<std::string, uint8_t> keywords;
  return keywords;
}

void RegisterBuiltinTypeKeywords() {
  for (const TKeyword& keyword : kKeywords) BuiltinTypeKeywords().Set(keyword.name, keyword.kind);
}
