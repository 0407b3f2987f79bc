// Character-aware text functions: positions count characters, cases follow Unicode.
#include "lua/lua_utf8.h"

#include <lua.hpp>
#include <utf8proc.h>

#include <cstdlib>

#include "lua/lua_utf8_pattern.h"

namespace {

// The code points of the argument, decoded; invalid bytes raise an argument error.
struct TDecoder {
  const utf8proc_uint8_t* at;
  const utf8proc_uint8_t* end;
  // False means either the end or an invalid byte sequence, and nothing is raised here. Callers
  // therefore run CheckValid first, or a broken text would be treated as if it ended early.
  bool Next(utf8proc_int32_t& codepoint, size_t& bytes) {
    if (at >= end) return false;
    const utf8proc_ssize_t n = utf8proc_iterate(at, end - at, &codepoint);
    if (n < 0) return false;
    bytes = static_cast<size_t>(n);
    at += n;
    return true;
  }
};

// The decoder points into Lua's own string, so the argument has to stay on the stack while it is
// used. A number argument is turned into a string in place, and later calls see that string.
TDecoder DecoderOf(lua_State* L, int index, size_t& length) {
  const char* text = luaL_checklstring(L, index, &length);
  const auto* start = reinterpret_cast<const utf8proc_uint8_t*>(text);
  return TDecoder{start, start + length};
}

bool IsValid(const char* text, size_t length) {
  const auto* at = reinterpret_cast<const utf8proc_uint8_t*>(text);
  const auto* end = at + length;
  utf8proc_int32_t codepoint;
  while (at < end) {
    const utf8proc_ssize_t n = utf8proc_iterate(at, end - at, &codepoint);
    if (n < 0) return false;
    at += n;
  }
  return true;
}

// Returns 0 for valid text; for invalid text luaL_argerror does not come back, so callers can
// ignore the result.
int CheckValid(lua_State* L, int index) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, index, &length);
  return IsValid(text, length) ? 0 : luaL_argerror(L, index, "invalid UTF-8 code");
}

void AddCodepoint(luaL_Buffer& buffer, utf8proc_int32_t codepoint) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t n = utf8proc_encode_char(codepoint, bytes);
  luaL_addlstring(&buffer, reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

// Maps one code point to one code point, so the character count stays the same though the byte
// length may change.
template <utf8proc_int32_t (*Map)(utf8proc_int32_t)> int MapCase(lua_State* L) {
  CheckValid(L, 1);
  size_t length = 0;
  TDecoder decoder = DecoderOf(L, 1, length);
  luaL_Buffer buffer;
  luaL_buffinit(L, &buffer);
  utf8proc_int32_t codepoint;
  size_t bytes;
  while (decoder.Next(codepoint, bytes)) AddCodepoint(buffer, Map(codepoint));
  luaL_pushresult(&buffer);
  return 1;
}

lua_Integer CountCharacters(const char* text, size_t length) {
  TDecoder decoder{reinterpret_cast<const utf8proc_uint8_t*>(text),
                   reinterpret_cast<const utf8proc_uint8_t*>(text) + length};
  lua_Integer count = 0;
  utf8proc_int32_t codepoint;
  size_t bytes;
  while (decoder.Next(codepoint, bytes)) ++count;
  return count;
}

// A character position as string.sub takes it: negative counts from the end.
lua_Integer Position(lua_Integer position, lua_Integer count) {
  if (position >= 0) return position;
  // With 5 characters, -2 gives 4 and -9 gives 0, which Sub then raises to 1.
  return -position > count ? 0 : count + position + 1;
}

// sub(s, i [, j]): the characters i to j.
int Sub(lua_State* L) {
  CheckValid(L, 1);
  size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  const lua_Integer count = CountCharacters(text, length);
  lua_Integer first = Position(luaL_optinteger(L, 2, 1), count);
  lua_Integer last = Position(luaL_optinteger(L, 3, -1), count);
  if (first < 1) first = 1;
  if (last > count) last = count;
  if (first > last) {
    lua_pushliteral(L, "");
    return 1;
  }
  TDecoder decoder = DecoderOf(L, 1, length);
  const char* start = text;
  const char* stop = text + length;
  utf8proc_int32_t codepoint;
  size_t bytes;
  // Turns character positions into byte positions. For "héllo" from 2 to 3, start moves behind the
  // h to byte 1 and stop behind the first l to byte 4, giving "él". With first at 1, start stays
  // at the beginning.
  for (lua_Integer i = 1; decoder.Next(codepoint, bytes); ++i) {
    const char* after = reinterpret_cast<const char*>(decoder.at);
    if (i == first - 1) start = after;
    if (i == last) {
      stop = after;
      break;
    }
  }
  lua_pushlstring(L, start, static_cast<size_t>(stop - start));
  return 1;
}

int Reverse(lua_State* L) {
  CheckValid(L, 1);
  size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  luaL_Buffer buffer;
  char* out = luaL_buffinitsize(L, &buffer, length);
  TDecoder decoder = DecoderOf(L, 1, length);
  size_t written = length;
  const char* from = text;
  utf8proc_int32_t codepoint;
  size_t bytes;
  // Fills the output from its end, keeping the bytes of each character in order: for "aé" the a
  // lands at byte 2, then the two bytes of é at 0 and 1.
  while (decoder.Next(codepoint, bytes)) {
    written -= bytes;
    for (size_t k = 0; k < bytes; ++k) out[written + k] = from[k];
    from += bytes;
  }
  luaL_pushresultsize(&buffer, length);
  return 1;
}

int Fold(lua_State* L) {
  CheckValid(L, 1);
  size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  // Folding may give more characters than it was given, as ß becomes ss, so the library allocates
  // the result; it is released with free after Lua has copied it.
  utf8proc_uint8_t* folded = nullptr;
  const utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text),
                                          static_cast<utf8proc_ssize_t>(length), &folded,
                                          static_cast<utf8proc_option_t>(UTF8PROC_CASEFOLD));
  if (n < 0) return luaL_error(L, "%s", utf8proc_errmsg(n));
  lua_pushlstring(L, reinterpret_cast<const char*>(folded), static_cast<size_t>(n));
  std::free(folded);
  return 1;
}

