// Object references in text: the messages of failed paths, the formatter rings and paths
// written back.
#include <gtest/gtest.h>

#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;
using luatest::Logged;

// Checks how object references are read from text and written back to it, both as number tuples
// and as paths through tables and link fields. Parsing reports success by its return value and
// changes a handle passed by reference, so the tests preset that handle to tell "released" from
// "left alone". A log capture shows whether a refused text was explained. The formatters return
// pointers into reused buffers, and the order of their calls decides how long a result stays
// readable.
TEST(ObjectRefText, EachFailedPathSaysWhy) {
  LuaGameFixture f;
  // Each row breaks the path at one step, such as the table name, the index, a bracket, the dot or
  // the field. Names are case-sensitive: "hall" is not found although "Hall" exists.
  const struct {
    const wchar_t* text;
    const char* message;
  } cases[] = {
      {L"(4,17", "Path must start with a valid table-name."},
      {L"Game[x]", "Table \"Game\" must not be indexed. There is only one game-object."},
      {L"Scenes.Objects", "Table is missing \"index\". You must give an object-name or a number in square-brackets."},
      {L"Scenes[Hall", "Missing closing bracket."},
      {L"Scenes[Hall].Objects[Door", "Missing closing bracket."},
      {L"Scenes[hall]", "Can't find object \"hall\" in table \"Scenes\"."},
      {L"Scenes[Hall]Objects", "Expecting '.' before next field-name in path."},
      {L"Scenes[Hall].Qobjects[Door]", "Unknown data-field \"Qobjects\"."},
      {L"Scenes[Hall].QNothing", "Unknown data-field \"Nothing\"."},
      {L"Scenes[Hall].Objects", "Field is missing \"index\". You must give an object-name or a number in square-brackets."},
      {L"Scenes[Hall].Objects[Nobody]", "Can't find object \"Nobody\" in field \"Objects\"."},
      {L"Scenes[Hall].Cursor[x]", "Field \"Cursor\" must not be indexed."},
      {L"Scenes[Hall].MusicVolume", "Field \"MusicVolume\" is not a link-field."},
      {L"Scenes[Hall].Cursor.Name", "Unknown data-field \"Name\"."},  // past an empty link
  };
  for (const auto& c : cases) {
    // A fresh capture per row, so that a message repeated from an earlier row, such as the one
    // about the closing bracket, can't satisfy this one.
    testsupport::TLogCapture log;
    // Starts on a real object, so the null check below proves that a refused path releases the
    // handle.
    TQelObjRef handle(f.door);
    EXPECT_FALSE(ParseObjectRefText(c.text, handle, true)) << c.message;
    EXPECT_TRUE(handle.Get() == nullptr) << c.message;
    EXPECT_TRUE(Logged(log, c.message)) << log.Bytes();
  }
}

TEST(ObjectRefText, TuplesNameKeysAndLeaveTheEmptyReferenceAlone) {
  LuaGameFixture f;
  TQelObjRef handle(f.door);
  // This tuple is accepted, yet the handle keeps the object it had.
  EXPECT_TRUE(ParseObjectRefText(L"(-1,-1)", handle, true));
  EXPECT_EQ(handle.Get(), f.door.Get());
  const TObjectKey key = f.window.GetKey();
  EXPECT_TRUE(ParseObjectRefText(FromUTF8(FormatObjectRefText(key)), handle, true));
  EXPECT_EQ(handle.Get(), f.window.Get());
  EXPECT_TRUE(ParseObjectRefText(L"(-1,5)", handle, true));
  EXPECT_EQ(handle.Get(), f.db.GetGameObject());
  // The empty text has to stay last: the check after the loop sees only what the final round did
  // to the handle.
  for (const wchar_t* text : {L"(6,-1)", L"(-2,-2)", L"(99,1)", L""}) {
    handle = f.door;
    EXPECT_FALSE(ParseObjectRefText(text, handle, false)) << text;
  }
  // The empty text leaves the handle untouched; the others release it.
  EXPECT_EQ(handle.Get(), f.door.Get());
}

