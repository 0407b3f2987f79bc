#include "app/dialog_box.h"

#include "actions/action_game_control.h"
#include "actions/running_actions.h"
#include "app/engine.h"
#include "app/game_control.h"
#include "assets/fonts/fontmanager.h"
#include "base/clock.h"
#include "base/input_event_kinds.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/text_language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The current character talks to an owner with one dialog, through a bitmap font whose
// letters are 10 x 20 pixels: lines and texts are 20 high, 5 apart between choices.
class DialogBox : public testing::Test {
protected:
  DialogBox() {
    control_.SetScreenSize(TSize(1280, 720));
    font_ = db_.CreateObject(eFonts, TQelObjRef(), -1, false);
    std::vector<TRect> letters;
    for (int i = 0; i < 5; ++i) letters.emplace_back(i * 10, 0, 10, 20);
    font_.SetRectList(fFontLetters, letters, smChangedSilent);
    font_.SetString(fFontAlphabet, L"abcde", smChangedSilent);
    font_.SetInt(fFontSpaceWidth, 10, smChangedSilent);
    font_.SetInt(fFontLetterSpacing, 0, smChangedSilent);
    font_.SetInt(fVerticalLetterSpacing, 0, smChangedSilent);
    TQelObjList fonts;
    fonts.PushBack(font_.Get());
    control_.GetFontManager().LoadFonts(fonts);

    speaker_ = db_.CreateObject(eCharacters, TQelObjRef(), -1, false);
    speaker_.SetLink(fCharacterActiveDialogFont, font_, false);
    speaker_.SetLink(fCharacterInactiveDialogFont, font_, false);
    speaker_.SetRect(fCharacterDialogArea, TRect(100, 500, 200, 100), smChangedSilent);
    speaker_.SetInt(fCharacterDialogVerticalSpace, 5, smChangedSilent);
    game_.SetLink(fGameCurrentCharacter, speaker_, false);
    owner_ = db_.CreateObject(eCharacters, TQelObjRef(), -1, false);
    dialog_ = db_.CreateObject(eDialogs, owner_, fCharacterDialogs, false);
  }
  ~DialogBox() override {
    control_.GetSession().actions.ClearActions();
  }

  TQelObjRef Text(const char* text) {
    TQelObjRef object = db_.CreateObject(eTexts, TQelObjRef(), -1, false);
    GetOrAddTextEntry(object, GetCurrentTextLanguage()).text = TCharString(text);
    return object;
  }
  TQelObjRef Part(const TQelObjRef& dialog, const char* text) {
    TQelObjRef part = db_.CreateObject(eDialogParts, dialog, fDialogDialogParts, false);
    part.SetLink(fDialogPartText, Text(text), false);
    part.SetBool(fDialogPartAvailable, true, smChangedSilent);
    return part;
  }
  TQelObjRef Action(std::vector<int> commands) {
    TQelObjRef action = db_.CreateObject(eActions, TQelObjRef(), -1, false);
    for (int command : commands)
      db_.CreateObject(eActionParts, action, fActionActionParts, false).SetInt(fActionPartCommand, command, smChangedSilent);
    return action;
  }
  static TQuenvalineObject* Object(const TQelObjRef& ref) { return ref.IsNull() ? nullptr : ref.Get(); }
  // The dialog action's parts as (command, link, alt link).
  struct TPart {
    int command;
    TQuenvalineObject* link;
    TQuenvalineObject* alt;
    bool operator==(const TPart&) const = default;
  };
  std::vector<TPart> DialogAction() {
    TQelObjList parts;
    game_.GetLink(fGameDialogAction).GetLinkList(fActionActionParts, kStoredOrder, parts);
    std::vector<TPart> out;
    for (TQuenvalineObject* object : parts) {
      const TQelObjRef part(object);
      out.push_back({part.GetInt(fActionPartCommand), Object(part.GetLink(fActionPartLink)), Object(part.GetLink(fActionPartAltLink))});
    }
    return out;
  }
  void PickFirstLine() {
    TDialogChoiceBox& box = control_.GetDialogBox();
    box.UpdateHover(box.GetLineRects().front().GetPosition());
    box.OnClick();
  }

  TEngine engine_;
  TGameControl control_{engine_};
  TQuenvalineGame& db_ = control_.GetGame();
  TQelObjRef game_ = db_.GetGameObjectRef();
  TQelObjRef font_, speaker_, owner_, dialog_;
};

