// The conversion and argument checks of type values.
#include "script/ast/type_checks.h"

#include "base/tstring.h"
#include "script/ast/class_def.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"

#include <algorithm>

namespace {

// A chain longer than there can be classes is a broken one; the walk stops there.
constexpr int32_t kMaxChain = kMaxTypeNames;

// A class counts as deriving from itself, since the walk starts at from. FindBaseClass takes the
// target first, so the arguments are swapped here, and a null on either side means no relation.
bool Derives(const ClassDef* from, const ClassDef* target) {
  return from && target && FindBaseClass(*target, *from).first;
}

bool IsFunctionKind(uint8_t kind) { return kind == kFuncPtrKind || kind == kMemFuncPtrKind || kind == kClosureKind; }

void Report(VariablesStack& context, bool quiet, const INode* node, const char* format, const bpType& actual,
            const bpType& expected) {
  if (!quiet) context.AddError(FormatTypeMessage(format, actual.ToString(), expected.ToString()), node);
}

// Two things must hold: the classes fit by the null name, an equal name or derivation, and the
// template arguments convert pair by pair. When the argument counts differ there are no pairs to
// compare, so only "object" or the immediate base class is let through, on the class fit alone.
bool ConvertClass(VariablesStack& context, const bpType& e, const bpType& a, const INode* node, bool quiet) {
  bool fits = a.nameId == kNullName || a.nameId == e.nameId || Derives(a.definition, e.definition);
  bool sameCount = e.templateArgs.size() == a.templateArgs.size();
  bool directBase = a.definition && e.definition && a.definition->baseClass == e.definition;
  if (e.nameId == kObjectName || sameCount || directBase) {
    bool result = fits;
    // CheckConversion stands left of the &&, so later pairs are still checked after a mismatch.
    // With Map<int, float> expected and Map<int, int> given, the first pair passes, the second
    // reports, and the message below then names the two whole types.
    if (sameCount)
      for (size_t i = 0; i < e.templateArgs.size(); ++i)
        result = CheckConversion(context, &e.templateArgs[i], &a.templateArgs[i], node, quiet) && result;
    if (result) return true;
  }
  Report(context, quiet, node, "can't convert object %s to expected %s", a, e);
  return false;
}

// Reached from CheckConversion once the ref flags agree and the kinds are equal, or an int is
// expected and a char given. Functions, classes and arrays are compared further by their template
// arguments.
bool ConvertSameKind(VariablesStack& context, const bpType& e, const bpType& a, const INode* node, bool quiet) {
  if (IsFunctionKind(e.kind)) {
    if (e.templateArgs.size() != a.templateArgs.size()) {
      Report(context, quiet, node, "unexpected type %s, expected %s", a, e);
      return false;
    }
    // The first entry that fails ends the check. The nested call has already reported it, so no
    // message about the whole function type is added.
    for (size_t i = 0; i < e.templateArgs.size(); ++i)
      if (!CheckConversion(context, &e.templateArgs[i], &a.templateArgs[i], node, quiet)) return false;
    return true;
  }
  if (e.kind == kClassKind) return ConvertClass(context, e, a, node, quiet);
  if (e.kind == kArrayKind) {
    // Elements must convert, not merely share a kind: a Foo[] read as a Bar[] of an unrelated
    // class would read its elements' fields with the wrong layout.
    bool fits = e.templateArgs.size() == 1 && a.templateArgs.size() == 1 &&
                e.templateArgs[0].kind == a.templateArgs[0].kind &&
                CheckConversion(context, &e.templateArgs[0], &a.templateArgs[0], node, true);
    // The element check above runs quiet, so a mismatch gives one message with both array types.
    // The element kinds must also be equal: a char converts to an int, but a char[] does not
    // convert to an int[].
    if (!fits) Report(context, quiet, node, "unexpected array type %s, expected %s", a, e);
    return fits;
  }
  // The one unequal pair, a char given for an int, ends here too, since none of the cases above is
  // for kIntKind.
  return true;
}

}  // namespace

// TString formats wide text, so the format and both names are converted from UTF-8 first and the
// result is converted back. The format must hold exactly two "%s", as nothing here checks it.
std::string FormatTypeMessage(const char* format, const std::string& first, const std::string& second) {
  TString wideFormat, wideFirst, wideSecond;
  AssignFromUTF8(wideFormat, format);
  AssignFromUTF8(wideFirst, first.c_str());
  AssignFromUTF8(wideSecond, second.c_str());
  return ToUTF8(TString::Format(wideFormat.c_str(), wideFirst.c_str(), wideSecond.c_str()));
}

std::string FormatNameMessage(const char* format, const std::string& name) {
  TString wideFormat, wideName;
  AssignFromUTF8(wideFormat, format);
  AssignFromUTF8(wideName, name.c_str());
  return ToUTF8(TString::Format(wideFormat.c_str(), wideName.c_str()));
}

