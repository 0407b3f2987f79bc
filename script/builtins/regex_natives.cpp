// Regex: PCRE2 patterns over script strings, with a scan state per object so that repeated
// Match calls walk through one string's matches; replacing, mapping and splitting on top.
#include "script/builtins/inline_text.h"
#include "script/builtins/native_objects.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/script_closures.h"
#include "script/builtins/script_strings.h"

#include "base/log.h"
#include "script/ast/bp_type.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/arrays.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Deep enough for ordinary patterns, shallow enough that a runaway one ends the scan rather
// than the stack.
constexpr uint32_t kDepthLimit = 3500;

pcre2_match_context* SharedMatchContext() {
  static pcre2_match_context* context = [] {
    pcre2_match_context* made = pcre2_match_context_create(nullptr);
    pcre2_set_depth_limit(made, kDepthLimit);
    return made;
  }();
  return context;
}

/// A text the scan reads. PCRE2 checks it is UTF-8 once, on the first step, and later steps
/// skip the check, which would otherwise cost the rest of the text on every step.
struct TScanText {
  enum EState : uint8_t { kUnchecked, kValid, kInvalid };
  std::string bytes;
  EState state = kUnchecked;
};

/// The payload of a Regex object.
struct ox_Regex {
  ~ox_Regex() {
    pcre2_match_data_free(match);
    pcre2_code_free(code);
  }

  pcre2_code* code;
  pcre2_match_data* match;
  int32_t groupCount;  ///< captures + 1
  /// The caller's string value Match scans; only compared, never read.
  const void* identity;
  /// The scan's own copy of that string, so a changed or freed value can't be read past.
  TScanText subject;
  /// What the groups index: subject's bytes, or a whole-text operation's own copy's.
  const std::string* scanned;
  int32_t position;
  bool matched;  ///< the last scan step found a match
};

using TRegexObject = TNativeObject<ox_Regex>;

/// The bytes of the UTF-8 character that starts at position; 1 for a stray byte.
int32_t CharacterLength(const std::string& text, int32_t position) {
  const auto lead = static_cast<unsigned char>(text[static_cast<size_t>(position)]);
  const int32_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  int32_t n = 1;
  while (n < length && position + n < static_cast<int32_t>(text.size()) &&
         (static_cast<unsigned char>(text[static_cast<size_t>(position + n)]) & 0xC0) == 0x80)
    ++n;
  return n;
}

/// One scan step over text from position; position moves past the match, or one character
/// past an empty one so that every scan ends. The groups then index text.
bool Step(ox_Regex& regex, TScanText& scanned, int32_t& position) {
  const std::string& text = scanned.bytes;
  regex.scanned = &text;
  regex.matched = false;
  if (scanned.state == TScanText::kInvalid || position >= static_cast<int32_t>(text.size())) return false;
  const int found = pcre2_match(regex.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                                static_cast<PCRE2_SIZE>(position), scanned.state == TScanText::kValid ? PCRE2_NO_UTF_CHECK : 0,
                                regex.match, SharedMatchContext());
  if (scanned.state == TScanText::kUnchecked) {
    if (found <= PCRE2_ERROR_UTF8_ERR1 && found >= PCRE2_ERROR_UTF8_ERR21) {
      scanned.state = TScanText::kInvalid;
      if (gLogLevel >= kLogWarning)
        LogMessage(kLogWarning, L"regex subject is not UTF-8 at byte %d", static_cast<int>(pcre2_get_startchar(regex.match)));
      return false;
    }
    scanned.state = TScanText::kValid;
  }
  // No match, or an error such as the depth limit: the scan ends either way.
  if (found < 0) return false;
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(regex.match);
  const auto end = static_cast<int32_t>(offsets[1]);
  if (end > static_cast<int32_t>(offsets[0])) position = end;
  else position = end < static_cast<int32_t>(text.size()) ? end + CharacterLength(text, end) : end + 1;
  regex.matched = true;
  return true;
}

bool SameSubject(const ox_Regex& regex, const void* text) {
  if (regex.identity != text) return false;
  const auto& value = *static_cast<const TScriptString*>(text);
  const std::string& bytes = regex.subject.bytes;
  return value.Size() == bytes.size() && bytes.compare(0, value.Size(), value.Data(), value.Size()) == 0;
}

