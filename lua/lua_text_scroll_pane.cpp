// The text panel's layout, scrolling, mouse handling and drawing.
#include "lua/lua_text_scroll_pane.h"

#include "assets/fonts/fontmanager.h"
#include "assets/fonts/gamefont.h"
#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "data/game/text_language.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "lua/lua_hosts.h"
#include "lua/lua_picture_sprite.h"
#include "lua/state_pointers.h"

#include <algorithm>

namespace {

// The mouse kinds of the Lua constants eEvtMouse...
enum : int {
  kMove = 1, kDoubleClick = 2, kLeftDown = 3, kLeftUp = 4, kLeftHold = 5, kWheelUp = 12, kWheelDown = 13,
};

// All four edges count as inside: x 10 with width 20 accepts 10 to 30.
bool Contains(const TRect& rect, const TPoint& point) {
  return point.x >= rect.x && point.y >= rect.y && point.x <= rect.x + rect.width && point.y <= rect.y + rect.height;
}

}  // namespace

// Asked for at each use instead of being kept, and null once there is no host, so callers test it.
TScrollPaneHost* TLuaTextScrollPane::Host() const { return HandedTo<TLuaHosts>(state_).scrollPanes; }
TEntityRegistry* TLuaTextScrollPane::Entities() const { return HandedTo<TLuaHosts>(state_).entities; }

template <class Visit>
void TLuaTextScrollPane::ForEachButtonEntity(TScrollPaneHost& host, Visit visit) const {
  if (button_.IsNull()) return;
  for (const EntityId entity : host.FindButtonEntities(button_.Get())) visit(entity);
}

TextScrollPaneBlock::TextScrollPaneBlock() = default;
TextScrollPaneBlock::~TextScrollPaneBlock() = default;
TextScrollPaneBlock::TextScrollPaneBlock(TextScrollPaneBlock&&) noexcept = default;
TextScrollPaneBlock& TextScrollPaneBlock::operator=(TextScrollPaneBlock&&) noexcept = default;

// Keeps the main thread, not L: L may be a coroutine that is collected before the panel.
TLuaTextScrollPane::TLuaTextScrollPane(lua_State* L) : state_(MainThreadOf(L)) {
  for (auto& picture : pictures_) picture = std::make_unique<TPictureIO>();
  // The nine-patches need their borders as drawn, not trimmed away.
  for (TPictureRole role : {eScroll, eBackground, eScrollHover}) pictures_[role]->SetNoTrim(true);
}

// Scripts' panels also go when Lua closes at the end of the run, after the game.
TLuaTextScrollPane::~TLuaTextScrollPane() {
  TScrollPaneHost* host = Host();
  if (!host) return;
  // The list holds plain pointers, so the panel has to leave it before its memory goes.
  std::erase(host->GetShownPanes(), this);
  TEntityRegistry* entities = Entities();
  if (!entities) return;
  TEntityRegistry& registry = *entities;
  ForEachButtonEntity(*host, [&](EntityId entity) {
    // Another panel shown later for the same button may have taken over the component; only one
    // that still points here is removed.
    if (TextScrollPane** shown = registry.Get<TextScrollPane*>(entity); shown && *shown == this)
      registry.Remove<TextScrollPane*>(entity);
  });
}

void TLuaTextScrollPane::Show() {
  TScrollPaneHost* host = Host();
  if (!host) return;
  std::vector<TextScrollPane*>& shown = host->GetShownPanes();
  // A panel already shown is left alone, so it is never listed twice.
  if (std::find(shown.begin(), shown.end(), this) != shown.end()) return;
  shown.push_back(this);
  TEntityRegistry* entities = Entities();
  if (!entities) return;
  TEntityRegistry& registry = *entities;
  ForEachButtonEntity(*host, [&](EntityId entity) {
    // The panel shown last takes over a button entity that already has one.
    if (TextScrollPane** pane = registry.Get<TextScrollPane*>(entity)) *pane = this;
    else registry.Emplace<TextScrollPane*>(entity, this);
    if (!registry.Has<ERenderable>(entity)) registry.Emplace<ERenderable>(entity);
  });
}

void TLuaTextScrollPane::AddBlock(TextScrollPaneBlock block) { blocks_.push_back(std::move(block)); }

// Changes the path on a copy of the sprite and assigns the copy back, so the sprite's other
// properties are kept.
void TLuaTextScrollPane::SetPicturePath(TPictureRole role, const std::string& path) {
  TSprite described(*pictures_[role]);
  described.GetPath() = TCharString(path.c_str());
  *pictures_[role] = described;
}

