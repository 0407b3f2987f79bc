// The draw layers' run.
#include "app/draw_layers.h"

#include "lua/lua_draw_code.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "lua/script_registries.h"

#include <string>
#include <vector>

// Runs a layer's Lua chunks, then its script functions, and checks list size and Lua state before
// each chunk, as one may change either; without a chunk list, neither kind runs.
void TDrawLayers::Run(int32_t layer) {
  const std::vector<std::string>* code = LuaDrawCode().Layer(layer);
  if (!code) return;
  for (size_t i = 0; i < code->size() && GetLuaState(); ++i) {
    // A copy: the chunk may remove itself.
    const std::string chunk = (*code)[i];
    RunLuaString(chunk, chunk);
  }
  ScriptDrawFunctions().Run(layer);
}

void TDrawLayers::Clear() {
  ScriptDrawFunctions().Clear();
  LuaDrawCode().Clear();
}
