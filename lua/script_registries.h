// What script-language code registers with the engine: hooks that may take over the action parts
// of a command code, and draw functions in three layers (-1 before the scene, 0 after it, 1
// after the interfaces and texts). Each entry holds one reference on its callable.
#pragma once

#include "base/hashmap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class TQelObjRef;
class TScriptCallback;
class TScriptPartHook;

class TScriptActionPartHooks {
public:
  TScriptActionPartHooks() = default;
  ~TScriptActionPartHooks();
  TScriptActionPartHooks(const TScriptActionPartHooks&) = delete;
  TScriptActionPartHooks& operator=(const TScriptActionPartHooks&) = delete;

  /// Replaces the code's hook; null only removes it.
  void Register(int32_t code, TScriptPartHook* hook);
  /// Whether the code's hook took the part over; nothing without a hook. A hook that fails
  /// has not taken it.
  std::optional<bool> Ask(int32_t code, const TQelObjRef& part);
  bool Has(int32_t code) const { return hooks_.Find(code) != nullptr; }
  void Clear();

private:
  TIntKeyMap<TScriptPartHook*> hooks_{128};
};

/// The most draw functions one layer holds: a draw function adding new ones runs them in the
/// same frame, which must end.
constexpr size_t kMaxDrawFunctions = 1000;

class TScriptDrawFunctions {
public:
  TScriptDrawFunctions() = default;
  ~TScriptDrawFunctions();
  TScriptDrawFunctions(const TScriptDrawFunctions&) = delete;
  TScriptDrawFunctions& operator=(const TScriptDrawFunctions&) = delete;

  /// Once per layer; false, and nothing kept, for null or a layer other than -1, 0 or 1.
  bool Add(TScriptCallback* callback, int32_t layer);
  /// Every occurrence in every layer.
  void Remove(TScriptCallback* callback);
  /// The one whose call is running, so that it can remove itself; nothing outside a call.
  void RemoveCurrent() { Remove(current_); }
  /// Each callable of the layer, each under a guard of its own; a call may add or remove.
  void Run(int32_t layer);
  void Clear();
  /// The number of entries of the layer; 0 for another layer.
  size_t Count(int32_t layer) const;

private:
  using TLayer = std::vector<TScriptCallback*>;
  TLayer* Find(int32_t layer);

  TLayer layers_[3];
  TScriptCallback* current_ = nullptr;
};

/// The one set of each, only on the main thread; emptied when a game or a savegame is loaded.
TScriptActionPartHooks& ScriptActionPartHooks();
TScriptDrawFunctions& ScriptDrawFunctions();
/// Empties both: the callables of the game or savegame left behind no longer apply.
void ClearScriptRegistries();
