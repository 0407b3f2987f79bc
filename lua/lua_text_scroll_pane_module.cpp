// The userdata "Quenvaline.TextScrollPane" and createTextScrollPane; the drawing the entity draw
// and the frame reach the panels through.
#include "assets/particles/description_text.h"
#include "assets/pictures/pictureio.h"
#include "ecs/draw_services.h"
#include "lua/lua_confinement.h"
#include "lua/lua_convert.h"
#include "lua/lua_function_map.h"
#include "lua/lua_object.h"
#include "lua/lua_owning_userdata.h"
#include "lua/lua_text_scroll_pane.h"

#include <lua.hpp>

#include <cstring>
#include <string>

namespace {

// Lets scripts build, configure and show a scrolling text panel through a userdata, and lets the
// C++ drawing side paint it. The userdata owns the panel by pointer; destroying the panel sets the
// pointer to null, so the entries fetch it first and do nothing on null. Reads go through Index,
// which looks for entry functions before fields, and writes through NewIndex, which chooses a
// setter by the value's type and then by key. Registration has to come before creation, since both
// name the same metatable.
constexpr char kPaneMetatable[] = "Quenvaline.TextScrollPane";

// Declared ahead because the table below names these functions while Index searches that same
// table.
int Destroy(lua_State* L);
int Show(lua_State* L);
int AddText(lua_State* L);
int Index(lua_State* L);
int NewIndex(lua_State* L);

// Serves twice: to fill the metatable and for lookups in Index. As __index is a function, Lua does
// not search the metatable for methods itself. The null pair ends the list.
const luaL_Reg kPaneEntries[] = {
    {"destroy", Destroy}, {"show", Show},         {"addText", AddText}, {"__index", Index},
    {"__newindex", NewIndex}, {"__gc", Destroy}, {nullptr, nullptr},
};

/// Null for a destroyed panel; any other value raises "invalid object".
TLuaTextScrollPane** CheckBlock(lua_State* L) {
  return CheckOwningBlock<TLuaTextScrollPane>(L, 1, kPaneMetatable);
}

TLuaTextScrollPane* CheckPane(lua_State* L) { return *CheckBlock(L); }

int Create(lua_State* L) {
  *NewOwningBlock<TLuaTextScrollPane>(L, kPaneMetatable) = new TLuaTextScrollPane(L);
  return 1;
}

// Runs for an explicit destroy and again when the userdata is collected. The first run leaves null
// behind, and deleting null does nothing, so the panel is freed once.
int Destroy(lua_State* L) {
  TLuaTextScrollPane** block = CheckBlock(L);
  delete *block;
  *block = nullptr;
  return 0;
}

int Show(lua_State* L) {
  if (TLuaTextScrollPane* pane = CheckPane(L)) pane->Show();
  return 0;
}

// Accepts 2.0 as 2 but raises an argument error for 2.5, while NewIndex turns 2.5 into 0.
int32_t IntArg(lua_State* L, int index) { return static_cast<int32_t>(luaL_checkinteger(L, index)); }

// Every argument is read before the first value with a destructor exists: Lua errors unwind
// without running them.
int AddText(lua_State* L) {
  TLuaTextScrollPane* pane = CheckPane(L);
  if (!pane) return 0;
  TQuenvalineObject* text = *CheckObjectArg(L, 2, false);
  TQuenvalineObject* font = *CheckObjectArg(L, 3, false);
  const int32_t color = IntArg(L, 4), indent = IntArg(L, 5), spacing = IntArg(L, 6);
  const char* path = luaL_checkstring(L, 7);
  TPoint offset;
  LuaToPoint(L, 8, offset);
  const auto alignment = static_cast<int32_t>(luaL_optinteger(L, 9, 0));
  TextScrollPaneBlock block;
  block.text = TQelObjRef(text);
  block.font = TQelObjRef(font);
  block.color = color;
  block.indent = indent;
  block.spacing = spacing;
  block.pictureOffset = offset;
  block.alignment = alignment;
  block.picture = std::make_unique<TPictureIO>();
  const std::string picture = WithoutQelPath(path);
  // A refused path leaves the picture object without one; the text block is added all the same.
  if (LuaMayOpenMedia(L, "addText", picture)) block.picture->GetPath() = TCharString(picture.c_str());
  pane->AddBlock(std::move(block));
  return 0;
}

// The entries stay reachable on a destroyed panel, so that calling one does nothing.
int Index(lua_State* L) {
  TLuaTextScrollPane* pane = CheckPane(L);
  // The type is tested and not converted, so a key such as 1 reads as nil.
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  const char* key = lua_tostring(L, 2);
  if (PushEntryFunction(L, kPaneEntries, key)) return 1;
  if (!pane) return 0;
  if (std::strcmp(key, "scrollPosition") == 0) lua_pushnumber(L, pane->GetScrollPosition());
  else if (std::strcmp(key, "lineHeight") == 0) lua_pushnumber(L, pane->GetFirstLineHeight());
  else return 0;
  return 1;
}

struct TPictureKey {
  const char* name;
  TLuaTextScrollPane::TPictureRole role;
};
const TPictureKey kPictureKeys[] = {
    {"scroll", TLuaTextScrollPane::eScroll},
    {"bg", TLuaTextScrollPane::eBackground},
    {"scrollDown", TLuaTextScrollPane::eScrollDown},
    {"scrollUp", TLuaTextScrollPane::eScrollUp},
    {"scrollHover", TLuaTextScrollPane::eScrollHover},
    {"scrollDownHover", TLuaTextScrollPane::eScrollDownHover},
    {"scrollUpHover", TLuaTextScrollPane::eScrollUpHover},
};

void SetString(TLuaTextScrollPane& pane, const char* key, const char* value) {
  for (const TPictureKey& picture : kPictureKeys)
    if (std::strcmp(key, picture.name) == 0) pane.SetPicturePath(picture.role, WithoutQelPath(value));
}

// Fields are taken in order up to the first missing one.
void SetTable(lua_State* L, TLuaTextScrollPane& pane, const char* key) {
  if (std::strcmp(key, "rect") == 0) {
    // Starts from the present rectangle, so fields the table does not supply keep their values.
    TRect rect = pane.GetRect();
    LuaToRect(L, 3, rect);
    pane.SetRect(rect);
  } else if (std::strcmp(key, "bg9R") == 0) {
    LuaToRect(L, 3, pane.BackgroundBorders());
  } else if (std::strcmp(key, "scroll9R") == 0) {
    LuaToRect(L, 3, pane.ThumbBorders());
  }
}

int NewIndex(lua_State* L) {
  TLuaTextScrollPane* pane = CheckPane(L);
  if (!pane || lua_type(L, 2) != LUA_TSTRING) return 0;
  const char* key = lua_tostring(L, 2);
  // Goes by the exact Lua type, without conversion: padding = "5" reaches SetString, matches no
  // picture name and changes nothing. Nil takes the default branch, so button = nil keeps the
  // current button.
  switch (lua_type(L, 3)) {
    case LUA_TBOOLEAN:
      if (std::strcmp(key, "alwaysShowScrollbar") == 0) pane->SetAlwaysShowScrollbar(lua_toboolean(L, 3));
      break;
    case LUA_TNUMBER:
      // A number without an integer value gives 0.
      if (std::strcmp(key, "padding") == 0) pane->SetPadding(static_cast<int32_t>(lua_tointegerx(L, 3, nullptr)));
      else if (std::strcmp(key, "scrollPosition") == 0)
        pane->SetScrollPosition(static_cast<int32_t>(lua_tointegerx(L, 3, nullptr)));
      break;
    case LUA_TSTRING: SetString(*pane, key, lua_tostring(L, 3)); break;
    case LUA_TTABLE: SetTable(L, *pane, key); break;
    case LUA_TUSERDATA:
      if (std::strcmp(key, "button") == 0) {
        TQuenvalineObject* button = *CheckObjectArg(L, 3, false);
        pane->SetButton(TQelObjRef(button));
      }
      break;
    default: break;
  }
  return 0;
}

class TLuaScrollPaneDrawing final : public TScrollPaneDrawing {
public:
  void Draw(TextScrollPane* pane) override { pane->Draw(); }
};

}  // namespace

// Built on the first call and shared by later ones; it holds no data, as the panel comes with each
// Draw.
TScrollPaneDrawing& ScrollPaneDrawing() {
  static TLuaScrollPaneDrawing drawing;
  return drawing;
}

void RegisterTextScrollPanes(lua_State* L, LuaFunctionMap& functions) {
  RegisterEntries(L, kPaneMetatable, kPaneEntries);
  functions["createTextScrollPane"] = Create;
}
