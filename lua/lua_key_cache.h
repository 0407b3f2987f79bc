// What the object metamethods remember of string keys on the C side, so that an access past the
// first makes no Lua table lookup: what each name means, and the field it names per table.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <cstdint>

namespace luaobject {

/// Lives in a userdata of its Lua state (the metamethods' upvalue 2). Keys are the addresses of
/// interned short strings, which Lua gives one address per text while the string lives; the
/// metamethods' key table anchors every name entered here, so no address is reused while its
/// entries stand. Direct-mapped: a colliding entry replaces the older one, a miss falls back to
/// the key table.
struct TKeyCache {
  enum TKind : int32_t { kNone, kMethod, kProperty, kFields };
  struct TName {
    const char* key;
    TKind kind;
    int32_t property;
    lua_CFunction method;
  };
  struct TField {
    const char* key;
    int32_t tableId;
    int32_t fieldId;
    int32_t type;
  };

  /// Lua's limit for interned strings: longer keys get an address per string and are not kept.
  static constexpr size_t kMaxShortLength = 40;

  const TName* FindName(const char* key) const {
    const TName& name = names[NameSlot(key)];
    return name.key == key ? &name : nullptr;
  }
  const TField* FindField(const char* key, int32_t tableId) const {
    const TField& field = fields[FieldSlot(key, tableId)];
    return field.key == key && field.tableId == tableId ? &field : nullptr;
  }
  void SetName(const char* key, size_t length, TKind kind, int32_t property, lua_CFunction method);
  /// Also enters the name as one of fields.
  void SetField(const char* key, size_t length, int32_t tableId, int32_t fieldId, int32_t type);
  void Clear();

  static constexpr uint32_t kNameSlots = 256, kFieldSlots = 512;
  TName names[kNameSlots];
  TField fields[kFieldSlots];

private:
  static uint32_t Hash(const char* key) {
    // Lua's objects are 8-byte aligned at least; the multiplier spreads nearby addresses.
    return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(key) >> 3) * 0x9E3779B97F4A7C15ull >> 40);
  }
  static uint32_t NameSlot(const char* key) { return Hash(key) % kNameSlots; }
  static uint32_t FieldSlot(const char* key, int32_t tableId) {
    return (Hash(key) + static_cast<uint32_t>(tableId) * 0x9E3779B1u) % kFieldSlots;
  }
};

/// Makes the cache as a userdata on top of the stack, empty, and keeps it in the registry for
/// ClearKeyCache.
TKeyCache& PushNewKeyCache(lua_State* L);
/// Forgets every entry of the state's cache (when the key table changes what a name means).
void ClearKeyCache(lua_State* L);

}  // namespace luaobject
