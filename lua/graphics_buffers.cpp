// GPU buffers and render targets as Lua objects, and the back-end calls that draw from them.
#include "graphics/graphicssubsystem.h"
#include "graphics/orthomatrix.h"
#include "graphics/renderer.h"
#include "lua/graphics_functions.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The metatable of each object kind.
template <class T>
constexpr const char* kMetatableOf = nullptr;
template <>
constexpr const char* kMetatableOf<TBuffer> = kLuaBufferMetatable;
template <>
constexpr const char* kMetatableOf<TFramebuffer> = kLuaFramebufferMetatable;

// Each userdata of these kinds holds one T*, and the reference returned is to that slot, so
// CollectObject can clear it in place. The slot may be null, so callers test it before use.
template <class T>
T*& CheckBlock(lua_State* L) {
  // luaL_testudata gives null for another kind of value, and luaL_argerror does not return, so the
  // dereference below sees a real block.
  auto* block = static_cast<T**>(luaL_testudata(L, 1, kMetatableOf<T>));
  if (!block) luaL_argerror(L, 1, "invalid object");
  return *block;
}

template <class T>
int BindObject(lua_State* L) {
  if (T* object = CheckBlock<T>(L)) object->Bind();
  return 0;
}

// The metatable is its own __index, so a script can also reach this as a method before the
// collector runs it. Clearing the slot makes a second run delete null and turns later bind calls
// into no-ops.
template <class T>
int CollectObject(lua_State* L) {
  T*& object = CheckBlock<T>(L);
  delete object;
  object = nullptr;
  return 0;
}

// Hands the object to Lua: the userdata becomes its owner and __gc deletes it. A null object is
// stored as it is.
template <class T>
void PushOwned(lua_State* L, T* object) {
  *static_cast<T**>(lua_newuserdata(L, sizeof(T*))) = object;
  luaL_setmetatable(L, kMetatableOf<T>);
}

// 32-bit values, 4 bytes each: integers for an index buffer, floats otherwise.
int BufferUpdate(lua_State* L) {
  TBuffer* buffer = CheckBlock<TBuffer>(L);
  luaL_checktype(L, 2, LUA_TTABLE);
  // Static, so the capacity is reused from call to call. The contents are stale until the clear
  // below.
  static std::vector<uint32_t> words;
  words.clear();
  const bool index = buffer && buffer->IsIndex();
  for (lua_Integer i = 1;; ++i) {
    // lua_rawgeti returns the value's type, so a numeric string ends the list just as nil does.
    const bool number = lua_rawgeti(L, 2, i) == LUA_TNUMBER;
    if (number) {
      const lua_Number value = lua_tonumber(L, -1);
      uint32_t word = 0;
      // The fraction is cut off and negatives keep their two's complement bits: 2.9 gives 2 and -1
      // gives 0xFFFFFFFF.
      if (index) word = static_cast<uint32_t>(static_cast<int32_t>(value));
      else {
        // The float's bit pattern is stored, not its value: 1.0 becomes 0x3F800000.
        const float f = static_cast<float>(value);
        static_assert(sizeof f == sizeof word);
        std::memcpy(&word, &f, sizeof word);
      }
      words.push_back(word);
    }
    // The value that ends the list was pushed too, so the pop comes before the break.
    lua_pop(L, 1);
    if (!number) break;
  }
  // The size is in bytes: six numbers upload 24. An empty table still makes the call, with size 0.
  if (buffer) buffer->Upload(static_cast<int>(words.size() * sizeof(uint32_t)), words.data());
  return 0;
}

// The size is checked before anything is created, so a bad one raises with no buffer made. Without
// a graphics subsystem the script gets no value.
int CreateBuffer(lua_State* L, bool isIndex) {
  const bool dynamic = lua_toboolean(L, 1);
  const lua_Integer size = luaL_checkinteger(L, 2);
  if (!gGraphicsSubSystem) return 0;
  luaL_argcheck(L, size >= 0 && size <= INT32_MAX, 2, "size out of range");
  PushOwned(L, gGraphicsSubSystem->CreateBuffer(isIndex, dynamic, static_cast<int>(size)));
  return 1;
}

const luaL_Reg kBufferMethods[] = {{"bind", BindObject<TBuffer>}, {"update", BufferUpdate}, {"__gc", CollectObject<TBuffer>}, {nullptr, nullptr}};
const luaL_Reg kFramebufferMethods[] = {{"bind", BindObject<TFramebuffer>}, {"__gc", CollectObject<TFramebuffer>}, {nullptr, nullptr}};

// Leaves the new metatable on the stack.
void NewSelfIndexedMetatable(lua_State* L, const char* name, const luaL_Reg* methods) {
  luaL_newmetatable(L, name);
  luaL_setfuncs(L, methods, 0);
  // lua_setfield pops this copy and the original stays. With the table as its own __index,
  // object:bind() finds the methods here.
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "__index");
}

}  // namespace

