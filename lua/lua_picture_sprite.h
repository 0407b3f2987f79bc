// Pictures of a script's own, the userdata "Quenvaline.Sprite": loaded from a game file or from
// bytes in a Lua string, placed, and drawn whole or stretched as a nine-patch.
#pragma once

#include "base/geometry.h"

#include <cstdint>

struct lua_State;
class LuaFunctionMap;
class TPictureIO;

inline constexpr char kPictureSpriteMetatable[] = "Quenvaline.Sprite";
/// Bytes from a script may come from a server: a header claiming more pixels than 256 MiB of
/// RGBA is refused before anything is allocated.
inline constexpr uint64_t kMaxScriptPicturePixels = (uint64_t(256) << 20) / 4;

/// The metatable, and loadFromFile, loadMemoryJPG/PNG/WEBP, drawSprite and
/// drawSpriteWithNineRect into the graphics module's functions.
void RegisterPictureSprites(lua_State* L, LuaFunctionMap& functions);
/// Borders {x = left, y = top, width = right, height = bottom} in picture pixels: the corners
/// keep their size, the edges stretch along them and the centre both ways. Nothing when the
/// picture cannot be made drawable.
void DrawNinePatch(TPictureIO& picture, const TRect& borders, const TRect& destination, uint32_t color = 0xFFFFFF,
                   float alpha = 1.0f);