TEST_F(DialogBox, APickSaysTheLineHearsTheAnswerRunsItsPartsAndComesBack) {
  TQelObjRef choice = Part(dialog_, "abc");
  const TQelObjRef answer = Text("cab");
  choice.SetLink(fDialogPartAnswerText, answer, false);
  choice.SetLink(fDialogPartAction, Action({5, 7}), false);
  choice.SetLink(fDialogPartLinkedAction, Action({9}), false);
  control_.OpenDialog(dialog_);
  ASSERT_EQ(control_.GetCurrentDialog(), dialog_);
  EXPECT_EQ(game_.GetLink(fGameDialog), dialog_);

  PickFirstLine();
  const std::vector<TPart> expected = {{23, choice.GetLink(fDialogPartText).Get(), speaker_.Get()},
                                       {23, answer.Get(), owner_.Get()},
                                       {5, nullptr, nullptr},
                                       {7, nullptr, nullptr},
                                       {9, nullptr, nullptr},
                                       {13, dialog_.Get(), nullptr}};
  EXPECT_EQ(DialogAction(), expected);
  EXPECT_TRUE(control_.GetCurrentDialog().IsNull());
  EXPECT_TRUE(game_.GetLink(fGameDialog).IsNull());
  EXPECT_TRUE(control_.GetSession().actions.IsActionRunning(game_.GetLink(fGameDialogAction)));

  // The next pick reuses the dialog action and leaves nothing of the last one in it.
  const TQelObjRef action = game_.GetLink(fGameDialogAction);
  control_.GetSession().actions.ClearActions();
  control_.OpenDialog(dialog_);
  PickFirstLine();
  EXPECT_EQ(game_.GetLink(fGameDialogAction), action);
  EXPECT_EQ(DialogAction(), expected);
}

TEST_F(DialogBox, PartsThatStartWithTheChoiceItselfSpeakForIt) {
  TQelObjRef choice = Part(dialog_, "abc");
  choice.SetLink(fDialogPartAnswerText, Text("cab"), false);
  TQelObjRef own = Action({23});
  TQelObjList parts;
  own.GetLinkList(fActionActionParts, kStoredOrder, parts);
  TQelObjRef(parts.Get(0)).SetLink(fActionPartLink, choice, false);
  choice.SetLink(fDialogPartAction, own, false);
  control_.OpenDialog(dialog_);
  PickFirstLine();
  EXPECT_EQ(DialogAction(), (std::vector<TPart>{{23, choice.Get(), nullptr}}));
}

