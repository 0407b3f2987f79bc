// The text box's line index rebuilt over 10 KB, 1 MB and 10 MB of 40-byte lines beside a plain
// byte-to-row vector filled with memchr, and one keystroke (a letter and its BackSpace) in 1 MB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gui/widgets/text_box.h"

namespace {

// Measures how long a text box takes to index its rows and to handle a keystroke, all on text made
// of 39 letters and a newline per line. The text is rounded down to whole lines, so 1 MB gives
// 26,214 lines or 1,048,560 bytes. The rebuild and its memchr peer run over the same three sizes,
// while the keystroke goes through the box's event handling.
std::string LinesOf(int64_t bytes) {
  const std::string line = std::string(39, 'x') + "\n";
  std::string text;
  text.reserve(static_cast<size_t>(bytes));
  while (static_cast<int64_t>(text.size()) + 40 <= bytes) text += line;
  return text;
}

void BM_RebuildLines(benchmark::State& state) {
  TextBox box;
  box.text = LinesOf(state.range(0));
  for (auto _ : state) {
    box.RebuildLines();
    benchmark::DoNotOptimize(box.rows.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildLines)->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20);

void BM_MemchrRowVector(benchmark::State& state) {
  const std::string text = LinesOf(state.range(0));
  std::vector<uint32_t> rowOfByte;
  for (auto _ : state) {
    rowOfByte.assign(text.size(), 0);
    uint32_t row = 0;
    for (size_t at = 0; at < text.size(); ++row) {
      const void* newline = std::memchr(text.data() + at, '\n', text.size() - at);
      // The newline belongs to the row it ends: in the first line it sits at byte 39, so bytes 0
      // to 39 get row 0 and the next row starts at 40. Without a newline the row runs to the end
      // of the text.
      const size_t next = newline ? static_cast<size_t>(static_cast<const char*>(newline) - text.data()) + 1 : text.size();
      std::fill(rowOfByte.begin() + static_cast<int64_t>(at), rowOfByte.begin() + static_cast<int64_t>(next), row);
      at = next;
    }
    benchmark::DoNotOptimize(rowOfByte.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MemchrRowVector)->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20);

void BM_KeystrokeInAMegabyte(benchmark::State& state) {
  TextBox box;
  box.SetText(LinesOf(1 << 20));
  box.carets.front().caret = box.text.size() / 2;
  Event typed(kEventTextInput, nullptr);
  typed.code = 'a';
  Event erase(kEventKeyDown, nullptr);
  erase.code = kKeyBackspace;
  for (auto _ : state) {
    box.HandleEvent(&typed);
    // Erasing the letter again keeps the text the same size on every pass, however many iterations
    // run.
    box.HandleEvent(&erase);
  }
  // Each pass counts as two items, but the reported time covers the pair.
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeInAMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
