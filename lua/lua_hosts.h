// What the running game hands the Lua modules of its state (HandToState): the host of the
// `system` and `ios` tables and the graphics module's.
#pragma once

#include "lua/graphics_host.h"
#include "lua/state_pointers.h"
#include "lua/system_host.h"

struct TLuaHosts {
  TLuaSystemHost* system = nullptr;
  TLuaGraphicsHost* graphics = nullptr;
};
