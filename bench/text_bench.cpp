// Text conversion and formatting speed, side by side with the C library's equivalents.
#include "base/format.h"
#include "base/tstring.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// About 64 KB of UTF-8: plain ASCII, or prose with accents, CJK and emoji mixed in.
std::string SampleText(bool mixed) {
  // The literal is split after \xBC because a hex escape takes in every hex digit that follows:
  // joined to "ber", it would swallow the b and the e.
  const char* piece = mixed ? "Caf\xC3\xA9 \xC3\xBC" "ber M\xC3\xBC" "nchen, \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E "
                              "text \xF0\x9F\x98\x80 and more plain words here. "
                            : "The quick brown fox jumps over the lazy dog, 0123456789. ";
  // Whole pieces are added until the size reaches 65,536, so the text never ends inside a
  // character. The 57-byte ASCII piece goes in 1,150 times and gives 65,550 bytes.
  std::string s;
  while (s.size() < 65536) s += piece;
  return s;
}

// The C conversion functions decode by the process-wide locale, and the "C" locale a program
// starts in is not UTF-8. This therefore has to run before the first mbsrtowcs or wcsrtombs call.
void UseCUtf8Locale() {
  if (!std::setlocale(LC_ALL, "C.UTF-8")) throw std::runtime_error("no C.UTF-8 locale");
}

void BM_UTF8ToWideChars(benchmark::State& state) {
  std::string text = SampleText(state.range(0));
  // One wide unit per input byte is enough: a character of one to four bytes becomes one unit, or
  // at most two where wchar_t is 16 bits.
  std::vector<wchar_t> out(text.size());
  for (auto _ : state) {
    int n = UTF8ToWideChars(0, text.data(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()));
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_mbsrtowcs(benchmark::State& state) {
  UseCUtf8Locale();
  std::string text = SampleText(state.range(0));
  // The extra unit holds the terminator, which mbsrtowcs converts along with the text.
  std::vector<wchar_t> out(text.size() + 1);
  for (auto _ : state) {
    // mbsrtowcs moves src and sets it to null once it has converted the terminator, so each pass
    // needs a fresh pointer and a fresh shift state.
    const char* src = text.c_str();
    std::mbstate_t ps{};
    size_t n = std::mbsrtowcs(out.data(), &src, out.size(), &ps);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WideToUTF8Chars(benchmark::State& state) {
  TString wide = FromUTF8(SampleText(state.range(0)));
  // No code point takes more than four bytes in UTF-8, so four per wide unit covers the longest
  // result.
  std::string out(wide.size() * 4, '\0');
  for (auto _ : state) {
    int n = WideToUTF8Chars(0, wide.data(), wide.Len(), out.data(), static_cast<int>(out.size()));
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out.data());
  }
  // The rate counts UTF-8 bytes rather than wide units, which keeps it comparable with the other
  // conversions. ToUTF8 runs here after the loop, outside the timing.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ToUTF8(wide).size()));
}

void BM_wcsrtombs(benchmark::State& state) {
  UseCUtf8Locale();
  std::string text = SampleText(state.range(0));
  // The C library's form of the same text: one unit per code point.
  std::vector<wchar_t> wide(text.size() + 1);
  const char* src = text.c_str();
  std::mbstate_t ps{};
  // The returned count leaves out the terminator. Adding one keeps it in the vector, where
  // wcsrtombs needs it to find the end.
  wide.resize(std::mbsrtowcs(wide.data(), &src, wide.size(), &ps) + 1);
  std::string out(wide.size() * 4, '\0');
  for (auto _ : state) {
    const wchar_t* w = wide.data();
    std::mbstate_t st{};
    size_t n = std::wcsrtombs(out.data(), &w, out.size(), &st);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// A typical log line: a name, counts, a time and a hexadecimal id.
const wchar_t kSceneName[] = L"Harbour at night";

void BM_TStringFormat(benchmark::State& state) {
  for (auto _ : state) {
    // A new string object is built and destroyed on each pass, a cost the two buffer benchmarks
    // below don't have.
    TString s = TString::Format(L"Scene %s loaded: %d objects, %d characters in %u ms (id %08x)", kSceneName,
                                412, 7, 153u, 0xBEEFu);
    benchmark::DoNotOptimize(s.data());
  }
}

void BM_WideSnprintf(benchmark::State& state) {
  wchar_t buf[256];
  for (auto _ : state) {
    int n = WideSnprintf(buf, 256, L"Scene %s loaded: %d objects, %d characters in %u ms (id %08x)", kSceneName,
                         412, 7, 153u, 0xBEEFu);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buf);
  }
}

// The arguments match those of the two benchmarks above. The result reads "Scene Harbour at night
// loaded: 412 objects, 7 characters in 153 ms (id 0000beef)", well inside the 256 units.
void BM_swprintf(benchmark::State& state) {
  wchar_t buf[256];
  for (auto _ : state) {
    // "%ls" is the C library's spelling of the engine's wide "%s".
    int n = std::swprintf(buf, 256, L"Scene %ls loaded: %d objects, %d characters in %u ms (id %08x)", kSceneName,
                          412, 7, 153u, 0xBEEFu);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buf);
  }
}

}  // namespace

// Argument 0 selects the ASCII sample and 1 the mixed one. SampleText receives it through
// state.range(0).
BENCHMARK(BM_UTF8ToWideChars)->Arg(0)->Arg(1)->ArgName("mixed");
BENCHMARK(BM_mbsrtowcs)->Arg(0)->Arg(1)->ArgName("mixed");
BENCHMARK(BM_WideToUTF8Chars)->Arg(0)->Arg(1)->ArgName("mixed");
BENCHMARK(BM_wcsrtombs)->Arg(0)->Arg(1)->ArgName("mixed");
BENCHMARK(BM_TStringFormat);
BENCHMARK(BM_WideSnprintf);
BENCHMARK(BM_swprintf);
