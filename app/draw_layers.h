// The game's own draw functions: Lua chunks and script callables in three layers (-1, 0 and 1)
// that the frame draw runs before the scene, after it and after the texts.
#pragma once

#include <cstdint>

class TDrawLayers {
public:
  /// The layer's Lua chunks (LuaDrawCode), then its script draw functions; either may change
  /// the lists meanwhile.
  void Run(int32_t layer);
  /// Releases everything, as at the start of the run.
  void Clear();
};
