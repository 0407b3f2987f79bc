// A top-level window of the root: a framed panel with a title bar, an optional close glyph and
// a content container the owner fills through a sizer. It moves by its title bar, resizes by
// its edges and closes by the glyph or Escape.
#pragma once

#include "gui/container.h"
#include "gui/text_cache.h"
#include "gui/widgets/simple_widgets.h"
#include "gui/widgets/widget_style.h"

#include <functional>
#include <string>

class BaseContainer;

/// The title bar's style; laid out and drawn by its dialog.
class DialogTitle : public WidgetStyle, public Component {
public:
  DialogTitle() : WidgetStyle(this), Component("dialogtitle") {}
};

class Dialog : public WidgetStyle, public Container {
public:
  enum DragMode : int32_t { kDragNone = 0, kDragLeft = 1, kDragRight = 2, kDragTop = 3, kDragBottom = 4, kDragMove = 5 };
  /// The smallest size edge drags leave (before the raise to kMinimumSide).
  static constexpr float kMinimumDragWidth = 100;
  static constexpr float kMinimumSide = 300;
  /// Pixels inside the margin that count as an edge.
  static constexpr float kEdgeZone = 4;

  Dialog();
  /// Leaves the root's windows (nothing when already closed).
  ~Dialog() override;

  bool HandleEvent(Event* event) override;
  void Draw() override;
  void Layout() override;
  void CalcMinSize() override {}
  void DrawDebug() override;

  /// Non-modal, centred in the root.
  void Show(BaseContainer& root);
  /// Modal, centred; onClose learns how it closed.
  void ShowModal(BaseContainer& root, std::function<void(bool)> closeCallback);
  /// Calls onClose once, leaves the windows at once and is deleted before the next input
  /// event, so a handler of its own may close it.
  void Close(bool result);
  void SetTitle(const std::string& text);
  const std::string& GetTitle() const { return titleText; }
  /// Multiplied by the UI scale.
  void SetBounds(const TFloatRect& rect);
  void SetContentSizer(Sizer* contentSizer);
  void SetFixedSize() { fixedSize = true; }
  void SetClosable(bool on) { closable = on; }
  /// In dialog coordinates; empty without a close face.
  TFloatRect CloseRect() const;
  CssContainer* GetContent() const { return content; }

  DialogTitle title;
  ItemStyle closeStyle{"close"};
  std::function<void(bool)> onClose;
  TextCache titleCache;
  std::string titleText = "Dialog";
  TFloatPoint dragAnchor;
  TFloatPoint pointer;
  int32_t titleHeight = 0;
  int32_t dragMode = kDragNone;
  bool fixedSize = false;
  CssContainer* content;  ///< owned as the first child
  bool closable = true;
  bool closed = false;

private:
  void Centre(const BaseContainer& root);
  bool HasClose() const { return closable && closeStyle.HasFace(); }
  /// The edge zone under a point, kDragNone when none.
  int32_t EdgeAt(float x, float y) const;
  void PlaceContent();
  void DragTo(float x, float y);
  void SetRootCursor(int32_t kind);
};
