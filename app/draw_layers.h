// The game's own draw functions: Lua chunks and script callbacks in three layers (-1, 0 and 1)
// that the frame draw runs before the scene, after it and after the texts.
#pragma once

#include <cstdint>
#include <vector>

class TScriptCallback;

class TDrawLayers {
public:
  /// Each callback once per layer; false for a layer other than -1, 0 or 1. Holds a reference on the callback while it is listed.
  bool AddCallback(TScriptCallback& callback, int32_t layer);
  /// Null removes the callback being run, so that it can remove itself.
  bool RemoveCallback(TScriptCallback* callback);
  /// The layer's Lua chunks (LuaDrawCode), then its callbacks; either may change the lists
  /// meanwhile.
  void Run(int32_t layer);
  /// Releases everything, as at the start of the run.
  void Clear();

private:
  struct TLayer {
    std::vector<TScriptCallback*> callbacks;
  };
  TLayer* Find(int32_t layer);

  TLayer layers_[3];
  TScriptCallback* current_ = nullptr;
};

/// The one set of draw layers; only on the main thread.
TDrawLayers& DrawLayers();
