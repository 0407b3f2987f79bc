// A scene object's condition and value: the visibility test and the observers it places on
// what the condition is built of.
#include "ecs/condition_links.h"

#include "data/eventhandler.h"
#include "data/game/game_fields.h"
#include "data/game/game_xmlnames.h"
#include "data/qelobjlist.h"
#include "tests/data/game_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Filled by position, so the order of these fields must follow the order in which TConditionFields
// expects them.
const TConditionFields kObjectFields{fObjectCondition, fObjectConditionNegate, fObjectValue, fObjectValueInt,
                                     fObjectValueOperator};

class ConditionLinksTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterGameXMLNames());
    object = db.Create(eObjects);
  }

  // A variable condition answers with its own stored value. A non-variable one is a group, and
  // gets its parts from SetParts.
  TQuenvalineObject* Condition(const char* name, bool variable, bool value = false) {
    TQuenvalineObject* c = db.Create(eConditions);
    c->SetName(name);
    c->SetBool(fConditionIsVariable, variable, smAlways);
    c->SetBool(fConditionValue, value, smAlways);
    return c;
  }
  static void SetParts(TQuenvalineObject* c, std::vector<TQuenvalineObject*> parts) {
    TQelObjList list;
    for (TQuenvalineObject* p : parts) list.PushBack(p);
    c->SetLinkList(fConditionConditions, list, false);
  }
  // A null target writes a default-constructed key, which clears the link. The case table relies
  // on this to return to an unlinked field after a round that had one.
  void Link(int32_t field, TQuenvalineObject* target) {
    object->SetLinkValue(field, target ? target->GetKey() : TObjectKey(), false, false);
  }

  gametest::TGameFixture db;
  TQuenvalineObject* object = nullptr;
};

TEST_F(ConditionLinksTest, ConditionAndValueEitherMakeTheObjectVisible) {
  struct Case {
    const char* what;
    int condition;  // -1 none, else the variable condition's value
    bool negate;
    int value;  // -1 none, else ValueInt
    int32_t compare, op;
    bool expected;
  };
  // The linked value's integer is the left operand and compare the right one: 7 with operator 5
  // against 5 reads as 7 > 5 and holds, with operator 2 as 7 <= 5 and fails. The two results are
  // joined by "or", and negate flips the condition before that: a true condition, negated, beside
  // 7 <= 5 gives false or false. With no condition linked, 7 <= 5 alone gives false, so a missing
  // condition doesn't count as true once a value is there.
  const Case cases[] = {
      {"nothing linked", -1, false, -1, 0, 0, true},
      {"nothing linked, negated", -1, true, -1, 0, 0, false},
      {"7 > 5", -1, false, 7, 5, 5, true},
      {"7 <= 5", -1, false, 7, 5, 2, false},
      {"unknown operator", -1, false, 7, 5, 9, false},
      {"7 = 7", -1, false, 7, 7, 0, true},
      {"7 != 7", -1, false, 7, 7, 1, false},
      {"7 < 8", -1, false, 7, 8, 3, true},
      {"7 >= 8", -1, false, 7, 8, 4, false},
      {"value alone ignores negate", -1, true, 7, 5, 5, true},
      {"false condition, true value", 0, false, 7, 5, 5, true},
      {"true condition, false value", 1, false, 7, 5, 2, true},
      {"true condition negated, false value", 1, true, 7, 5, 2, false},
      {"false condition negated", 0, true, -1, 0, 0, true},
  };
  // One object serves the whole table, so a round writes both links and the three settings even
  // when they are zero. A field left out would carry over from the previous case.
  for (const Case& c : cases) {
    Link(fObjectCondition, c.condition < 0 ? nullptr : Condition("c", true, c.condition == 1));
    TQuenvalineObject* value = nullptr;
    if (c.value >= 0) {
      value = db.Create(eValues);
      value->SetInt(fValueInt, c.value, smAlways);
    }
    Link(fObjectValue, value);
    object->SetBool(fObjectConditionNegate, c.negate, smAlways);
    object->SetInt(fObjectValueInt, c.compare, smAlways);
    object->SetInt(fObjectValueOperator, c.op, smAlways);
    EXPECT_EQ(EvaluateConditionAndValue(object, kObjectFields), c.expected) << c.what;
  }
  // Without an object there is nothing to hide, so the answer is visible, and the object must not
  // be read before that is settled.
  EXPECT_TRUE(EvaluateConditionAndValue(nullptr, kObjectFields));
}

// Counts notifications whatever the field or sender, so the tests compare the count before and
// after a single change.
struct CountingHandler : TEventHandlerInterface {
  int calls = 0;
  void OnFieldChanged(int, TQuenvalineObject*) override { ++calls; }
};

