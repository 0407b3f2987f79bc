// The editor's text, carets, lines, completion list and call tip as the analysis scripts read
// and change them, the entry table and the properties. Arguments are checked before a lock is
// taken: a Lua error unwinds without running destructors. Calls into the editor are not virtual:
// its destructor resets the virtual table while it waits for this thread.
#include "devtools/debugger/editor/editor_lua_access.h"
#include "devtools/debugger/editor/script_editor.h"

#include <algorithm>
#include <cstring>

namespace {

int Nothing(lua_State*) { return 0; }

int CheckTwoIntegers(lua_State* L) {
  luaL_checkinteger(L, 2);
  luaL_checkinteger(L, 3);
  return 0;
}

int AutoCActive(lua_State* L) {
  lua_pushboolean(L, 1);
  return 1;
}

int Open(lua_State* L) {
  lua_tostring(L, 2);
  return 0;
}

int LineFromPosition(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer position = luaL_checkinteger(L, 2);
  TMutexLocker lock(&EditorStyleLock());
  size_t row = 0;
  const bool found = position >= 0 && editor.FindRowOfByte(static_cast<uint64_t>(position), &row);
  lua_pushinteger(L, found ? static_cast<lua_Integer>(row) + 1 : 2);
  return 1;
}

int PositionFromLine(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer line = luaL_checkinteger(L, 2);
  if (line < 0) return 0;
  TMutexLocker lock(&EditorStyleLock());
  if (editor.lines.empty()) return 0;
  const size_t last = editor.lines.size() - 1;
  lua_pushinteger(L, static_cast<lua_Integer>(editor.lines[std::min(static_cast<size_t>(line), last)].start));
  return 1;
}

int GetText(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  TMutexLocker lock(&EditorStyleLock());
  lua_pushlstring(L, editor.text.data(), editor.text.size());
  return 1;
}

int TextRange(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const int64_t start = std::max<lua_Integer>(luaL_checkinteger(L, 2), 0);
  const lua_Integer end = luaL_checkinteger(L, 3);
  TMutexLocker lock(&EditorStyleLock());
  const int64_t length = TextLength(editor);
  if (start > length) {
    lua_pushliteral(L, "");
    return 1;
  }
  const int64_t wanted = SaturatedAdd(end, -start);
  const int64_t count = wanted < 0 ? length - start : std::min(wanted, length - start);
  lua_pushlstring(L, editor.text.data() + start, static_cast<size_t>(count));
  return 1;
}

int WordStartPosition(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer position = luaL_checkinteger(L, 2);
  TMutexLocker lock(&EditorStyleLock());
  const auto at = static_cast<uint64_t>(ClampPosition(position, 0, TextLength(editor)));
  lua_pushinteger(L, static_cast<lua_Integer>(FindWordStart(editor.text, at, false)));
  return 1;
}

void PlaceSingleCaret(ScriptEditor& editor, uint64_t position) { editor.carets = {TextCursor{position, position, position, 0}}; }

int GotoPos(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer position = luaL_checkinteger(L, 2);
  TMutexLocker lock(&EditorStyleLock());
  PlaceSingleCaret(editor, static_cast<uint64_t>(ClampPosition(position, 0, TextLength(editor))));
  return 0;
}

int GotoLine(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer line = luaL_checkinteger(L, 2);
  TMutexLocker lock(&EditorStyleLock());
  if (line >= 0 && static_cast<uint64_t>(line) < editor.lines.size())
    PlaceSingleCaret(editor, editor.lines[static_cast<size_t>(line)].start);
  return 0;
}

int CharAt(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer position = luaL_checkinteger(L, 2);
  TMutexLocker lock(&EditorStyleLock());
  if (position < 0 || position >= TextLength(editor))
    lua_pushliteral(L, " ");
  else
    lua_pushlstring(L, editor.text.data() + position, 1);
  return 1;
}

int AutoCShow(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  std::vector<std::string> entries;
  if (lua_type(L, 3) == LUA_TTABLE) {
    const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, 3));
    for (lua_Integer i = 1; i <= count; ++i) {
      const int type = lua_rawgeti(L, 3, i);
      size_t length = 0;
      if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        const char* bytes = lua_tolstring(L, -1, &length);
        entries.emplace_back(bytes, length);
      }
      lua_pop(L, 1);
    }
  }
  TMutexLocker lock(&EditorStyleLock());
  editor.completions = std::move(entries);
  return 0;
}

