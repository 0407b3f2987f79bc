// Lua chunks that the frame draw runs in three layers: -1 before the scene, 0 after it and 1
// after the interfaces and texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TLuaDrawCode {
public:
  /// Each chunk once per layer; nothing for a layer other than -1, 0 or 1.
  void Add(const std::string& code, int32_t layer);
  /// From every layer.
  void Remove(const std::string& code);
  /// Null for a layer other than -1, 0 or 1.
  const std::vector<std::string>* Layer(int32_t layer) const;
  void Clear();

private:
  std::vector<std::string> layers_[3];
};

/// The one list; only on the main thread.
TLuaDrawCode& LuaDrawCode();
