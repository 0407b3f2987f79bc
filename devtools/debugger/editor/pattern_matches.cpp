#include "devtools/debugger/editor/pattern_matches.h"

#include "base/log.h"
#include "base/tstring.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <memory>

namespace {

// Ten capture pairs, as many as the outline's patterns need and then some.
constexpr uint32_t kMatchPairs = 10;

struct CodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

/// Bytes of the character that starts at offset (one for a stray byte).
size_t CharacterLength(const std::string& text, size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  for (size_t i = 1; i < length; ++i)
    if (offset + i >= text.size() || (static_cast<unsigned char>(text[offset + i]) & 0xC0) != 0x80) return i;
  return length;
}

void LogCompileError(const std::string& pattern, int error, size_t at) {
  if (gLogLevel < kLogWarning) return;
  PCRE2_UCHAR message[256];
  pcre2_get_error_message(error, message, sizeof message);
  LogMessage(kLogWarning, L"Pattern \"%ls\" does not compile at %d: %ls", FromUTF8(pattern).c_str(),
             static_cast<int>(at), FromUTF8(reinterpret_cast<const char*>(message)).c_str());
}

}  // namespace

void ForEachMatch(const std::string& pattern, const std::string& text, const std::function<void(const PatternMatch&)>& found) {
  if (text.empty()) return;
  int error = 0;
  PCRE2_SIZE errorAt = 0;
  // Invalid UTF-8 in an edited script must not end the search, so the subject is checked as
  // it is matched rather than skipped unchecked.
  const std::unique_ptr<pcre2_code, CodeDeleter> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                                                    PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &errorAt, nullptr));
  if (!code) return LogCompileError(pattern, error, errorAt);
  // Without the JIT (a platform that lacks it) the interpreter matches the same.
  pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
  const std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(pcre2_match_data_create(kMatchPairs, nullptr));
  if (!data) return;
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  size_t offset = 0;
  while (offset < text.size()) {
    const int result = pcre2_match(code.get(), subject, text.size(), offset, 0, data.get(), nullptr);
    if (result < 0) return;
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data.get());
    // 0: more groups than pairs; the pairs there are filled.
    const int groups = result == 0 ? static_cast<int>(kMatchPairs) : result;
    found(PatternMatch(offsets, groups));
    size_t next = std::max<size_t>(offsets[1], offset);
    // An empty match (or one that \K ends before its start) would be found again for ever.
    if (offsets[1] <= offsets[0]) next += next < text.size() ? CharacterLength(text, next) : 1;
    offset = next;
  }
}
