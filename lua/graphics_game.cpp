// The graphics functions that reach into the running game: its current font, the scene's
// scroll, running animations and their current pictures, characters and an object's particles.
#include <lua.hpp>

#include <vector>

#include "assets/fonts/fontmanager.h"
#include "assets/fonts/gamefont.h"
#include "assets/pictures/pictureio.h"
#include "base/log.h"
#include "base/matrix.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvalineobject.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "graphics/atlas.h"
#include "lua/graphics_functions.h"
#include "lua/graphics_host.h"
#include "lua/lua_box.h"
#include "lua/lua_convert.h"
#include "lua/lua_function_map.h"
#include "lua/lua_hosts.h"
#include "lua/lua_object.h"
#include "lua/lua_particles.h"
#include "lua/object_ref_text.h"
#include "lua/state_pointers.h"

namespace {

// May be null, so callers test the result before using it.
TLuaGraphicsHost* GameHost(lua_State* L) { return HandedTo<TLuaHosts>(L).graphics; }

TFontManager* Fonts(lua_State* L) { return HandedTo<TLuaHosts>(L).fonts; }

// The text argument as wide text, boxed: a Lua error after it still frees it.
const TString& BoxedText(lua_State* L, int index) {
  // The pointer belongs to the Lua string, which stays on the stack while it is converted.
  const char* text = luaL_checkstring(L, index);
  // Pushes one value on the stack, so arguments read by a negative index after this would be off
  // by one.
  TString& boxed = PushLuaBox<TString>(L);
  boxed = FromUTF8(text);
  return boxed;
}

// The object argument, checked and removed; null for the empty object.
TQuenvalineObject* TakeObject(lua_State* L) {
  // Because the object is taken off the stack, callers read their next argument as number 1 again.
  TQuenvalineObject* object = *CheckObjectArg(L, 1, true);
  return object && !object->IsNull() ? object : nullptr;
}

// -1 for no object lets callers compare with a table id without a null test of their own.
int32_t TableOf(const TQuenvalineObject* object) { return object ? object->GetKey().tableId : -1; }

void LogNamed(const wchar_t* format, const TQuenvalineObject* object) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, format, FormatObjectRefTextW(object ? object->GetKey() : TObjectKey()));
}

int DrawFont(lua_State* L) {
  // Only the check matters here: a bad text is reported before the other arguments are read.
  // BoxedText reads it again below.
  luaL_checkstring(L, 1);
  // Fractions are cut towards zero, so 10.7 draws at 10 and -0.5 at 0.
  const TPoint at(static_cast<int>(luaL_checknumber(L, 2)), static_cast<int>(luaL_checknumber(L, 3)));
  const float alpha = static_cast<float>(luaL_optnumber(L, 4, 1.0));
  lua_settop(L, 4);  // the box goes above every argument
  const TString& text = BoxedText(L, 1);
  const TMatrix3 identity;
  if (TFontManager* fonts = Fonts(L)) fonts->DrawText(&identity, text, 0, &at, false, alpha);
  return 0;
}