int CallTipShow(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  size_t length = 0;
  const char* bytes = luaL_checklstring(L, 3, &length);
  std::string tip(bytes, length);
  std::erase(tip, '\n');
  TMutexLocker lock(&EditorStyleLock());
  editor.callTip = std::move(tip);
  return 0;
}

int InsertText(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer position = luaL_checkinteger(L, 2);
  size_t length = 0;
  const char* bytes = luaL_checklstring(L, 3, &length);
  TMutexLocker lock(&EditorStyleLock());
  if (position < 0 || position > TextLength(editor)) return 0;
  editor.text.insert(static_cast<size_t>(position), bytes, length);
  editor.ScriptEditor::FireTextChanged(position, static_cast<int64_t>(length));
  editor.ScriptEditor::RebuildLines();
  return 0;
}

int Replace(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer start = luaL_checkinteger(L, 2);
  const lua_Integer count = luaL_checkinteger(L, 3);
  size_t length = 0;
  const char* bytes = luaL_checklstring(L, 4, &length);
  TMutexLocker lock(&EditorStyleLock());
  const int64_t textLength = TextLength(editor);
  if (start < 0 || start > textLength) return 0;
  const int64_t removed = ClampPosition(count, 0, textLength - start);
  editor.text.replace(static_cast<size_t>(start), static_cast<size_t>(removed), bytes, length);
  // No change callbacks move them, so carets past a shorter text come back to its end.
  const uint64_t end = editor.text.size();
  for (TextCursor& caret : editor.carets)
    for (uint64_t* at : {&caret.caret, &caret.selectionStart, &caret.selectionEnd}) *at = std::min(*at, end);
  editor.ScriptEditor::RebuildLines();
  return 0;
}

// Entries 1 to 36; the three metamethods follow in the table below.
const luaL_Reg kOperations[] = {
    {"MarkerSetFore", CheckTwoIntegers},
    {"MarkerDefine", CheckTwoIntegers},
    {"MarkerSetBack", CheckTwoIntegers},
    {"MarkerSetAlpha", CheckTwoIntegers},
    {"MarkerDeleteAll", Nothing},
    {"MarkerAdd", CheckTwoIntegers},
    {"LineFromPosition", LineFromPosition},
    {"PositionFromLine", PositionFromLine},
    {"GetText", GetText},
    {"textrange", TextRange},
    {"WordStartPosition", WordStartPosition},
    {"IndicatorClearRange", EditorIndicatorClearRange},
    {"IndicatorFillRange", EditorIndicatorFillRange},
    {"IndicatorValueAt", EditorIndicatorValueAt},
    {"AnnotationClearAll", Nothing},
    {"GotoPos", GotoPos},
    {"GotoLine", GotoLine},
    {"AnnotationSetText", EditorAnnotationSetText},
    {"CharAt", CharAt},
    {"AutoCActive", AutoCActive},
    {"AutoCShow", AutoCShow},
    {"CallTipShow", CallTipShow},
    {"InsertText", InsertText},
    {"Replace", Replace},
    {"Open", Open},
    {"FieldByName", Nothing},
    {"FieldsForId", Nothing},
    {"FieldForId", Nothing},
    {"StartStyling", EditorStartStyling},
    {"EndStyling", EditorEndStyling},
    {"More", EditorMore},
    {"SetState", EditorSetState},
    {"Current", EditorCurrent},
    {"SetLevelAt", Nothing},
    {"Forward", EditorForward},
    {"FieldsOfQelObj", Nothing},
};

