// Tweens stepping, ending, looping and swapping; object tweens writing fields and ending.
#include "actions/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actions/object_tweens.h"
#include "tests/actions/action_fixture.h"

namespace {

TEST(Tween, StepsAndStopsAtTheEnd) {
  TTween tween(EaseLinearIn, false, false, 10, 20, 100);
  tween.Update(25);
  EXPECT_DOUBLE_EQ(tween.value, 12.5);
  EXPECT_FALSE(tween.IsFinished());
  tween.Update(1000);  // more than is left: stops on the end
  EXPECT_DOUBLE_EQ(tween.elapsed, 100);
  EXPECT_DOUBLE_EQ(tween.value, 20);
  EXPECT_TRUE(tween.IsFinished());
  tween.Update(10);
  EXPECT_DOUBLE_EQ(tween.value, 20);
}

// The NaN case matters because NaN fails every ordered comparison: a check written as duration <=
// 0 would let it through. With the duration replaced by 1, half a unit gives half of the way, 5 of
// 10.
TEST(Tween, DurationNotAboveZeroIsOne) {
  for (double duration : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
    TTween tween(EaseLinearIn, false, false, 0, 10, duration);
    EXPECT_EQ(tween.duration, 1.0);
    tween.Update(0.5f);
    EXPECT_DOUBLE_EQ(tween.value, 5);
  }
}

TEST(Tween, PingPongSwapsAfterTheStepThatEnds) {
  TTween tween(GetEaseFunction(FindEaseIndex("QuadIn")), true, true, 0, 10, 10);
  tween.Update(10);
  EXPECT_DOUBLE_EQ(tween.value, 10);  // the end still shows
  // The swap happens within the same step, but after the value is worked out: it shows 10 while
  // elapsed is back at 0 and the next run goes from 10 to 0.
  EXPECT_EQ(tween.elapsed, 0);
  EXPECT_EQ(tween.from, 10);
  EXPECT_EQ(tween.to, 0);
  EXPECT_FALSE(tween.IsFinished());
  tween.Update(5);
  EXPECT_DOUBLE_EQ(tween.value, 7.5);  // 10 - 10 * 0.25
}

TEST(Tween, NoneJumpsOnlyAtTheEnd) {
  TTween tween(GetEaseFunction(FindEaseIndex("NoneIn")), false, false, 3, 9, 4);
  for (int step = 0; step < 3; ++step) {
    tween.Update(1);
    EXPECT_EQ(tween.value, 3);
  }
  tween.Update(1);
  EXPECT_EQ(tween.value, 9);
}

using actiontest::ActionFixture;

TEST(ObjectTweens, WriteTheFieldReplaceAndEnd) {
  ActionFixture fixture;
  TQelObjRef value = fixture.Value("Speed", 0);
  TQelObjRef other = fixture.Value("Other", 0);
  TObjectTweens& tweens = fixture.tweens;
  // Both tweens rise by one per unit of time, so the written values can't tell which of them is
  // running. The counts do: at 10 the fast one has ended, while the slow one would have 90 left.
  const TTween slow(EaseLinearIn, false, false, 0, 100, 100);
  const TTween fast(EaseLinearIn, false, false, 0, 10, 10);
  tweens.Add({slow, slow, value, fValueFloat});
  tweens.Add({fast, fast, value, fValueFloat});  // replaces the running one of that field
  tweens.Add({slow, slow, other, fValueFloat});
  ASSERT_EQ(tweens.Count(), 2u);
  tweens.Update(5);
  EXPECT_FLOAT_EQ(value.GetFloat(fValueFloat), 5);
  EXPECT_FLOAT_EQ(other.GetFloat(fValueFloat), 5);
  tweens.Update(5);
  EXPECT_FLOAT_EQ(value.GetFloat(fValueFloat), 10);
  EXPECT_EQ(tweens.Count(), 1u);  // the ended one is gone, the other goes on
  EXPECT_EQ(tweens.Find(value, fValueFloat), nullptr);
  ASSERT_NE(tweens.Find(other, fValueFloat), nullptr);
  tweens.Add({fast, fast, value, fValueFloat});  // found again after the renumbering
  EXPECT_EQ(tweens.Count(), 2u);
  other.DeleteObject();
  tweens.Update(1);  // a deleted object's tween is dropped, not written
  EXPECT_EQ(tweens.Count(), 1u);
}

// Counts the changes of one field it observes.
struct TChangeCounter final : TEventHandlerInterface {
  // Adds 1 on a match and 0 otherwise. The object isn't compared, so the counter has to be
  // attached to just the one under test.
  void OnFieldChanged(int fieldId, TQuenvalineObject*) override { changes += fieldId == watched; }
  int watched = 0;
  int changes = 0;
};

TEST(ObjectTweens, TheFieldTypeDecidesTheWriteAndNumbersAreTruncated) {
  ActionFixture fixture;
  TQelObjRef game = fixture.db.GetGameObjectRef();
  TQelObjRef value = fixture.Value("v", 0);
  const struct {
    TQelObjRef object;
    int32_t field;
    double xTo, yTo;
    const char* after600;  // the field's text at 600 of 1000 ms, "" when the tween was dropped
  } cases[] = {
      {value, fValueInt, 1, 0, "0"},           // 0.6 truncates to 0
      {value, fValueInt, -10, 0, "-6"},        // toward zero
      {value, fValueFloat, 1, 0, "0.6"},
      {game, fGameScrollPosition, 1, 10, "0,6"},
      {value, fValueString, 1, 0, ""},         // a text takes no tween
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    fixture.tweens.Clear();
    // A finished case leaves its end value in the field, so each pass starts from zero again. This
    // comes before the counter is attached, so these writes aren't counted.
    value.SetInt(fValueInt, 0, smAlways);
    value.SetFloat(fValueFloat, 0, smAlways);
    game.SetPoint(fGameScrollPosition, TPoint(0, 0), smAlways);
    // Fields with one number use only the first tween; the second slot gets this one, whose
    // duration of 0 becomes 1, so the step of 600 finishes it at once while the first still has
    // 400 left.
    const TTween placeholder(GetEaseFunction(FindEaseIndex("NoneIn")), false, false, 0, 0, 0);
    const bool point = c.field == fGameScrollPosition;
    fixture.tweens.Add({TTween(EaseLinearIn, false, false, 0, c.xTo, 1000),
                        point ? TTween(EaseLinearIn, false, false, 0, c.yTo, 1000) : placeholder, c.object, c.field});
    TChangeCounter counter;
    counter.watched = c.field;
    c.object.Get()->AddEventHandler(&counter, false);
    fixture.tweens.Update(600);
    // The counter is local to this pass, so it is detached before it goes out of scope, and the
    // later step to the end isn't counted.
    c.object.Get()->RemoveEventHandler(&counter);
    if (!*c.after600) {
      EXPECT_EQ(fixture.tweens.Count(), 0u);
      EXPECT_EQ(value.GetString(fValueString), L"");
      continue;
    }
    ASSERT_EQ(fixture.tweens.Count(), 1u) << "a finished placeholder does not end the tween";
    std::string text;
    if (c.field == fValueInt) text = std::to_string(value.GetInt(fValueInt));
    else if (c.field == fValueFloat) text = testing::PrintToString(value.GetFloat(fValueFloat));
    else text = std::to_string(game.GetPoint(c.field).x) + "," + std::to_string(game.GetPoint(c.field).y);
    EXPECT_EQ(text, c.after600);
    // Going from 0 to 0.6 in the whole-number field writes 0 over 0, which is no change and isn't
    // reported; the other written cases are heard once.
    EXPECT_EQ(counter.changes, c.field == fValueInt && c.xTo == 1 ? 0 : 1) << "a write that changes the field is heard";
    fixture.tweens.Update(400);
    EXPECT_EQ(fixture.tweens.Count(), 0u);
  }
}

TEST(ObjectTweens, ManyEndingInOneFrameKeepTheRestInOrder) {
  ActionFixture fixture;
  std::vector<TQelObjRef> values;
  for (int i = 0; i < 10000; ++i) values.push_back(fixture.Value("v", 0));
  for (int i = 0; i < 10000; ++i) {
    // Even indexes last 1 and end in the first step, odd ones last 1000 and stay, so every second
    // tween is removed. Finding each survivor checks that the lookup by object and field still
    // fits afterwards.
    const TTween tween(EaseLinearIn, false, false, 0, 1, i % 2 ? 1000 : 1);
    fixture.tweens.Add({tween, tween, values[i], fValueFloat});
  }
  fixture.tweens.Update(1);
  EXPECT_EQ(fixture.tweens.Count(), 5000u);
  for (int i = 1; i < 10000; i += 2) ASSERT_NE(fixture.tweens.Find(values[i], fValueFloat), nullptr) << i;
}

}  // namespace