int PerformLinebreaks(lua_State* L) {
  const TString& text = BoxedText(L, 1);
  // Boxed like the text, because the pushes below can raise an out-of-memory error, which would
  // skip the destructor of a local vector.
  std::vector<TString>& lines = PushLuaBox<std::vector<TString>>(L);
  TFontManager* fonts = Fonts(L);
  // With no current font the script gets an empty table, not the unbroken text as one line.
  if (fonts && fonts->GetCurrentFont()) fonts->PerformLinebreaks(text, lines);
  lua_createtable(L, static_cast<int>(lines.size()), 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    // lua_pushstring copies the bytes, so the temporary from ToUTF8 may end with this statement.
    lua_pushstring(L, ToUTF8(lines[i]).c_str());
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

// The width is returned as the point's x and the height as its y; both are 0 without a font
// manager.
int FontDimension(lua_State* L) {
  const TString& text = BoxedText(L, 1);
  TSize size(0, 0);
  if (TFontManager* fonts = Fonts(L)) fonts->GetTextSize(text, size);
  PushPoint(L, TPoint(size.width, size.height));
  return 1;
}

int FontLineHeight(lua_State* L) {
  TFontManager* fonts = Fonts(L);
  lua_pushinteger(L, fonts ? fonts->GetLineHeight() : 0);
  return 1;
}

int FontColor(lua_State* L) {
  TFontManager* fonts = Fonts(L);
  const TCFont* font = fonts ? fonts->GetCurrentFont() : nullptr;
  // White when there is no current font.
  const uint32_t colour = font ? static_cast<uint32_t>(font->GetInt(fFontColor)) : 0xFFFFFFu;
  constexpr float kByteScale = 0.003921569f;
  // The lowest byte comes first, each scaled by about 1/255: 0xFF8040 returns roughly 0.251, 0.502
  // and 1.0.
  for (int shift : {0, 8, 16}) lua_pushnumber(L, static_cast<float>((colour >> shift) & 0xFF) * kByteScale);
  return 3;
}

int SetScrollPosition(lua_State* L) {
  const TFloatPoint position{static_cast<float>(luaL_checknumber(L, 1)), static_cast<float>(luaL_checknumber(L, 2))};
  if (TLuaGraphicsHost* host = GameHost(L)) host->SetScrollPosition(position);
  return 0;
}

int GetScrollPosition(lua_State* L) {
  TFloatPoint position{};
  TLuaGraphicsHost* host = GameHost(L);
  // No scene gives the script no values, which it can tell apart from a scroll of 0, 0.
  if (!host || !host->GetScrollPosition(position)) return 0;
  lua_pushnumber(L, position.x);
  lua_pushnumber(L, position.y);
  return 2;
}

int InstantiateAnimation(lua_State* L) {
  TQuenvalineObject* animation = TakeObject(L);
  // Only the integer 1 reverses; other integers play forward, and a boolean raises an error.
  const bool reverse = luaL_optinteger(L, 1, 0) == 1;
  const float size = static_cast<float>(luaL_optnumber(L, 2, 100.0));
  TLuaGraphicsHost* host = GameHost(L);
  // A null object is passed on as a null reference. The refusal then shows as a null result, the
  // same as with no host, and both are logged below.
  TQelObjRef active = host ? host->InstantiateAnimation(TQelObjRef(animation), reverse, size) : TQelObjRef();
  if (active.IsNull()) {
    LogNamed(L"Can't start animation %s", animation);
    return 0;
  }
  PushObjectRef(L, active);
  return 1;
}

int DrawAnimation(lua_State* L) {
  TQuenvalineObject* active = TakeObject(L);
  const float alpha = static_cast<float>(luaL_optnumber(L, 1, 1.0));
  const auto colour = static_cast<int32_t>(luaL_optinteger(L, 2, 0xFFFFFF));
  TLuaGraphicsHost* host = GameHost(L);
  // A missing host is logged in the same way as an animation that is not running.
  if (!host || !host->DrawAnimation(TQelObjRef(active), alpha, colour))
    LogNamed(L"graphics_drawAnimation: Animation %s not found", active);
  return 0;
}

// Shared by the picture queries below. Null covers no host, an empty object and an object without
// a current picture, and each caller then returns no value.
TPictureIO* CurrentFramePicture(lua_State* L, bool load) {
  TQuenvalineObject* object = TakeObject(L);
  TLuaGraphicsHost* host = GameHost(L);
  return host && object ? host->GetCurrentFramePicture(TQelObjRef(object), load) : nullptr;
}

// Registered under two names, getCurrentSpritePath and getCurrentSprite, so a change here affects
// both.
int GetCurrentSprite(lua_State* L) {
  const TPictureIO* picture = CurrentFramePicture(L, false);
  if (!picture) return 0;
  lua_pushstring(L, picture->GetPath().CStr());
  return 1;
}

int GetAnimationSize(lua_State* L) {
  // Asks for loading, unlike the path query, so that width and height are read from a loaded
  // picture.
  const TPictureIO* picture = CurrentFramePicture(L, true);
  if (!picture) return 0;
  PushPoint(L, TPoint(picture->GetWidth(), picture->GetHeight()));
  return 1;
}

// The first part's corners, the second being its last pixel inside.
int GetAnimationInnerSize(lua_State* L) {
  // Nothing is loaded here: a picture without an atlas sprite gives the script no value.
  const TPictureIO* picture = CurrentFramePicture(L, false);
  const TAtlasSprite* uploaded = picture ? picture->GetAtlasSprite() : nullptr;
  if (!uploaded || uploaded->parts.empty()) return 0;
  const TAtlasPart& part = *uploaded->parts.front();
  // With sourceLeft 10 and sourceRight 50 the width is 39, so x plus width is 49, the last column
  // inside.
  PushRect(L, TRect(part.sourceLeft, part.sourceTop, part.sourceRight - 1 - part.sourceLeft,
                    part.sourceBottom - 1 - part.sourceTop));
  return 1;
}

int GetCurrentAnimation(lua_State* L) {
  TQuenvalineObject* object = TakeObject(L);
  TLuaGraphicsHost* host = GameHost(L);
  TQelObjRef animation;
  // The test order matters: the host is asked only about characters. Anything else, and a
  // character that is not running, comes back as the object passed in. A running character with no
  // animation gives a null reference.
  if (TableOf(object) == eCharacters && host && host->GetCharacterAnimation(TQelObjRef(object), animation))
    PushObjectRef(L, animation);
  else
    PushObject(L, object);
  return 1;
}

int GetCharacterTextPosition(lua_State* L) {
  TQuenvalineObject* object = TakeObject(L);
  TLuaGraphicsHost* host = GameHost(L);
  TRect frame;
  if (TableOf(object) != eCharacters || !host || !host->GetCharacterFrameRect(TQelObjRef(object), frame)) return 0;
  // The middle of the top edge: x 100 and width 51 give 125, the odd half pixel being dropped.
  PushPoint(L, TPoint(frame.x + (frame.width >> 1), frame.y));
  return 1;
}

int SetSpineTime(lua_State* L) {
  TQuenvalineObject* active = TakeObject(L);
  // Read before the object is tested, so a bad time raises even when there is nothing to set.
  const auto seconds = static_cast<float>(luaL_checknumber(L, 1));
  if (TLuaGraphicsHost* host = GameHost(L); host && active) host->SetSkeletonTime(TQelObjRef(active), seconds);
  return 0;
}

int SetSpineSlot(lua_State* L) {
  TQuenvalineObject* active = TakeObject(L);
  const char* slot = luaL_checkstring(L, 1);
  const char* attachment = luaL_checkstring(L, 2);
  // The conversions to std::string happen only here, after the checks that can raise, so an
  // argument error skips no destructor.
  if (TLuaGraphicsHost* host = GameHost(L); host && active) host->SetSkeletonAttachment(TQelObjRef(active), slot, attachment);
  return 0;
}

// The same handle on every call for one entity, kept under the entity's RParticlesLuaIndex.
int GetParticles(lua_State* L) {
  TQuenvalineObject* object = TakeObject(L);
  const TLuaHosts& hosts = HandedTo<TLuaHosts>(L);
  if (TableOf(object) != eObjects || !hosts.graphics || !hosts.entities) return 0;
  const EntityId entity = hosts.graphics->FindSceneObjectEntity(TQelObjRef(object));
  if (entity == kNoEntity) return 0;
  TEntityRegistry& registry = *hosts.entities;
  // A handle made by an earlier call is reused, which keeps its identity the same for the script.
  if (const RParticlesLuaIndex* index = registry.Get<RParticlesLuaIndex>(entity)) {
    // A stored reference of -1 stands for no handle.
    if (index->reference == -1) return 0;
    lua_rawgeti(L, LUA_REGISTRYINDEX, index->reference);
    return 1;
  }
  const RParticles* particles = registry.Get<RParticles>(entity);
  // Nothing is recorded in this case, so a later call can still succeed once the entity has
  // particles.
  if (!particles || !particles->particles) return 0;
  PushParticlesHandle(L, particles->particles);
  // luaL_ref pops the handle, which is why it is fetched again below to be returned.
  const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
  registry.Emplace<RParticlesLuaIndex>(entity, RParticlesLuaIndex{reference});
  lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
  return 1;
}

}  // namespace

void SelectGraphicsFont(lua_State* L, int index) {
  TQuenvalineObject* font = *CheckObjectArg(L, index, false);
  TFontManager* fonts = Fonts(L);
  const TQelObjRef handle(font);
  // A font the manager does not know leaves the current one in place.
  if (fonts && fonts->FindFont(handle)) fonts->SelectFont(handle, false);
}

void AddGameGraphicsFunctions(LuaFunctionMap& functions) {
  static const luaL_Reg kFunctions[] = {
      {"drawFont", DrawFont},
      {"performLinebreaks", PerformLinebreaks},
      {"fontDimension", FontDimension},
      {"fontLineHeight", FontLineHeight},
      {"fontColor", FontColor},
      {"setScrollPosition", SetScrollPosition},
      {"getScrollPosition", GetScrollPosition},
      {"instantiateAnimation", InstantiateAnimation},
      {"drawAnimation", DrawAnimation},
      {"getCurrentSpritePath", GetCurrentSprite},
      {"getAnimationSize", GetAnimationSize},
      {"getAnimationInnerSize", GetAnimationInnerSize},
      {"getCurrentAnimation", GetCurrentAnimation},
      {"getCurrentSprite", GetCurrentSprite},
      {"getCharacterTextPosition", GetCharacterTextPosition},
      {"setSpineTime", SetSpineTime},
      {"setSpineSlot", SetSpineSlot},
      {"getParticles", GetParticles},
      {nullptr, nullptr},
  };
  // Plain assignment, so a name already in the map gets the function from this table.
  for (const luaL_Reg* entry = kFunctions; entry->name; ++entry) functions[entry->name] = entry->func;
}
