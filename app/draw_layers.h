// The game's own draw functions: Lua texts and script callbacks in three layers (-1, 0 and 1)
// that the frame draw runs before the scene, after it and after the texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TScriptCallback;

class TDrawLayers {
public:
  /// Each text or callback once per layer; false for a layer other than -1, 0 or 1.
  bool AddString(const std::string& code, int32_t layer);
  bool RemoveString(const std::string& code, int32_t layer);
  /// Holds a reference on the callback while it is listed.
  bool AddCallback(TScriptCallback& callback, int32_t layer);
  /// Null removes the callback being run, so that it can remove itself.
  bool RemoveCallback(TScriptCallback* callback);
  /// The layer's texts, then its callbacks; either may change the lists meanwhile.
  void Run(int32_t layer);
  /// Releases everything, as at the start of the run.
  void Clear();

private:
  struct TLayer {
    std::vector<std::string> strings;  // UTF-8 Lua source
    std::vector<TScriptCallback*> callbacks;
  };
  TLayer* Find(int32_t layer);

  TLayer layers_[3];
  TScriptCallback* current_ = nullptr;
};

/// The one set of draw layers; only on the main thread.
TDrawLayers& DrawLayers();