void TakeSubject(ox_Regex& regex, const void* text) {
  regex.identity = text;
  regex.subject = {ScriptStringText(text), TScanText::kUnchecked};
  regex.scanned = &regex.subject.bytes;
  regex.position = 0;
  regex.matched = false;
}

/// (start, end) of group index of the last match; false when it has none.
bool GroupSpan(const ox_Regex& regex, int32_t index, int32_t& start, int32_t& end) {
  if (!regex.matched || index < 0 || index >= regex.groupCount) return false;
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(regex.match);
  if (offsets[2 * index] == PCRE2_UNSET) return false;
  start = static_cast<int32_t>(offsets[2 * index]);
  end = static_cast<int32_t>(offsets[2 * index + 1]);
  return true;
}

constexpr ScriptRange kNoRange{-1, -1, 1, 0};

/// Keeps the object alive while a callback runs: the script may drop its last reference.
class THeldRegex {
public:
  explicit THeldRegex(TRegexObject* regex) : regex_(regex) { StructIncref(regex_); }
  ~THeldRegex() { StructDeref(regex_); }
  THeldRegex(const THeldRegex&) = delete;
  THeldRegex& operator=(const THeldRegex&) = delete;

private:
  TRegexObject* regex_;
};

/// Whether script code runs during a whole-text operation (a callback per match).
enum class ECallbacks { kNone, kPerMatch };

/// A whole-text operation: scans text from 0, each step from where its own last one ended.
/// Without callbacks it scans the object's subject, taken from text; with them a copy of its
/// own, so that a callback's Match on another string can't send it back to the start. At its
/// end the object is left scanning text, past its last match.
class TWholeScan {
public:
  TWholeScan(ox_Regex& regex, const void* text, ECallbacks callbacks) : regex_(regex), identity_(text) {
    TScanText& scanned = callbacks == ECallbacks::kNone ? regex.subject : copy_;
    const auto& value = *static_cast<const TScriptString*>(text);
    scanned.bytes.assign(value.Data(), value.Size());
    scanned.state = TScanText::kUnchecked;
    text_ = &scanned;
  }
  ~TWholeScan() {
    if (text_ == &copy_) regex_.subject = std::move(copy_);
    regex_.identity = identity_;
    regex_.scanned = &regex_.subject.bytes;
    regex_.position = position_;
    regex_.matched = false;
  }
  TWholeScan(const TWholeScan&) = delete;
  TWholeScan& operator=(const TWholeScan&) = delete;

  bool Next() {
    if (!Step(regex_, *text_, position_)) return false;
    matchStart_ = static_cast<int32_t>(pcre2_get_ovector_pointer(regex_.match)[0]);
    matchEnd_ = static_cast<int32_t>(pcre2_get_ovector_pointer(regex_.match)[1]);
    return true;
  }
  const std::string& TextBytes() const { return text_->bytes; }
  int32_t MatchStart() const { return matchStart_; }
  int32_t MatchEnd() const { return matchEnd_; }

private:
  ox_Regex& regex_;
  const void* identity_;
  TScanText copy_;
  TScanText* text_ = nullptr;
  int32_t position_ = 0;
  int32_t matchStart_ = 0;
  int32_t matchEnd_ = 0;
};

/// A script string under construction, freed if a callback's failure unwinds past it.
class TBuiltText {
public:
  TBuiltText() { text_.Init(); }
  ~TBuiltText() { text_.Free(); }
  TBuiltText(const TBuiltText&) = delete;
  TBuiltText& operator=(const TBuiltText&) = delete;
  TScriptString& Text() { return text_; }
  void Append(const std::string& bytes, size_t from, size_t count) { text_.Append(bytes.data() + from, count); }
  void Append(const std::string& bytes) { text_.Append(bytes.data(), bytes.size()); }
  /// Hands the text to result's raw storage.
  void MoveTo(void* result) {
    std::memcpy(result, &text_, sizeof text_);
    text_.Init();
  }

private:
  TScriptString text_;
};

void AppendGroup(const ox_Regex& regex, int32_t index, TBuiltText& out) {
  int32_t start = 0, end = 0;
  if (GroupSpan(regex, index, start, end)) out.Append(*regex.scanned, static_cast<size_t>(start), static_cast<size_t>(end - start));
}

