// The scrollable text panel of scripts: blocks of text with a picture beside each, broken into
// lines for the panel's width, a scroll bar of pictures with two buttons and a thumb.
#pragma once

#include "base/tstring.h"
#include "data/qelobjref.h"
#include "lua/text_scroll_pane.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCFont;
class TEntityRegistry;
class TPictureIO;
class TScrollPaneDrawing;
struct lua_State;
class LuaFunctionMap;

struct TextScrollPaneBlock {
  TextScrollPaneBlock();
  ~TextScrollPaneBlock();
  TextScrollPaneBlock(TextScrollPaneBlock&&) noexcept;
  TextScrollPaneBlock& operator=(TextScrollPaneBlock&&) noexcept;

  int32_t indent = 0;     ///< pixels from the inner area's left edge
  int32_t spacing = 0;    ///< pixels above the block
  int32_t color = 0;      ///< 0xBBGGRR
  TPoint pictureOffset;
  std::vector<TString> lines;
  std::vector<int32_t> lineWidths;
  int32_t brokenForWidth = -1;  ///< the width the lines were broken for; -1 before the first layout
  int32_t alignment = 0;        ///< 0 left, 1 centred, 2 right, others left
  TQelObjRef font;
  TQelObjRef text;
  std::unique_ptr<TPictureIO> picture;
};

class TLuaTextScrollPane final : public TextScrollPane {
public:
  enum TPictureRole { eScroll, eBackground, eScrollDown, eScrollUp, eScrollHover, eScrollDownHover, eScrollUpHover,
                      ePictureCount };

  /// Of the state L (or a coroutine of it), whose handed host it asks each time: it may go
  /// before the panel.
  explicit TLuaTextScrollPane(lua_State* L);
  /// Leaves the shown list and the button entities it was given to.
  ~TLuaTextScrollPane() override;

  bool HandleMouse(int kind, const TPoint& point) override;
  bool IsTiedToButton() const override { return !button_.IsNull(); }
  void Draw() override;
  /// Into the shown list once, and onto the entity of its button in every running interface.
  void Show();
  void AddBlock(TextScrollPaneBlock block);
  /// Breaks every block whose lines are missing or were broken for another width.
  void Layout();
  void ClampScroll();

  int32_t GetScrollPosition() const { return scroll_; }
  void SetScrollPosition(int32_t position);
  /// The first block's line height; 0 without blocks or its font.
  int32_t GetFirstLineHeight();
  int32_t GetContentHeight();
  void SetAlwaysShowScrollbar(bool on) { alwaysShowScrollbar_ = on; }
  void SetPadding(int32_t padding) { padding_ = padding; }
  void SetRect(const TRect& rect) { rect_ = rect; }
  const TRect& GetRect() const { return rect_; }
  TRect& BackgroundBorders() { return backgroundBorders_; }
  TRect& ThumbBorders() { return thumbBorders_; }
  void SetButton(const TQelObjRef& button) { button_ = button; }
  /// The path without "qelpath:"; loaded when first drawn.
  void SetPicturePath(TPictureRole role, const std::string& path);
  bool IsThumbHovered() const { return thumbHovered_; }
  bool IsUpHovered() const { return upHovered_; }
  bool IsDownHovered() const { return downHovered_; }
  bool IsDragging() const { return dragging_; }

private:
  struct TThumb {
    int32_t height = 0;
    int32_t offset = 0;
  };

  /// The host handed to the state now; null while the game hands none.
  TScrollPaneHost* Host() const;
  /// Where the panes' button entities live; null before a game is handed.
  TEntityRegistry* Entities() const;
  /// Every entity of the button in the running interfaces.
  template <class Visit> void ForEachButtonEntity(TScrollPaneHost& host, Visit visit) const;
  TRect InnerArea() const;
  int32_t TrackHeight();
  /// With the height capped at the track for drawing; none while there is no content or track.
  TThumb Thumb(bool capped);
  /// Null while the block's font is not loaded.
  TCFont* FontOf(const TextScrollPaneBlock& block) const;
  int32_t LineHeight(const TextScrollPaneBlock& block, TCFont& font) const;
  void BreakLines(TextScrollPaneBlock& block, TCFont& font, int32_t width);
  void ScrollBy(double delta);
  void ClearHover() { thumbHovered_ = upHovered_ = downHovered_ = false; }
  void HoverAt(const TPoint& point);
  void DrawText();
  void DrawScrollBar();
  void DrawButton(TPictureIO& normal, TPictureIO& hover, bool hovered, int32_t y);
  TPictureIO& Picture(TPictureRole role);
  /// Known from the header before the picture is drawn; 0 without a picture.
  int32_t PictureWidth(TPictureRole role);
  int32_t PictureHeight(TPictureRole role);

  lua_State* state_;  // the main thread, which lives as long as the state
  bool dragging_ = false;
  bool thumbHovered_ = false, upHovered_ = false, downHovered_ = false;
  bool alwaysShowScrollbar_ = false;
  int32_t scroll_ = 0;
  int32_t padding_ = 0;
  TPoint dragAnchor_;
  TRect rect_;
  TQelObjRef button_;
  std::unique_ptr<TPictureIO> pictures_[ePictureCount];
  TRect thumbBorders_;
  TRect backgroundBorders_;
  std::vector<TextScrollPaneBlock> blocks_;
};

/// What the entity draw and the frame call to draw a panel.
TScrollPaneDrawing& ScrollPaneDrawing();
/// The metatable "Quenvaline.TextScrollPane" and createTextScrollPane into the graphics
/// module's functions.
void RegisterTextScrollPanes(lua_State* L, LuaFunctionMap& functions);