// The panel less its padding on each side: 300 by 200 at (0,0) with padding 10 gives 280 by 180 at
// (10,10).
TRect TLuaTextScrollPane::InnerArea() const {
  return TRect(rect_.x + padding_, rect_.y + padding_, rect_.width - 2 * padding_, rect_.height - 2 * padding_);
}

TPictureIO& TLuaTextScrollPane::Picture(TPictureRole role) { return *pictures_[role]; }

int32_t TLuaTextScrollPane::PictureWidth(TPictureRole role) {
  pictures_[role]->ReadSize();
  return pictures_[role]->GetWidth();
}

int32_t TLuaTextScrollPane::PictureHeight(TPictureRole role) {
  pictures_[role]->ReadSize();
  return pictures_[role]->GetHeight();
}

// The room between the two buttons: an inner height of 180 with buttons of 20 each leaves 140. It
// can be zero or less in a low panel, so callers test it before dividing.
int32_t TLuaTextScrollPane::TrackHeight() {
  return InnerArea().height - PictureHeight(eScrollDown) - PictureHeight(eScrollUp);
}

TCFont* TLuaTextScrollPane::FontOf(const TextScrollPaneBlock& block) const {
  TFontManager* fonts = HandedTo<TLuaHosts>(state_).fonts;
  return fonts && !block.font.IsNull() ? fonts->FindFont(block.font) : nullptr;
}

// The font's line height counts its vertical letter spacing already.
int32_t TLuaTextScrollPane::LineHeight(const TextScrollPaneBlock&, TCFont& font) const { return font.GetLineHeight(); }

// The unit of scrolling, three of these to a step. At 0, without blocks or a font, buttons and
// wheel move nothing.
int32_t TLuaTextScrollPane::GetFirstLineHeight() {
  if (blocks_.empty()) return 0;
  TCFont* font = FontOf(blocks_.front());
  return font ? LineHeight(blocks_.front(), *font) : 0;
}

// Counts lines already broken, so Layout has to run first. A block with spacing 5 and three lines
// of 20 adds 65; one without a font adds nothing, just as DrawText passes over it.
int32_t TLuaTextScrollPane::GetContentHeight() {
  int32_t height = 0;
  for (const TextScrollPaneBlock& block : blocks_)
    if (TCFont* font = FontOf(block))
      height += block.spacing + static_cast<int32_t>(block.lines.size()) * LineHeight(block, *font);
  return height;
}

void TLuaTextScrollPane::BreakLines(TextScrollPaneBlock& block, TCFont& font, int32_t width) {
  TString text = GetTextForCurrentLanguage(block.text);
  // Before breaking, so that the tag becomes a line break and is not measured as text.
  text.Replace(L"<br/>", L"\n");
  block.lines.clear();
  block.lineWidths.clear();
  font.BreakText(text, block.lines, width);
  for (const TString& line : block.lines) {
    TSize size;
    font.GetTextSize(line, size);
    // One width per line, in the same order: DrawText reads both lists with one index.
    block.lineWidths.push_back(size.width);
  }
  block.brokenForWidth = width;
}

void TLuaTextScrollPane::Layout() {
  // The bar's width is taken off even when the bar is hidden, so line breaks do not depend on
  // whether the content fits. A panel of 300 with bar 16 and padding 10 leaves 264, and a block
  // with indent 20 gets 244.
  const int32_t width = rect_.width - PictureWidth(eScroll) - 2 * padding_;
  for (TextScrollPaneBlock& block : blocks_) {
    TCFont* font = FontOf(block);
    // Broken once; again only when the panel's width changed.
    if (font && block.brokenForWidth != width - block.indent) BreakLines(block, *font, width - block.indent);
  }
}

void TLuaTextScrollPane::ClampScroll() {
  // The limit depends on the number of lines, so they are broken first.
  Layout();
  const int32_t maximum = GetContentHeight() + 2 * padding_ - rect_.height;
  // Content 500 with padding 10 in a panel of 200 allows 0 to 320. Content 100 gives a maximum of
  // -80, and the outer max then holds the position at 0.
  scroll_ = std::max(std::min(scroll_, maximum), 0);
}

void TLuaTextScrollPane::SetScrollPosition(int32_t position) {
  scroll_ = position;
  ClampScroll();
}

void TLuaTextScrollPane::ScrollBy(double delta) {
  scroll_ = static_cast<int32_t>(scroll_ + delta);
  ClampScroll();
}

