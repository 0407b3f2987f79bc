// The sprite userdata over a picture of its own, its loaders and its drawing.
#include "lua/lua_picture_sprite.h"

#include "assets/particles/description_text.h"
#include "assets/pictures/jpegdecoder.h"
#include "assets/pictures/pictureio.h"
#include "assets/pictures/picturepng.h"
#include "assets/pictures/picturewebp.h"
#include "base/log.h"
#include "base/matrix.h"
#include "graphics/renderer.h"
#include "lua/lua_confinement.h"
#include "lua/lua_convert.h"
#include "lua/lua_function_map.h"
#include "lua/lua_owning_userdata.h"

#include <lua.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// Gives scripts a userdata that owns one picture, with functions to load, place and draw it. Each
// loader pushes the userdata first and then fills its picture, so the result is already on the
// stack when decoding fails. PNG and WebP bytes are decoded inside the picture through DecodeInto,
// while JPEG bytes go through a temporary pixel buffer; both pass WithinBudget before pixel memory
// is reserved. Drawing and property access go through CheckSprite, whose null after collection
// turns them into no-ops. The nine-patch drawing is also open to C++ callers.
int NewSprite(lua_State* L);
int ClearSprite(lua_State* L);
int Index(lua_State* L);
int NewIndex(lua_State* L);
int Call(lua_State*) { return 0; }
int Collect(lua_State* L);

// The table fills the metatable and is searched again by Index, which is why its functions are
// declared ahead of it. A script can therefore reach even __gc by name, and the methods must
// expect a null block afterwards.
const luaL_Reg kSpriteEntries[] = {
    {"new", NewSprite}, {"clear", ClearSprite}, {"__index", Index}, {"__newindex", NewIndex},
    {"__call", Call},   {"__gc", Collect},      {nullptr, nullptr},
};

// Lua errors unwind without destructors: the userdata exists before the picture it owns.
TPictureIO* PushSprite(lua_State* L) {
  TPictureIO** block = NewOwningBlock<TPictureIO>(L, kPictureSpriteMetatable);
  *block = new TPictureIO();
  return *block;
}

// Gives the address of the pointer rather than the pointer, so that Collect can null it in place.
TPictureIO** CheckBlock(lua_State* L, int index) {
  return CheckOwningBlock<TPictureIO>(L, index, kPictureSpriteMetatable);
}

/// Null only for a sprite already collected.
TPictureIO* CheckSprite(lua_State* L, int index) { return *CheckBlock(L, index); }

// Called as sprite:new(), it drops the receiver and ignores further arguments; the new sprite
// shares nothing with the one it was called on.
int NewSprite(lua_State* L) {
  if (lua_gettop(L) > 0) lua_remove(L, 1);
  PushSprite(L);
  return 1;
}

int ClearSprite(lua_State* L) {
  if (TPictureIO* picture = CheckSprite(L, 1)) picture->Clear();
  return 0;
}

// Deleting null does nothing, so a second collection, by a script's own call and later by Lua, is
// harmless.
int Collect(lua_State* L) {
  TPictureIO** block = CheckBlock(L, 1);
  delete *block;
  *block = nullptr;
  return 0;
}

int Index(lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  const char* key = lua_tostring(L, 2);
  // Entries come before the self check and the properties, so a method is found even on a
  // collected sprite, while its properties read as nil.
  if (PushEntryFunction(L, kSpriteEntries, key)) return 1;
  TPictureIO* picture = CheckSprite(L, 1);
  if (!picture) return 0;
  if (std::strcmp(key, "position") == 0) PushPoint(L, picture->GetPosition());
  else if (std::strcmp(key, "width") == 0) lua_pushnumber(L, picture->GetWidth());
  else if (std::strcmp(key, "height") == 0) lua_pushnumber(L, picture->GetHeight());
  else return 0;
  return 1;
}

