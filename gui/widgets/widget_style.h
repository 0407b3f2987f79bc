// The resolved style part of a widget: font, paddings, margins, text colours and the faces,
// drawn through the skin when one is installed and in a plain look of flat boxes otherwise.
#pragma once

#include "base/geometry.h"
#include "gui/widgets/line_breaker.h"
#include "gui/skin_services.h"

#include <cstdint>
#include <string>
#include <vector>

class Component;
class TFreetypeFont;
class WidgetStyle;

/// What the skin gives the widgets: resolving a style from its classes and drawing its faces.
class WidgetSkin {
public:
  virtual ~WidgetSkin() = default;
  /// Fills the style's font, paddings, margins, colours and face sizes for the classes (from
  /// the root down, the style id last when there is one).
  virtual void Resolve(WidgetStyle& style, const std::vector<std::string>& classes) = 0;
  /// The disabled face when not enabled, else the down, hover or normal face.
  virtual void DrawFace(const WidgetStyle& style, bool enabled, bool hovered, bool down, const TFloatRect& rect) = 0;
  /// The checked glyph, or the second glyph when asked for or missing.
  virtual void DrawGlyphFace(const WidgetStyle& style, const TFloatRect& rect, bool alternate) = 0;
  /// The rectangle the normal face takes inside rect (the close glyph of a dialog, say).
  virtual TFloatRect PlaceFace(const WidgetStyle& style, const TFloatRect& rect);
};

/// The installed skin, or null for the plain look; not owned.
WidgetSkin* GetWidgetSkin();
void SetWidgetSkin(WidgetSkin* skin);

class WidgetStyle : public StyledObject {
public:
  /// Colours -1 (default), the toolkit's font, opacity 1; `owner` is the widget.
  explicit WidgetStyle(Component* owner) : owner(owner), font(GetGuiFont()) {}
  virtual ~WidgetStyle() = default;

  void ApplyStyle() override;
  void ClearFaces() override { resolved = false; }
  int32_t GetResolvedBackground() const override { return background; }

  /// Also sets the font's text colour and backdrop from that face.
  void DrawFace(bool enabled, bool hovered, bool down, const TFloatRect& rect);
  void DrawGlyphFace(const TFloatRect& rect, bool alternate);
  /// A face of its own size exists (faceWidth or faceHeight set).
  bool HasFace() const;
  /// Where the normal face sits inside rect.
  TFloatRect PlaceFace(const TFloatRect& rect) const;
  /// Packed; the default text colour in place of -1.
  uint32_t GetTextColor(bool enabled, bool hovered, bool down) const;

  // Measuring in the style's font; 0 without one.
  int TextWidth(const std::string& text) const;
  int LineHeight() const;
  MeasureText MeasureInFont() const;
  /// The height of one line and the extra spacing between lines.
  int LinePitch() const { return LineHeight() + lineSpacing; }
  float HorizontalPadding() const { return paddingLeft + paddingRight; }
  float VerticalPadding() const { return paddingTop + paddingBottom; }

  Component* owner;
  TFreetypeFont* font;
  float paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
  float marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  /// Normal, disabled, hover, down; -1 = default.
  int32_t textColors[4] = {-1, -1, -1, -1};
  int32_t background = -1;
  float opacity = 1.0f;
  int32_t lineSpacing = 0;
  int32_t minHeight = -1;
  /// The normal face's "width" and "height", -1 when unset.
  int32_t faceWidth = -1, faceHeight = -1;
  bool resolved = false;
};

/// A face of the style's face size at the top right, inside its right and top padding; the whole
/// rectangle along an unset size.
TFloatRect PlaceAtTopRight(const WidgetStyle& style, const TFloatRect& rect);

/// The text colour of a font, saved and put back.
class SavedTextColour {
public:
  explicit SavedTextColour(TFreetypeFont* font);
  ~SavedTextColour();
  SavedTextColour(const SavedTextColour&) = delete;
  SavedTextColour& operator=(const SavedTextColour&) = delete;

private:
  TFreetypeFont* font_;
  uint32_t colour_ = 0;
};