TEST_F(ConditionLinksTest, OnlyTheLeavesAndTheValueAreObserved) {
  // The tree is top to left and right, left to leaf, right to leaf and other. Leaf is thus reached
  // by two paths, which shows how a shared part is treated.
  TQuenvalineObject* leaf = Condition("leaf", true);
  TQuenvalineObject* other = Condition("other", true);
  TQuenvalineObject* left = Condition("left", false);
  TQuenvalineObject* right = Condition("right", false);
  TQuenvalineObject* top = Condition("top", false);
  SetParts(left, {leaf});
  SetParts(right, {leaf, other});
  SetParts(top, {left, right});
  TQuenvalineObject* value = db.Create(eValues);
  Link(fObjectCondition, top);
  Link(fObjectValue, value);

  CountingHandler handler;
  TQelObjList subscribed;
  // Stands for a condition observed by an earlier update: it is in the list and has the handler.
  // The update has to detach the handler as well as replace the list.
  subscribed.PushBack(Condition("stale", true));
  TQuenvalineObject* stale = subscribed.Get(0);
  stale->AddEventHandler(&handler, false);
  UpdateConditionLinks(object, &handler, fObjectCondition, fObjectValue, subscribed);

  ASSERT_EQ(subscribed.Count(), 3);  // the leaf once per branch
  EXPECT_EQ(subscribed.Get(0), leaf);
  EXPECT_EQ(subscribed.Get(1), leaf);
  EXPECT_EQ(subscribed.Get(2), other);
  // Writes the opposite of the current value, so the write is a real change, and returns how many
  // notifications it caused.
  const auto changes = [&](TQuenvalineObject* o) {
    const int before = handler.calls;
    o->SetBool(fConditionValue, !o->GetBool(fConditionValue), smAlways);
    return handler.calls - before;
  };
  // Leaf is listed twice, yet one change must reach the handler once.
  EXPECT_EQ(changes(leaf), 1);
  EXPECT_EQ(changes(other), 1);
  // Top is a group: its own stored value decides nothing, so a change of it must stay silent.
  EXPECT_EQ(changes(top), 0);
  EXPECT_EQ(changes(stale), 0);
  int before = handler.calls;
  // The value object is observed too, although it doesn't appear in the subscribed list.
  value->SetInt(fValueInt, 3, smAlways);
  EXPECT_EQ(handler.calls - before, 1);

  // The conditions to let go come from the list, while the value is found through the object's
  // link. That is why the value field is passed and the condition field is not.
  ReleaseConditionLinks(object, &handler, fObjectValue, subscribed);
  EXPECT_EQ(subscribed.Count(), 0);
  EXPECT_EQ(changes(leaf), 0);
  EXPECT_EQ(changes(other), 0);
  before = handler.calls;
  value->SetInt(fValueInt, 4, smAlways);
  EXPECT_EQ(handler.calls, before);
}

TEST_F(ConditionLinksTest, ACycleIsReportedOnceWithItsChainAndSkipped) {
  TQuenvalineObject* a = Condition("A", false);
  TQuenvalineObject* b = Condition("B", false);
  TQuenvalineObject* leaf = Condition("leaf", true);
  SetParts(a, {b});
  // B names A again before it names leaf. Finding leaf subscribed afterwards proves that only the
  // repeated A is skipped and the walk goes on with B's remaining parts.
  SetParts(b, {a, leaf});
  Link(fObjectCondition, a);
  CountingHandler handler;
  TQelObjList subscribed;
  testsupport::TLogCapture log;
  UpdateConditionLinks(object, &handler, fObjectCondition, fObjectValue, subscribed);

  const auto entry = [](const char* name, TQuenvalineObject* c) {
    return "'" + std::string(name) + "' (id: " + std::to_string(c->GetKey().objectId) + ")";
  };
  const std::string line = "Condition " + entry("A", a) + " has a cyclic reference: " + entry("A", a) + " - " +
                           entry("B", b) + " - " + entry("A", a) + "\n";
  const std::string bytes = log.Bytes();
  const size_t at = bytes.find(line);
  EXPECT_NE(at, std::string::npos) << bytes;
  // The search starts behind the first message, whose own text contains the word, so a hit here
  // would be a second report.
  EXPECT_EQ(bytes.find("cyclic", at + line.size()), std::string::npos) << bytes;
  ASSERT_EQ(subscribed.Count(), 1);
  EXPECT_EQ(subscribed.Get(0), leaf);
  // The handler is a local while the conditions belong to the fixture, so it has to be detached
  // before the test returns.
  ReleaseConditionLinks(object, &handler, fObjectValue, subscribed);
}

}  // namespace