// The type of the value picks the property, and a mismatch is ignored without an error: blend = 1
// changes nothing, because a number falls to the default case.
int NewIndex(lua_State* L) {
  TPictureIO* picture = CheckSprite(L, 1);
  if (!picture || lua_type(L, 2) != LUA_TSTRING) return 0;
  const char* key = lua_tostring(L, 2);
  switch (lua_type(L, 3)) {
    case LUA_TTABLE:
      if (std::strcmp(key, "position") == 0) {
        // Starts from the current position, so whatever LuaToPoint does not write keeps its value.
        TPoint position = picture->GetPosition();
        LuaToPoint(L, 3, position);
        picture->SetPosition(position);
      }
      break;
    case LUA_TSTRING:
      if (std::strcmp(key, "path") == 0) {
        TSprite described(*picture);
        // A path the game may not read leaves the sprite empty, as a missing file does.
        const char* path = lua_tostring(L, 3);
        described.SetPath(TCharString(LuaMayOpenMedia(L, "sprite.path", path) ? path : ""));
        *picture = described;
      }
      break;
    case LUA_TBOOLEAN:
      if (std::strcmp(key, "blend") == 0) picture->SetBlend(lua_toboolean(L, 3));
      break;
    default:
      break;
  }
  return 0;
}

// The signs are checked first because a negative size would turn huge as uint64_t; two
// non-negative 32-bit sizes cannot overflow the product. The limit is 67108864 pixels: 8192 x 8192
// just passes, 8192 x 8193 is refused.
bool WithinBudget(int32_t width, int32_t height) {
  if (width >= 0 && height >= 0 && uint64_t(width) * uint64_t(height) <= kMaxScriptPicturePixels) return true;
  if (gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"A picture of %d x %d pixels from a script is too big to decode", int(width),
               int(height));
  return false;
}

int LoadFromFile(lua_State* L) {
  const std::string path = WithoutQelPath(luaL_checkstring(L, 1));
  TPictureIO* picture = PushSprite(L);
  // The permission check comes first, so a refused path never reaches LoadFile. Either failure
  // gives nil, unlike the memory loaders, which return an empty sprite.
  if (LuaMayOpenMedia(L, "loadFromFile", path) && picture->LoadFile(FromUTF8(path), eLoadUpload)) return 1;
  lua_pop(L, 1);
  lua_pushnil(L);
  return 1;
}

// The picture takes its size only once the header is read and within budget, and is uploaded only
// after a full decode. A failure at any step falls through to the reset at the end.
void DecodeInto(TPictureIO& picture, TPictureFormat& format, const uint8_t* data, size_t size) {
  if (gRenderer) picture.SetReadBuffer(&gRenderer->GetScratchBuffer());
  int32_t width = 0, height = 0;
  if (format.ReadHeaderFromMemory(data, size, &width, &height) && WithinBudget(width, height)) {
    picture.SetSize(width, height);
    picture.SetNoTrim(true);
    if (picture.ReserveBuffer(true) && format.DecodeFromMemory(picture)) {
      picture.Upload(false);
      return;
    }
  }
  // Cut or broken bytes leave nothing behind: the sprite stays empty.
  picture.ReleaseBuffer();
  picture.SetReadBuffer(nullptr);
  picture.SetSize(0, 0);
}

// The bytes stay valid during decoding because the Lua string remains at index 1. The format
// object is built after the last call that can raise a Lua error, which would skip its destructor.
template <class TFormat>
int LoadMemory(lua_State* L) {
  size_t size = 0;
  const auto* data = reinterpret_cast<const uint8_t*>(luaL_checklstring(L, 1, &size));
  TPictureIO* picture = PushSprite(L);
  TFormat format;
  DecodeInto(*picture, format, data, size);
  return 1;
}

int LoadMemoryJpg(lua_State* L) {
  size_t size = 0;
  const auto* data = reinterpret_cast<const uint8_t*>(luaL_checklstring(L, 1, &size));
  TPictureIO* picture = PushSprite(L);
  TJpegInfo info;
  // The sprite is on top of the stack, so returning 1 here hands the script an empty sprite.
  if (!JpegReadInfo(data, size, info) || !WithinBudget(info.width, info.height)) return 1;
  // Four bytes per pixel without row padding: a width of 100 gives 400 bytes a row, and 50 rows
  // take 20000. The budget keeps the buffer within 256 MiB.
  const size_t pitch = size_t(info.width) * 4;
  // With nothrow a failed allocation gives null and an empty sprite, instead of a C++ exception
  // passing through Lua.
  std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[pitch * size_t(info.height)]);
  if (!pixels || !JpegDecompressInto(data, size, 4, pixels.get(), info.width, info.height, pitch)) return 1;
  // The size is set only after the decode succeeded, so broken bytes leave the sprite untouched.
  picture->SetSize(info.width, info.height);
  picture->UploadExternalPixels(pixels.get(), info.width, info.height, 4);
  return 1;
}