const char* const kEmptyTableProperties[] = {"IndicStyle", "IndicFore", "IndicAlpha", "StyleHotSpot", "AnnotationStyle"};

bool IsOperation(const char* key) {
  return std::any_of(std::begin(kOperations), std::end(kOperations),
                     [key](const luaL_Reg& entry) { return std::strcmp(entry.name, key) == 0; });
}

int Index(lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  const char* key = lua_tostring(L, 2);
  if (IsOperation(key) || !std::strcmp(key, "__index") || !std::strcmp(key, "__newindex") || !std::strcmp(key, "__gc")) {
    luaL_getmetatable(L, kEditorMetatable);
    lua_getfield(L, -1, key);
    return 1;
  }
  for (const char* property : kEmptyTableProperties)
    if (!std::strcmp(key, property)) {
      lua_createtable(L, 0, 0);
      return 1;
    }
  const bool length = !std::strcmp(key, "Length");
  const bool lineCount = !std::strcmp(key, "LineCount");
  const bool caret = !std::strcmp(key, "Anchor") || !std::strcmp(key, "CurrentPos");
  if (!length && !lineCount && !caret) return 0;
  ScriptEditor& editor = CheckEditor(L);
  TMutexLocker lock(&EditorStyleLock());
  lua_pushinteger(L, static_cast<lua_Integer>(length      ? editor.text.size()
                                              : lineCount ? editor.lines.size()
                                                          : editor.carets.front().caret));
  return 1;
}

int NewIndex(lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  const char* key = lua_tostring(L, 2);
  if (!std::strcmp(key, "IndicatorText") && lua_type(L, 3) == LUA_TSTRING) {
    EditorStyler().indicatorText = lua_tostring(L, 3);
  } else if (!std::strcmp(key, "AutoCTyped") && lua_type(L, 3) == LUA_TSTRING) {
    ScriptEditor& editor = CheckEditor(L);
    std::string typed = lua_tostring(L, 3);
    TMutexLocker lock(&EditorStyleLock());
    editor.completionTyped = std::move(typed);
  } else if (!std::strcmp(key, "IndicatorCurrent") && lua_type(L, 3) == LUA_TNUMBER) {
    ScriptEditor& editor = CheckEditor(L);
    int isInteger = 0;
    const lua_Integer number = lua_tointegerx(L, 3, &isInteger);
    SetCurrentIndicator(editor, isInteger ? number : -1);
  }
  return 0;
}

const luaL_Reg kMetamethods[] = {
    {"__index", Index},
    {"__newindex", NewIndex},
    {"__gc", Nothing},
};

}  // namespace

ScriptEditor& CheckEditor(lua_State* L) {
  auto* slot = static_cast<ScriptEditor**>(luaL_testudata(L, 1, kEditorMetatable));
  if (!slot || !*slot) luaL_argerror(L, 1, "invalid object");
  return **slot;
}

int64_t TextLength(const ScriptEditor& editor) { return static_cast<int64_t>(editor.text.size()); }

int64_t ClampPosition(lua_Integer value, int64_t low, int64_t high) { return std::clamp<int64_t>(value, low, std::max(low, high)); }

int64_t SaturatedAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? INT64_MAX : INT64_MIN;
}

void RegisterEditorInterface(lua_State* L) {
  luaL_newmetatable(L, kEditorMetatable);
  for (const luaL_Reg& entry : kOperations) {
    lua_pushcfunction(L, entry.func);
    lua_setfield(L, -2, entry.name);
  }
  for (const luaL_Reg& entry : kMetamethods) {
    lua_pushcfunction(L, entry.func);
    lua_setfield(L, -2, entry.name);
  }
  lua_pop(L, 1);
}

void PushEditorObject(lua_State* L, ScriptEditor* editor) {
  *static_cast<ScriptEditor**>(lua_newuserdata(L, sizeof(ScriptEditor*))) = editor;
  luaL_setmetatable(L, kEditorMetatable);
}
