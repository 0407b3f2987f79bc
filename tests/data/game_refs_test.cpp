// Conditions, values, actions and action parts through their handles on a game fixture.
#include "data/game/game_refs.h"

#include <gtest/gtest.h>

#include "data/game/game_actions.h"
#include "data/game/game_fields.h"
#include "data/game/game_xmlnames.h"
#include "tests/data/game_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using gametest::TGameFixture;

// Checks the handles for conditions, values, actions and action parts on a small in-memory
// database with the game's own table layouts. Objects come from TGameFixture, whose Create runs
// the table's create callback, so start values are already set when a handle is put on an object.
// Combined conditions keep two parallel lists, sub-conditions and negations, matched by position.
// Several tests also try a null handle, which must give a fixed answer or do nothing.
class GameRefsTest : public ::testing::Test {
protected:
  // The db member is constructed before SetUp runs, so the fixture's groups are laid out before
  // the names are registered.
  void SetUp() override { ASSERT_TRUE(RegisterGameXMLNames()); }

  TQuenvalineObject* Condition(const char* name, bool variable, bool value = false) {
    TQuenvalineObject* c = db.Create(eConditions);
    c->SetName(name);
    c->SetBool(fConditionIsVariable, variable, smAlways);
    c->SetBool(fConditionValue, value, smAlways);
    return c;
  }
  // Entry i of the negations belongs to entry i of the sub-conditions, so callers pass both in the
  // same order and length.
  static void SetSubs(TQuenvalineObject* c, std::vector<TQuenvalineObject*> subs,
                      std::vector<bool> negations) {
    TQelObjList list;
    for (TQuenvalineObject* s : subs) list.PushBack(s);
    c->SetLinkList(fConditionConditions, list, false);
    TBitVector bits;
    for (bool n : negations) bits.PushBack(n);
    c->SetBoolList(fConditionConditionsNegate, bits, smAlways);
  }

  TGameFixture db;
};

TEST_F(GameRefsTest, NewConditionIsAVariableAndOnlyVariablesTakeValues) {
  TConditionRef c(db.Create(eConditions));
  EXPECT_TRUE(c.GetBool(fConditionIsVariable));
  EXPECT_EQ(c.GetInt(fConditionOperator), 0);
  EXPECT_FALSE(c.Evaluate());
  EXPECT_TRUE(c.SetValue(true));
  EXPECT_TRUE(c.Evaluate());
  EXPECT_FALSE(c.SetValue(true));  // unchanged
  // Not a variable, so SetValue refuses and the stored value stays false.
  TConditionRef combined(Condition("both", false));
  EXPECT_FALSE(combined.SetValue(true));
  EXPECT_FALSE(combined.GetBool(fConditionValue));
  EXPECT_FALSE(TConditionRef().SetValue(true));
  // A null condition holds, so something without a condition is not held back by it.
  EXPECT_TRUE(TConditionRef().Evaluate());
}

TEST_F(GameRefsTest, LostSubConditionsKeepTheirNegationsInPlace) {
  TQuenvalineObject* yes = Condition("yes", true, true);
  TQuenvalineObject* gone = Condition("gone", true, false);
  TQuenvalineObject* no = Condition("no", true, false);
  TQuenvalineObject* all = Condition("all", false);
  SetSubs(all, {yes, gone, no}, {false, false, true});
  // The link in the combined condition stays but no longer resolves. If the lost entry were
  // dropped before matching, "no" would take negation 1 instead of 2 and count as false.
  db.Forget(gone);
  // yes, and no negated by its own entry 2: true; the lost entry 1 drops out.
  EXPECT_TRUE(TConditionRef(all).Evaluate());
}