std::pair<bool, const ClassDef*> FindBaseClass(const ClassDef& target, const ClassDef& start) {
  const ClassDef* current = &start;
  for (int32_t steps = 0; current && steps < kMaxChain; ++steps, current = current->baseClass) {
    if (current == &target) return {true, current};
    if (std::find(current->interfaces.begin(), current->interfaces.end(), &target) != current->interfaces.end())
      return {true, current};
  }
  return {false, nullptr};
}

bool AcceptsNode(const bpType& type, const INode& node) {
  // This looks at the node's kind, not its type: a literal 3 passes for a float, while an int
  // variable goes on to the equality test.
  if (type.kind == kFloatKind && node.kind == kIntNode) return true;
  const bpType* nodeType = node.GetType();
  return nodeType && TypesEqual(type, *nodeType);
}

// The base comes first and the derived type second. Nothing is reported, and without a definition
// on both sides only equal types can pass.
bool IsBaseOf(const bpType& type, const bpType& other) {
  if (TypesEqual(type, other)) return true;
  return type.IsRefCounted() && other.IsRefCounted() && type.definition && Derives(other.definition, type.definition);
}

bool AcceptsDerivedNode(const bpType& type, const INode* node) {
  if (!node) return false;
  if (AcceptsNode(type, *node)) return true;
  const bpType* nodeType = node->GetType();
  return nodeType && IsBaseOf(type, *nodeType);
}

// The rules are ordered: the special cases for object, null and arrays come first, because the
// later comparison of kinds would refuse many of them. Those early acceptances also return before
// the ref flags are compared.
bool CheckConversion(VariablesStack& context, const bpType* expected, const bpType* actual, const INode* node,
                     bool quiet) {
  // A missing type fails without a message even when quiet is false, so a caller that needs a
  // report has to make its own.
  if (!expected || !actual) return false;
  const bpType& e = *expected;
  const bpType& a = *actual;
  // Counted values go into "object" and "pobject"; a native pointer holds no count word, so it
  // goes only into "pobject".
  if (e.kind == kClassKind && (e.nameId == kObjectName || e.nameId == kPObjectName) &&
      (a.kind == kArrayKind || a.kind == kClosureKind || (a.kind == kNativePtrKind && e.nameId == kPObjectName)))
    return true;
  if (a.nameId == kNullName &&
      (e.kind == kClassKind || e.kind == kArrayKind || e.kind == kClosureKind || e.kind == kNativePtrKind))
    return true;
  if (e.kind == kClassKind && a.kind == kArrayKind) {
    // The definitions are compared by address, so the expected type must already be resolved. The
    // object classes were accepted further up.
    if (e.definition == &ArrayExtensionClass()) return true;
    Report(context, quiet, node, "unexpected type %s, expected %s", a, e);
    return false;
  }
  // The ref flags must be equal in both directions. The only widening between kinds is from char
  // to int: a char passes where an int is expected, an int where a char is expected is reported.
  if ((e.kind == a.kind || (e.kind == kIntKind && a.kind == kCharKind)) && e.isRef == a.isRef)
    return ConvertSameKind(context, e, a, node, quiet);
  Report(context, quiet, node, "unexpected type %s, expected %s", a, e);
  return false;
}

bool CheckArguments(VariablesStack& context, const bpType& function, const NodeList& arguments, const INode* node,
                    bool quiet) {
  if (!IsFunctionKind(function.kind)) {
    if (!quiet) context.AddError("tried call on non-function type", node);
    return false;
  }
  // The last entry of templateArgs is not a parameter: three entries mean two arguments, checked
  // against entries 0 and 1. The count is signed so that an empty list gives -1, which matches no
  // argument count, instead of wrapping to a huge number.
  long long parameters = static_cast<long long>(function.templateArgs.size()) - 1;
  if (parameters != static_cast<long long>(arguments.size())) {
    if (!quiet)
      context.AddError(ToUTF8(TString::Format(L"parameter count mismatch, expected %d, got %d",
                                              static_cast<int>(parameters), static_cast<int>(arguments.size()))),
                       node);
    return false;
  }
  for (size_t i = 0; i < arguments.size(); ++i) {
    // An empty argument slot has no type, so CheckConversion refuses it without a message.
    const INode* argument = arguments[i].get();
    if (!CheckConversion(context, &function.templateArgs[i], argument ? argument->GetType() : nullptr, argument,
                         quiet))
      return false;
  }
  return true;
}

// The first part is a range over the numeric order of the kinds, so a kind inserted between
// kBoolKind and kEnumKind becomes a number here without an edit. Byte lies apart and is tested by
// itself.
bool IsNumberKind(uint8_t kind) { return (kind >= kBoolKind && kind <= kEnumKind) || kind == kByteKind; }

uint8_t HeldNumberKind(uint8_t kind) {
  switch (kind) {
    case kBoolKind:
    case kIntKind:
    case kCharKind:
    case kEnumKind:
    case kByteKind: return kIntKind;
    case kLongKind:
    case kFloatKind:
    case kDoubleKind: return kind;
    default: return kVoidKind;
  }
}
