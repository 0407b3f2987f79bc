// The decoded library: every class with its members, no check error, the array functions on
// every array, and a second decoding that replaces the first.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/binding/embedded_library.h"
#include "tests/script/binding/binding_fixture.h"

#include <set>

namespace {

// No test here decodes the library before its first lookup, so the fixture's SetUp has to leave it
// decoded.
class EmbeddedLibrary : public BindingFixture {
protected:
  // Gives null for an unknown name, so callers check the result before they read from it.
  static ClassDef* Library(const std::string& name) {
    auto* found = LibraryClasses().Find(name);
    return found ? found->value : nullptr;
  }
  /// The names of its fields, properties, methods and static functions.
  static std::set<std::string> MemberNames(const ClassDef& owner) {
    // A set folds overloads into one name and loses which list a member came from: a property and
    // a method of the same name can't be told apart here.
    std::set<std::string> names;
    for (const NodeList* list : {&owner.fields, &owner.properties, &owner.methods})
      for (const NodePtr& node : *list) {
        if (!node) continue;
        // The kind decides the static_cast, so it must be tested first; a node of some other kind
        // adds no name.
        if (node->kind == kFunctionDefNode) names.insert(static_cast<const FunctionDef&>(*node).name);
        else if (node->kind == kFieldDefNode) names.insert(static_cast<const FieldDef&>(*node).name);
        else if (node->kind == kVariableDefNode) names.insert(static_cast<const VariableDef&>(*node).name);
      }
    return names;
  }
};

// The lists are a lower bound: each member named must be found, while additional members in the
// library don't fail the test.
TEST_F(EmbeddedLibrary, EveryClassHasItsMembersAndTheCheckFindsNoError) {
  // Comparing with an empty list, rather than asking for its size, makes a failure print the
  // messages themselves.
  EXPECT_EQ(EmbeddedLibraryErrors(), std::vector<std::string>{});
  const std::pair<const char*, std::set<std::string>> classes[] = {
      {"Random", {"MBIG", "MSEED", "MZ", "inext", "inextp", "SeedArray", "InternalSample", "Sample",
                  "GetSampleForLargeRange", "Next"}},
      {"List", {"array", "size", "Capacity", "Len", "Index", "Refindex", "Newindex", "Add", "Clear", "Contains",
                "EnsureCapacity", "Insert", "RemoveAt", "ToArray", "Sort"}},
      {"HashHelpers", {"primes", "IsPrime", "ExpandPrime", "GetPrime"}},
      {"Map", {"buckets", "entries", "count", "freeList", "freeCount", "Len", "Index", "Refindex", "Newindex",
               "Add", "Clear", "ContainsKey", "ContainsValue", "FindEntry", "GetEnumerator", "GetValueOrDefault",
               "Initialize", "Insert", "Remove", "Resize", "TryGetValue"}},
      {"MapEntry", {"hashCode", "next", "key", "value"}},
      {"MapEnumerator", {"dictionary", "index", "Key", "Value", "MoveNext"}},
      {"Coroutine", {"Current", "Resume", "GetEnumerator"}},
      {"CoroutineVoid", {"Resume"}},
      {"CoroutineEnumerator", {"_cor", "Current", "MoveNext"}},
  };
  for (const auto& [name, members] : classes) {
    ClassDef* definition = Library(name);
    // Ends the test at a missing class, since MemberNames dereferences the definition. The
    // unguarded lookups after the loop rely on this too: MapEntry, Map and CoroutineVoid are all
    // in the table.
    ASSERT_TRUE(definition) << name;
    const std::set<std::string> found = MemberNames(*definition);
    for (const std::string& member : members) EXPECT_TRUE(found.count(member)) << name << "." << member;
  }
  EXPECT_TRUE(Library("MapEntry")->isStruct);
  EXPECT_EQ(Library("Map")->templateParams, (std::vector<std::string>{"TKey", "TValue"}));
  EXPECT_TRUE(Library("CoroutineVoid")->destructor);
}

TEST_F(EmbeddedLibrary, EveryArrayHasTheArrayFunctions) {
  for (const char* name : {"IndexOf", "Reverse", "ToDictionary", "Cast", "Select", "ToList", "Where", "Sort",
                           "combsort", "qsort", "Max", "new_gap"})
    EXPECT_TRUE(FindMember(&ArrayExtensionClass(), name)) << name;
  // The loop asks the shared extension class; this asks a concrete array type, where the same
  // function must be found through the type's own definition.
  ClassDef* ints = Library("int[]");
  ASSERT_TRUE(ints);
  EXPECT_TRUE(FindMember(ints, "IndexOf"));
}

TEST_F(EmbeddedLibrary, ADecodingReplacesTheOneBefore) {
  // Only the address is kept for comparison: after the second decoding the name must lead to a
  // different definition.
  ClassDef* first = Library("Map");
  DecodeEmbeddedLibrary();
  EXPECT_NE(Library("Map"), first);
  // The second pass must be as free of errors as the first, so what the earlier decoding left may
  // not clash with the new classes.
  EXPECT_EQ(EmbeddedLibraryErrors(), std::vector<std::string>{});
  EXPECT_TRUE(FindMember(&ArrayExtensionClass(), "IndexOf"));
  ReleaseEmbeddedLibrary();
  EXPECT_FALSE(FindMember(&ArrayExtensionClass(), "IndexOf"));
  // The release takes away what the library added to the extension class, such as IndexOf, but
  // GetHashCode has to outlast it.
  EXPECT_TRUE(FindMember(&ArrayExtensionClass(), "GetHashCode"));
}

}  // namespace
