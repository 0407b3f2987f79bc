// Condition evaluation: variables, operators, negations, lost links, cycles and deep chains.
#include "data/condition_eval.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace {

struct FakeCondition {
  TString name;
  bool isVariable = false;
  bool value = false;
  bool returnNegate = false;
  int32_t op = 0;
  std::vector<int32_t> subs;  // indexes into the graph; -1 a link that does not resolve
  std::vector<bool> negations;
};

// A handle into a graph of fake conditions; the object id is the index + 1.
struct Ref {
  const std::vector<FakeCondition>* graph = nullptr;
  int32_t index = -1;

  const FakeCondition& C() const { return (*graph)[index]; }
  bool IsNull() const { return index < 0; }
  int32_t GetId() const { return index + 1; }
  TString GetConditionName() const { return C().name; }
  bool IsVariable() const { return C().isVariable; }
  bool GetValue() const { return C().value; }
  bool ReturnNegate() const { return C().returnNegate; }
  int32_t GetOperator() const { return C().op; }
  std::vector<Ref> GetSubConditions() const {
    std::vector<Ref> out;
    for (int32_t s : C().subs) out.push_back({graph, s});
    return out;
  }
  std::vector<bool> GetSubNegations() const { return C().negations; }
  bool operator==(const Ref& o) const { return index == o.index; }
};

class ConditionEvalTest : public ::testing::Test {
protected:
  bool Eval(int32_t index) { return EvaluateCondition(Ref{&graph, index}); }
  int32_t Variable(bool value) {
    graph.push_back({L"v", true, value, false, 0, {}, {}});
    return static_cast<int32_t>(graph.size()) - 1;
  }
  int32_t Combined(int32_t op, std::vector<int32_t> subs, std::vector<bool> negations = {},
                   bool returnNegate = false, const wchar_t* name = L"c") {
    graph.push_back({name, false, false, returnNegate, op, std::move(subs), std::move(negations)});
    return static_cast<int32_t>(graph.size()) - 1;
  }
  std::vector<FakeCondition> graph;
};

TEST_F(ConditionEvalTest, CombinesSubConditionsByOperatorAndNegation) {
  const int32_t t = Variable(true), f = Variable(false);
  const struct {
    int32_t op;
    std::vector<int32_t> subs;
    std::vector<bool> negations;
    bool returnNegate;
    bool expected;
  } cases[] = {
      {0, {}, {}, false, false},         // no sub-conditions
      {0, {}, {}, true, true},           // ... negated
      {0, {t, t}, {}, false, true},      // and
      {0, {t, f}, {}, false, false},
      {1, {f, t}, {}, false, true},      // or
      {1, {f, f}, {}, false, false},
      {2, {t, t}, {}, false, false},     // an unknown operator with two results
      {2, {t}, {}, false, true},         // one result is taken whatever the operator
      {0, {t, f}, {false, true}, false, true},  // entry 1 negated
      {0, {f, t}, {true}, false, true},  // a short negation list negates only what it covers
      {0, {-1, f, -1}, {}, true, true},  // lost links drop out: the one left decides
      {1, {-1, -1}, {}, false, false},
  };
  for (const auto& c : cases) {
    const int32_t id = Combined(c.op, c.subs, c.negations, c.returnNegate);
    EXPECT_EQ(Eval(id), c.expected) << "case " << id - 2;
  }
  EXPECT_TRUE(Eval(-1));  // a null condition holds
  graph[t].subs = {f};    // a variable ignores sub-conditions
  EXPECT_TRUE(Eval(t));
}

TEST_F(ConditionEvalTest, ACycleEndsItsBranchWithOneWarning) {
  testsupport::TLogCapture log;
  // "Loop" (id 1) lists itself, negated: the second visit is false, negated to true.
  Combined(0, {0}, {true}, false, L"Loop");
  EXPECT_TRUE(Eval(0));
  // "A" (id 3) -> "B" (id 4) -> "A"; the other branch of B still counts.
  const int32_t t = Variable(true);
  const int32_t a = Combined(0, {3}, {}, false, L"A");
  Combined(1, {a, t}, {}, false, L"B");
  EXPECT_TRUE(Eval(a));
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u) << log.Bytes();
  EXPECT_NE(lines[0].find(": Tried to evaluate condition 'Loop' (id: 1) which has a cyclic "
                          "reference: 'Loop' (id: 1) - 'Loop' (id: 1)"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("condition 'A' (id: 3) which has a cyclic reference: 'A' (id: 3) - "
                          "'B' (id: 4) - 'A' (id: 3)"),
            std::string::npos)
      << lines[1];
}

TEST_F(ConditionEvalTest, DeepChainsEndWithoutExhaustingTheStack) {
  // Each condition has the next as its one sub-condition; the last is a true variable.
  auto chain = [this](int32_t length) {
    graph.clear();
    for (int32_t i = 0; i + 1 < length; ++i) Combined(0, {i + 1});
    Variable(true);
    return Eval(0);
  };
  EXPECT_TRUE(chain(kMaxConditionDepth));
  testsupport::TLogCapture log;
  EXPECT_FALSE(chain(200000));
  ASSERT_EQ(log.Lines().size(), 1u) << log.Bytes();
  EXPECT_NE(log.Bytes().find("nested deeper than 256 conditions"), std::string::npos);
}

}  // namespace
