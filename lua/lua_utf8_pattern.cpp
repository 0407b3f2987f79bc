// Lua's patterns: find, match, gmatch and gsub of the "utf8" library, and of the string library
// in place of liblua's. The matcher is Lua's own; for "utf8" it runs over decoded code points,
// so that '.', sets, classes and positions count characters, for strings over the bytes. Unlike
// liblua's, it looks at the clock, so the time limit stops a pattern that backtracks for ever.
// The matcher is adapted from Lua 5.3's lstrlib.c: Copyright (C) 1994-2020 Lua.org, PUC-Rio,
// under the MIT licence.
#include "lua/lua_utf8_pattern.h"

#include <lua.hpp>
#include <utf8proc.h>

#include <cctype>
#include <cstddef>
#include <cstring>

#include "lua/lua_limits.h"

namespace {

// Searches text with Lua patterns over an array of elements, either code points or bytes as the
// template argument says. The entry functions decode subject and pattern, set up a match state
// with Prepare and, unless a plain search will do, call Match from successive start positions with
// Reprepare before each try. Match walks the pattern, recursing through the expand and capture
// helpers, and returns the end of the match or null, with the captures left in the state. Results
// are cut from the original bytes through BytesAt. Texts and decoded blocks must stay on the stack
// or in upvalues while pointers into them are used.
constexpr int kMaxCaptures = 32;  // as the string library's patterns
// Bounds the nesting of Match calls, and so the C stack: 200 may be open at once and the next
// raises "pattern too complex". Plain items are handled in Match's loop and add no depth.
constexpr int kMaxMatchDepth = 200;
constexpr ptrdiff_t kCapUnfinished = -1;
constexpr ptrdiff_t kCapPosition = -2;
constexpr int kEscape = '%';

// A text decoded into Lua-owned memory: its characters (with a 0 after the last, as C strings
// end) and each one's byte offset (with the length after the last). Bytes need no decoding and
// no offsets.
template <typename TChar>
struct TDecoded {
  const char* bytes;
  const TChar* chars;
  const size_t* offsets;
  size_t count;
};

// Walks the text twice: the first pass validates and counts, so the second can fill a block of
// exact size without checking for errors. The block stays on the Lua stack, which keeps it alive.
TDecoded<utf8proc_int32_t> DecodeCharacters(lua_State* L, int argument, const char* text, size_t length) {
  using TChar = utf8proc_int32_t;
  const auto* start = reinterpret_cast<const utf8proc_uint8_t*>(text);
  size_t count = 0;
  for (size_t at = 0; at < length; ++count) {
    TChar c;
    const utf8proc_ssize_t n = utf8proc_iterate(start + at, static_cast<utf8proc_ssize_t>(length - at), &c);
    if (n < 0) luaL_argerror(L, argument, "invalid UTF-8 code");
    at += static_cast<size_t>(n);
  }
  const size_t charBytes = (count + 1) * sizeof(TChar);
  // Rounds the end of the characters up to the alignment of size_t. With two characters and 8-byte
  // alignment, 3 * 4 = 12 bytes become 16, where the offsets start.
  const size_t offsetStart = (charBytes + alignof(size_t) - 1) / alignof(size_t) * alignof(size_t);
  auto* block = static_cast<char*>(lua_newuserdata(L, offsetStart + (count + 1) * sizeof(size_t)));
  auto* chars = reinterpret_cast<TChar*>(block);
  auto* offsets = reinterpret_cast<size_t*>(block + offsetStart);
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    offsets[i] = at;
    at += static_cast<size_t>(utf8proc_iterate(start + at, static_cast<utf8proc_ssize_t>(length - at), &chars[i]));
  }
  // The matcher reads the element at the pattern's end, for example when looking for a repeat sign
  // after the last item, and this 0 makes that read valid. For "héy" the offsets are 0, 1, 3 and
  // 4.
  chars[count] = 0;
  offsets[count] = length;
  return TDecoded<TChar>{text, chars, offsets, count};
}

// A string's bytes are matched where Lua keeps them (with the 0 after the last).
template <typename TChar>
TDecoded<TChar> Decode(lua_State* L, int argument) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, argument, &length);
  if constexpr (sizeof(TChar) == 1) {
    lua_pushnil(L);  // where a decoded text would be, so that both kinds leave the same stack
    return TDecoded<TChar>{text, reinterpret_cast<const TChar*>(text), nullptr, length};
  } else {
    return DecodeCharacters(L, argument, text, length);
  }
}

