// Regex.Replace over 1 MB with 10^4 matches beside a C++ loop of pcre2_match appending to a
// std::string, with the same pattern options and one check of the text's UTF-8.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "script/ast/definition_tables.h"
#include "script/builtins/inline_text.h"
#include "script/builtins/native_registration.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/script_strings.h"
#include "script/runtime/script_objects.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {

constexpr size_t kTextBytes = 1 << 20;
constexpr int kMatches = 10000;
constexpr const char* kPattern = "X(\\d+)";

/// Lower-case letters with "X" and a number every 104 bytes or so: 10^4 matches in 1 MB.
std::string Text() {
  std::string text;
  const size_t gap = kTextBytes / kMatches - 6;
  for (int n = 0; n < kMatches; ++n) {
    for (size_t i = 0; i < gap; ++i) text += static_cast<char>('a' + (n + i) % 26);
    text += 'X';
    text += std::to_string(1000 + n % 9000);
  }
  text.resize(kTextBytes, 'z');
  return text;
}

uintptr_t Routine(const char* name) {
  for (const NativeMethodRecord* method = kRegexMethods; method->name; ++method)
    if (std::strcmp(method->name, name) == 0) return method->routine;
  return 0;
}

void BM_RegexReplace(benchmark::State& state) {
  // Regex objects are made with the registered class's table.
  RegisterNativeTypes();
  TScriptString pattern, options, text, replacement, result;
  MakeScriptString(&pattern, kPattern);
  MakeScriptString(&options, "");
  MakeScriptString(&text, Text());
  MakeScriptString(&replacement, "<$1>");
  auto init = reinterpret_cast<void* (*)(const void*, const void*)>(Routine("Init"));
  auto replace = reinterpret_cast<void (*)(void*, void*, const void*, const void*)>(Routine("Replace"));
  void* regex = init(&pattern, &options);
  size_t size = 0;
  for (auto _ : state) {
    replace(&result, regex, &text, &replacement);
    size = result.Size();
    result.Free();
  }
  state.counters["bytes"] = static_cast<double>(size);
  StructDeref(regex);
  for (TScriptString* value : {&pattern, &options, &text, &replacement}) value->Free();
  ResetGlobalDefinitions();
}
BENCHMARK(BM_RegexReplace)->Unit(benchmark::kMillisecond);

void BM_Pcre2Loop(benchmark::State& state) {
  const std::string text = Text();
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPattern), PCRE2_ZERO_TERMINATED,
                                   PCRE2_UTF, &error, &offset, nullptr);
  pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
  size_t size = 0;
  for (auto _ : state) {
    std::string out;
    PCRE2_SIZE at = 0;
    // The first call checks the text is UTF-8; the later ones need not.
    uint32_t check = 0;
    while (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), at, check, match, nullptr) >= 0) {
      check = PCRE2_NO_UTF_CHECK;
      const PCRE2_SIZE* groups = pcre2_get_ovector_pointer(match);
      out.append(text, at, groups[0] - at);
      out += '<';
      out.append(text, groups[2], groups[3] - groups[2]);
      out += '>';
      at = groups[1];
    }
    out.append(text, at, std::string::npos);
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
  pcre2_match_data_free(match);
  pcre2_code_free(code);
}
BENCHMARK(BM_Pcre2Loop)->Unit(benchmark::kMillisecond);

}  // namespace
