// Free-standing sprite values in Lua: the userdata "Quenvaline.TSprite" and "createSprite".
#pragma once

struct lua_State;
class TSprite;

inline constexpr char kSpriteMetatable[] = "Quenvaline.TSprite";

/// The metatable, its methods table (what getmetatable gives) and the global "createSprite".
void RegisterSpriteMetatable(lua_State* L);
/// A new userdata holding a copy of the sprite.
void PushSpriteUserdata(lua_State* L, const TSprite& sprite);
/// The sprite of the userdata at the index; anything else raises Lua's argument error.
TSprite* CheckSpriteArg(lua_State* L, int index);