template <typename TChar>
struct TMatchState {
  const TChar* srcInit;
  const TChar* srcEnd;
  const TChar* patternEnd;
  const TDecoded<TChar>* subject;
  lua_State* L;
  int matchDepth;
  int level;
  unsigned steps;  // Match calls, for the time limit
  struct {
    const TChar* init;
    ptrdiff_t length;
  } capture[kMaxCaptures];
};

// Also valid for the end of the subject, because the offsets have one entry past the last
// character; matches reaching the end rely on that.
template <typename TChar>
const char* BytesAt(const TMatchState<TChar>& ms, const TChar* s) {
  const ptrdiff_t at = s - ms.srcInit;
  return ms.subject->bytes + (ms.subject->offsets ? ms.subject->offsets[at] : static_cast<size_t>(at));
}

template <typename TChar>
void PushRange(const TMatchState<TChar>& ms, const TChar* s, const TChar* e) {
  const char* first = BytesAt(ms, s);
  lua_pushlstring(ms.L, first, static_cast<size_t>(BytesAt(ms, e) - first));
}

// The comparisons rely on utf8proc numbering its punctuation categories in a row, and its symbol
// categories too. Symbols are included, so € counts as punctuation, as the ASCII $ does for
// ispunct.
bool IsPunctuation(utf8proc_int32_t c) {
  const utf8proc_category_t category = utf8proc_category(c);
  return (category >= UTF8PROC_CATEGORY_PC && category <= UTF8PROC_CATEGORY_PO) ||
         (category >= UTF8PROC_CATEGORY_SM && category <= UTF8PROC_CATEGORY_SO);
}

bool IsSpace(utf8proc_int32_t c) {
  const utf8proc_category_t category = utf8proc_category(c);
  return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL || category == UTF8PROC_CATEGORY_ZP;
}

