// io.open and the file handles' methods over the engine's wxFile. An engine file's handle holds
// a C stream whose reads, writes and seeks go to the wxFile, so the io library's other functions
// (flush, setvbuf, io.input) work on it as on any C file.
#include "lua/lua_file_overrides.h"

#include <lua.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/file.h"
#include "base/log.h"
#include "base/remotefile.h"
#include "base/tstring.h"

namespace {

// The stream's cookie; fclose deletes it.
struct TEngineStream {
  wxFile file;
  std::unique_ptr<char[]> buffer;  // the stream's, for a remote file
};

// A remote file's end is known: asking the editor past it would cost a round trip.
ssize_t ReadEngineStream(void* cookie, char* buffer, size_t size) {
  wxFile& file = static_cast<TEngineStream*>(cookie)->file;
  return file.Eof() ? 0 : static_cast<ssize_t>(file.Read(buffer, size));
}

ssize_t WriteEngineStream(void* cookie, const char* bytes, size_t size) {
  return static_cast<ssize_t>(static_cast<TEngineStream*>(cookie)->file.Write(bytes, size));
}

// wxFile counts a remote file's end offsets backwards, so every seek goes from the start.
int SeekEngineStream(void* cookie, off64_t* offset, int whence) {
  wxFile& file = static_cast<TEngineStream*>(cookie)->file;
  int64_t target = *offset;
  if (whence == SEEK_CUR) target += file.Tell();
  else if (whence == SEEK_END) target += file.Length();
  if (target < 0 || !file.Seek(target, 0)) return -1;
  *offset = file.Tell();
  return 0;
}

int CloseEngineStream(void* cookie) {
  std::unique_ptr<TEngineStream> stream(static_cast<TEngineStream*>(cookie));
  return stream->file.Close() == 0 ? 0 : EOF;
}

// Each read of a remote file is a round trip to the editor, so its stream buffers it whole up
// to this size.
constexpr int64_t kRemoteBufferLimit = 1 << 20;

const cookie_io_functions_t kEngineStreamFunctions = {ReadEngineStream, WriteEngineStream, SeekEngineStream,
                                                      CloseEngineStream};

// The handle's close function; it also marks the handle as an engine file's, and the second one
// as a file on the editor's machine.
int CloseEngineHandle(lua_State* L) {
  auto* handle = static_cast<luaL_Stream*>(luaL_checkudata(L, 1, LUA_FILEHANDLE));
  const int result = fclose(handle->f);
  return luaL_fileresult(L, result == 0, nullptr);
}

int CloseRemoteEngineHandle(lua_State* L) { return CloseEngineHandle(L); }

bool IsRemoteHandle(const luaL_Stream* handle) { return handle->f && handle->closef == CloseRemoteEngineHandle; }

bool IsEngineHandle(const luaL_Stream* handle) {
  return handle->f && (handle->closef == CloseEngineHandle || IsRemoteHandle(handle));
}

luaL_Stream* CheckHandle(lua_State* L) { return static_cast<luaL_Stream*>(luaL_checkudata(L, 1, LUA_FILEHANDLE)); }

// Hands the call with all its arguments to the standard function saved as upvalue 1.
int CallStandard(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

bool OpenEngineStream(luaL_Stream* handle, const char* path, const char* mode) {
  if (path[0] == '.' && path[1] == '/') path += 2;
  auto stream = std::make_unique<TEngineStream>();
  const TString name = FromUTF8(path);
  const bool remote = RemoteOpenApplies(name);
  const bool opened = stream->file.Open(name, FromUTF8(mode));
  if (gLogLevel >= kLogInfo)
    LogMessage(kLogInfo, L"%s %s %x", name.c_str(), FromUTF8(mode).c_str(),
               static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle)));
  // The editor's refusal leaves errno to whatever the channel's socket last set.
  if (!opened) {
    if (remote) errno = ENOENT;
    return false;
  }
  FILE* file = fopencookie(stream.get(), mode, kEngineStreamFunctions);
  if (!file) return false;
  if (remote) {
    const auto size = static_cast<size_t>(std::clamp<int64_t>(stream->file.Length(), BUFSIZ, kRemoteBufferLimit));
    stream->buffer = std::make_unique<char[]>(size);
    setvbuf(file, stream->buffer.get(), _IOFBF, size);
  }
  stream.release();
  handle->f = file;
  handle->closef = remote ? CloseRemoteEngineHandle : CloseEngineHandle;
  return true;
}

// path, mode -> handle, or nil, "path: reason", errno. Absolute paths outside the savegame
// folder go to the standard open (upvalue 1).
int LuaOpenOverride(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  const char* mode = luaL_optstring(L, 2, "r");
  if (path[0] == '/' && !std::strstr(path, "/savedata0")) return CallStandard(L);
  auto* handle = static_cast<luaL_Stream*>(lua_newuserdata(L, sizeof(luaL_Stream)));
  handle->f = nullptr;
  handle->closef = nullptr;
  luaL_setmetatable(L, LUA_FILEHANDLE);
  if (OpenEngineStream(handle, path, mode)) return 1;
  return luaL_fileresult(L, 0, path);
}

