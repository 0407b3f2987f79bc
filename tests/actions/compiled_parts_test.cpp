// Codes 171 and 172 in running actions, with the compiled parts of a fake script engine: a
// condition decides its block, a waiting statement holds its part until its coroutine ends,
// and coroutines are released when done and with their action.
#include "actions/compiled_parts.h"
#include "actions/interpreter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/actions/action_fixture.h"

namespace {

using actiontest::ActionFixture;

/// Conditions by part id; a statement of a part in steps makes a coroutine running that
/// many resumes.
class FakeCompiledParts final : public TCompiledActionParts {
public:
  bool RunCondition(int32_t partId, bool& holds) override {
    auto found = conditions.find(partId);
    if (found == conditions.end()) return false;
    holds = found->second;
    return true;
  }
  void* StartStatement(int32_t partId) override {
    ++started;
    auto found = steps.find(partId);
    if (found == steps.end()) return nullptr;
    return new int(found->second);
  }
  bool Resume(void* coroutine) override {
    ++resumed;
    return --*static_cast<int*>(coroutine) > 0;
  }
  void Release(void* coroutine) override {
    ++released;
    delete static_cast<int*>(coroutine);
  }

  std::map<int32_t, bool> conditions;
  std::map<int32_t, int> steps;
  int started = 0, resumed = 0, released = 0;
};

class CompiledParts : public ActionFixture, public ::testing::Test {
protected:
  CompiledParts() { actions.SetCompiledParts(&parts_); }
  ~CompiledParts() override {
    actions.ClearActions();
    actions.SetCompiledParts(nullptr);
  }
  /// The id of the action's part at index.
  int32_t PartId(const TQelObjRef& action, int32_t index) {
    TQelObjList list;
    action.GetLinkList(fActionActionParts, kStoredOrder, list);
    return TQelObjRef(list.Get(index)).GetKey().objectId;
  }

  FakeCompiledParts parts_;
};

TEST_F(CompiledParts, AConditionsResultDecidesItsBlockAndAMissingOneEntersIt) {
  const TQelObjRef counter = Value("Counter", 0);
  const TQelObjRef action = Action("Conditions", {
      {acIfOrvex},                      // 0: false: skipped to the else
      {acSetValue, 1, 1, 0, counter},   // 1
      {acElse},                         // 2
      {acSetValue, 1, 10, 0, counter},  // 3
      {acEndif},                        // 4
      {acIfOrvex},                      // 5: true
      {acSetValue, 1, 100, 0, counter}, // 6
      {acEndif},                        // 7
      {acIfOrvex},                      // 8: no compiled part
      {acSetValue, 1, 1000, 0, counter},// 9
      {acEndif},                        // 10
  });
  parts_.conditions = {{PartId(action, 0), false}, {PartId(action, 5), true}};
  actions.AddAction(action);
  Frame(16);
  EXPECT_EQ(counter.GetInt(fValueInt), 1110);
  EXPECT_TRUE(actions.GetActiveActions().empty());
}

TEST_F(CompiledParts, AWaitingStatementHoldsItsPartUntilItsCoroutineEnds) {
  const TQelObjRef counter = Value("Counter", 0);
  const TQelObjRef action = Action("Statements", {
      {acExecOrvex},                    // 0: runs once, no coroutine
      {acExecOrvex},                    // 1: three resumes: waits two frames
      {acSetValue, 1, 1, 0, counter},   // 2
  });
  parts_.steps = {{PartId(action, 1), 3}};
  actions.AddAction(action);
  std::string trace;
  for (int frame = 0; frame < 4; ++frame) {
    Frame(16);
    trace += std::to_string(counter.GetInt(fValueInt));
  }
  EXPECT_EQ(trace, "0011");
  EXPECT_EQ(parts_.started, 2);
  EXPECT_EQ(parts_.resumed, 3);
  EXPECT_EQ(parts_.released, 1);
}

TEST_F(CompiledParts, AStoppedActionReleasesTheCoroutineItWaitsOn) {
  const TQelObjRef action = Action("Stopped", {{acExecOrvex}, {acEndif}});
  parts_.steps = {{PartId(action, 0), 100}};
  actions.AddAction(action);
  Frame(16);
  Frame(16);
  EXPECT_EQ(parts_.released, 0);
  actions.StopAction(action, true);
  Frame(16);
  EXPECT_EQ(parts_.resumed, 2);
  EXPECT_EQ(parts_.released, 1);
}

TEST_F(CompiledParts, WithoutTheScriptEngineTheyDoNothing) {
  actions.SetCompiledParts(nullptr);
  const TQelObjRef counter = Value("Counter", 0);
  actions.AddAction(Action("Plain", {{acIfOrvex}, {acExecOrvex}, {acSetValue, 1, 1, 0, counter}, {acEndif}}));
  Frame(16);
  EXPECT_EQ(counter.GetInt(fValueInt), 1);
}

}  // namespace