bool IsLetter(utf8proc_int32_t c) {
  const utf8proc_category_t category = utf8proc_category(c);
  return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

// ASCII characters are classed as the C library does (as the string library's patterns are);
// the others by their Unicode category.
template <typename TChar>
bool InClass(TChar c, int lower) {
  // Bytes go this way even above 127, so there the C locale decides; being unsigned, they stay in
  // the range the C functions accept.
  if (c < 128 || sizeof(TChar) == 1) {
    switch (lower) {
      case 'a': return std::isalpha(c);
      case 'c': return std::iscntrl(c);
      case 'd': return std::isdigit(c);
      case 'g': return std::isgraph(c);
      case 'l': return std::islower(c);
      case 'p': return std::ispunct(c);
      case 's': return std::isspace(c);
      case 'u': return std::isupper(c);
      case 'w': return std::isalnum(c);
      case 'x': return std::isxdigit(c);
      case 'z': return c == 0;  // Lua 5.3 still knows this old class
      default: return false;
    }
  }
  switch (lower) {
    case 'a': return IsLetter(c);
    case 'c': return utf8proc_category(c) == UTF8PROC_CATEGORY_CC;
    case 'd': return utf8proc_category(c) == UTF8PROC_CATEGORY_ND;
    case 'g': return !IsSpace(c) && utf8proc_category(c) != UTF8PROC_CATEGORY_CC && utf8proc_category(c) != UTF8PROC_CATEGORY_CN;
    case 'l': return utf8proc_category(c) == UTF8PROC_CATEGORY_LL;
    case 'p': return IsPunctuation(c);
    case 's': return IsSpace(c);
    case 'u': return utf8proc_category(c) == UTF8PROC_CATEGORY_LU;
    case 'w': return IsLetter(c) || utf8proc_category(c) == UTF8PROC_CATEGORY_ND;
    case 'x':
    case 'z': return false;
    default: return false;
  }
}

template <typename TChar>
bool MatchClass(TChar c, TChar cl) {
  if (cl >= 128) return cl == c;
  const int lower = std::tolower(cl);
  if (!std::strchr("acdglpsuwxz", lower) || lower == 0) return cl == c;
  const bool in = InClass(c, lower);
  // An upper-case class letter means the opposite set: %D accepts what %d rejects.
  return std::isupper(cl) ? !in : in;
}

// Expects p at the '[' and ec at the closing ']'. Returns as soon as one member fits; leaving the
// loop means none did, which is a match only for a set starting with ^.
template <typename TChar>
bool MatchBracketClass(TChar c, const TChar* p, const TChar* ec) {
  bool positive = true;
  if (*(p + 1) == '^') {
    positive = false;
    ++p;
  }
  while (++p < ec) {
    if (*p == kEscape) {
      ++p;
      if (MatchClass(c, *p)) return positive;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      // The minus makes a range only with an end before the ']': [a-z] is a range, while in [a-]
      // the a and the minus are both literal.
      p += 2;
      if (*(p - 2) <= c && c <= *p) return positive;
    } else if (*p == c) {
      return positive;
    }
  }
  return !positive;
}

// Finds where one pattern item stops, without its repeat sign: for "[%a_]+" it returns the
// position of the +. Malformed items raise here, before SingleMatch looks at them.
template <typename TChar>
const TChar* ClassEnd(TMatchState<TChar>& ms, const TChar* p) {
  switch (*p++) {
    case kEscape:
      if (p == ms.patternEnd) luaL_error(ms.L, "malformed pattern (ends with '%%')");
      return p + 1;
    case '[':
      if (*p == '^') ++p;
      // The closing bracket is tested only after one element was consumed, so in "[]a]" the first
      // ] is a member. An escaped character is skipped whole, which lets %] stand inside a set.
      do {
        if (p == ms.patternEnd) luaL_error(ms.L, "malformed pattern (missing ']')");
        if (*(p++) == kEscape && p < ms.patternEnd) ++p;
      } while (*p != ']');
      return p + 1;
    default: return p;
  }
}

template <typename TChar>
bool SingleMatch(TMatchState<TChar>& ms, const TChar* s, const TChar* p, const TChar* ep) {
  if (s >= ms.srcEnd) return false;
  switch (*p) {
    case '.': return true;
    case kEscape: return MatchClass(*s, *(p + 1));
    case '[': return MatchBracketClass(*s, p, ep - 1);
    default: return *p == *s;
  }
}

template <typename TChar>
const TChar* Match(TMatchState<TChar>& ms, const TChar* s, const TChar* p);

template <typename TChar>
const TChar* MatchBalance(TMatchState<TChar>& ms, const TChar* s, const TChar* p) {
  if (p >= ms.patternEnd - 1) luaL_error(ms.L, "malformed pattern (missing arguments to '%%b')");
  if (s >= ms.srcEnd || *s != *p) return nullptr;
  const TChar open = *p;
  const TChar close = *(p + 1);
  int depth = 1;
  while (++s < ms.srcEnd) {
    // The closing mark is tested first, so equal marks also work: with %b'' the second quote ends
    // the match. For %b() on "(a(b))x" the depth goes 1, 2, 1, 0 and the result points at x.
    if (*s == close) {
      if (--depth == 0) return s + 1;
    } else if (*s == open) {
      ++depth;
    }
  }
  return nullptr;
}

template <typename TChar>
const TChar* MaxExpand(TMatchState<TChar>& ms, const TChar* s, const TChar* p, const TChar* ep) {
  // Takes as many elements as fit, then gives them back one at a time until the rest of the
  // pattern matches. For a*ab on "aaab", i starts at 3, the rest fails on b, and i = 2 succeeds.
  ptrdiff_t i = 0;
  while (SingleMatch(ms, s + i, p, ep)) ++i;
  for (; i >= 0; --i)
    if (const TChar* result = Match(ms, s + i, ep + 1)) return result;
  return nullptr;
}

template <typename TChar>
const TChar* MinExpand(TMatchState<TChar>& ms, const TChar* s, const TChar* p, const TChar* ep) {
  // The lazy way round: the rest is tried first, and one more element is taken only after it
  // fails.
  for (;;) {
    if (const TChar* result = Match(ms, s, ep + 1)) return result;
    if (!SingleMatch(ms, s, p, ep)) return nullptr;
    ++s;
  }
}

template <typename TChar>
int CheckCapture(TMatchState<TChar>& ms, TChar l) {
  const int index = static_cast<int>(l - '1');
  if (index < 0 || index >= ms.level || ms.capture[index].length == kCapUnfinished)
    return luaL_error(ms.L, "invalid capture index %%%d", index + 1);
  return index;
}

template <typename TChar>
int CaptureToClose(TMatchState<TChar>& ms) {
  // Searches from the newest down, so a ) closes the innermost open capture: in ((a)b) the first )
  // ends capture 2.
  for (int level = ms.level - 1; level >= 0; --level)
    if (ms.capture[level].length == kCapUnfinished) return level;
  return luaL_error(ms.L, "invalid pattern capture");
}

template <typename TChar>
const TChar* StartCapture(TMatchState<TChar>& ms, const TChar* s, const TChar* p, ptrdiff_t what) {
  if (ms.level >= kMaxCaptures) luaL_error(ms.L, "too many captures");
  ms.capture[ms.level].init = s;
  ms.capture[ms.level].length = what;
  ++ms.level;
  const TChar* result = Match(ms, s, p);
  if (!result) --ms.level;
  return result;
}

template <typename TChar>
const TChar* EndCapture(TMatchState<TChar>& ms, const TChar* s, const TChar* p) {
  const int l = CaptureToClose(ms);
  ms.capture[l].length = s - ms.capture[l].init;
  const TChar* result = Match(ms, s, p);
  // Opens the capture again, as a caller that backtracks may close it at another place.
  // StartCapture likewise takes its capture back on failure.
  if (!result) ms.capture[l].length = kCapUnfinished;
  return result;
}

template <typename TChar>
const TChar* MatchCapture(TMatchState<TChar>& ms, const TChar* s, TChar l) {
  const int index = CheckCapture(ms, l);
  // A position capture holds -2 here, which becomes a huge size_t; the length test then fails, so
  // a back reference to () never matches.
  const auto length = static_cast<size_t>(ms.capture[index].length);
  if (static_cast<size_t>(ms.srcEnd - s) >= length &&
      std::memcmp(ms.capture[index].init, s, length * sizeof(TChar)) == 0)
    return s + length;
  return nullptr;
}

// The pattern item at p, then the rest: one branch of Lua's matcher per item kind.
template <typename TChar>
const TChar* Match(TMatchState<TChar>& ms, const TChar* s, const TChar* p) {
  // A normal return adds the level back at the end; an error skips that, and Reprepare restores
  // the full depth before the next try.
  if (ms.matchDepth-- == 0) luaL_error(ms.L, "pattern too complex");
  // Backtracking can take exponential time within the depth limit: the clock is looked at.
  if ((++ms.steps & 0xFFFFu) == 0) CheckLuaTimeLimit(ms.L);
  while (p != ms.patternEnd && s) {
    if (*p == '(') {
      s = *(p + 1) == ')' ? StartCapture(ms, s, p + 2, kCapPosition) : StartCapture(ms, s, p + 1, kCapUnfinished);
      // The call has already matched the whole rest of the pattern, so its result is final and the
      // loop must not go on.
      break;
    }
    if (*p == ')') {
      s = EndCapture(ms, s, p + 1);
      break;
    }
    if (*p == '$' && p + 1 == ms.patternEnd) {
      s = s == ms.srcEnd ? s : nullptr;
      break;
    }
    if (*p == kEscape && *(p + 1) == 'b') {
      s = MatchBalance(ms, s, p + 2);
      p += 4;
      continue;
    }
    if (*p == kEscape && *(p + 1) == 'f') {
      p += 2;
      if (*p != '[') luaL_error(ms.L, "missing '[' after '%%f' in pattern");
      const TChar* ep = ClassEnd(ms, p);
      // Outside the subject both neighbours count as 0. On "one two", %f[%w] holds at the t, as
      // the space before it is outside the set and the t inside.
      const TChar previous = s == ms.srcInit ? 0 : *(s - 1);
      const TChar current = s < ms.srcEnd ? *s : 0;
      if (MatchBracketClass(previous, p, ep - 1) || !MatchBracketClass(current, p, ep - 1)) s = nullptr;
      p = ep;
      continue;
    }
    if (*p == kEscape && *(p + 1) >= '0' && *(p + 1) <= '9') {
      s = MatchCapture(ms, s, *(p + 1));
      p += 2;
      continue;
    }
    const TChar* ep = ClassEnd(ms, p);
    if (!SingleMatch(ms, s, p, ep)) {
      // These three repeats allow zero occurrences, so a failed test drops the item and goes on at
      // the same s; with + or no repeat the match fails.
      if (*ep == '*' || *ep == '?' || *ep == '-') {
        p = ep + 1;
        continue;
      }
      s = nullptr;
      break;
    }
    if (*ep == '?') {
      if (const TChar* result = Match(ms, s + 1, ep + 1)) {
        s = result;
        break;
      }
      p = ep + 1;
      continue;
    }
    if (*ep == '+') {
      s = MaxExpand(ms, s + 1, p, ep);
      break;
    }
    if (*ep == '*') {
      s = MaxExpand(ms, s, p, ep);
      break;
    }
    if (*ep == '-') {
      s = MinExpand(ms, s, p, ep);
      break;
    }
    ++s;
    p = ep;
  }
  ++ms.matchDepth;
  return s;
}

template <typename TChar>
void Prepare(TMatchState<TChar>& ms, lua_State* L, const TDecoded<TChar>& subject, const TChar* patternEnd) {
  ms.L = L;
  ms.matchDepth = kMaxMatchDepth;
  // Reset here and not in Reprepare, so the count runs on over all start positions; the clock is
  // looked at once in 65536 Match calls.
  ms.steps = 0;
  ms.subject = &subject;
  ms.srcInit = subject.chars;
  ms.srcEnd = subject.chars + subject.count;
  ms.patternEnd = patternEnd;
}

template <typename TChar>
void Reprepare(TMatchState<TChar>& ms) {
  ms.level = 0;
  ms.matchDepth = kMaxMatchDepth;
}

template <typename TChar>
void PushOneCapture(TMatchState<TChar>& ms, int i, const TChar* s, const TChar* e) {
  if (i >= ms.level) {
    if (i != 0) luaL_error(ms.L, "invalid capture index %%%d", i + 1);
    PushRange(ms, s, e);
    return;
  }
  const ptrdiff_t length = ms.capture[i].length;
  if (length == kCapUnfinished) luaL_error(ms.L, "unfinished capture");
  if (length == kCapPosition)
    lua_pushinteger(ms.L, (ms.capture[i].init - ms.srcInit) + 1);
  else
    PushRange(ms, ms.capture[i].init, ms.capture[i].init + length);
}

template <typename TChar>
int PushCaptures(TMatchState<TChar>& ms, const TChar* s, const TChar* e) {
  // Without captures the whole match counts as one. FindAux passes null for s when finding, since
  // it has pushed the positions and wants real captures only.
  const int levels = (ms.level == 0 && s) ? 1 : ms.level;
  luaL_checkstack(ms.L, levels, "too many captures");
  for (int i = 0; i < levels; ++i) PushOneCapture(ms, i, s, e);
  return levels;
}

template <typename TChar>
bool HasSpecials(const TChar* p, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (p[i] < 128 && std::strchr("^$*+?.([%-", static_cast<int>(p[i])) && p[i] != 0) return true;
  return false;
}

// A character position as the string library takes one: negative counts from the end.
lua_Integer RelativePosition(lua_Integer position, size_t length) {
  if (position >= 0) return position;
  // Negated in unsigned arithmetic, where even the smallest integer has a defined result. With
  // length 5, -2 gives 4 and -9 gives 0.
  if (0u - static_cast<size_t>(position) > length) return 0;
  return static_cast<lua_Integer>(length) + position + 1;
}

template <typename TChar>
int FindAux(lua_State* L, bool find) {
  lua_settop(L, 4);  // the decoded texts go above the arguments
  const TDecoded<TChar> subject = Decode<TChar>(L, 1);
  const TDecoded<TChar> pattern = Decode<TChar>(L, 2);
  lua_Integer init = RelativePosition(luaL_optinteger(L, 3, 1), subject.count);
  if (init < 1) init = 1;
  // One past the last character is still a valid start, for an empty match: find("abc", "", 4)
  // returns 4 and 3.
  if (init > static_cast<lua_Integer>(subject.count) + 1) {
    lua_pushnil(L);
    return 1;
  }
  const TChar* p = pattern.chars;
  size_t patternLength = pattern.count;
  if (find && (lua_toboolean(L, 4) || !HasSpecials(p, patternLength))) {
    for (size_t at = static_cast<size_t>(init - 1); at + patternLength <= subject.count; ++at) {
      if (std::memcmp(subject.chars + at, p, patternLength * sizeof(TChar)) == 0) {
        lua_pushinteger(L, static_cast<lua_Integer>(at) + 1);
        lua_pushinteger(L, static_cast<lua_Integer>(at + patternLength));
        return 2;
      }
    }
    lua_pushnil(L);
    return 1;
  }
  TMatchState<TChar> ms;
  const bool anchor = patternLength > 0 && *p == '^';
  if (anchor) {
    ++p;
    --patternLength;
  }
  Prepare(ms, L, subject, p + patternLength);
  const TChar* s1 = subject.chars + init - 1;
  do {
    Reprepare(ms);
    if (const TChar* result = Match(ms, s1, p)) {
      if (!find) return PushCaptures(ms, s1, result);
      lua_pushinteger(L, (s1 - ms.srcInit) + 1);
      // The end position is inclusive, so the pointer behind the match needs no + 1: find("héllo",
      // "l+") gives 3 and 4.
      lua_pushinteger(L, result - ms.srcInit);
      return PushCaptures<TChar>(ms, nullptr, nullptr) + 2;
    }
  } while (s1++ < ms.srcEnd && !anchor);
  lua_pushnil(L);
  return 1;
}

template <typename TChar>
int Find(lua_State* L) { return FindAux<TChar>(L, true); }
template <typename TChar>
int MatchText(lua_State* L) { return FindAux<TChar>(L, false); }

template <typename TChar>
struct TGMatchState {
  const TChar* src;
  const TChar* pattern;
  const TChar* lastMatch;
  TDecoded<TChar> subject;
  TMatchState<TChar> ms;
};

// Upvalues: the texts, their decoded blocks and the state, so that none is collected early.
template <typename TChar>
int GMatchNext(lua_State* L) {
  auto* gm = static_cast<TGMatchState<TChar>*>(lua_touserdata(L, lua_upvalueindex(5)));
  // The iterator may be called from another coroutine than the one that created it, so results and
  // errors need the current state.
  gm->ms.L = L;
  gm->ms.subject = &gm->subject;
  for (const TChar* src = gm->src; src <= gm->ms.srcEnd; ++src) {
    Reprepare(gm->ms);
    const TChar* e = Match(gm->ms, src, gm->pattern);
    // An empty match right where the last one ended is passed over; returning it would repeat that
    // place without moving on.
    if (e && e != gm->lastMatch) {
      gm->src = gm->lastMatch = e;
      return PushCaptures(gm->ms, src, e);
    }
  }
  return 0;
}

template <typename TChar>
int GMatch(lua_State* L) {
  lua_settop(L, 2);
  const TDecoded<TChar> subject = Decode<TChar>(L, 1);
  const TDecoded<TChar> pattern = Decode<TChar>(L, 2);
  auto* gm = static_cast<TGMatchState<TChar>*>(lua_newuserdata(L, sizeof(TGMatchState<TChar>)));
  gm->subject = subject;
  Prepare(gm->ms, L, gm->subject, pattern.chars + pattern.count);
  gm->src = subject.chars;
  // A leading ^ gets no special treatment here, unlike in find and gsub, so Match compares it as
  // an ordinary character.
  gm->pattern = pattern.chars;
  gm->lastMatch = nullptr;
  // Takes the five values on the stack as upvalues, the state last, which is why GMatchNext reads
  // number 5. The nil that Decode pushes for bytes keeps that number the same.
  lua_pushcclosure(L, GMatchNext<TChar>, 5);
  return 1;
}

template <typename TChar>
void AddReplacementText(TMatchState<TChar>& ms, luaL_Buffer& b, const TChar* s, const TChar* e) {
  lua_State* L = ms.L;
  size_t length = 0;
  const char* text = lua_tolstring(L, 3, &length);
  // Works on bytes for both element types: % and digits are ASCII and never occur inside a
  // multi-byte character.
  for (size_t i = 0; i < length; ++i) {
    if (text[i] != '%') {
      luaL_addchar(&b, text[i]);
      continue;
    }
    ++i;
    // A % at the very end reads the string's closing 0, which is no digit, and raises the error.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      if (text[i] != '%') luaL_error(L, "invalid use of '%c' in replacement string", '%');
      luaL_addchar(&b, text[i]);
    } else if (text[i] == '0') {
      const char* first = BytesAt(ms, s);
      luaL_addlstring(&b, first, static_cast<size_t>(BytesAt(ms, e) - first));
    } else {
      PushOneCapture(ms, text[i] - '1', s, e);
      luaL_tolstring(L, -1, nullptr);
      lua_remove(L, -2);
      luaL_addvalue(&b);
    }
  }
}