/// "$d" is group d (group 0 when there is no such group); a "$" before anything else, or at
/// the end, stays as it is.
void AppendExpanded(const ox_Regex& regex, const std::string& replacement, TBuiltText& out) {
  size_t literal = 0;  // start of the run of plain characters not yet appended
  for (size_t n = 0; n + 1 < replacement.size(); ++n) {
    if (replacement[n] != '$') continue;
    const char next = replacement[n + 1];
    if (next < '0' || next > '9') {
      ++n;
      continue;
    }
    out.Append(replacement, literal, n - literal);
    const int32_t group = next - '0';
    AppendGroup(regex, group < regex.groupCount ? group : 0, out);
    literal = ++n + 1;
  }
  out.Append(replacement, literal, replacement.size() - literal);
}

/// The text with each match replaced by what piece appends for it.
template <class TPiece>
void Rewrite(void* result, ox_Regex& regex, const void* text, ECallbacks callbacks, TPiece&& piece) {
  TBuiltText out;
  {
    TWholeScan scan(regex, text, callbacks);
    const std::string& bytes = scan.TextBytes();
    // Room for replacements a little longer than what they replace, so the text rarely moves.
    out.Text().Reserve(bytes.size() + bytes.size() / 8);
    int32_t copied = 0;
    while (scan.Next()) {
      out.Append(bytes, static_cast<size_t>(copied), static_cast<size_t>(scan.MatchStart() - copied));
      piece(out);
      copied = scan.MatchEnd();
    }
    out.Append(bytes, static_cast<size_t>(copied), bytes.size() - static_cast<size_t>(copied));
  }
  out.MoveTo(result);
}

// --- members -------------------------------------------------------------------------------

void* Init(const void* pattern, const void* options) {
  uint32_t flags = PCRE2_UTF;
  const std::string letters = ScriptStringText(options);
  for (const char option : letters) {
    switch (option) {
      case 'i': flags |= PCRE2_CASELESS; break;
      case 'm': flags |= PCRE2_MULTILINE; break;
      case 's': flags |= PCRE2_DOTALL; break;
      case 'g':
      case 'u': break;
      default: return nullptr;
    }
  }
  TRegexObject* made = NewNativeObject<ox_Regex>("Regex");
  ox_Regex* regex = &made->payload;
  const std::string source = ScriptStringText(pattern);
  int error = 0;
  PCRE2_SIZE offset = 0;
  regex->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), flags, &error, &offset, nullptr);
  if (!regex->code) {
    StructDeref(made);
    PCRE2_UCHAR text[256];
    pcre2_get_error_message(error, text, sizeof text);
    char message[400];
    std::snprintf(message, sizeof message, "regex compile fail at %d: %s", static_cast<int>(offset), reinterpret_cast<const char*>(text));
    ScriptFail(message);
  }
  uint32_t captures = 0;
  pcre2_pattern_info(regex->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  regex->match = pcre2_match_data_create_from_pattern(regex->code, nullptr);
  regex->groupCount = static_cast<int32_t>(captures) + 1;
  regex->scanned = &regex->subject.bytes;
  return made;
}

bool Match(TRegexObject* self, const void* text) {
  ox_Regex* regex = &self->payload;
  if (!SameSubject(*regex, text)) TakeSubject(*regex, text);
  return Step(*regex, regex->subject, regex->position);
}

void Group(ScriptRange* result, const TRegexObject* self, int32_t index) {
  const ox_Regex* regex = &self->payload;
  int32_t start = 0, end = 0;
  *result = GroupSpan(*regex, index, start, end) ? ScriptRange{start, end - 1, 1, 0} : kNoRange;
}

void BeforeMatch(ScriptRange* result, const TRegexObject* self) {
  const ox_Regex* regex = &self->payload;
  int32_t start = 0, end = 0;
  *result = GroupSpan(*regex, 0, start, end) ? ScriptRange{0, start - 1, 1, 0} : kNoRange;
}

void AfterMatch(ScriptRange* result, const TRegexObject* self) {
  const ox_Regex* regex = &self->payload;
  int32_t start = 0, end = 0;
  *result = GroupSpan(*regex, 0, start, end) ? ScriptRange{end, static_cast<int32_t>(regex->scanned->size()) - 1, 1, 0}
                                             : kNoRange;
}

void GroupText(void* result, const TRegexObject* self, int32_t index) {
  const ox_Regex* regex = &self->payload;
  TBuiltText out;
  AppendGroup(*regex, index, out);
  out.MoveTo(result);
}