TEST_F(DialogBox, TheWayOnAfterAPick) {
  // dialog_ sits under a part of an upper dialog; next_ is a dialog elsewhere.
  const TQelObjRef upper = db_.CreateObject(eDialogs, owner_, fCharacterDialogs, false);
  const TQelObjRef upperPart = Part(upper, "a");
  TQelObjRef nested = db_.CreateObject(eDialogs, upperPart, -1, false);
  const TQelObjRef next = db_.CreateObject(eDialogs, owner_, fCharacterDialogs, false);
  TQelObjRef nextPart = Part(next, "b");
  struct Case {
    const char* name;
    bool remove, otherAvailable, nextUsable;
    int ret;
    TQuenvalineObject* target;
  } cases[] = {
      {"next dialog first", false, true, true, 0, next.Get()},
      {"unusable next falls back to return 0", false, true, false, 0, nested.Get()},
      {"removed last choice goes up", true, false, false, 0, upper.Get()},
      {"return 1 goes up", false, true, false, 1, upper.Get()},
      {"other returns end the talk", false, true, false, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TQelObjList old;
    nested.GetLinkList(fDialogDialogParts, kStoredOrder, old);
    for (TQuenvalineObject* part : old) TQelObjRef(part).DeleteObject();
    nested.SetLinkList(fDialogDialogParts, TQelObjList(), false);
    TQelObjRef choice = Part(nested, "c");
    Part(nested, "d").SetBool(fDialogPartAvailable, c.otherAvailable, smChangedSilent);
    choice.SetBool(fDialogPartRemove, c.remove, smChangedSilent);
    choice.SetInt(fDialogPartReturn, c.ret, smChangedSilent);
    choice.SetLink(fDialogPartNextDialog, next, false);
    nextPart.SetBool(fDialogPartAvailable, c.nextUsable, smChangedSilent);
    control_.OpenDialog(nested);
    PickFirstLine();
    const std::vector<TPart> parts = DialogAction();
    ASSERT_FALSE(parts.empty());
    if (c.target) {
      EXPECT_EQ(parts.back(), (TPart{13, c.target, nullptr}));
    } else {
      EXPECT_NE(parts.back().command, 13);
    }
    EXPECT_EQ(choice.GetBool(fDialogPartAvailable), !c.remove);
    control_.GetSession().actions.ClearActions();
  }
}

TEST_F(DialogBox, ShownChoicesFollowConditionValueAndAvailability) {
  const TQelObjRef value = db_.CreateObject(eValues, TQelObjRef(), -1, false);
  TQelObjRef(value).SetInt(fValueInt, 5, smChangedSilent);
  struct Case {
    bool negate, withValue;
    int op, operand;
    bool shown;
  } cases[] = {
      {false, false, 0, 0, true},  // no condition holds
      {true, false, 0, 0, false},
      {false, true, 0, 5, true},   // with a value and no condition only the value counts
      {false, true, 1, 5, false},
      {false, true, 2, 5, true},
      {false, true, 3, 5, false},
      {false, true, 4, 6, false},
      {false, true, 5, 4, true},
      {false, true, 6, 5, false},
      {true, true, 0, 5, true},
  };
  for (const Case& c : cases) {
    TQelObjRef part = Part(dialog_, "a");
    part.SetBool(fDialogPartConditionNegate, c.negate, smChangedSilent);
    if (c.withValue) part.SetLink(fDialogPartValue, value, false);
    part.SetInt(fDialogPartValueOperator, c.op, smChangedSilent);
    part.SetInt(fDialogPartValueInt, c.operand, smChangedSilent);
    EXPECT_EQ(IsDialogPartShown(part), c.shown) << c.negate << c.withValue << c.op << " " << c.operand;
  }
  const TQelObjRef hidden = Part(dialog_, "b");
  TQelObjRef(hidden).SetBool(fDialogPartAvailable, false, smChangedSilent);
  control_.OpenDialog(dialog_);
  EXPECT_EQ(control_.GetDialogBox().GetShownChoices().Count(), 5);
}

TEST_F(DialogBox, LinesLayOutHoverAsTheirChoiceAndScrollWholeLines) {
  Part(dialog_, "ab");
  Part(dialog_, "aaaa bbbb cccc");  // three lines at 10 pixels a letter in 80 wide
  Part(dialog_, "ce<p>de");
  Part(dialog_, "<p>cd");
  Part(dialog_, "e");
  speaker_.SetRect(fCharacterDialogArea, TRect(100, 500, 80, 100), smChangedSilent);
  control_.OpenDialog(dialog_);
  TDialogChoiceBox& box = control_.GetDialogBox();
  EXPECT_EQ(box.GetLines(), (std::vector<TString>{L"ab", L"aaaa", L"bbbb", L"cccc", L"ce", L"", L"e"}));
  EXPECT_EQ(box.GetLineOwners(), (std::vector<int>{0, 1, 1, 1, 2, 3, 4}));
  std::vector<int> tops;
  for (const TRect& rect : box.GetLineRects()) tops.push_back(rect.y);
  EXPECT_EQ(tops, (std::vector<int>{500, 525, 545, 565, 590, 615, 640}));
  EXPECT_EQ(box.GetLineRects()[0], TRect(100, 500, 20, 20));
  EXPECT_FALSE(box.CanScrollUp());
  EXPECT_TRUE(box.CanScrollDown());

  box.UpdateHover(TPoint(105, 570));
  EXPECT_EQ(box.GetHoveredEntry(), 1);
  // The fourth line ends at 609, past the area's last row 599: not offered.
  box.UpdateHover(TPoint(105, 595));
  EXPECT_EQ(box.GetHoveredEntry(), -1);
  box.UpdateHover(TPoint(105, 505));
  EXPECT_EQ(box.GetHoveredEntry(), 0);

  SleepMs(11);
  box.OnWheel(eEvtMouseWheelDown);
  box.OnWheel(eEvtMouseWheelDown);  // too soon after the last step
  EXPECT_EQ(box.GetLineRects()[1].y, 500);
  EXPECT_TRUE(box.CanScrollUp());
  SleepMs(11);
  box.OnWheel(eEvtMouseWheelUp);
  EXPECT_EQ(box.GetLineRects()[0].y, 500);
  EXPECT_FALSE(box.CanScrollUp());
  // Wheel up at the top changes nothing, though the wheel went down before.
  SleepMs(11);
  box.OnWheel(eEvtMouseWheelUp);
  EXPECT_EQ(box.GetLineRects()[0].y, 500);
}

TEST_F(DialogBox, AnEmptyAreaCoversTheScreenAndAnEmptyDialogPicksNothing) {
  speaker_.SetRect(fCharacterDialogArea, TRect(10, -1, 100, 100), smChangedSilent);
  control_.OpenDialog(dialog_);
  TDialogChoiceBox& box = control_.GetDialogBox();
  EXPECT_EQ(box.GetArea(), TRect(0, 0, 1280, 720));
  EXPECT_TRUE(box.GetLines().empty());
  box.UpdateHover(TPoint(5, 5));
  box.OnClick();
  EXPECT_EQ(control_.GetCurrentDialog(), dialog_);
  EXPECT_TRUE(game_.GetLink(fGameDialogAction).IsNull());
  // A second dialog waits for the first to close.
  const TQelObjRef other = db_.CreateObject(eDialogs, owner_, fCharacterDialogs, false);
  control_.OpenDialog(other);
  EXPECT_EQ(control_.GetCurrentDialog(), dialog_);
  control_.CloseDialog();
  control_.CloseDialog();
  EXPECT_TRUE(control_.GetCurrentDialog().IsNull());
}

}  // namespace
