// The any object's tuple names no table, so it is recognised before the text reader runs.
#include "commands/object_text.h"

#include <cwchar>

#include "base/tstring.h"
#include "data/quenvaline.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"

bool ResolveObjectText(const TString& text, TQelObjRef& handle) {
  int table = 0;
  int id = 0;
  if (std::swscanf(text.c_str(), L"(%d,%d)", &table, &id) == 2 && table == -2 && id == -2) {
    TQuenvaline* database = GetLuaGameData();
    if (!database) {
      handle.Release();
      return false;
    }
    handle = database->GetAnyObjectRef();
    return true;
  }
  return ParseObjectRefText(text, handle, true);
}
