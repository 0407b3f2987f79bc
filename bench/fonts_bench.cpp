// Measuring 1,000 lines of mixed text with a TrueType font's cached glyphs, beside FreeType's own
// walk of FT_Load_Char and FT_Get_Kerning over the same lines, and drawing the 1,000 lines in one
// frame on Mesa's software renderer, by the font itself and through a game font's line layout.
// Instructions per glyph:
//   valgrind --tool=callgrind build-release/bench/graphics_assets_bench --benchmark_filter=Cached
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='*DrawFrameOf*' build-release/bench/graphics_assets_bench --benchmark_filter='DrawCachedLines|DrawGameFontLines'
#include "assets/fonts/freetypefont.h"
#include "assets/fonts/gamefont.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "tests/graphics/gles/glcontext.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <functional>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Four benchmarks push the same sample lines through different text paths and report code points
// as items, so their rates can be compared. Two measure widths on the CPU alone. The other two
// build a TDrawSetup, which publishes the global graphics subsystem and renderer for its lifetime,
// and draw through DrawFrameOf. The cached-glyph measurement and both drawing benchmarks do one
// untimed pass before the loop, so first-use work stays out of the figures.
const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::string> SampleLines() {
  // Literals are split after some escapes because a hex escape takes every hex digit that follows:
  // unsplit, "\xBC" before "ber" would swallow the b and e.
  const char* pieces[] = {"The quick brown fox jumps over the lazy dog. ",
                          "Caf\xC3\xA9 \xC3\xBC" "ber M\xC3\xBC" "nchen, \xE2\x82\xAC" "42 ",
                          "AVATAR Wolf, 0123456789! ", "\xCE\xB1\xCE\xB2\xCE\xB3 \xD0\x96\xD0\xB8 "};
  std::vector<std::string> lines;
  // Neighbouring pieces are joined, the last wrapping to the first, so there are only four
  // distinct lines, each repeated 250 times.
  for (int i = 0; i < 1000; ++i) lines.push_back(std::string(pieces[i % 4]) + pieces[(i + 1) % 4]);
  return lines;
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). "Caf\xC3\xA9" has five
// bytes but counts as 4, since 0xA9 & 0xC0 is 0x80.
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
  // Untimed pass over the same lines, so the loop below meets characters the font has already
  // handled.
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
  // Sizes are in 1/64 point. Width 0 means same as the height and resolution 0 means 72 dpi, so 30
  // * 64 gives 30 pixels, matching the 30 passed to Load above.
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
        // A failed load adds no advance and leaves previous alone, so the next glyph is kerned
        // against the last one that loaded.
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) continue;
        FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 is the missing glyph; it takes no kerning on either side, and 0 also marks the
        // start of a line.
        if (previous && index) {
          FT_Vector kerning;
          FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
          total += kerning.x >> 6;
        }
        // Advances are in 1/64 pixel, so the shift leaves whole pixels: 1216 >> 6 is 19.
        total += face->glyph->advance.x >> 6;
        previous = index;
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * CountCodePoints(lines));
  // The face goes first, because closing the library would free it too.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreetypeLoadCharKerningWalk);

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Fifteen rows of 32 pixels fill the 480-pixel height exactly.
constexpr int kLinesOnScreen = 15;

/// A renderer on an off-screen context for the frames of one benchmark.
class TDrawSetup {
public:
  TDrawSetup() : context_(kWidth, kHeight) {
    gGraphicsSubSystem = new TGraphicsSubSystemGL(context_.Window());
    renderer_ = std::make_unique<TRenderer>(false, false, false, false, TSize(kWidth, kHeight));
    TSize render{kWidth, kHeight};
    TRect viewport;
    ready_ = renderer_->Init({kWidth, kHeight}, render, viewport);
    // A borrowed pointer: renderer_ keeps ownership, so the destructor must clear this before the
    // reset.
    gRenderer = renderer_.get();
  }
  ~TDrawSetup() {
    gRenderer = nullptr;
    renderer_.reset();
    gGraphicsSubSystem = nullptr;
    // Puts the shared renderer state back to its defaults, so the next setup does not inherit this
    // one's.
    gRendererShared = TRendererShared();
  }
  bool IsReady() const { return ready_; }
  TRenderer& Renderer() { return *renderer_; }

private:
  // Declared first so that it is built before the renderer and destroyed after it.
  TGLTestContext context_;
  std::unique_ptr<TRenderer> renderer_;
  bool ready_ = false;
};

