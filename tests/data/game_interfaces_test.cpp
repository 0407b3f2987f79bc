// Button tests and texts, and the choice of an interface's next command button.
#include "data/game/game_interfaces.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/game/game_fields.h"
#include "tests/data/schemadb.h"
#include "tests/data/text_fixture.h"

namespace {

// Checks the button predicates and the choice of an interface's next command button on a schema
// database. Buttons are created under one interface, and the tests set its active command link,
// call SelectNextCommandButton and read the link back. The button texts are tested on a separate
// fixture that can create text objects.
class CommandButtonsTest : public ::testing::Test {
protected:
  void SetUp() override { interface = db.Create(eInterfaces); }

  // A button owned by the interface, with its order, type and a variable condition when given.
  TQuenvalineObject* Button(int32_t order, int32_t type, int condition = -1, bool negate = false) {
    TQuenvalineObject* button = db.Create(eButtons, interface, 140);
    button->SetOrder(order);
    button->SetInt(fButtonType, type, 2);
    button->SetBool(fButtonConditionNegate, negate, 2);
    // The default of -1 leaves the condition link empty; 0 and 1 link a variable condition holding
    // false or true.
    if (condition >= 0) {
      TQuenvalineObject* c = db.Create(eConditions);
      c->SetBool(fConditionIsVariable, true, 2);
      c->SetBool(fConditionValue, condition == 1, 2);
      button->SetLink(fButtonCondition, c->GetKey(), false);
    }
    return button;
  }
  void Activate(TQuenvalineObject* button) { interface->SetLink(fInterfaceActiveCommand, button->GetKey(), false); }
  TObjectKey Active() const { return interface->GetLinkValue(fInterfaceActiveCommand).GetKey(); }

  datatest::TSchemaDatabase db;
  TQuenvalineObject* interface = nullptr;
};

using ButtonTexts = texttest::TextFixture;

TEST_F(ButtonTexts, ComeFromTheNameAndConjunctionTexts) {
  TQuenvalineObject* button = db.Create(eButtons);
  // Without a linked text the name is empty, the same result a null handle gives further down.
  EXPECT_EQ(TButtonRef(button).GetNameText(), TString());
  button->SetLink(fButtonName, Text("Use", "", button, 295)->GetKey(), false);
  button->SetLink(fButtonConjunction, Text("with", "", button, 296)->GetKey(), false);
  EXPECT_EQ(TButtonRef(button).GetNameText(), TString(L"Use"));
  EXPECT_EQ(TButtonRef(button).GetConjunctionText(), TString(L"with"));
  EXPECT_EQ(TButtonRef().GetNameText(), TString());
  EXPECT_EQ(TButtonRef().GetConjunctionText(), TString());
}

TEST_F(CommandButtonsTest, ButtonTests) {
  // Whether a button is a command button depends on its type alone: 3 and 6 are, 0, 4 and 5 are
  // not. The condition is judged apart from that, and a missing one counts as true before
  // negation, so {4, -1, true} is not met while {5, 0, true} is.
  const struct {
    int32_t type;
    int condition;
    bool negate;
    bool command, met;
  } cases[] = {
      {3, -1, false, true, true},  {6, 1, false, true, true},  {6, 0, false, true, false},
      {5, 0, true, false, true},   {4, -1, true, false, false}, {0, 1, true, false, false},
  };
  for (const auto& c : cases) {
    const TButtonRef b(Button(1, c.type, c.condition, c.negate));
    EXPECT_EQ(b.IsCommandButton(), c.command) << c.type;
    EXPECT_EQ(b.IsConditionMet(), c.met) << c.type << " " << c.condition << " " << c.negate;
  }
  const TButtonRef standard(Button(2, 3));
  // Being the standard command comes from the interface's link, not from the type: the button of
  // order 3 has type 3 as well and still fails the test.
  EXPECT_FALSE(standard.IsStandardCommand());
  interface->SetLink(fInterfaceStandardCommand, standard.GetKey(), false);
  EXPECT_TRUE(standard.IsStandardCommand());
  EXPECT_FALSE(TButtonRef(Button(3, 3)).IsStandardCommand());
  EXPECT_FALSE(TButtonRef().IsStandardCommand());
}

TEST_F(CommandButtonsTest, NextCommandWrapsPastButtonsThatDoNotQualify) {
  // Listed out of order; by order: blocked(1) second(2) area(3) last(4).
  TQuenvalineObject* last = Button(4, 3);
  TQuenvalineObject* area = Button(3, 4);
  TQuenvalineObject* second = Button(2, 6);
  TQuenvalineObject* blocked = Button(1, 3, 0);
  // From order 4 the search wraps to order 1, whose condition is false, and settles on order 2.
  // The next call passes order 3, whose type 4 is no command, and reaches order 4.
  Activate(last);
  SelectNextCommandButton(interface);
  EXPECT_EQ(Active(), second->GetKey());
  SelectNextCommandButton(interface);
  EXPECT_EQ(Active(), last->GetKey());
  (void)area;
  (void)blocked;
}

TEST_F(CommandButtonsTest, NothingChangesWithoutAnotherCandidateOrAnActiveButton) {
  TQuenvalineObject* only = Button(1, 3);
  Button(2, 3, 0);
  Button(3, 0);
  SelectNextCommandButton(interface);  // no active command
  EXPECT_TRUE(Active().IsEmpty());
  Activate(only);
  interface->SetLink(fInterfaceButtons, only->GetKey(), false);  // listed twice: still no other candidate
  SelectNextCommandButton(interface);
  EXPECT_EQ(Active(), only->GetKey());
  // This button has no parent, so it is not in the interface's list and gives the search no place
  // to start from. The link stays as it is, although the first button would qualify.
  TQuenvalineObject* foreign = db.Create(eButtons);
  foreign->SetInt(fButtonType, 3, 2);
  Activate(foreign);
  SelectNextCommandButton(interface);
  EXPECT_EQ(Active(), foreign->GetKey());
}

}  // namespace
