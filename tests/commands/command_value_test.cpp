// Command values: kinds, setters, getters, copies and conversions.
#include "commands/command_value.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/bitvector.h"
#include "data/charstring.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "data/sprite.h"
#include "data/textrecord.h"
#include "lua/object_ref_text.h"
#include "tests/lua/lua_fixture.h"

namespace {

TEST(CommandValue, SetKindGivesTheEmptyValueOfValueKindsOnly) {
  struct Case {
    // An int, so that numbers outside the enum, such as -1 and 23, can be tried; SetKind turns
    // them into cvNone.
    int kind;
    TCommandValueKind expected;
  };
  const Case cases[] = {{cvBool, cvBool},           {cvInt, cvInt},           {cvFloat, cvFloat},
                        {cvPoint, cvPoint},         {cvRect, cvRect},         {cvString, cvString},
                        {cvFloatList, cvFloatList}, {cvBoolList, cvBoolList}, {cvNone, cvNone},
                        {cvVariant, cvNone},        {cvTable, cvNone},        {-1, cvNone},
                        {23, cvNone}};
  for (const Case& c : cases) {
    TCommandValue value;
    value.SetString(L"old");
    value.SetKind(c.kind);
    EXPECT_EQ(value.kind, c.expected) << c.kind;
    // The range test relies on the enum listing the kinds from cvBool to cvRect in a row. These
    // get a payload from SetKind alone; a string or list has its kind but no payload until
    // something is set.
    EXPECT_EQ(value.HasPayload(), c.expected >= cvBool && c.expected <= cvRect) << c.kind;
    EXPECT_TRUE(value.GetString().empty()) << c.kind;
  }
  TCommandValue point;
  point.SetKind(cvPoint);
  // An empty point is (0, 0), while GetPoint on another kind gives (-1, -1), so the two can be
  // told apart.
  EXPECT_EQ(point.GetPoint(), TPoint(0, 0));
}

TEST(CommandValue, GettersOfAnotherKindYieldTheirDefaults) {
  TCommandValue value;
  value.SetInt(5);
  EXPECT_EQ(value.GetPoint(), TPoint(-1, -1));
  EXPECT_EQ(value.GetRect(), TRect(0, 0, 0, 0));
  EXPECT_FALSE(value.GetBool());
  // The getter does not convert: an int 5 asked for as a float gives 0, not 5.
  EXPECT_EQ(value.GetFloat(), 0.0f);
  EXPECT_TRUE(value.GetString().empty());
  EXPECT_TRUE(value.GetObject().IsNull());
  EXPECT_EQ(value.GetText().language, -1);
  EXPECT_TRUE(value.GetFloatList().empty());
  EXPECT_EQ(value.GetBoolList().Count(), 0);
  EXPECT_EQ(value.GetSprite(), TSprite());

  TCommandValue noPayload;
  // Here the kind fits but the payload is missing, and the getter must still return an empty
  // value.
  noPayload.SetKind(cvIntList);
  EXPECT_TRUE(noPayload.GetIntList().empty());
  noPayload.SetKind(cvString);
  EXPECT_TRUE(noPayload.GetString().empty());
}

// Two values are alive at once, which would show if their points or rects shared storage: the
// second set would overwrite the first.
TEST(CommandValue, PointsOfTwoValuesAreTheirOwn) {
  TCommandValue a, b;
  a.SetPoint({1, 2});
  b.SetPoint({3, 4});
  EXPECT_NE(a.GetPoint(), b.GetPoint());
  a.SetRect({1, 2, 3, 4});
  b.SetRect({5, 6, 7, 8});
  EXPECT_NE(a.GetRect(), b.GetRect());
}

TEST(CommandValue, PathPrefixIsCutBySetPathAndAppendPathOnly) {
  TCommandValue value;
  value.SetPath(L"qelpath:scenes/a.png");
  EXPECT_EQ(value.GetPath(), L"scenes/a.png");
  value.SetPath(L"scenes/a.png");
  EXPECT_EQ(value.GetPath(), L"scenes/a.png");
  EXPECT_EQ(value.kind, cvPath);

  // A list is stored as given, prefix included. AppendPath cuts the prefix from the one element it
  // adds and leaves the first alone.
  value.SetPathList({TCharString("qelpath:x")});
  EXPECT_STREQ(value.GetPathList()[0].CStr(), "qelpath:x");
  value.AppendPath(L"qelpath:x");
  ASSERT_EQ(value.GetPathList().size(), 2u);
  EXPECT_STREQ(value.GetPathList()[1].CStr(), "x");
}

TEST(CommandValue, AppendersTurnOtherKindsIntoOneElementLists) {
  TCommandValue value;
  value.SetString(L"text");
  // The text is dropped, not converted: the list holds 7 alone. The next append finds a cvIntList
  // and extends it.
  value.AppendInt(7);
  EXPECT_EQ(value.kind, cvIntList);
  EXPECT_EQ(value.GetIntList(), std::vector<int32_t>{7});
  value.AppendInt(8);
  EXPECT_EQ(value.GetIntList(), (std::vector<int32_t>{7, 8}));

  value.SetKind(cvStringList);
  // The kind already fits but has no payload yet, so the append has to create the list. The wide
  // text is stored as UTF-8, with two bytes for each é.
  value.AppendString(L"\u00e9t\u00e9");
  ASSERT_EQ(value.GetStringList().size(), 1u);
  EXPECT_STREQ(value.GetStringList()[0].CStr(), "\xc3\xa9t\xc3\xa9");

  value.AppendBool(true);
  value.AppendBool(false);
  EXPECT_EQ(value.kind, cvBoolList);
  EXPECT_EQ(value.GetBoolList().Count(), 2);
  EXPECT_TRUE(value.GetBoolList().Get(0));
}

TEST(CommandValue, SettersAndAppendersMayReadTheValueItself) {
  TCommandValue value;
  value.SetString(L"self");
  // The argument comes from the value that is about to change kind, so it must be taken over
  // before the old payload is released. The later calls try the same with a list of another kind,
  // a list of the same kind and a sprite.
  value.AppendString(value.GetString());
  ASSERT_EQ(value.GetStringList().size(), 1u);
  EXPECT_STREQ(value.GetStringList()[0].CStr(), "self");
  value.SetPathList(value.GetStringList());
  EXPECT_EQ(value.kind, cvPathList);
  EXPECT_STREQ(value.GetPathList()[0].CStr(), "self");
  value.SetPathList(value.GetPathList());
  EXPECT_EQ(value.GetPathList().size(), 1u);
  TCommandValue sprite;
  sprite.SetSprite(TSprite());
  sprite.AppendSprite(sprite.GetSprite());
  EXPECT_EQ(sprite.GetSpriteList().size(), 1u);
}

TEST(CommandValue, CopiesAreDeepAndKeepTheKind) {
  TCommandValue source;
  source.SetPath(L"qelpath:room.png");
  TCommandValue target;
  target.SetInt(3);
  source.CopyTo(target);
  EXPECT_EQ(target.kind, cvPath);
  EXPECT_EQ(target.GetPath(), L"room.png");
  source.SetPath(L"other.png");
  EXPECT_EQ(target.GetPath(), L"room.png");

  source.SetFloatList({1.5f, 2.5f});
  target.SetFloatList({9.0f});
  source.CopyTo(target);
  // The source changes after the copy, and the target must not follow; its earlier {9} is gone as
  // well.
  source.AppendFloat(3.5f);
  EXPECT_EQ(target.GetFloatList(), (std::vector<float>{1.5f, 2.5f}));

  // A kind without payload is copied as such, and the floats the target held are dropped.
  source.SetKind(cvSpriteList);
  source.CopyTo(target);
  EXPECT_EQ(target.kind, cvSpriteList);
  EXPECT_FALSE(target.HasPayload());

  TCommandValue none;
  none.CopyTo(target);
  EXPECT_EQ(target.kind, cvNone);

  TCommandValue copied(source);
  EXPECT_EQ(copied.kind, cvSpriteList);
}

TEST(CommandValue, FloatsTruncateTowardZeroIntoInts) {
  struct Case {
    double in;
    int32_t out;
  };
  // Truncation turns -3.7 into -3, where rounding down would give -4. 1e20 does not fit in 32 bits
  // and is clamped to the limit; a plain cast would be undefined in C++.
  for (const Case& c : {Case{3.7, 3}, Case{-3.7, -3}, Case{1e20, INT32_MAX}, Case{-1e20, INT32_MIN}}) {
    TCommandValue value;
    value.SetFloat(c.in);
    EXPECT_TRUE(value.ConvertFloatToInt());
    EXPECT_EQ(value.kind, cvInt);
    EXPECT_EQ(value.GetInt(), c.out) << c.in;
  }
  TCommandValue integer;
  // A value that is already an int reports false, whereas ConvertToIntList below accepts even a
  // cleared value and makes it a cvIntList.
  integer.SetInt(4);
  EXPECT_FALSE(integer.ConvertFloatToInt());

  TCommandValue list;
  list.SetFloatList({1.9f, -2.9f});
  EXPECT_TRUE(list.ConvertToIntList());
  EXPECT_EQ(list.GetIntList(), (std::vector<int32_t>{1, -2}));
  list.SetKind(cvFloatList);
  EXPECT_TRUE(list.ConvertToIntList());
  EXPECT_EQ(list.kind, cvIntList);
  list.Clear();
  EXPECT_TRUE(list.ConvertToIntList());
  EXPECT_EQ(list.kind, cvIntList);
  list.SetString(L"1");
  EXPECT_FALSE(list.ConvertToIntList());
  EXPECT_EQ(list.kind, cvString);
}

class CommandValueObjects : public ::testing::Test {
protected:
  luatest::LuaGameFixture game;
  testsupport::TLogCapture log;
};

TEST_F(CommandValueObjects, ResolveObjectReadsTuplesPathsAndTheAnyObject) {
  struct Case {
    TString text;
    TQelObjRef expected;
  };
  const Case cases[] = {
      {L"(-2,-2)", game.db.GetAnyObjectRef()},
      {FormatObjRefTextW(game.door), game.door},
      {L"Scenes[Hall].SceneObjects[Window]", game.window},
  };
  for (const Case& c : cases) {
    TCommandValue value;
    value.SetString(c.text);
    EXPECT_TRUE(value.ResolveObject()) << ToUTF8(c.text);
    EXPECT_EQ(value.kind, cvObject);
    EXPECT_EQ(value.GetObject().Get(), c.expected.Get()) << ToUTF8(c.text);
  }
  TCommandValue none;
  EXPECT_TRUE(none.ResolveObject());
  EXPECT_EQ(none.kind, cvObject);
  EXPECT_TRUE(none.GetObject().IsNull());

  // A name that leads nowhere fails but keeps its text, so a caller can still report it.
  TCommandValue unknown;
  unknown.SetString(L"Scenes[Cellar]");
  EXPECT_FALSE(unknown.ResolveObject());
  EXPECT_EQ(unknown.GetString(), L"Scenes[Cellar]");
  TCommandValue number;
  number.SetInt(1);
  EXPECT_FALSE(number.ResolveObject());
}

TEST_F(CommandValueObjects, ObjectListsHoldTheirOwnReferences) {
  TCommandValue value;
  // The three texts are a key tuple, the null tuple and a name path. The null one keeps its place,
  // so the list has 3 entries with a null at index 1.
  value.SetStringList({TCharString(FormatObjectRefText(game.door.GetKey())), TCharString("(-1,-1)"),
                       TCharString("Scenes[Hall].SceneObjects[Window]")});
  EXPECT_TRUE(value.ConvertToObjectList());
  ASSERT_EQ(value.GetObjectList().Count(), 3);
  EXPECT_EQ(value.GetObjectList().Get(0), game.door.Get());
  EXPECT_EQ(value.GetObjectList().Get(1), nullptr);
  EXPECT_EQ(value.GetObjectList().Get(2), game.window.Get());

  TCommandValue bad;
  // One unknown name is enough to refuse the whole conversion: the value stays a list of two
  // strings, with no half-converted state.
  bad.SetStringList({TCharString("Scenes[Hall].SceneObjects[Door]"), TCharString("Scenes[Cellar]")});
  EXPECT_FALSE(bad.ConvertToObjectList());
  EXPECT_EQ(bad.kind, cvStringList);
  EXPECT_EQ(bad.GetStringList().size(), 2u);

  TCommandValue appended;
  appended.AppendObject(game.door);
  // Appending a null object adds nothing, unlike the null tuple in the conversion above.
  appended.AppendObject(TQelObjRef());
  EXPECT_EQ(appended.GetObjectList().Count(), 1);
  TCommandValue copy;
  appended.CopyTo(copy);
  // The copy must hold references of its own, so that its object can still be reached after the
  // source lets go.
  appended.Clear();
  ASSERT_EQ(copy.GetObjectList().Count(), 1);
  EXPECT_EQ(copy.GetObjectList().Get(0)->GetName(), game.door.GetName());
}

}  // namespace
