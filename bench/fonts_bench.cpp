// Measuring 1,000 lines of mixed text with a TrueType font's cached glyphs, beside FreeType's own
// walk of FT_Load_Char and FT_Get_Kerning over the same lines. Instructions per glyph:
//   valgrind --tool=callgrind build-release/bench/fonts_bench --benchmark_filter=Cached
#include "assets/fonts/freetypefont.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::string> SampleLines() {
  const char* pieces[] = {"The quick brown fox jumps over the lazy dog. ",
                          "Caf\xC3\xA9 \xC3\xBC" "ber M\xC3\xBC" "nchen, \xE2\x82\xAC" "42 ",
                          "AVATAR Wolf, 0123456789! ", "\xCE\xB1\xCE\xB2\xCE\xB3 \xD0\x96\xD0\xB8 "};
  std::vector<std::string> lines;
  for (int i = 0; i < 1000; ++i) lines.push_back(std::string(pieces[i % 4]) + pieces[(i + 1) % 4]);
  return lines;
}

int64_t CountCodePoints(const std::vector<std::string>& lines) {
  int64_t n = 0;
  for (const auto& line : lines)
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
  return n;
}

void BM_MeasureCachedLines(benchmark::State& state) {
  TFreetypeFont font;
  if (!font.Load(FromUTF8(kFontPath), 0xFFFFFF, false, 0, false, TPoint(), 30, 0))
    throw std::runtime_error("DejaVu Sans is missing");
  auto lines = SampleLines();
  for (const auto& line : lines) font.GetTextWidth(line);
  for (auto _ : state) {
    int total = 0;
    for (const auto& line : lines) total += font.MeasureTextWidth(line.data(), line.data() + line.size());
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * CountCodePoints(lines));
}
BENCHMARK(BM_MeasureCachedLines);

void BM_FreetypeLoadCharKerningWalk(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, kFontPath, 0, &face))
    throw std::runtime_error("DejaVu Sans is missing");
  FT_Set_Char_Size(face, 0, 30 * 64, 0, 0);
  auto lines = SampleLines();
  for (auto _ : state) {
    long total = 0;
    for (const auto& line : lines) {
      const unsigned char* pos = reinterpret_cast<const unsigned char*>(line.data());
      const unsigned char* end = pos + line.size();
      FT_UInt previous = 0;
      while (pos < end) {
        unsigned char lead = *pos++;
        unsigned code = lead < 0x80 ? lead : DecodeUTF8Sequence(lead, pos, end);
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) continue;
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (previous && index) {
          FT_Vector kerning;
          FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
          total += kerning.x >> 6;
        }
        total += face->glyph->advance.x >> 6;
        previous = index;
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * CountCodePoints(lines));
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreetypeLoadCharKerningWalk);

}  // namespace