TEST_F(GameRefsTest, ASelfReferenceNamesTheConditionTwice) {
  TQuenvalineObject* loop = Condition("Loop", false);
  SetSubs(loop, {loop}, {true});
  // Has to exist before Evaluate runs, since the message is written during that call.
  testsupport::TLogCapture log;
  EXPECT_TRUE(TConditionRef(loop).Evaluate());  // the cyclic branch is false, negated
  const std::string id = std::to_string(loop->GetKey().objectId);
  // The reported path runs from the first visit to the repeated one, so a condition that lists
  // itself appears twice. Searching for the text tolerates other output in the log.
  EXPECT_NE(log.Bytes().find("Tried to evaluate condition 'Loop' (id: " + id +
                             ") which has a cyclic reference: 'Loop' (id: " + id + ") - 'Loop' (id: " +
                             id + ")\n"),
            std::string::npos)
      << log.Bytes();
}

TEST_F(GameRefsTest, SetRandomWritesIntAndFloat) {
  TValueRef value(db.Create(eValues));
  // Equal bounds leave one possible result, so both fields can be checked exactly.
  value.SetRandom(5, 5);
  EXPECT_EQ(value.GetInt(fValueInt), 5);
  EXPECT_FLOAT_EQ(value.GetFloat(fValueFloat), 5.0f);
  // Repeated draws check that both bounds hold; they do not prove that each value in between turns
  // up.
  for (int i = 0; i < 50; ++i) {
    value.SetRandom(1, 6);
    EXPECT_GE(value.GetInt(fValueInt), 1);
    EXPECT_LE(value.GetInt(fValueInt), 6);
  }
  TValueRef().SetRandom(1, 6);  // a null handle changes nothing
}

TEST_F(GameRefsTest, NewActionsTakeTheirStartValuesFromTheirParent) {
  TQuenvalineObject* character = db.Create(eCharacters);
  TQuenvalineObject* object = db.Create(eObjects);
  // The name of a parentless action serves as the baseline for "not renamed". The copy must
  // outlive the cases below, which keep pointers into it.
  const TCharString unnamed = db.Create(eActions)->GetName();  // no parent: nothing set
  // The start values depend on the parent and on the field: the game's right-click and start
  // actions are named "Action", but those in its general list keep the baseline name. Only the
  // action under an object gets an execution type other than -1.
  const struct {
    TQuenvalineObject* parent;
    int32_t field;
    const char* name;
    int32_t executionType;
  } cases[] = {
      {character, fCharacterActions, "Action", -1},
      {db.Game(), fGameRightClickAction, "Action", -1},
      {db.Game(), fGameStartAction, "Action", -1},
      {db.Game(), fGameActions, unnamed.CStr(), -1},
      {object, fObjectActions, unnamed.CStr(), eExecutionTypeActionCommand},
  };
  for (const auto& c : cases) {
    TActionRef action(db.Create(eActions, c.parent, c.field));
    EXPECT_STREQ(action.GetName().CStr(), c.name) << c.field;
    EXPECT_EQ(action.GetExecutionType(), c.executionType) << c.field;
  }
  TQuenvalineObject* part = db.Create(eActionParts);
  for (int32_t field : {fActionPartCommand, fActionPartInt, fActionPartAltInt, fActionPartAltInt2})
    EXPECT_EQ(part->GetInt(field), 0) << field;
  TQuenvalineObject* active = db.Create(eActiveActions);
  EXPECT_EQ(active->GetInt(fActionActionPartIndex), -1);
  EXPECT_EQ(active->GetInt(fActionContinueWaitForEndIfElse), 0);
  EXPECT_EQ(TActionRef().GetExecutionType(), -1);
}