// The next line without its '\n', up to a zero byte; nothing at the end or once the handle is
// closed. A local file's end is seen only once a read has hit it, so after a last '\n' one more,
// empty, line comes; a remote file's length is known, so its lines end with its last one.
int NextEngineLine(lua_State* L) {
  auto* handle = static_cast<luaL_Stream*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (!IsEngineHandle(handle) || feof(handle->f)) return 0;
  if (IsRemoteHandle(handle)) {
    const int next = getc(handle->f);
    if (next == EOF) return 0;
    ungetc(next, handle->f);
  }
  luaL_Buffer line;
  luaL_buffinit(L, &line);
  for (int c = getc(handle->f); c != EOF && c != '\n'; c = getc(handle->f)) luaL_addchar(&line, static_cast<char>(c));
  luaL_pushresult(&line);
  if (std::strlen(lua_tostring(L, -1)) < lua_rawlen(L, -1)) lua_pushstring(L, lua_tostring(L, -1));
  return 1;
}

int LuaLinesOverride(lua_State* L) {
  if (!IsEngineHandle(CheckHandle(L))) return CallStandard(L);
  lua_settop(L, 1);
  lua_pushcclosure(L, NextEngineLine, 1);
  return 1;
}

// An engine file keeps its position.
int LuaSeekOverride(lua_State* L) { return IsEngineHandle(CheckHandle(L)) ? 0 : CallStandard(L); }

// handle, count -> up to count bytes; empty at the end and for a count below 1.
int LuaReadOverride(lua_State* L) {
  luaL_Stream* handle = CheckHandle(L);
  if (!IsEngineHandle(handle)) return CallStandard(L);
  lua_Integer wanted = luaL_checkinteger(L, 2);
  luaL_Buffer bytes;
  luaL_buffinit(L, &bytes);
  while (wanted > 0) {
    const size_t piece = wanted < LUAL_BUFFERSIZE ? static_cast<size_t>(wanted) : LUAL_BUFFERSIZE;
    const size_t got = fread(luaL_prepbuffsize(&bytes, piece), 1, piece, handle->f);
    luaL_addsize(&bytes, got);
    if (got < piece) break;
    wanted -= static_cast<lua_Integer>(got);
  }
  luaL_pushresult(&bytes);
  return 1;
}

// handle, data, ... -> writes data only and yields the last argument. The editor's files can only
// be read: a write to one fails as the io library's writes fail, instead of vanishing unseen.
int LuaWriteOverride(lua_State* L) {
  luaL_Stream* handle = CheckHandle(L);
  if (!IsEngineHandle(handle)) return CallStandard(L);
  size_t size = 0;
  const char* bytes = luaL_checklstring(L, 2, &size);
  if (IsRemoteHandle(handle)) {
    errno = EROFS;
    return luaL_fileresult(L, 0, nullptr);
  }
  fwrite(bytes, 1, size, handle->f);
  return 1;
}

// Closes the C file itself, not through the handle's close function: the standard files close
// like any other. True, or nil, the reason and errno.
int CloseStream(lua_State* L, luaL_Stream* handle) {
  const int result = fclose(handle->f);
  handle->f = nullptr;
  handle->closef = nullptr;
  return luaL_fileresult(L, result == 0, nullptr);
}

int LuaCloseOverride(lua_State* L) {
  luaL_Stream* handle = CheckHandle(L);
  if (!handle->f || !handle->closef) return luaL_error(L, "attempt to use a closed file");
  return CloseStream(L, handle);
}

// An engine file is closed and freed here; a C file still open goes to the standard __gc.
int LuaFileGcOverride(lua_State* L) {
  luaL_Stream* handle = CheckHandle(L);
  if (IsEngineHandle(handle)) {
    CloseStream(L, handle);
    lua_settop(L, 1);
  }
  return CallStandard(L);
}

const luaL_Reg kHandleOverrides[] = {
    {"lines", LuaLinesOverride},
    {"seek", LuaSeekOverride},
    {"read", LuaReadOverride},
    {"write", LuaWriteOverride},
    {"close", LuaCloseOverride},
    {"__gc", LuaFileGcOverride},
    {nullptr, nullptr},
};

// Each override keeps the function it replaces as its upvalue.
void ReplaceFunctions(lua_State* L, const luaL_Reg* overrides) {
  for (const luaL_Reg* entry = overrides; entry->name; ++entry) {
    lua_getfield(L, -1, entry->name);
    lua_pushcclosure(L, entry->func, 1);
    lua_setfield(L, -2, entry->name);
  }
}

}  // namespace

void InstallLuaEngineFileOverrides(lua_State* L) {
  if (luaL_getmetatable(L, LUA_FILEHANDLE) == LUA_TTABLE) ReplaceFunctions(L, kHandleOverrides);
  lua_pop(L, 1);
  const luaL_Reg open[] = {{"open", LuaOpenOverride}, {nullptr, nullptr}};
  if (lua_getglobal(L, "io") == LUA_TTABLE) ReplaceFunctions(L, open);
  lua_pop(L, 1);
}
