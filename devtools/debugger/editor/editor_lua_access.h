// What the editor's Lua operations share: the argument checks, the clamps of positions to the
// text and the table of indicator colours.
#pragma once

#include "devtools/debugger/editor/editor_lua_interface.h"

#include <lua.hpp>

#include <cstdint>

/// The editor of argument 1; a Lua error "invalid object" for anything else. Raises, so it is
/// called before any lock is taken.
ScriptEditor& CheckEditor(lua_State* L);
int64_t TextLength(const ScriptEditor& editor);
/// value clamped into [low, high].
int64_t ClampPosition(lua_Integer value, int64_t low, int64_t high);
/// a + b, saturating instead of overflowing.
int64_t SaturatedAdd(int64_t a, int64_t b);
/// Makes indicator number n current.
void SetCurrentIndicator(ScriptEditor& editor, lua_Integer n);
/// Inserts after the indicators with an equal or smaller start.
struct EditorIndicator;
void InsertIndicator(ScriptEditor& editor, EditorIndicator indicator);

// The operations of each file, for the entry table.
int EditorStartStyling(lua_State* L);
int EditorEndStyling(lua_State* L);
int EditorSetState(lua_State* L);
int EditorForward(lua_State* L);
int EditorMore(lua_State* L);
int EditorCurrent(lua_State* L);
int EditorIndicatorFillRange(lua_State* L);
int EditorIndicatorClearRange(lua_State* L);
int EditorIndicatorValueAt(lua_State* L);
int EditorAnnotationSetText(lua_State* L);
