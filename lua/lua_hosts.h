// What the running game hands the Lua modules of its state (HandToState): the host of the
// `system` and `ios` tables, the graphics module's and the text panels'.
#pragma once

#include "lua/graphics_host.h"
#include "lua/state_pointers.h"
#include "lua/system_host.h"
#include "lua/text_scroll_pane.h"

struct TLuaHosts {
  TLuaSystemHost* system = nullptr;
  TLuaGraphicsHost* graphics = nullptr;
  TScrollPaneHost* scrollPanes = nullptr;
};
