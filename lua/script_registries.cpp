// The hook and draw-function lists and their calls.
#include "lua/script_registries.h"

#include "base/script_guard.h"
#include "lua/script_callables.h"

#include <algorithm>
#include <array>

TScriptActionPartHooks::~TScriptActionPartHooks() { Clear(); }

void TScriptActionPartHooks::Register(int32_t code, TScriptPartHook* hook) {
  if (auto* entry = hooks_.Find(code)) {
    TScriptPartHook* old = entry->value;
    hooks_.Erase(code);
    old->Deref();
  }
  if (!hook) return;
  hook->Incref();
  hooks_[code] = hook;
}

std::optional<bool> TScriptActionPartHooks::Ask(int32_t code, const TQelObjRef& part) {
  auto* entry = hooks_.Find(code);
  if (!entry) return std::nullopt;
  // Its own reference: the hook may unregister itself.
  TScriptPartHook* hook = entry->value;
  hook->Incref();
  bool handled = false;
  GuardedCall([&] { handled = hook->Invoke(part); });
  hook->Deref();
  return handled;
}

void TScriptActionPartHooks::Clear() {
  std::vector<TScriptPartHook*> released;
  hooks_.ForEach([&](const auto& node) { released.push_back(node.value); });
  hooks_.Clear();
  for (TScriptPartHook* hook : released) hook->Deref();
}

TScriptDrawFunctions::~TScriptDrawFunctions() { Clear(); }

TScriptDrawFunctions::TLayer* TScriptDrawFunctions::Find(int32_t layer) {
  return layer >= -1 && layer <= 1 ? &layers_[layer + 1] : nullptr;
}

size_t TScriptDrawFunctions::Count(int32_t layer) const {
  return layer >= -1 && layer <= 1 ? layers_[layer + 1].size() : 0;
}

bool TScriptDrawFunctions::Add(TScriptCallback* callback, int32_t layer) {
  TLayer* list = Find(layer);
  if (!callback || !list) return false;
  if (std::find(list->begin(), list->end(), callback) != list->end()) return true;
  callback->Incref();
  list->push_back(callback);
  return true;
}

void TScriptDrawFunctions::Remove(TScriptCallback* callback) {
  if (!callback) return;
  for (int32_t layer : {1, 0, -1}) {
    TLayer& list = *Find(layer);
    const size_t count = std::erase(list, callback);
    for (size_t i = 0; i < count; ++i) callback->Deref();
  }
}

void TScriptDrawFunctions::Run(int32_t layer) {
  TLayer* list = Find(layer);
  if (!list) return;
  TScriptCallback* const outer = current_;
  // The length is read again after each call, which may change the list.
  for (size_t i = 0; i < list->size(); ++i) {
    TScriptCallback* callback = (*list)[i];
    TScriptCallback* next = i + 1 < list->size() ? (*list)[i + 1] : nullptr;
    current_ = callback;
    // The run's own reference keeps a callable that removes itself alive until it returns.
    callback->Incref();
    GuardedCall([callback] { callback->Invoke(); });
    current_ = outer;
    const bool moved = i >= list->size() || (*list)[i] != callback;
    callback->Deref();
    if (!moved) continue;
    // The run goes on after the callable, or before the one that followed it: removals move
    // the rest up, and none of them is skipped this frame.
    const auto at = std::find(list->begin(), list->end(), callback);
    const auto following = std::find(list->begin(), list->end(), next);
    if (at != list->end()) i = static_cast<size_t>(at - list->begin());
    else if (next && following != list->end()) i = static_cast<size_t>(following - list->begin()) - 1;
    else i = std::min(i, list->size()) - 1;
  }
}

void TScriptDrawFunctions::Clear() {
  for (TLayer& list : layers_) {
    TLayer released;
    released.swap(list);
    for (TScriptCallback* callback : released) callback->Deref();
  }
  current_ = nullptr;
}

TScriptActionPartHooks& ScriptActionPartHooks() {
  static TScriptActionPartHooks hooks;
  return hooks;
}

TScriptDrawFunctions& ScriptDrawFunctions() {
  static TScriptDrawFunctions functions;
  return functions;
}

void ClearScriptRegistries() {
  ScriptActionPartHooks().Clear();
  ScriptDrawFunctions().Clear();
}
