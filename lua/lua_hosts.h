// What the running game hands the Lua modules of its state (HandToState): the host of the
// `system` and `ios` tables, the graphics module's, the text panels', the object movies', the
// store clients of the `steam` and `galaxy` tables, and the entities they show.
#pragma once

#include "lua/graphics_host.h"
#include "lua/state_pointers.h"
#include "lua/system_host.h"
#include "lua/text_scroll_pane.h"

class TEntityRegistry;
class TGameClientSDK;
class TObjectMovieHost;

struct TLuaHosts {
  TLuaSystemHost* system = nullptr;
  TLuaGraphicsHost* graphics = nullptr;
  TScrollPaneHost* scrollPanes = nullptr;
  TGameClientSDK* stores = nullptr;
  TObjectMovieHost* movies = nullptr;
  TEntityRegistry* entities = nullptr;
};
