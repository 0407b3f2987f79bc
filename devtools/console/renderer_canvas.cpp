/*
 * Passes the console's drawing calls on to the global renderer and its text calls to the font
 * manager, and gathers the figures for the statistics overlay. The drawing methods test gRenderer
 * at each call, so without a renderer they draw nothing and the size and offset queries give
 * default values. The text methods go to fonts_ without that test; SelectFont sets the font that
 * the later measuring, line breaking and drawing share. Running animations come from animations_.
 * GatherStatisticsFigures stands apart from the canvas and reads the Lua state, the sprite cache
 * and the sound interface.
 */
#include "devtools/console/renderer_canvas.h"

#include "actions/animation/animation_console.h"
#include "actions/animation/running_animations.h"
#include "assets/fonts/fontmanager.h"
#include "base/matrix.h"
#include "base/membuffer.h"
#include "graphics/atlas.h"
#include "graphics/atlaspageview.h"
#include "graphics/renderer.h"
#include "graphics/spritecache.h"
#include "lua/lua_state.h"
#include "sound/backend/soundbase.h"
#include "sound/engine/audiovoice.h"

#include <lua.hpp>

void TRendererCanvas::DrawBox(const TRect& rect, uint32_t colour, float alpha) {
  if (gRenderer) gRenderer->DrawBox(rect, colour, alpha);
}

void TRendererCanvas::DrawRectOutline(const TRect& rect, uint32_t colour, float alpha) {
  if (gRenderer) gRenderer->DrawRectOutline(rect, colour, alpha);
}

void TRendererCanvas::DrawLine(TPoint from, TPoint to, uint32_t colour, float alpha) {
  if (gRenderer) gRenderer->DrawLine(from, to, colour, alpha);
}

void TRendererCanvas::BeginLineBatch() {
  if (gRenderer) gRenderer->BeginLineBatch();
}

void TRendererCanvas::EndLineBatch() {
  if (gRenderer) gRenderer->EndLineBatch();
}

// The index goes by reference, so a value that the font manager writes back reaches the caller.
void TRendererCanvas::SelectFont(int& index) { fonts_.SelectFontByIndex(index); }

int TRendererCanvas::GetLineHeight() { return fonts_.GetLineHeight(); }

int TRendererCanvas::GetTextWidth(const TString& text) {
  TSize size;
  fonts_.GetTextSize(text, size);
  return size.width;
}

void TRendererCanvas::DrawText(const TString& text, TPoint position, float alpha) {
  const TMatrix3 identity;
  fonts_.DrawText(&identity, text, 0, &position, false, alpha);
}

TSize TRendererCanvas::GetSurfaceSize() {
  return gRenderer ? TSize(gRenderer->GetSurfaceWidth(), gRenderer->GetSurfaceHeight()) : TSize();
}

// The leading :: picks the free function; without it the method would call itself without end.
int TRendererCanvas::GetAtlasPageCount() { return ::GetAtlasPageCount(); }

bool TRendererCanvas::DrawAtlasPage(int index, TPoint position, uint32_t colour, TString& info, TPoint mouse,
                                    float alpha, float zoom) {
  // Without a renderer info stays as the caller passed it.
  if (!gRenderer) return false;
  const TFloatPoint at{static_cast<float>(position.x), static_cast<float>(position.y)};
  const TFloatPoint cursor{static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
  return DrawAtlasPageInfo(*gRenderer, index, at, colour, info, cursor, alpha, zoom);
}

int TRendererCanvas::GetFontCount() { return fonts_.GetFontCount(); }

void TRendererCanvas::BreakLines(std::vector<TString>& lines, int maxWidth) { fonts_.BreakLines(lines, maxWidth); }

void TRendererCanvas::DrawTriangle(TPoint a, TPoint b, TPoint c, uint32_t colour, float alpha) {
  if (gRenderer) gRenderer->DrawTriangle(a, b, c, colour, alpha);
}

void TRendererCanvas::DrawPolygonOutline(const std::vector<TPoint>& points, uint32_t colour, float alpha) {
  if (gRenderer) gRenderer->DrawPolygonOutline(points, colour, alpha);
}

void TRendererCanvas::SetViewOffset(TFloatPoint offset) {
  if (gRenderer) gRenderer->SetViewOffset(offset.x, offset.y);
}

TFloatPoint TRendererCanvas::GetViewOffset() { return gRenderer ? gRenderer->GetViewOffset() : TFloatPoint(); }

int TRendererCanvas::GetRunningAnimationCount() { return animations_.GetRunningAnimationCount(); }

void TRendererCanvas::DrawAnimationPreview(int index, TPoint position, uint32_t colour, float alpha,
                                           std::vector<TString>& lines) {
  // Here too :: is needed, as the plain name would find the method itself. Without a renderer
  // nothing is added to lines.
  if (gRenderer) ::DrawAnimationPreview(animations_.GetActiveAnimations(), index, position, colour, lines, false, alpha);
}

TStatisticsFigures GatherStatisticsFigures(TSoundInterface* sound) {
  TStatisticsFigures figures;
  // Lua gives its memory in whole units of 1024 bytes, so 2500 becomes 2560000 bytes. The cast
  // comes before the multiplication, which would overflow an int from 2 GiB on.
  if (lua_State* L = GetLuaState()) figures.luaBytes = static_cast<uint64_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024;
  if (gRenderer) {
    // A negative size is raised to 0 first; cast directly, -1 would become 18446744073709551615.
    figures.cachedUnusedBytes = static_cast<uint64_t>(std::max(gRenderer->GetSpriteCache().GetUnusedSize(), 0));
    figures.cachedUsedBytes = static_cast<uint64_t>(std::max(gRenderer->GetSpriteCache().GetUsedSize(), 0));
  }
  // The cast gives null for a null interface as well as for one of another type; both keep the Lua
  // and cache figures and list no sounds.
  auto* base = dynamic_cast<TSoundBase*>(sound);
  if (!base) return figures;
  base->VisitLoadedSounds([&figures](TSoundItem& item) {
    TSoundFigures line;
    line.name = item.path;
    line.volume = static_cast<float>(item.GetVolume());
    line.positionMs = item.GetPosition();
    line.lengthMs = item.GetLength();
    line.playing = item.IsVoicePlaying();
    line.loop = item.GetLoop();
    // Voice state and data size are read from this item type only; other items keep the defaults.
    // Voice and file are tested separately, since either may be null without the other.
    if (auto* played = dynamic_cast<TFFMPEGSoundItem*>(&item)) {
      if (played->voice) line.voiceState = played->voice->state;
      if (played->file) line.dataBytes = static_cast<uint64_t>(std::max<int64_t>(played->file->GetSize(), 0));
    }
    figures.sounds.push_back(std::move(line));
  });
  return figures;
}
