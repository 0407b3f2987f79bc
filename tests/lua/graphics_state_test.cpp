// The graphics module's state as the drawing code below the scripting layer sees it, and the
// name-to-function map of the engine's Lua tables.
#include "lua/graphics_state.h"
#include "lua/lua_function_map.h"

#include <gtest/gtest.h>

namespace {

// Writes to the state object that LuaGraphicsState() returns and reads it back through its
// TScriptGraphicsSettings base, before and after a reset. The map test then tells a name that is
// absent from one that holds a null function. ReturnsOne is a marker: its address is compared, and
// it is not called.
int ReturnsOne(lua_State*) { return 1; }

TEST(LuaGraphicsState, WhatScriptsSetReachesTheDrawingUntilReset) {
  TLuaGraphicsState& state = LuaGraphicsState();
  // The reference may carry values set earlier, so the defaults are checked after a reset.
  state.Reset();
  const TScriptGraphicsSettings* seen = &state;
  EXPECT_EQ(seen->GetFontShaderId(), 0);
  EXPECT_TRUE(seen->GetSceneMatrix().empty());
  EXPECT_TRUE(seen->GetTextMatrix().empty());

  state.fontShaderId = 3;
  state.fontShaderIndices = {4, 5};
  state.matrix1.assign(9, 1.0f);
  state.textMatrix.assign(9, 2.0f);
  state.matrix2.assign(9, 3.0f);
  EXPECT_EQ(seen->GetFontShaderId(), 3);
  EXPECT_EQ(seen->GetFontShaderIndices(), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(seen->GetSceneMatrix(), std::vector<float>(9, 1.0f));
  EXPECT_EQ(seen->GetTextMatrix(), std::vector<float>(9, 2.0f));

  state.Reset();
  EXPECT_EQ(seen->GetFontShaderId(), 0);
  EXPECT_TRUE(seen->GetFontShaderIndices().empty());
  EXPECT_TRUE(seen->GetSceneMatrix().empty());
  EXPECT_TRUE(state.matrix2.empty());
}

TEST(LuaFunctionMap, IndexingInsertsAnEmptySlotThatFindSees) {
  LuaFunctionMap map;
  lua_CFunction found = ReturnsOne;
  EXPECT_FALSE(map.Find("draw", found));
  // A failed Find leaves the output argument as it was.
  EXPECT_EQ(found, ReturnsOne);
  // Reading through the index operator inserts the name, so Find now answers true with a null
  // function; its result alone does not mean there is something to call.
  EXPECT_EQ(map["draw"], nullptr);
  EXPECT_TRUE(map.Find("draw", found));
  EXPECT_EQ(found, nullptr);
  map["draw"] = ReturnsOne;
  EXPECT_TRUE(map.Find("draw", found));
  EXPECT_EQ(found, ReturnsOne);
}

}  // namespace
