// rex_pcre: Perl-style regular expressions for scripts. Positions are Lua's: 1-based, the end
// inclusive, a negative start counted from the end; captures that took no part are false.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "lua/lua_pcre.h"
#include "lua/lua_metatable.h"

#include <lua.hpp>
#include <pcre2.h>

#include <cstring>

namespace {

constexpr char kRegexType[] = "rex_pcre_regex";

// A script can call __gc as a method: the pattern is null from then on, and every use checks.
struct TRegex {
  pcre2_code* code;
};

// A number is PCRE2's option bits; a string may hold i, m, s, x and u (UTF-8).
uint32_t CompileFlags(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TNUMBER) return static_cast<uint32_t>(lua_tointeger(L, index));
  const char* letters = luaL_optstring(L, index, "");
  uint32_t flags = 0;
  for (const char* c = letters; *c; ++c) {
    switch (*c) {
      case 'i': flags |= PCRE2_CASELESS; break;
      case 'm': flags |= PCRE2_MULTILINE; break;
      case 's': flags |= PCRE2_DOTALL; break;
      case 'x': flags |= PCRE2_EXTENDED; break;
      case 'u': flags |= PCRE2_UTF; break;
      default: luaL_argerror(L, index, "unknown flag");
    }
  }
  return flags;
}

// Pushes a new regex compiled from the pattern at index, or raises PCRE2's message.
TRegex* PushRegex(lua_State* L, int patternIndex, int flagsIndex) {
  size_t length = 0;
  const char* pattern = luaL_checklstring(L, patternIndex, &length);
  const uint32_t flags = CompileFlags(L, flagsIndex);
  auto* regex = static_cast<TRegex*>(lua_newuserdata(L, sizeof(TRegex)));
  regex->code = nullptr;
  luaL_setmetatable(L, kRegexType);
  int error = 0;
  PCRE2_SIZE offset = 0;
  regex->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), length, flags, &error, &offset, nullptr);
  if (!regex->code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    luaL_error(L, "%s (pattern offset: %d)", reinterpret_cast<char*>(message), static_cast<int>(offset) + 1);
  }
  return regex;
}

// The regex at index, or one compiled from the pattern there (left on the stack top, above
// every argument).
TRegex* RegexArg(lua_State* L, int index, int flagsIndex) {
  lua_settop(L, flagsIndex > index ? flagsIndex : index);
  if (auto* regex = static_cast<TRegex*>(luaL_testudata(L, index, kRegexType))) return regex;
  return PushRegex(L, index, flagsIndex);
}

// Lua's start position, 1-based and negative from the end, as a byte offset within the subject.
size_t StartOffset(lua_State* L, int index, size_t length) {
  lua_Integer start = luaL_optinteger(L, index, 1);
  if (start < 0) start = static_cast<lua_Integer>(length) + start + 1;
  if (start < 1) start = 1;
  return static_cast<size_t>(start - 1);
}

struct TMatch {
  pcre2_match_data* data;
  int pairs;  // whole match and captures, or 0 for none
};

// PCRE2's errors other than no match are raised, after the match data is freed.
TMatch Execute(lua_State* L, const TRegex* regex, const char* subject, size_t length, size_t offset) {
  if (!regex->code) luaL_error(L, "the regex was collected (its __gc ran)");
  TMatch match{pcre2_match_data_create_from_pattern(regex->code, nullptr), 0};
  if (!match.data) luaL_error(L, "not enough memory");
  if (offset > length) return match;
  const int result = pcre2_match(regex->code, reinterpret_cast<PCRE2_SPTR>(subject), length, offset, 0, match.data, nullptr);
  if (result >= 0) {
    uint32_t captures = 0;
    pcre2_pattern_info(regex->code, PCRE2_INFO_CAPTURECOUNT, &captures);
    match.pairs = static_cast<int>(captures) + 1;
  } else if (result != PCRE2_ERROR_NOMATCH) {
    pcre2_match_data_free(match.data);
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(result, message, sizeof message);
    luaL_error(L, "%s", reinterpret_cast<char*>(message));
  }
  return match;
}

// Captures 1.. as strings (false where unset), or the whole match when there are none.
int PushCaptures(lua_State* L, const TMatch& match, const char* subject) {
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(match.data);
  const int first = match.pairs > 1 ? 1 : 0;
  luaL_checkstack(L, match.pairs, "too many captures");
  for (int i = first; i < match.pairs; ++i) {
    if (offsets[2 * i] == PCRE2_UNSET) lua_pushboolean(L, 0);
    else lua_pushlstring(L, subject + offsets[2 * i], offsets[2 * i + 1] - offsets[2 * i]);
  }
  return match.pairs - first;
}

enum TResultForm { kFindForm, kMatchForm, kExecForm };

