// Sprite values: defaults, reset, equality and their Lua text.
#include "data/sprite.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/fieldvalue.h"

namespace {

// Moves the sprite's values off their defaults first, so that one left behind by Reset shows up in
// the comparison with a fresh sprite.
TEST(Sprite, ResetKeepsOnlyTheSize) {
  TSprite sprite;
  sprite.SetSize(64, 32);
  sprite.GetPath() = "a.png";
  sprite.GetName() = "b.png";
  sprite.SetPosition(TPoint(3, 4));
  sprite.SetTransparency(eTransparencyNone);
  sprite.SetTransparentColor(99);
  sprite.SetMirrored(true);
  sprite.SetPause(7);
  sprite.Reset();
  // Equality ignores the size, and ignores the colour outside colour-key mode, so this line alone
  // would miss a leftover 99 or a lost size. The three checks after it cover those.
  EXPECT_TRUE(sprite == TSprite());
  EXPECT_EQ(sprite.GetTransparentColor(), 0);
  EXPECT_EQ(sprite.GetWidth(), 64);
  EXPECT_EQ(sprite.GetHeight(), 32);
}

// The path goes in as wide text and comes back with its backslash unchanged; only the Lua text
// turns it into a slash. Copy construction and Assign treat the size differently, and equality
// can't tell, so width and height are checked separately.
TEST(Sprite, CopiesLeaveTheSizeToTheirOwnPicture) {
  TSprite sprite(TString(L"r\u00e4um\\door.png"));
  EXPECT_EQ(sprite.GetPathString(), L"r\u00e4um\\door.png");
  sprite.SetSize(64, 32);
  sprite.SetColorKey(0xFF00FF);
  sprite.SetMirrored(true);
  sprite.SetPause(5);
  const TSprite copy(sprite);
  TSprite assigned;
  assigned.SetSize(8, 8);
  assigned.Assign(sprite);
  // The cast gives both list entries the type const TSprite*. Without it the element type of the
  // braced list can't be deduced.
  for (const TSprite* other : {&copy, static_cast<const TSprite*>(&assigned)}) {
    EXPECT_TRUE(*other == sprite);
    EXPECT_EQ(other->GetTransparentColor(), 0xFF00FF);
    EXPECT_TRUE(other->IsMirrored());
  }
  EXPECT_EQ(copy.GetWidth(), 0);
  EXPECT_EQ(copy.GetHeight(), 0);
  EXPECT_EQ(assigned.GetWidth(), 8);  // an assignment keeps the size its target had
}

// The two-argument setter stores its colour only when the mode is colour key; in the other modes
// the 9 set beforehand stays. A pause is kept in 16 bits and wraps instead of being clamped: 70000
// - 65536 = 4464, and 32768 becomes -32768.
TEST(Sprite, TransparencyAndPauseSetters) {
  const struct {
    int32_t mode, colour;
    int32_t storedColour;
  } cases[] = {
      {eTransparencyNone, 5, 9}, {eTransparencyAlpha, 5, 9}, {eTransparencyUndefined, 5, 9}, {eTransparencyColorKey, 5, 5}};
  for (const auto& c : cases) {
    TSprite sprite;
    sprite.SetColorKey(9);
    sprite.SetTransparency(c.mode, c.colour);
    EXPECT_EQ(sprite.GetTransparency(), c.mode);
    EXPECT_EQ(sprite.GetTransparentColor(), c.storedColour) << c.mode;
  }
  const struct {
    int32_t given;
    int16_t stored;
  } pauses[] = {{70000, 4464}, {-1, -1}, {32767, 32767}, {32768, -32768}};
  for (const auto& p : pauses) {
    TSprite sprite;
    sprite.SetPause(p.given);
    EXPECT_EQ(sprite.GetPause(), p.stored) << p.given;
  }
}

// Each case changes one property of a default sprite and compares in both directions, so a rule
// that looks at only one side's mode would fail. Setting the pause to 0 counts as a change because
// the default is -1.
TEST(Sprite, EqualityRules) {
  const struct {
    const char* name;
    bool colourKey;  // both sprites in colour-key mode
    std::function<void(TSprite&)> change;
    bool equal;
  } cases[] = {
      {"size", false, [](TSprite& s) { s.SetSize(1, 1); }, true},
      {"colour without colour key", false, [](TSprite& s) { s.SetTransparentColor(5); }, true},
      {"colour with colour key", true, [](TSprite& s) { s.SetTransparentColor(5); }, false},
      {"mode", false, [](TSprite& s) { s.SetTransparency(eTransparencyNone); }, false},
      {"pause", false, [](TSprite& s) { s.SetPause(0); }, false},
      {"path", false, [](TSprite& s) { s.SetPath("x"); }, false},
      {"name", false, [](TSprite& s) { s.GetName() = "x"; }, false},
      {"position", false, [](TSprite& s) { s.SetPosition(TPoint(0, 1)); }, false},
      {"mirroring", false, [](TSprite& s) { s.SetMirrored(true); }, false},
  };
  for (const auto& c : cases) {
    TSprite base, changed;
    // Both sprites enter colour-key mode before the change, so the colour is the one thing left to
    // differ.
    if (c.colourKey) {
      base.SetTransparency(eTransparencyColorKey);
      changed.SetTransparency(eTransparencyColorKey);
    }
    c.change(changed);
    EXPECT_EQ(base == changed, c.equal) << c.name;
    EXPECT_EQ(changed == base, c.equal) << c.name;
  }
  TSprite flagged;
  flagged.SetMirrored(true);
  EXPECT_TRUE(flagged.IsMirrored());
  flagged.SetMirrored(false);
  EXPECT_FALSE(flagged.IsMirrored());
}

// The two questions are not opposites. An undefined mode matches any transparency, yet it still
// counts as a difference even when the path is the same. Paths compare equal across slash
// direction and doubled slashes, so a\b.png equals a//b.png.
TEST(Sprite, TransparencyMatchAndPathOrTransparencyDifference) {
  // The other sprite's mode and colour against a colour-keyed sprite of colour 5 at a\b.png.
  const struct {
    const char* name;
    int32_t mode, colour;
    const char* path;
    bool matches, differs;
  } cases[] = {
      {"undefined matches anything", eTransparencyUndefined, 9, "a\\b.png", true, true},
      {"same colour key", eTransparencyColorKey, 5, "a/b.png", true, false},
      {"other colour key", eTransparencyColorKey, 6, "a/b.png", false, true},
      {"alpha against colour key", eTransparencyAlpha, 5, "a/b.png", false, true},
      {"same key, other path", eTransparencyColorKey, 5, "a/c.png", true, true},
      {"same key, doubled slash", eTransparencyColorKey, 5, "a//b.png", true, false},
  };
  TSprite keyed;
  keyed.GetPath() = "a\\b.png";
  keyed.SetColorKey(5);
  EXPECT_EQ(keyed.GetTransparency(), eTransparencyColorKey);
  for (const auto& c : cases) {
    TSprite other;
    other.GetPath() = c.path;
    // Mode and colour are set by separate calls because the two-argument setter would drop the
    // colour for the alpha and undefined rows.
    other.SetTransparency(c.mode);
    other.SetTransparentColor(c.colour);
    EXPECT_EQ(keyed.TransparencyMatches(other), c.matches) << c.name;
    EXPECT_EQ(keyed.DiffersInPathOrTransparency(other), c.differs) << c.name;
  }
  // With mode none on both sides the colour plays no part: 7 on one side still matches.
  TSprite none, otherNone;
  none.SetTransparency(eTransparencyNone);
  otherNone.SetTransparency(eTransparencyNone);
  otherNone.SetTransparentColor(7);
  EXPECT_TRUE(none.TransparencyMatches(otherNone));
  EXPECT_FALSE(none.DiffersInPathOrTransparency(otherNone));
}

// An untouched path and one assigned an empty string both count as empty. Letters outside ASCII
// must survive the way from narrow to wide text.
TEST(Sprite, PathAndNameAsText) {
  TSprite sprite;
  EXPECT_TRUE(sprite.IsPathEmpty());
  sprite.GetPath() = "";
  EXPECT_TRUE(sprite.IsPathEmpty());
  sprite.GetPath() = "r\u00e4um/t\u00fcr.png";
  sprite.SetName("T\u00fcr");
  EXPECT_FALSE(sprite.IsPathEmpty());
  EXPECT_EQ(sprite.GetPathString(), L"r\u00e4um/t\u00fcr.png");
  EXPECT_EQ(sprite.GetNameString(), L"T\u00fcr");
}

// Backslashes in the path come out as forward slashes, and the colour is written even though the
// mode is alpha and doesn't use it. The pause of -1 is the default.
TEST(Sprite, LuaText) {
  TSprite sprite;
  sprite.GetPath() = "pics\\room\\door.png";
  sprite.SetPosition(TPoint(-5, 12));
  sprite.SetTransparentColor(255);
  EXPECT_EQ(sprite.ToLuaString(),
            L"{path='pics/room/door.png',position={x=-5,y=12},transparency=eTransparencyAlpha,"
            L"transpcolor=255,pause=-1}");
  const struct {
    int32_t mode;
    const wchar_t* name;
  } modes[] = {{eTransparencyNone, L"eTransparencyNone"}, {eTransparencyColorKey, L"eTransparencyColorKey"},
               {eTransparencyUndefined, L"eTransparencyUndefined"}, {7, L"eTransparencyUndefined"}};
  // Mode 7 has no name of its own and is written as undefined. The comma in the searched text
  // makes sure that the whole name matches, not just its beginning.
  for (const auto& m : modes) {
    sprite.SetTransparency(m.mode);
    EXPECT_NE(sprite.ToLuaString().find(TString(L"transparency=") + m.name + L","), TString::npos) << m.mode;
  }
  sprite.SetPause(-2);
  EXPECT_NE(sprite.ToLuaString().find(L"pause=-2}"), TString::npos);
}

// The field type has to agree with what the pointer leads to: a TSprite for ftSprite, a vector of
// them for ftSpriteList. List entries are joined by a comma and a space, with no braces around the
// list.
TEST(Sprite, DatabaseTextOfSpriteFields) {
  TSprite sprite;
  sprite.GetPath() = "a.png";
  const TString one = sprite.ToLuaString();
  EXPECT_EQ(FieldValueToText(ftSprite, &sprite, nullptr), one);
  std::vector<TSprite> list{sprite, sprite};
  EXPECT_EQ(FieldValueToText(ftSpriteList, &list, nullptr), one + L", " + one);
}

}  // namespace
