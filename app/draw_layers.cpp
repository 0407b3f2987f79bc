// The draw layers' lists and their run.
#include "app/draw_layers.h"

#include "app/main_loop.h"
#include "lua/lua_draw_code.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"

#include <algorithm>

TDrawLayers::TLayer* TDrawLayers::Find(int32_t layer) { return layer >= -1 && layer <= 1 ? &layers_[layer + 1] : nullptr; }

bool TDrawLayers::AddCallback(TScriptCallback& callback, int32_t layer) {
  TLayer* list = Find(layer);
  if (!list) return false;
  if (std::find(list->callbacks.begin(), list->callbacks.end(), &callback) != list->callbacks.end()) return true;
  callback.Incref();
  list->callbacks.push_back(&callback);
  return true;
}

bool TDrawLayers::RemoveCallback(TScriptCallback* callback) {
  if (!callback) callback = current_;
  if (!callback) return false;
  for (TLayer& layer : layers_) {
    const auto it = std::find(layer.callbacks.begin(), layer.callbacks.end(), callback);
    if (it == layer.callbacks.end()) continue;
    layer.callbacks.erase(it);
    callback->Deref();
    return true;
  }
  return false;
}

void TDrawLayers::Run(int32_t layer) {
  TLayer* list = Find(layer);
  if (!list) return;
  const std::vector<std::string>& code = *LuaDrawCode().Layer(layer);
  for (size_t i = 0; i < code.size() && GetLuaState(); ++i) {
    // A copy: the chunk may remove itself.
    const std::string chunk = code[i];
    RunLuaString(chunk, chunk);
  }
  for (size_t i = 0; i < list->callbacks.size(); ++i) {
    // The run's own reference keeps a callback that removes itself alive until it returns.
    TScriptCallback* callback = list->callbacks[i];
    current_ = callback;
    callback->Incref();
    callback->Invoke();
    callback->Deref();
    current_ = nullptr;
    if (i < list->callbacks.size() && list->callbacks[i] != callback) --i;
  }
}

void TDrawLayers::Clear() {
  for (TLayer& layer : layers_) {
    for (TScriptCallback* callback : layer.callbacks) callback->Deref();
    layer = TLayer();
  }
  LuaDrawCode().Clear();
  current_ = nullptr;
}

TDrawLayers& DrawLayers() {
  static TDrawLayers layers;
  return layers;
}