// Without content or track there is no thumb, and nothing to divide by.
TLuaTextScrollPane::TThumb TLuaTextScrollPane::Thumb(bool capped) {
  const int32_t track = TrackHeight(), content = GetContentHeight();
  if (content <= 0 || track <= 0) return {};
  // Computed in float, so the product cannot overflow an int and the fraction is dropped only at
  // the end. Inner height 180, track 140 and content 500 give 50; scrolled to 320, the offset is
  // 89.
  int32_t height = static_cast<int32_t>(static_cast<float>(InnerArea().height) * track / content);
  if (capped) height = std::min(track, height);
  const int32_t offset = std::min(track - height, static_cast<int32_t>(static_cast<float>(scroll_) * track / content));
  return {height, offset};
}

void TLuaTextScrollPane::HoverAt(const TPoint& point) {
  // Cleared first, and the tests below exclude each other, so at most one part is hovered. On the
  // bare track none is, which HandleMouse takes as a page click.
  ClearHover();
  const TRect inner = InnerArea();
  if (!Contains(inner, point) || point.x <= inner.x + inner.width - PictureWidth(eScroll)) return;
  const int32_t thumbTop = inner.y + PictureHeight(eScrollUp) + Thumb(false).offset;
  if (point.y >= inner.y + inner.height - PictureHeight(eScrollDown)) downHovered_ = true;
  else if (point.y >= thumbTop && point.y <= thumbTop + Thumb(false).height) thumbHovered_ = true;
  else if (point.y <= inner.y + PictureHeight(eScrollUp)) upHovered_ = true;
}

bool TLuaTextScrollPane::HandleMouse(int kind, const TPoint& point) {
  // A drag goes on when the pointer leaves the panel; otherwise an outside event only clears the
  // hover and is left to others.
  if (!Contains(rect_, point) && !dragging_) {
    ClearHover();
    return false;
  }
  const TRect inner = InnerArea();
  const int32_t step = 3 * GetFirstLineHeight();
  const TThumb thumb = Thumb(false);
  const int32_t track = TrackHeight(), content = GetContentHeight();
  switch (kind) {
    case kMove:
      if (dragging_) {
        // The reverse of the thumb's offset: 79 pixels from the anchor, with content 500 and track
        // 140, scroll to 282. The 64-bit product cannot overflow.
        if (track > 0) SetScrollPosition(static_cast<int32_t>(static_cast<int64_t>(point.y - dragAnchor_.y) * content / track));
      } else {
        HoverAt(point);
      }
      return true;
    case kDoubleClick:
      if (downHovered_) ScrollBy(step);
      if (upHovered_) ScrollBy(-step);
      return true;
    case kLeftDown:
      // A press acts only on the thumb; buttons and bare track act on release or hold.
      if (thumbHovered_) {
        // The anchor's y is where the pointer would be at offset 0: pressed at 150 with offset 89,
        // it is 61. The thumb so keeps its place under the pointer.
        dragAnchor_ = TPoint(point.x, point.y - thumb.offset);
        dragging_ = true;
      }
      return true;
    case kLeftUp:
    case kLeftHold: {
      dragging_ = false;
      if (downHovered_) ScrollBy(step);
      else if (upHovered_) ScrollBy(-step);
      else if (!thumbHovered_ && Contains(inner, point) && point.x > inner.x + inner.width - PictureWidth(eScroll) &&
               track > 0) {
        // The content one thumb length stands for: 50 * 500 / 140 is about 178, close to the inner
        // height of 180.
        const double page = static_cast<double>(thumb.height) * content / track;
        const int32_t thumbTop = inner.y + PictureHeight(eScrollUp) + thumb.offset;
        // The thumb itself was ruled out above, so a point from its top on lies below it.
        ScrollBy(point.y >= thumbTop ? page : -page);
      }
      return true;
    }
    case kWheelUp: ScrollBy(-step); return true;
    case kWheelDown: ScrollBy(step); return true;
    default: return false;
  }
}

void TLuaTextScrollPane::Draw() {
  if (!gRenderer) return;
  DrawNinePatch(Picture(eBackground), backgroundBorders_, rect_);
  Layout();
  const TRect inner = InnerArea();
  gRenderer->SetViewOffset(0, 0);
  // The scissor counts from the bottom of the screen: with a render height of 600 and an inner
  // area from 10 to 190, it starts at 410. The background is drawn before it and the bar after it,
  // so neither is clipped.
  if (gGraphicsSubSystem)
    gGraphicsSubSystem->EnableScissor(inner.x, gRenderer->GetRenderHeight() - (inner.y + inner.height), inner.width,
                                      inner.height);
  DrawText();
  if (gGraphicsSubSystem) gGraphicsSubSystem->DisableScissor();
  if (inner.height >= GetContentHeight() && !alwaysShowScrollbar_) return;
  DrawScrollBar();
}