// The subject at subjectIndex searched with regex from the start at startIndex.
int Search(lua_State* L, const TRegex* regex, int subjectIndex, int startIndex, TResultForm form) {
  size_t length = 0;
  const char* subject = luaL_checklstring(L, subjectIndex, &length);
  const TMatch match = Execute(L, regex, subject, length, StartOffset(L, startIndex, length));
  if (match.pairs == 0) {
    pcre2_match_data_free(match.data);
    lua_pushnil(L);
    return 1;
  }
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(match.data);
  int count = 0;
  if (form != kMatchForm) {
    lua_pushinteger(L, static_cast<lua_Integer>(offsets[0]) + 1);
    lua_pushinteger(L, static_cast<lua_Integer>(offsets[1]));
    count = 2;
  }
  if (form == kExecForm) {
    lua_createtable(L, 2 * (match.pairs - 1), 0);
    for (int i = 1; i < match.pairs; ++i)
      for (int side = 0; side < 2; ++side) {
        const PCRE2_SIZE at = offsets[2 * i + side];
        if (at == PCRE2_UNSET) lua_pushboolean(L, 0);
        else lua_pushinteger(L, static_cast<lua_Integer>(at) + (side == 0 ? 1 : 0));
        lua_rawseti(L, -2, 2 * (i - 1) + side + 1);
      }
    ++count;
  } else if (form == kFindForm && match.pairs > 1) {
    count += PushCaptures(L, match, subject);
  } else if (form == kMatchForm) {
    count = PushCaptures(L, match, subject);
  }
  pcre2_match_data_free(match.data);
  return count;
}

TRegex* SelfArg(lua_State* L) { return static_cast<TRegex*>(luaL_checkudata(L, 1, kRegexType)); }

// regex, subject, start
int RegexFind(lua_State* L) { return Search(L, SelfArg(L), 2, 3, kFindForm); }
int RegexMatch(lua_State* L) { return Search(L, SelfArg(L), 2, 3, kMatchForm); }
int RegexExec(lua_State* L) { return Search(L, SelfArg(L), 2, 3, kExecForm); }

// subject, pattern or regex, start, flags
int ModuleFind(lua_State* L) { return Search(L, RegexArg(L, 2, 4), 1, 3, kFindForm); }
int ModuleMatch(lua_State* L) { return Search(L, RegexArg(L, 2, 4), 1, 3, kMatchForm); }

int ModuleNew(lua_State* L) {
  PushRegex(L, 1, 2);
  return 1;
}

// Upvalues: the subject, the regex and the next byte offset.
int NextGlobalMatch(lua_State* L) {
  size_t length = 0;
  const char* subject = lua_tolstring(L, lua_upvalueindex(1), &length);
  const auto* regex = static_cast<TRegex*>(lua_touserdata(L, lua_upvalueindex(2)));
  const auto offset = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3)));
  const TMatch match = Execute(L, regex, subject, length, offset);
  if (match.pairs == 0) {
    pcre2_match_data_free(match.data);
    return 0;
  }
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(match.data);
  // After an empty match the next search starts a byte later, so the loop ends.
  const PCRE2_SIZE next = offsets[1] > offsets[0] ? offsets[1] : offsets[1] + 1;
  lua_pushinteger(L, static_cast<lua_Integer>(next));
  lua_replace(L, lua_upvalueindex(3));
  const int count = PushCaptures(L, match, subject);
  pcre2_match_data_free(match.data);
  return count;
}

// subject, pattern or regex, flags -> an iterator over the matches
int ModuleGmatch(lua_State* L) {
  luaL_checkstring(L, 1);
  if (!luaL_testudata(L, 2, kRegexType)) {
    PushRegex(L, 2, 3);
    lua_replace(L, 2);
  }
  lua_settop(L, 2);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, NextGlobalMatch, 3);
  return 1;
}

// The names of the flags a string can't give.
int ModuleFlags(lua_State* L) {
  const struct {
    const char* name;
    uint32_t value;
  } flags[] = {{"CASELESS", PCRE2_CASELESS}, {"MULTILINE", PCRE2_MULTILINE}, {"DOTALL", PCRE2_DOTALL},
               {"EXTENDED", PCRE2_EXTENDED}, {"UTF8", PCRE2_UTF},            {"UTF", PCRE2_UTF},
               {"UNGREEDY", PCRE2_UNGREEDY}, {"ANCHORED", PCRE2_ANCHORED},   {"DOLLAR_ENDONLY", PCRE2_DOLLAR_ENDONLY},
               {"UCP", PCRE2_UCP}};
  lua_newtable(L);
  for (const auto& flag : flags) {
    lua_pushinteger(L, flag.value);
    lua_setfield(L, -2, flag.name);
  }
  return 1;
}

int RegexCollect(lua_State* L) {
  auto* regex = static_cast<TRegex*>(luaL_checkudata(L, 1, kRegexType));
  pcre2_code_free(regex->code);
  regex->code = nullptr;
  return 0;
}

int RegexText(lua_State* L) {
  lua_pushfstring(L, "%s (%p)", kRegexType, lua_touserdata(L, 1));
  return 1;
}

const luaL_Reg kRegexMethods[] = {
    {"find", RegexFind}, {"match", RegexMatch},   {"exec", RegexExec},
    {"__gc", RegexCollect}, {"__tostring", RegexText}, {nullptr, nullptr},
};

const luaL_Reg kModuleFunctions[] = {
    {"new", ModuleNew},       {"find", ModuleFind},   {"match", ModuleMatch},
    {"gmatch", ModuleGmatch}, {"flags", ModuleFlags}, {nullptr, nullptr},
};

}  // namespace

void OpenPcreModule(lua_State* L) {
  NewSelfIndexedMetatable(L, kRegexType, kRegexMethods);
  lua_pop(L, 1);
  luaL_newlib(L, kModuleFunctions);
  lua_setglobal(L, "rex_pcre");
}