void BeforeMatchText(void* result, const TRegexObject* self) {
  const ox_Regex* regex = &self->payload;
  int32_t start = 0, end = 0;
  MakeScriptString(result, GroupSpan(*regex, 0, start, end) ? regex->scanned->substr(0, static_cast<size_t>(start)) : std::string());
}

void AfterMatchText(void* result, const TRegexObject* self) {
  const ox_Regex* regex = &self->payload;
  int32_t start = 0, end = 0;
  MakeScriptString(result, GroupSpan(*regex, 0, start, end) ? regex->scanned->substr(static_cast<size_t>(end)) : std::string());
}

void MatchAll(TRegexObject* self, const void* text, void* callback) {
  ox_Regex* regex = &self->payload;
  THeldRegex held(self);
  TWholeScan scan(*regex, text, ECallbacks::kPerMatch);
  while (scan.Next()) CallClosure(callback, self);
}

void Replace(void* result, TRegexObject* self, const void* text, const void* replacement) {
  ox_Regex* regex = &self->payload;
  const std::string with = ScriptStringText(replacement);
  const bool literal = with.find('$') == std::string::npos;
  Rewrite(result, *regex, text, ECallbacks::kNone, [&](TBuiltText& out) {
    if (literal) out.Append(with);
    else AppendExpanded(*regex, with, out);
  });
}

void Map(void* result, TRegexObject* self, const void* text, void* replace) {
  ox_Regex* regex = &self->payload;
  THeldRegex held(self);
  Rewrite(result, *regex, text, ECallbacks::kPerMatch, [&](TBuiltText& out) { out.Append(CallClosureForString(replace, self)); });
}

void* Split(TRegexObject* self, const void* text) {
  ox_Regex* regex = &self->payload;
  std::vector<std::pair<int32_t, int32_t>> pieces;
  {
    TWholeScan scan(*regex, text, ECallbacks::kNone);
    int32_t from = 0;
    while (scan.Next()) {
      pieces.emplace_back(from, scan.MatchStart());
      from = scan.MatchEnd();
    }
    pieces.emplace_back(from, static_cast<int32_t>(scan.TextBytes().size()));
  }
  const std::string& bytes = regex->subject.bytes;
  ScriptArray* array = NewArrayOf(StringType, static_cast<int64_t>(pieces.size()));
  auto* elements = reinterpret_cast<TScriptString*>(array->Elements());
  for (size_t n = 0; n < pieces.size(); ++n)
    elements[n].Assign(bytes.data() + pieces[n].first, static_cast<size_t>(pieces[n].second - pieces[n].first));
  return array;
}

}  // namespace

void RegexDestroy(void* regex) { DestroyPayload<ox_Regex>(regex); }

const NativeMethodRecord kRegexMethods[] = {
    {"Init", 1, Address(&Init), kTcRegex, {{"regex", kTcString}, {"options", kTcString}}, 0, 1},
    {"Match", 0, Address(&Match), kTcBool, {{"this", kTcRegex}, {"text", kTcString}}, 0, 1},
    {"BeforeMatch", 0, Address(&BeforeMatch), kTcRange, {{"this", kTcRegex}}, 0, 1},
    {"AfterMatch", 0, Address(&AfterMatch), kTcRange, {{"this", kTcRegex}}, 0, 1},
    {"Group", 0, Address(&Group), kTcRange, {{"this", kTcRegex}, {"index", kTcInt}}, 0, 1},
    {"BeforeMatchText", 0, Address(&BeforeMatchText), kTcString, {{"this", kTcRegex}}, 0, 1},
    {"AfterMatchText", 0, Address(&AfterMatchText), kTcString, {{"this", kTcRegex}}, 0, 1},
    {"GroupText", 0, Address(&GroupText), kTcString, {{"this", kTcRegex}, {"index", kTcInt}}, 0, 1},
    {"MatchAll", 0, Address(&MatchAll), kTcVoid, {{"this", kTcRegex}, {"text", kTcString}, {"callback", kTcFuncRegexVoid}}, 0, 1},
    {"Replace", 0, Address(&Replace), kTcString, {{"this", kTcRegex}, {"text", kTcString}, {"replace", kTcString}}, 0, 1},
    {"Map", 0, Address(&Map), kTcString, {{"this", kTcRegex}, {"text", kTcString}, {"replace", kTcFuncRegexString}}, 0, 1},
    {"Split", 0, Address(&Split), kTcStringArray, {{"this", kTcRegex}, {"text", kTcString}}, 0, 1},
    {}};
