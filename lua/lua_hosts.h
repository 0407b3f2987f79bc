// What the running game hands the Lua modules of its state (HandToState): the host of the
// `system` and `ios` tables, the graphics module's, the text panels', the object movies', the
// store clients of the `steam` and `galaxy` tables, the game's fonts and the entities they show.
#pragma once

#include "lua/graphics_host.h"
#include "lua/state_pointers.h"
#include "lua/system_host.h"
#include "lua/text_scroll_pane.h"

class TEntityRegistry;
class TFontManager;
class TGameClientSDK;
class TObjectMovieHost;

struct TLuaHosts {
  TLuaSystemHost* system = nullptr;
  TLuaGraphicsHost* graphics = nullptr;
  TScrollPaneHost* scrollPanes = nullptr;
  TGameClientSDK* stores = nullptr;
  TObjectMovieHost* movies = nullptr;
  /// What the graphics module and the text panels measure and draw with.
  TFontManager* fonts = nullptr;
  TEntityRegistry* entities = nullptr;
};