template <typename TChar>
void AddValue(TMatchState<TChar>& ms, luaL_Buffer& b, const TChar* s, const TChar* e, int replacementType) {
  lua_State* L = ms.L;
  if (replacementType == LUA_TFUNCTION) {
    lua_pushvalue(L, 3);
    const int n = PushCaptures(ms, s, e);
    lua_call(L, n, 1);
  } else if (replacementType == LUA_TTABLE) {
    PushOneCapture(ms, 0, s, e);
    lua_gettable(L, 3);
  } else {
    AddReplacementText(ms, b, s, e);
    return;
  }
  // Nil or false from the function or table keeps the matched text.
  if (!lua_toboolean(L, -1)) {
    lua_pop(L, 1);
    PushRange(ms, s, e);
  } else if (!lua_isstring(L, -1)) {
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  }
  luaL_addvalue(&b);
}

template <typename TChar>
int GSub(lua_State* L) {
  lua_settop(L, 4);  // the decoded texts go above the arguments
  const TDecoded<TChar> subject = Decode<TChar>(L, 1);
  const TDecoded<TChar> pattern = Decode<TChar>(L, 2);
  const int replacementType = lua_type(L, 3);
  // Enough for an empty match before each character and one at the end: gsub("ab", "", "-") gives
  // "-a-b-" and 3.
  const lua_Integer maxReplacements = luaL_optinteger(L, 4, static_cast<lua_Integer>(subject.count) + 1);
  luaL_argcheck(L,
                replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING ||
                    replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                3, "string/function/table expected");
  const TChar* p = pattern.chars;
  size_t patternLength = pattern.count;
  const bool anchor = patternLength > 0 && *p == '^';
  if (anchor) {
    ++p;
    --patternLength;
  }
  TMatchState<TChar> ms;
  Prepare(ms, L, subject, p + patternLength);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  const TChar* src = subject.chars;
  const TChar* lastMatch = nullptr;
  lua_Integer n = 0;
  while (n < maxReplacements) {
    Reprepare(ms);
    const TChar* e = Match(ms, src, p);
    if (e && e != lastMatch) {
      ++n;
      AddValue(ms, b, src, e, replacementType);
      src = lastMatch = e;
    } else if (src < ms.srcEnd) {
      // No new match here: one character is copied and the search moves on, so empty matches
      // cannot stall the loop.
      const char* first = BytesAt(ms, src);
      ++src;
      luaL_addlstring(&b, first, static_cast<size_t>(BytesAt(ms, src) - first));
    } else {
      break;
    }
    if (anchor) break;
  }
  const char* rest = BytesAt(ms, src);
  luaL_addlstring(&b, rest, static_cast<size_t>(BytesAt(ms, ms.srcEnd) - rest));
  luaL_pushresult(&b);
  lua_pushinteger(L, n);
  return 2;
}

template <typename TChar>
constexpr luaL_Reg kPatternFunctions[] = {
    {"find", Find<TChar>},
    {"match", MatchText<TChar>},
    {"gmatch", GMatch<TChar>},
    {"gsub", GSub<TChar>},
    {nullptr, nullptr},
};

}  // namespace

void AddUtf8PatternFunctions(lua_State* L) { luaL_setfuncs(L, kPatternFunctions<utf8proc_int32_t>, 0); }

// Expects the table to fill on top of the stack, as does the function above; here positions count
// bytes and no text is refused as invalid UTF-8.
void AddBytePatternFunctions(lua_State* L) { luaL_setfuncs(L, kPatternFunctions<unsigned char>, 0); }
