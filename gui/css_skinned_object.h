// The style part of every visible widget: one face per state, the glyph faces, paddings,
// margins, line height, minimum height, text colours and the font, all from the style sheet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/geometry.h"
#include "gui/skin_services.h"

class Component;
class CssFace;
class TFreetypeFont;

class CssSkinnedObject : public StyledObject {
public:
  CssSkinnedObject();
  virtual ~CssSkinnedObject();
  CssSkinnedObject(const CssSkinnedObject&) = delete;
  CssSkinnedObject& operator=(const CssSkinnedObject&) = delete;

  /// Once the owner lies in a tree under the base container; nothing until then, and nothing
  /// while the faces exist.
  void ResolveStyle();
  /// Drops the faces, text colours and font, then resolves again.
  void ResetStyle();
  /// The face of the state (down before hover) into a rectangle of screen pixels, then the
  /// glyph face; sets the font's colours for the text drawn after it.
  void DrawFace(bool enabled, bool hover, bool down, const TFloatRect& rect);
  /// The glyph checked face, or glyph2 when alternate or there is no checked one.
  void DrawGlyphFace(bool alternate, const TFloatRect& rect);
  /// The text colour of the state (hover before down); the GUI font's colour when unset.
  uint32_t GetTextColor(bool enabled, bool hover, bool down) const;
  /// The rules that apply to the owner; empty until it lies under the base container.
  std::string DescribeStyle() const;

  const CssFace* GetNormalFace() const { return normal_.get(); }

  // StyledObject, for the toolkit's layout and style reset.
  void ApplyStyle() override { ResolveStyle(); }
  void ClearFaces() override { ResetStyle(); }
  int32_t GetResolvedBackground() const override { return static_cast<int32_t>(textBackgroundColor); }

  uint32_t textBackgroundColor = 0xffffffff;
  TFreetypeFont* font;  ///< not owned
  float paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
  float marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  uint32_t textColorNormal = 0xffffffff, textColorDisabled = 0xffffffff, textColorHover = 0xffffffff,
           textColorDown = 0xffffffff;
  Component* owner = nullptr;
  float opacity = 1.0f;
  int lineHeight = 0;
  int minHeight = 0;

private:
  void ChooseFont();

  std::unique_ptr<CssFace> normal_, disabled_, hover_, down_, glyph_, glyphChecked_, glyph2_;
};

/// The font of a family (empty for the default) and pixel size, loaded once and kept for the
/// run; -1 is the default size. A new font takes the opacity.
TFreetypeFont& CssCachedFont(const std::string& family, double size, float opacity);
/// "family;size" with six decimals, the font cache's key.
std::string CssFontKey(const std::string& family, double size);
