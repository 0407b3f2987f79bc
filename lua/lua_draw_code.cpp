/*
 * Keeps the Lua chunks of three draw layers in the order they were added, with layers -1 to 1 held
 * in slots 0 to 2.
 */
#include "lua/lua_draw_code.h"

#include <algorithm>

void TLuaDrawCode::Add(const std::string& code, int32_t layer) {
  if (layer < -1 || layer > 1) return;
  std::vector<std::string>& list = layers_[layer + 1];
  if (std::find(list.begin(), list.end(), code) == list.end()) list.push_back(code);
}

void TLuaDrawCode::Remove(const std::string& code) {
  for (int layer = 2; layer >= 0; --layer) std::erase(layers_[layer], code);
}

const std::vector<std::string>* TLuaDrawCode::Layer(int32_t layer) const {
  // This is the live list, so Add or Remove during a walk over it can invalidate iterators.
  return layer >= -1 && layer <= 1 ? &layers_[layer + 1] : nullptr;
}

void TLuaDrawCode::Clear() {
  for (auto& list : layers_) list.clear();
}

TLuaDrawCode& LuaDrawCode() {
  static TLuaDrawCode code;
  return code;
}
