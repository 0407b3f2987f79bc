// Drawing a text pane of 1,000 lines scrolled to its middle beside a pane of 20 lines showing
// the same lines: the lines out of view should cost next to nothing.
#include "assets/fonts/fontmanager.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "ecs/entity_registry.h"
#include "lua/lua_hosts.h"
#include "lua/lua_text_scroll_pane.h"
#include "tests/graphics/gles/glcontext.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a complete drawing setup (GL context, renderer, game, font and Lua state) and times
// frames that draw one text pane scrolled to the middle of its content. The two benchmarks differ
// only in the number of lines. The setup works through global pointers, so it is taken down in a
// fixed order, with the pane gone before the Lua state and the renderer before the context.
constexpr int kSize = 512;

// Gives the pane the least it asks of its host: a list for shown panes, returned by reference so
// that callers can change it, and no button entities.
class TBenchPaneHost final : public TScrollPaneHost {
public:
  std::vector<TextScrollPane*>& GetShownPanes() override { return shown; }
  std::vector<EntityId> FindButtonEntities(const TQuenvalineObject*) override { return {}; }

  std::vector<TextScrollPane*> shown;
  TFontManager fonts;
};

void DrawPane(benchmark::State& state, int lines) {
  // Declared first, so the context is destroyed last and is still there when the renderer is
  // released.
  TGLTestContext context(kSize, kSize);
  gGraphicsSubSystem = new TGraphicsSubSystemGL(context.Window());
  auto renderer = std::make_unique<TRenderer>(false, false, false, false, TSize(kSize, kSize));
  TSize render{kSize, kSize};
  TRect viewport;
  if (!renderer->Init({kSize, kSize}, render, viewport)) return state.SkipWithError("no renderer");
  gRenderer = renderer.get();
  TQuenvalineGame game;
  TQelObjRef font = game.CreateObject(eFonts, TQelObjRef(), -1, false);
  font.SetBool(fFontTrueTypeFont, true, smChangedSilent);
  font.SetPath(fFontTrueTypeFontPath, wxFileName(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), smChangedSilent);
  font.SetFloat(fFontSize, 18, smChangedSilent);
  TBenchPaneHost host;
  TQelObjList fonts;
  fonts.PushBack(font, false);
  host.fonts.LoadFonts(fonts);
  lua_State* L = luaL_newstate();
  TLuaHosts hosts{.scrollPanes = &host, .fonts = &host.fonts, .entities = &GetRegistry()};
  HandToState(L, &hosts);
  {
    // The enclosing block ends the life of the pane and its text while the Lua state and the
    // renderer still exist.
    TQelObjRef text = game.CreateObject(eTexts, TQelObjRef(), -1, false);
    std::string words;
    // Line numbers repeat from 0 to 19, so any 20 lines in a row show the same set of strings in
    // either pane.
    for (int i = 0; i < lines; ++i) words += (i ? "<br/>" : "") + std::string("The credits, line ") + std::to_string(i % 20);
    std::vector<TTextRecord> records(1);
    records[0].text = TCharString(words.c_str());
    text.SetRecordList(fTextTextLanguages, records, smChangedSilent);
    TLuaTextScrollPane pane(L);
    pane.SetRect(TRect(16, 16, 400, 20 * 21));
    TextScrollPaneBlock block;
    block.font = font;
    block.text = text;
    pane.AddBlock(std::move(block));
    pane.ClampScroll();
    // Puts the middle of the content ten lines below the top of the pane. With 1,000 equal lines
    // that is 500 - 10 = 490 lines down, and with 20 lines it is 0.
    pane.SetScrollPosition(pane.GetContentHeight() / 2 - 10 * pane.GetFirstLineHeight());
    const auto frame = [&] {
      renderer->BeginFrame(true, 0);
      pane.Draw();
      renderer->EndFrame(false, false);
    };
    // One frame is drawn ahead of the loop, so work done only on the first draw stays out of the
    // timing.
    frame();
    for (auto _ : state) frame();
  }
  lua_close(L);
  gRenderer = nullptr;
  renderer.reset();
  gGraphicsSubSystem = nullptr;
  // Resets the shared renderer state to its defaults, since DrawPane runs several times in one
  // process and builds a new renderer each time.
  gRendererShared = TRendererShared();
}

void BM_DrawPaneOf1000LinesAtItsMiddle(benchmark::State& state) { DrawPane(state, 1000); }
BENCHMARK(BM_DrawPaneOf1000LinesAtItsMiddle)->Unit(benchmark::kMillisecond);

void BM_DrawPaneOf20Lines(benchmark::State& state) { DrawPane(state, 20); }
BENCHMARK(BM_DrawPaneOf20Lines)->Unit(benchmark::kMillisecond);

}  // namespace