TEST(ObjectRefText, ThePathLeavesNoMessageWithoutWarn) {
  LuaGameFixture f;
  testsupport::TLogCapture log;
  TQelObjRef handle;
  EXPECT_FALSE(ParseObjectRefText(L"Scenes[Nowhere]", handle, false));
  EXPECT_FALSE(Logged(log, "Can't find object"));
}

// Texts made of the grammar's own characters and names: every one is read or refused, none
// crashes, and a refused one leaves no object behind.
TEST(ObjectRefText, GarbledTextsAreReadOrRefused) {
  LuaGameFixture f;
  // The empty fragment lets the texts vary in length, from nothing up to eight pieces.
  const wchar_t* fragments[] = {L"(", L")", L",", L"-1", L"4", L"[", L"]", L".", L"Game", L"Scenes", L"Hall",
                             L"Objects", L"Door", L"Q", L"Cursor", L"CurrentScene", L"SceneObjects", L""};
  testsupport::TLogCapture log;
  uint32_t seed = 12345;
  for (int i = 0; i < 5000; ++i) {
    TString text;
    for (int n = 0; n < 8; ++n) {
      // A linear congruential generator with a fixed seed, so a failing text comes up again in the
      // next run. Unsigned overflow wraps by definition, and the index uses the upper bits because
      // the low ones repeat after short periods.
      seed = seed * 1103515245u + 12345u;
      text += fragments[(seed >> 16) % (sizeof fragments / sizeof fragments[0])];
    }
    TQelObjRef handle;
    if (!ParseObjectRefText(text, handle, true)) {
      EXPECT_EQ(handle.Get(), nullptr) << ToUTF8(text);
    }
  }
}

TEST(ObjectRefText, FormattersKeepEightResults) {
  // The key is built with the id first and the table second, while the text puts the table first:
  // (17, 4) is written "(4,17)".
  const char* first = FormatObjectRefText(TObjectKey(17, 4));
  const wchar_t* wide = FormatObjectRefTextW(TObjectKey(5, -1));
  EXPECT_STREQ(first, "(4,17)");
  // With the first call this makes eight narrow results. The wide call in between would be a ninth
  // in a shared ring and overwrite the first buffer, so the check below also shows that the rings
  // are separate.
  for (int i = 1; i < 8; ++i) FormatObjectRefText(TObjectKey(i, 0));
  EXPECT_STREQ(first, "(4,17)");
  EXPECT_STREQ(wide, L"(-1,5)");
  FormatObjectRefText(TObjectKey(9, 9));
  EXPECT_STREQ(first, "(9,9)");  // the ninth call reuses the first buffer
}

TEST(ObjectRefText, TheAnyObjectFormatsAsItsOwnTuple) {
  LuaGameFixture f;
  EXPECT_STREQ(FormatObjRefTextW(f.db.GetAnyObjectRef()), L"(-2,-2)");
  EXPECT_STREQ(FormatObjectTextW(f.door.Get()), FormatObjectRefTextW(f.door.GetKey()));
}

TEST(ObjectPath, IsWrittenSoThatItReadsBack) {
  LuaGameFixture f;
  EXPECT_EQ(FormatObjectPath(f.door, false), L"Objects[Door]");
  // The full form starts at the game object and names every link on the way down, while the short
  // form above gives only the last link.
  const TString full = FormatObjectPath(f.animation, true);
  EXPECT_EQ(full, L"Game.GameSceneLinks[Hall].SceneObjects[Door].ObjectAnimations[Swing]");
  TQelObjRef handle;
  ASSERT_TRUE(ParseObjectPath(full, handle, true));
  EXPECT_EQ(handle.Get(), f.animation.Get());
  EXPECT_EQ(FormatObjectPath(f.db.GetGameObjectRef(), false), L"Game");
  EXPECT_EQ(FormatObjectPath(TQelObjRef(), true), L"");
}

TEST(ObjectPath, FieldNamesDropTheirTableAndTheirQ) {
  LuaGameFixture f;  // registers the game's names
  EXPECT_EQ(FindXMLNameIdSkipFirst(L"QSceneObjects"), 136);
  // Once the first character is skipped nothing is left to look up, which gives -1.
  EXPECT_EQ(FindXMLNameIdSkipFirst(L"Q"), -1);
}

}  // namespace