int DrawSprite(lua_State* L) {
  TPictureIO* picture = CheckSprite(L, 1);
  const float alpha = static_cast<float>(luaL_optnumber(L, 2, 1.0));
  // Read as a number and cut to an integer, so 255.5 counts as 255 instead of raising an error.
  const auto color = static_cast<uint32_t>(static_cast<int64_t>(luaL_optnumber(L, 3, 0xFFFFFF)));
  if (picture && picture->EnsureLoaded(eLoadUpload)) picture->Draw(TMatrix3(), color, nullptr, alpha, 1.0f);
  return 0;
}

// Colour comes before alpha here, the reverse of DrawSprite, and must have an integer value.
int DrawSpriteWithNineRect(lua_State* L) {
  TPictureIO* picture = CheckSprite(L, 1);
  TRect destination, borders;
  // Checked as tables first: reading fields of a number would raise Lua's own index error.
  if (!lua_istable(L, 2) || !LuaToRect(L, 2, destination)) return luaL_error(L, "destRect invalid");
  if (!lua_istable(L, 3) || !LuaToRect(L, 3, borders)) return luaL_error(L, "ninerect invalid");
  const auto color = static_cast<uint32_t>(luaL_optinteger(L, 4, 0xFFFFFF));
  const float alpha = static_cast<float>(luaL_optnumber(L, 5, 1.0));
  if (picture) DrawNinePatch(*picture, borders, destination, color, alpha);
  return 0;
}

}  // namespace

void DrawNinePatch(TPictureIO& picture, const TRect& borders, const TRect& destination, uint32_t color, float alpha) {
  if (!gRenderer || !picture.EnsureLoaded(eLoadUpload)) return;
  // Clamped so that borders wider than the destination leave no middle. With borders 20 and 30, a
  // destination width of 100 gives a middle of 50, and a width of 40 gives 0.
  const int32_t middleWidth = std::max(0, destination.width - borders.x - borders.width);
  const int32_t middleHeight = std::max(0, destination.height - borders.y - borders.height);
  // The four edges bound three columns. For x = 10, width 100 and borders 20 and 30 they are 10,
  // 30, 80 and 110.
  const int32_t columns[4] = {destination.x, destination.x + borders.x, destination.x + borders.x + middleWidth,
                              destination.x + destination.width};
  const int32_t rows[4] = {destination.y, destination.y + borders.y, destination.y + borders.y + middleHeight,
                           destination.y + destination.height};
  // The matching edges in picture pixels: a picture 64 wide with the same borders gives 0, 20, 34
  // and 64, so the 14 middle pixels stretch over 50.
  const int32_t sourceColumns[4] = {0, borders.x, picture.GetWidth() - borders.width, picture.GetWidth()};
  const int32_t sourceRows[4] = {0, borders.y, picture.GetHeight() - borders.height, picture.GetHeight()};
  const TMatrix3 identity;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const float width = float(columns[column + 1] - columns[column]);
      const float height = float(rows[row + 1] - rows[row]);
      // A destination narrower than its borders leaves a piece of no or negative size, which
      // would be drawn mirrored outside the destination.
      if (width <= 0 || height <= 0) continue;
      const TRect source(sourceColumns[column], sourceRows[row], sourceColumns[column + 1] - sourceColumns[column],
                         sourceRows[row + 1] - sourceRows[row]);
      gRenderer->DrawSpriteNineRect(picture.GetAtlasSprite(), identity, source,
                                    TFloatRect{float(columns[column]), float(rows[row]), width, height}, false, color,
                                    nullptr, alpha, picture.IsBlend());
    }
}

// No global class is bound here, so a script gets its first sprite from one of the loaders.
void RegisterPictureSprites(lua_State* L, LuaFunctionMap& functions) {
  RegisterEntries(L, kPictureSpriteMetatable, kSpriteEntries);
  functions["loadFromFile"] = LoadFromFile;
  functions["loadMemoryJPG"] = LoadMemoryJpg;
  functions["loadMemoryPNG"] = LoadMemory<TPicturePNG>;
  functions["loadMemoryWEBP"] = LoadMemory<TPictureWebP>;
  functions["drawSprite"] = DrawSprite;
  functions["drawSpriteWithNineRect"] = DrawSpriteWithNineRect;
}