int GraphicsTransferMode(lua_State* L) {
  int factors[4];
  // All four factors are read first, so a bad argument raises before the blend mode changes.
  for (int i = 0; i < 4; ++i) factors[i] = static_cast<int>(luaL_checkinteger(L, i + 1));
  if (gGraphicsSubSystem) gGraphicsSubSystem->SetBlendMode(factors[0], factors[1], factors[2], factors[3]);
  return 0;
}

int GraphicsClear(lua_State* L) {
  float channels[4];
  for (int i = 0; i < 4; ++i) channels[i] = static_cast<float>(luaL_checknumber(L, i + 1));
  if (!gGraphicsSubSystem) return 0;
  gGraphicsSubSystem->SetClearColor(channels[0], channels[1], channels[2], channels[3]);
  gGraphicsSubSystem->Clear(false);
  return 0;
}

// Arguments come as left, bottom, right, top, while OrthoMatrix takes left, right, bottom, top. A
// left of -1, given or by default, selects the renderer's current projection, whatever the other
// sides are.
int GraphicsOrthogonal(lua_State* L) {
  const auto side = [L](int index) { return static_cast<float>(luaL_optinteger(L, index, -1)); };
  const float left = side(1), bottom = side(2), right = side(3), top = side(4);
  TMatrix4 matrix;
  if (left != -1.0f) matrix = OrthoMatrix(left, right, bottom, top);
  else if (gRenderer) matrix = gRenderer->GetProjection();
  lua_createtable(L, 16, 0);
  for (int i = 0; i < 16; ++i) {
    lua_pushnumber(L, static_cast<lua_Number>(matrix.m[i]));
    // The element order is kept and only the base shifts: m[0] lands at 1 and m[12] at 13.
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}

int GraphicsIsUpsideDown(lua_State* L) {
  lua_pushboolean(L, gGraphicsSubSystem && gGraphicsSubSystem->upsideDown);
  return 1;
}

int GraphicsSetupOffsets(lua_State* L) {
  const lua_Integer attribute = luaL_checkinteger(L, 1);
  // A negative id raises before the remaining arguments are looked at.
  if (attribute < 0) return luaL_error(L, "setupOffsets: invalid id");
  const int count = static_cast<int>(luaL_checkinteger(L, 2));
  const int stride = static_cast<int>(luaL_checkinteger(L, 3));
  const int offset = static_cast<int>(luaL_checkinteger(L, 4));
  const int size = static_cast<int>(luaL_optinteger(L, 5, 4));
  if (gGraphicsSubSystem)
    gGraphicsSubSystem->SetVertexAttribute(static_cast<int>(attribute), count, stride, offset, size);
  return 0;
}

int GraphicsDrawIndexed(lua_State* L) {
  const int offset = static_cast<int>(luaL_checkinteger(L, 1));
  const int count = static_cast<int>(luaL_checkinteger(L, 2));
  if (gGraphicsSubSystem) gGraphicsSubSystem->DrawIndexedTriangles(offset, count);
  return 0;
}

int GraphicsCreateBuffer(lua_State* L) { return CreateBuffer(L, false); }
int GraphicsCreateIndexBuffer(lua_State* L) { return CreateBuffer(L, true); }

// The target exists before its size is checked; a wrong size leaves it to the collector.
int GraphicsCreateFramebuffer(lua_State* L) {
  if (!gGraphicsSubSystem) return 0;
  TFramebuffer* framebuffer = gGraphicsSubSystem->CreateFramebuffer();
  // The userdata goes above the arguments. If one is missing, its index names the userdata, which
  // is no integer, so the check below still raises.
  PushOwned(L, framebuffer);
  const lua_Integer width = luaL_checkinteger(L, 1);
  const lua_Integer height = luaL_checkinteger(L, 2);
  // Both sides must lie between 1 and this limit, which also keeps the casts to int in range.
  const lua_Integer limit = gGraphicsSubSystem->GetMaxTextureSize();
  luaL_argcheck(L, width >= 1 && width <= limit, 1, "size out of range");
  luaL_argcheck(L, height >= 1 && height <= limit, 2, "size out of range");
  if (framebuffer) framebuffer->CreateWithOptions(false, false, 0, static_cast<int>(width), static_cast<int>(height));
  return 1;
}

int GraphicsBindFramebuffer(lua_State*) {
  if (gRenderer) gRenderer->BindFrameDestination();
  return 0;
}

// Must run before the first PushOwned: without a registered metatable a userdata would have
// neither methods nor __gc.
void RegisterGraphicsObjectMetatables(lua_State* L) {
  NewSelfIndexedMetatable(L, kLuaFramebufferMetatable, kFramebufferMethods);
  NewSelfIndexedMetatable(L, kLuaBufferMetatable, kBufferMethods);
}