void TLuaTextScrollPane::DrawText() {
  const TRect inner = InnerArea();
  const int32_t scrollWidth = PictureWidth(eScroll);
  const TMatrix3 identity;
  // Starts above the inner area by the scrolled distance.
  int32_t y = inner.y - scroll_;
  for (TextScrollPaneBlock& block : blocks_) {
    TCFont* font = FontOf(block);
    if (!font) continue;
    const int32_t lineHeight = LineHeight(block, *font);
    const int32_t top = y + block.spacing;
    if (block.picture && block.picture->EnsureLoaded(eLoadUpload)) {
      // The picture hangs to the left of the text, its right edge at the indent before the offset
      // is added: inner x 10, indent 20 and width 16 put it at 14.
      block.picture->SetPosition(TPoint(inner.x + block.indent - block.picture->GetWidth() + block.pictureOffset.x,
                                        top + block.pictureOffset.y));
      block.picture->Draw(identity, 0xFFFFFF, nullptr, 1.0f, 1.0f);
    }
    y = top;
    for (size_t i = 0; i < block.lines.size(); ++i) {
      const int32_t lineTop = top + static_cast<int32_t>(i) * lineHeight;
      // Moved on before the line can be skipped, so lines above the area still take up their
      // height.
      y = lineTop + lineHeight;
      if (lineTop + lineHeight < inner.y) continue;
      // Below the inner area the scissor would clip the whole line.
      if (lineTop >= inner.y + inner.height) break;
      int32_t x = inner.x + block.indent;
      // 1 centres, 2 aligns right, anything else stays at the indent. With inner x 10, width 280,
      // indent 20 and bar 16, a line of 100 starts at 102 centred and at 174 on the right.
      if (block.alignment == 1)
        x += (inner.width - block.indent - scrollWidth) / 2 - block.lineWidths[i] / 2;
      else if (block.alignment == 2)
        x = inner.x + inner.width - scrollWidth - block.lineWidths[i];
      const TPoint at(x, lineTop);
      // Drawn left-aligned in each case, as x already includes the alignment.
      font->DrawText(&identity, block.lines[i], eAlignLeft, &at, block.color, false, 1.0f);
    }
  }
}

void TLuaTextScrollPane::DrawButton(TPictureIO& normal, TPictureIO& hover, bool hovered, int32_t y) {
  if (!normal.EnsureLoaded(eLoadUpload)) return;
  // May fail: without an uploaded hover picture the normal one is shown. The normal picture sets
  // the size for both, so hovering does not resize the button.
  hover.EnsureLoaded(eLoadUpload);
  TPictureIO& shown = hovered && hover.GetAtlasSprite() ? hover : normal;
  const TRect inner = InnerArea();
  const TFloatRect target{float(inner.x + inner.width - normal.GetWidth()), float(y), float(normal.GetWidth()),
                          float(normal.GetHeight())};
  gRenderer->DrawSpriteNineRect(shown.GetAtlasSprite(), TMatrix3(), TRect(0, 0, normal.GetWidth(), normal.GetHeight()),
                                target, false, 0xFFFFFF, nullptr, 1.0f, shown.IsBlend());
}

void TLuaTextScrollPane::DrawScrollBar() {
  const TRect inner = InnerArea();
  DrawButton(Picture(eScrollUp), Picture(eScrollUpHover), upHovered_, inner.y);
  DrawButton(Picture(eScrollDown), Picture(eScrollDownHover), downHovered_,
             inner.y + inner.height - PictureHeight(eScrollDown));
  // Capped to the track: short content under a bar that is always shown, such as 90 in an area of
  // 180 with track 140, would otherwise give a thumb of 280.
  const TThumb thumb = Thumb(true);
  TPictureIO& scroll = thumbHovered_ && Picture(eScrollHover).EnsureLoaded(eLoadUpload) ? Picture(eScrollHover)
                                                                                         : Picture(eScroll);
  DrawNinePatch(scroll, thumbBorders_,
                TRect(inner.x + inner.width - PictureWidth(eScroll), inner.y + PictureHeight(eScrollUp) + thumb.offset,
                      PictureWidth(eScroll), thumb.height));
}
