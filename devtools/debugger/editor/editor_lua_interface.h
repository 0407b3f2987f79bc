// "Quenvaline.Editor": the script editor as the analysis scripts see it, the global "editor"
// of its own Lua state, and the styler that turns a pass over the text into colour runs.
#pragma once

#include <cstdint>
#include <string>

struct lua_State;
class ScriptEditor;

inline const char* const kEditorMetatable = "Quenvaline.Editor";

/// The styler of the analysis thread it runs on. Each thread has its own, so two editors'
/// passes never share a position; EditorStyleLock still serialises their runs.
struct TEditorStyler {
  int64_t position = 0;
  int64_t end = 0;
  int64_t runStart = 0;
  int32_t state = -1;
  /// This thread holds EditorStyleLock from StartStyling until EndStyling.
  bool holdsLock = false;
  uint32_t indicatorColour = 0;
  int32_t indicatorUnderline = 0;
  std::string indicatorText;
};
TEditorStyler& EditorStyler();
/// Releases EditorStyleLock when this thread's styler still holds it (a pass never ended).
void ReleaseStylerLock();

/// Creates the metatable with its 39 entries in the registry.
void RegisterEditorInterface(lua_State* L);
/// Pushes a userdata for the editor (not owned) with that metatable.
void PushEditorObject(lua_State* L, ScriptEditor* editor);
