// What a state is handed by the layers above it: a pointer in its registry under a key of the
// one who reads it, which every coroutine of the state shares.
#pragma once

struct lua_State;

/// Null takes the pointer back.
void SetStatePointer(lua_State* L, const void* key, void* pointer);
/// Null for a null state and for a key the state was handed nothing under.
void* GetStatePointer(lua_State* L, const void* key);
/// The main thread of L's state, which outlives its coroutines; null for a null state.
lua_State* MainThreadOf(lua_State* L);

/// Each handed type's own key.
template <class T> inline constexpr char kHandedKey = 0;

/// The handed object must outlive the state or be taken back with null.
template <class T> void HandToState(lua_State* L, T* handed) { SetStatePointer(L, &kHandedKey<T>, handed); }

/// What the state was handed of T, or null.
template <class T> T* FindHanded(lua_State* L) { return static_cast<T*>(GetStatePointer(L, &kHandedKey<T>)); }

/// What the state was handed of T; a default T when it was handed none.
template <class T> const T& HandedTo(lua_State* L) {
  static const T kNone{};
  const T* handed = FindHanded<T>(L);
  return handed ? *handed : kNone;
}