// width(s): the display columns of the text (wide characters count two).
int Width(lua_State* L) {
  // A number is taken as one code point, but the string "65" is measured as text and gives 2.
  if (lua_type(L, 1) == LUA_TNUMBER) {
    lua_pushinteger(L, utf8proc_charwidth(static_cast<utf8proc_int32_t>(luaL_checkinteger(L, 1))));
    return 1;
  }
  CheckValid(L, 1);
  size_t length = 0;
  TDecoder decoder = DecoderOf(L, 1, length);
  lua_Integer width = 0;
  utf8proc_int32_t codepoint;
  size_t bytes;
  while (decoder.Next(codepoint, bytes)) width += utf8proc_charwidth(codepoint);
  lua_pushinteger(L, width);
  return 1;
}

// ncasecmp(a, b): -1, 0 or 1, comparing the lower-case forms.
int NoCaseCompare(lua_State* L) {
  CheckValid(L, 1);
  CheckValid(L, 2);
  size_t lengthA = 0, lengthB = 0;
  TDecoder a = DecoderOf(L, 1, lengthA);
  TDecoder b = DecoderOf(L, 2, lengthB);
  utf8proc_int32_t ca, cb;
  size_t bytes;
  for (;;) {
    const bool moreA = a.Next(ca, bytes);
    const bool moreB = b.Next(cb, bytes);
    // After an equal beginning the shorter text comes first: "ab" against "ABC" gives -1, and two
    // texts ending together give 0.
    if (!moreA || !moreB) {
      lua_pushinteger(L, moreA ? 1 : moreB ? -1 : 0);
      return 1;
    }
    ca = utf8proc_tolower(ca);
    cb = utf8proc_tolower(cb);
    if (ca != cb) {
      lua_pushinteger(L, ca < cb ? -1 : 1);
      return 1;
    }
  }
}

// Reports invalid text as false, where the other functions here raise an error.
int IsValidText(lua_State* L) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  lua_pushboolean(L, IsValid(text, length));
  return 1;
}

const luaL_Reg kFunctions[] = {
    {"sub", Sub},
    {"reverse", Reverse},
    {"upper", MapCase<utf8proc_toupper>},
    {"lower", MapCase<utf8proc_tolower>},
    {"title", MapCase<utf8proc_totitle>},
    {"fold", Fold},
    {"width", Width},
    {"ncasecmp", NoCaseCompare},
    {"isvalid", IsValidText},
    {nullptr, nullptr},
};

}  // namespace

int OpenUtf8Library(lua_State* L) {
  // Leaves the new table on top of the stack; both later steps add to the table they find there,
  // so nothing may be pushed in between.
  luaopen_utf8(L);
  luaL_setfuncs(L, kFunctions, 0);
  AddUtf8PatternFunctions(L);
  return 1;
}