TEST_F(GameRefsTest, ActionPartsShowTheirCommandLinksAndFile) {
  // The order of these calls matters: a new part has command 0 and shows the first name, and
  // setting command 1 below picks the second.
  RegisterActionPartCommandName(false, L"Nothing");
  RegisterActionPartCommandName(true, L"Play");
  TQuenvalineObject* door = Condition("Door", true);
  TActionPartRef part(db.Create(eActionParts));
  TString shown;
  ASSERT_TRUE(part.Get()->GetTypeGroup()->GetDisplayName(part.Get(), shown));
  EXPECT_EQ(shown, L"Nothing");
  part.SetInt(fActionPartCommand, 1, smAlways);
  part.SetLink(fActionPartLink, TQelObjRef(door), false);
  part.SetPath(fActionPartPath, wxFileName(L"sounds/sfx/door.ogg"), smAlways);
  // Puts the command name, the linked object's name and the file's name together; the folders of
  // "sounds/sfx/door.ogg" are left out.
  part.UpdateName();
  EXPECT_STREQ(part.GetName().CStr(), "Play 'Door' 'door.ogg'");
  EXPECT_EQ(part.NameWithLink(L"Open", L"now"), L"Open 'Door' now");
  EXPECT_EQ(part.NameWithPath(L"Hear"), L"Hear 'door.ogg'");
  // With the link gone the quotes remain around an empty name, so the text keeps its shape.
  part.ClearLink(fActionPartLink, false);
  EXPECT_EQ(part.NameWithLink(L"Open", L"now"), L"Open '' now");
}

TEST_F(GameRefsTest, RenumberingFollowsThePartsOrder) {
  TActionRef action(db.Create(eActions));
  // The first name already carries a number. It must be replaced, not kept behind the new one, so
  // "3 If" becomes " 1 If".
  const std::pair<const char*, int32_t> parts[] = {{"3 If", 69}, {"Say", 2}, {"End", 6}};
  for (const auto& [name, command] : parts) {
    TQuenvalineObject* part = db.Create(eActionParts, action.Get(), fActionActionParts);
    part->SetName(name);
    part->SetInt(fActionPartCommand, command, smAlways);
  }
  action.RenumberActionParts(true);
  TQelObjList renamed;
  action.GetSortedLinkList(fActionActionParts, renamed);
  ASSERT_EQ(renamed.Count(), 3);
  EXPECT_STREQ(renamed.Get(0)->GetName().CStr(), " 1 If");
  // The number is padded to two places, and two more spaces indent the parts that follow command
  // 69. The part with command 6 is indented as well.
  EXPECT_STREQ(renamed.Get(1)->GetName().CStr(), " 2   Say");
  EXPECT_STREQ(renamed.Get(2)->GetName().CStr(), " 3   End");
}

TEST_F(GameRefsTest, ListingsGoByNameWithCapitalsFirst) {
  wxArrayString lines;
  ListConditions(TQelObjList(), lines);
  // Goes into the same array as the call before it: both listings append, which is why the array
  // is cleared before the next round.
  ListAllValues(TQelObjList(), lines);
  EXPECT_EQ(lines, (wxArrayString{L"This Game Has No Conditions", L"This Game Has No Values"}));

  TQelObjList conditions, values;
  // Filled against name order: beta is entry 0, Alpha 1 and alpha 2. The expected lines therefore
  // ask for ids 1, 2, 0, with the capital ahead of its lower-case twin.
  for (const char* name : {"beta", "Alpha", "alpha"}) {
    conditions.PushBack(Condition(name, true, name[0] == 'A'));
    TQuenvalineObject* value = db.Create(eValues);
    value->SetName(name);
    value->SetInt(fValueInt, name[0] == 'b' ? -3 : 7, smAlways);
    values.PushBack(value);
  }
  auto id = [](const TQelObjList& list, int32_t i) { return list.Get(i)->GetKey().objectId; };
  lines.clear();
  ListConditions(conditions, lines);
  ListAllValues(values, lines);
  const wxArrayString expected = {
      L"All Conditions:",
      TString::Format(L"Condition: \"Alpha\" (Id: %d), Value: True", id(conditions, 1)),
      TString::Format(L"Condition: \"alpha\" (Id: %d), Value: False", id(conditions, 2)),
      TString::Format(L"Condition: \"beta\" (Id: %d), Value: False", id(conditions, 0)),
      L"All Values:",
      TString::Format(L"Value: \"Alpha\" (Id: %d), Value: 7", id(values, 1)),
      TString::Format(L"Value: \"alpha\" (Id: %d), Value: 7", id(values, 2)),
      TString::Format(L"Value: \"beta\" (Id: %d), Value: -3", id(values, 0)),
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
