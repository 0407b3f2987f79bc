// The styler's pass over the text and the indicators: the colour runs and marked ranges the
// analysis scripts write.
#include "devtools/debugger/editor/editor_lua_access.h"
#include "devtools/debugger/editor/script_editor.h"

#include <algorithm>

namespace {

thread_local TEditorStyler tStyler;

struct IndicatorKind {
  const char* colourName;
  int32_t underline;
};

constexpr IndicatorKind kIndicators[] = {
    {"error", 1},  {"scope", 0},  {"scopekeyword", 0}, {"masking", 1},
    {"autocomplete", 1}, {"masked", 1}, {"warning", 1}, {"deadcode", 1},
};

const char* StateColourName(int32_t state) {
  switch (state) {
    case 2: return "knownglobal";
    case 3: return "unknown";
    case 4: return "comment";
    case 5: return "string";
    case 9: return "error";
    case 10: case 13: case 15: return "upvalue";
    case 11: case 12: return "field";
    case 14: return "keyword";
    default: return "foreground";
  }
}

/// Ends the current run where the styler stands when the state changes; the run never reaches
/// past the text.
void CloseRun(ScriptEditor& editor, int32_t newState) {
  TEditorStyler& styler = EditorStyler();
  if (styler.position <= styler.runStart || newState == styler.state) return;
  TMutexLocker lock(&EditorStyleLock());
  const int64_t end = std::min(styler.position, TextLength(editor));
  if (end > styler.runStart)
    editor.styleRuns.push_back({static_cast<uint64_t>(styler.runStart), static_cast<uint64_t>(end),
                                editor.ScriptEditor::GetColor(StateColourName(styler.state)), 0});
  styler.runStart = styler.position;
}

}  // namespace

TEditorStyler& EditorStyler() { return tStyler; }

void ReleaseStylerLock() {
  if (!tStyler.holdsLock) return;
  tStyler.holdsLock = false;
  EditorStyleLock().Unlock();
}

void SetCurrentIndicator(ScriptEditor& editor, lua_Integer n) {
  TEditorStyler& styler = EditorStyler();
  if (n >= 0 && n < static_cast<lua_Integer>(std::size(kIndicators))) {
    styler.indicatorColour = editor.ScriptEditor::GetColor(kIndicators[n].colourName);
    styler.indicatorUnderline = kIndicators[n].underline;
  } else {
    styler.indicatorColour = 0;
    styler.indicatorUnderline = 0;
  }
}

void InsertIndicator(ScriptEditor& editor, EditorIndicator indicator) {
  TMutexLocker lock(&EditorStyleLock());
  auto& list = editor.indicators;
  const auto at = std::upper_bound(list.begin(), list.end(), indicator.start,
                                   [](uint64_t start, const EditorIndicator& other) { return start < other.start; });
  list.insert(at, std::move(indicator));
}

int EditorStartStyling(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer start = luaL_checkinteger(L, 2);
  const lua_Integer end = luaL_checkinteger(L, 3);
  TEditorStyler& styler = EditorStyler();
  // A second start keeps the one hold, so one release frees the lock.
  if (!styler.holdsLock) EditorStyleLock().Lock();
  styler.holdsLock = true;
  editor.styleRuns.clear();
  const int64_t length = TextLength(editor);
  styler.position = ClampPosition(start, 0, length);
  // One past the text lets a pass reach its last byte ("More" stops before the end).
  styler.end = ClampPosition(end, 0, length + 1);
  styler.runStart = styler.position;
  styler.state = -1;
  return 0;
}

int EditorSetState(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const auto state = static_cast<int32_t>(luaL_checkinteger(L, 2));
  CloseRun(editor, state);
  EditorStyler().state = state;
  return 0;
}

int EditorEndStyling(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  CloseRun(editor, -1);
  EditorStyler().state = -1;
  ReleaseStylerLock();
  return 0;
}

int EditorForward(lua_State*) {
  // Bounded by the text when a run is closed; a script stepping for ever meets the command's
  // instruction limit first.
  if (tStyler.position < INT64_MAX) ++tStyler.position;
  return 0;
}

int EditorMore(lua_State* L) {
  lua_pushboolean(L, tStyler.position < tStyler.end - 1);
  return 1;
}

int EditorCurrent(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  TMutexLocker lock(&EditorStyleLock());
  const int64_t at = tStyler.position;
  if (at < 0 || at >= TextLength(editor)) return 0;
  lua_pushlstring(L, editor.text.data() + at, 1);
  return 1;
}

int EditorIndicatorFillRange(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer start = luaL_checkinteger(L, 2);
  const lua_Integer length = luaL_checkinteger(L, 3);
  TEditorStyler& styler = EditorStyler();
  EditorIndicator indicator{0, 0, styler.indicatorColour, static_cast<uint32_t>(styler.indicatorUnderline),
                            std::move(styler.indicatorText)};
  styler.indicatorText.clear();
  {
    TMutexLocker lock(&EditorStyleLock());
    const int64_t textLength = TextLength(editor);
    const int64_t from = ClampPosition(start, 0, textLength);
    indicator.start = static_cast<uint64_t>(from);
    indicator.end = static_cast<uint64_t>(ClampPosition(SaturatedAdd(start, length), from, textLength));
    InsertIndicator(editor, std::move(indicator));
  }
  return 0;
}

int EditorIndicatorClearRange(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer start = luaL_checkinteger(L, 2);
  const int64_t end = SaturatedAdd(start, luaL_checkinteger(L, 3));
  const uint32_t colour = EditorStyler().indicatorColour;
  TMutexLocker lock(&EditorStyleLock());
  // Indicators lie inside the text, so their offsets fit the signed comparison.
  std::erase_if(editor.indicators, [&](const EditorIndicator& indicator) {
    return static_cast<int64_t>(indicator.start) >= start && static_cast<int64_t>(indicator.end) <= end &&
           indicator.colour == colour;
  });
  return 0;
}

int EditorIndicatorValueAt(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer number = luaL_checkinteger(L, 2);
  const lua_Integer position = luaL_checkinteger(L, 3);
  const uint32_t colour =
      number >= 0 && number < static_cast<lua_Integer>(std::size(kIndicators)) ? editor.ScriptEditor::GetColor(kIndicators[number].colourName) : 0;
  bool found = false;
  {
    TMutexLocker lock(&EditorStyleLock());
    for (const EditorIndicator& indicator : editor.indicators)
      if (indicator.colour == colour && static_cast<int64_t>(indicator.start) <= position &&
          position <= static_cast<int64_t>(indicator.end))
        found = true;
  }
  lua_pushinteger(L, found ? 1 : 0);
  return 1;
}

int EditorAnnotationSetText(lua_State* L) {
  ScriptEditor& editor = CheckEditor(L);
  const lua_Integer line = luaL_checkinteger(L, 2);
  size_t length = 0;
  const char* bytes = luaL_checklstring(L, 3, &length);
  SetCurrentIndicator(editor, 0);
  const TEditorStyler& styler = EditorStyler();
  TMutexLocker lock(&EditorStyleLock());
  if (line < 0 || static_cast<uint64_t>(line) >= editor.lines.size()) return 0;
  const TextLine& target = editor.lines[static_cast<size_t>(line)];
  InsertIndicator(editor, {target.start, target.start + target.length, styler.indicatorColour,
                           static_cast<uint32_t>(styler.indicatorUnderline), std::string(bytes, length)});
  return 0;
}