// Kept out of line so that callgrind's toggle pattern finds this function by name.
[[gnu::noinline]] void DrawFrameOf(TRenderer& renderer, const std::function<void()>& draw) {
  renderer.BeginFrame(true, 0);
  draw();
  renderer.EndFrame(false, false);
}

void BM_DrawCachedLinesPerFrame(benchmark::State& state) {
  TDrawSetup setup;
  if (!setup.IsReady()) return state.SkipWithError("no renderer");
  TFreetypeFont font;
  if (!font.Load(FromUTF8(kFontPath), 0xFFFFFF, false, 0, false, TPoint(), 30, 0))
    return state.SkipWithError("DejaVu Sans is missing");
  const auto lines = SampleLines();
  const auto draw = [&] {
    for (size_t i = 0; i < lines.size(); ++i)
      font.DrawText(lines[i], nullptr, true, nullptr, 4, static_cast<float>(i % kLinesOnScreen) * 32, 1);
  };
  DrawFrameOf(setup.Renderer(), draw);
  for (auto _ : state) DrawFrameOf(setup.Renderer(), draw);
  state.SetItemsProcessed(state.iterations() * CountCodePoints(lines));
}
BENCHMARK(BM_DrawCachedLinesPerFrame)->Unit(benchmark::kMillisecond);

void BM_DrawGameFontLinesPerFrame(benchmark::State& state) {
  TDrawSetup setup;
  if (!setup.IsReady()) return state.SkipWithError("no renderer");
  TQuenvalineGame game;
  TQelObjRef object = game.CreateObject(eFonts, TQelObjRef(), -1, false);
  object.SetBool(fFontTrueTypeFont, true, smChangedSilent);
  object.SetPath(fFontTrueTypeFontPath, wxFileName(FromUTF8(kFontPath)), smChangedSilent);
  object.SetFloat(fFontSize, 30, smChangedSilent);
  object.SetBool(fFontBorder, false, smChangedSilent);
  object.SetBool(fFontShadow, false, smChangedSilent);
  // The font is built from the object, so the fields are set before this point.
  TCFont font(object, nullptr);
  if (!font.GetTrueTypeFont()->loaded) return state.SkipWithError("DejaVu Sans is missing");
  std::vector<TString> lines;
  for (const std::string& line : SampleLines()) lines.push_back(FromUTF8(line));
  // Widths are measured once, outside the timing, and stay index for index with lines.
  std::vector<int> widths;
  for (const TString& line : lines) {
    TSize size;
    font.GetTextSize(line, size);
    widths.push_back(size.width);
  }
  const auto draw = [&] {
    for (size_t first = 0; first < lines.size(); first += kLinesOnScreen) {
      // The last batch is short: first is 990 and end is 1000, not 1005.
      const size_t end = std::min(lines.size(), first + kLinesOnScreen);
      const std::vector<TString> screen(lines.begin() + first, lines.begin() + end);
      const std::vector<int> screenWidths(widths.begin() + first, widths.begin() + end);
      // The anchor is the middle of the window, x = 320, and each batch starts again at the top.
      const TPoint at(kWidth / 2, 0);
      font.DrawLines(nullptr, screen, screenWidths, eAlignCentered, &at, -1, false, 1, false);
    }
  };
  DrawFrameOf(setup.Renderer(), draw);
  for (auto _ : state) DrawFrameOf(setup.Renderer(), draw);
  // The samples are made again because lines now holds TString, while the count needs UTF-8 bytes.
  state.SetItemsProcessed(state.iterations() * CountCodePoints(SampleLines()));
}
BENCHMARK(BM_DrawGameFontLinesPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace
