// Sprite values: defaults, reset, equality and their Lua text.
#include "data/sprite.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/fieldvalue.h"

namespace {

TEST(Sprite, ResetKeepsOnlyTheSize) {
  TSprite sprite;
  sprite.SetSize(64, 32);
  sprite.GetPath() = "a.png";
  sprite.GetSecondPath() = "b.png";
  sprite.SetPosition(TPoint(3, 4));
  sprite.SetTransparency(eTransparencyNone);
  sprite.SetTransparentColor(99);
  sprite.SetFlag1(true);
  sprite.SetPause(7);
  sprite.Reset();
  EXPECT_TRUE(sprite == TSprite());
  EXPECT_EQ(sprite.GetTransparentColor(), 0);
  EXPECT_EQ(sprite.GetWidth(), 64);
  EXPECT_EQ(sprite.GetHeight(), 32);
}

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
      {"path", false, [](TSprite& s) { s.GetPath() = "x"; }, false},
      {"second path", false, [](TSprite& s) { s.GetSecondPath() = "x"; }, false},
      {"position", false, [](TSprite& s) { s.SetPosition(TPoint(0, 1)); }, false},
      {"flag 1", false, [](TSprite& s) { s.SetFlag1(true); }, false},
  };
  for (const auto& c : cases) {
    TSprite base, changed;
    if (c.colourKey) {
      base.SetTransparency(eTransparencyColorKey);
      changed.SetTransparency(eTransparencyColorKey);
    }
    c.change(changed);
    EXPECT_EQ(base == changed, c.equal) << c.name;
    EXPECT_EQ(changed == base, c.equal) << c.name;
  }
  TSprite flagged;
  flagged.SetFlag1(true);
  EXPECT_TRUE(flagged.HasFlag1());
  flagged.SetFlag1(false);
  EXPECT_FALSE(flagged.HasFlag1());
}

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
  for (const auto& m : modes) {
    sprite.SetTransparency(m.mode);
    EXPECT_NE(sprite.ToLuaString().find(TString(L"transparency=") + m.name + L","), TString::npos) << m.mode;
  }
  sprite.SetPause(-2);
  EXPECT_NE(sprite.ToLuaString().find(L"pause=-2}"), TString::npos);
}

TEST(Sprite, DatabaseTextOfSpriteFields) {
  TSprite sprite;
  sprite.GetPath() = "a.png";
  const TString one = sprite.ToLuaString();
  EXPECT_EQ(FieldValueToText(ftSprite, &sprite, nullptr), one);
  std::vector<TSprite> list{sprite, sprite};
  EXPECT_EQ(FieldValueToText(ftSpriteList, &list, nullptr), one + L", " + one);
}

}  // namespace
