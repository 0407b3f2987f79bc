// Overload sets: the exact match, the constructor match and the choice for a call, each the
// first member in the set's order that fits.
#include "script/ast/class_def.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/native_functions.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/type_names.h"
#include "tests/script/ast/tree_builders.h"

#include <gtest/gtest.h>

namespace {

using namespace testtrees;

/// A set of native functions with the given parameter lists, returning their position.
struct Set {
  explicit Set(std::initializer_list<std::vector<bpType>> lists) {
    int32_t position = 0;
    for (const std::vector<bpType>& parameters : lists) {
      auto function = MakeNative("f", kArrayIntrinsicEntry, IntType);
      // The parameters go in front, so whatever MakeNative put into the list stays behind them.
      function->functionType.templateArgs.insert(function->functionType.templateArgs.begin(), parameters.begin(),
                                                 parameters.end());
      // The slot number serves as a label here: it carries each function's place in the set, so
      // Position can tell which member was chosen. No choice gives -1.
      function->vtableSlot = position++;
      set.overloads.push_back(std::move(function));
    }
  }
  int32_t Position(const FunctionDef* chosen) const { return chosen ? chosen->vtableSlot : -1; }
  OverloadNode set;
};

/// A value of the type, as a checked argument answers it.
class Typed : public LocalNode {
public:
  explicit Typed(const bpType& given) { type = given; }
};

/// Checked arguments of the types.
NodeList Values(std::initializer_list<bpType> types) {
  NodeList list;
  for (const bpType& type : types) list.push_back(MakeNode<Typed>(type));
  return list;
}

TEST(OrvexOverloads, TheFirstFittingMemberWins) {
  RegisterEngineTypesDouble();
  ClassDef base, derived;
  base.nameId = InternTypeName("OverloadBase");
  derived.nameId = InternTypeName("OverloadDerived");
  // A derived argument is matched by following its type's definition to the class and from there
  // to the base class, so both links are needed. The two classes live on the stack and must
  // outlast the matching.
  derived.baseClass = &base;
  bpType baseType = bpType::Named(kClassKind, static_cast<uint16_t>(base.nameId));
  baseType.definition = &base;
  bpType derivedType = bpType::Named(kClassKind, static_cast<uint16_t>(derived.nameId));
  derivedType.definition = &derived;

  // An empty argument list passes over the one-parameter member and picks the second, so the
  // number of parameters has to agree.
  Set noneSecond{{IntType}, {}};
  EXPECT_EQ(noneSecond.Position(OverloadNode::FindExactMatch(noneSecond.set, {})), 1);

  Set twice{{IntType}, {IntType}};
  NodeList one = Values({IntType});
  EXPECT_EQ(twice.Position(OverloadNode::FindExactMatch(twice.set, one)), 0);

  // An int literal can still become a float and fits even the exact match. An int variable can't,
  // and finds nothing.
  Set floats{{FloatType}};
  NodeList literal;
  literal.push_back(Int(1));
  NodeList variable = Values({IntType});
  EXPECT_EQ(floats.Position(OverloadNode::FindExactMatch(floats.set, literal)), 0);
  EXPECT_EQ(floats.Position(OverloadNode::FindExactMatch(floats.set, variable)), -1);
  EXPECT_EQ(floats.Position(OverloadNode::MatchConstructor(floats.set, literal)), 0);

  Set bases{{baseType}};
  NodeList child = Values({derivedType});
  // A derived class isn't an exact match for its base, while the constructor match accepts it.
  EXPECT_EQ(bases.Position(OverloadNode::FindExactMatch(bases.set, child)), -1);
  EXPECT_EQ(bases.Position(OverloadNode::MatchConstructor(bases.set, child)), 0);

  // A call through an object: the object's slot takes any class, the rest derive.
  Set methods{{baseType, IntType}, {baseType, baseType}};
  NodeList call = Values({derivedType, derivedType});
  // Member 0 takes the object but wants an int second, which a class value isn't. Member 1 fits
  // because the second argument derives from the base.
  EXPECT_EQ(methods.Position(OverloadNode::FindForCall(methods.set, call)), 1);
}

TEST(OrvexOverloads, ASetCheckedOutsideACallCannotBeDecided) {
  Set set{{IntType}};
  VariablesStack context;
  // No call is being checked, so there are no arguments to decide by, and the first error is
  // recorded.
  EXPECT_FALSE(set.set.TypeCheck(context));
  NodeList given = Values({StringType});
  // The context keeps a pointer to the list and not a copy, so each list must live until it is
  // popped or replaced.
  context.callArguments.push_back(&given);
  EXPECT_FALSE(set.set.TypeCheck(context));
  NodeList fitting = Values({IntType});
  context.callArguments.back() = &fitting;
  EXPECT_TRUE(set.set.TypeCheck(context));
  context.callArguments.pop_back();
  // The choice is stored in the set and remains after the arguments are popped.
  EXPECT_EQ(set.Position(set.set.chosen), 0);
  ASSERT_EQ(context.errors.size(), 2u);
  EXPECT_EQ(context.errors[0].message, "could not decide overloaded function");
  EXPECT_EQ(context.errors[1].message, "no overloaded function matches arguments");
}

}  // namespace
