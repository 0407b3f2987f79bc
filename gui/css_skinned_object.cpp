// Skinned widgets: their faces per state resolved from the style sheet, the fonts those name,
// and the drawing of the face that fits the state.
#include "gui/css_skinned_object.h"

#include <cstdio>
#include <map>
#include <vector>

#include "assets/fonts/freetypefont.h"
#include "gui/component.h"
#include "gui/css_face.h"
#include "gui/css_style_sheet.h"
#include "gui/skin.h"
#include "gui/skin_fonts.h"

namespace {

// Gives a widget its look in two phases. ResolveStyle turns the widget's class path into one face
// per state plus the glyph faces, copies paddings, margins and text colours into fields, and picks
// a font. DrawFace then selects a face by state, prepares the font's colours and draws. The font
// may be shared with other widgets through the cache, so its colours are set at each draw instead
// of once. ResetStyle drops the faces so that resolving can run again.
constexpr float kDefaultFontSize = 12;

// The owner's style classes as a path from the base container down, all states 0; empty when
// the owner is not in a tree under the base container. One list serves every call.
CssPath StylePath(Component& owner) {
  static std::vector<std::string> classes;
  classes.clear();
  owner.GetStyleClasses(classes);
  CssPath path;
  // An empty path tells ResolveStyle to leave everything unset, so it can be tried again once the
  // widget is in the tree.
  if (classes.empty() || classes[0] != "basecontainer") return path;
  for (const std::string& name : classes) {
    CssSimpleSelector& step = path.emplace_back();
    step.name = name;
    step.state = csAny;
  }
  return path;
}

// A property that is absent or has no values leaves the field as it was, so the caller's default
// stands. If an id occurs more than once, the last one wins.
void ReadFloat(const CssPropertyList& list, int id, float& field) {
  for (const CssProperty& property : list)
    if (property.id == id && !property.values.empty()) field = static_cast<float>(property.values[0].number);
}

void ReadInt(const CssPropertyList& list, int id, int& field) {
  // The cast drops the fraction: 14.8 becomes 14.
  for (const CssProperty& property : list)
    if (property.id == id && !property.values.empty()) field = static_cast<int>(property.values[0].number);
}

std::unique_ptr<CssFace> FaceOf(CssPath& path, int state, bool scaleSize) {
  // Only the last element carries the state; its ancestors stay at csAny. Rule steps without a
  // state match as well, so a hover face also holds the plain rules. The state is put back
  // afterwards because the caller reuses the path.
  path.back().state = state;
  std::unique_ptr<CssFace> face = MakeCssFace(gStyleSheet.Resolve(path), scaleSize);
  path.back().state = csAny;
  return face;
}

}  // namespace

std::string CssFontKey(const std::string& family, double size) {
  char number[64];
  // Size 12 with an empty family gives ";12.000000". Sizes that differ only beyond the sixth
  // decimal share a font.
  std::snprintf(number, sizeof number, "%f", size);
  return family + ";" + number;
}

TFreetypeFont& CssCachedFont(const std::string& family, double size, float opacity) {
  // Never freed: the fonts outlive every widget, to the end of the run.
  static auto* cache = new std::map<std::string, std::unique_ptr<TFreetypeFont>>();
  // The lookup inserts an empty slot for a new key, which the next lines fill. The opacity is not
  // part of the key, so a later call with another opacity gets the existing font with its alpha
  // untouched.
  std::unique_ptr<TFreetypeFont>& font = (*cache)[CssFontKey(family, size)];
  if (!font) {
    font = std::make_unique<TFreetypeFont>();
    LoadSkinFont(*font, SkinFontPath(gSkin ? gSkin->GetSkinDir() : std::string(), family),
                 size == -1 ? kDefaultFontSize : static_cast<float>(size));
    font->alpha = opacity;
  }
  return *font;
}

CssSkinnedObject::CssSkinnedObject() : font(&GuiFont()) {}

CssSkinnedObject::~CssSkinnedObject() = default;

void CssSkinnedObject::ResolveStyle() {
  // The normal face doubles as the mark that resolving is done.
  if (normal_) return;
  // The cast works on the object's dynamic type, so it yields null while this base part is still
  // being constructed.
  owner = dynamic_cast<Component*>(this);
  if (!owner) return;
  CssPath path = StylePath(*owner);
  if (path.empty()) return;
  // This must be a copy: the sheet returns its own list, which the next Resolve clears, and the
  // style id's rules are merged into it below.
  CssPropertyList properties = gStyleSheet.Resolve(path);
  // Merged last, the style id's rules override the class rules. They reach the normal face and the
  // fields read from this list, but not the state and glyph faces, which resolve from the path
  // alone. The path comes back with its names restored.
  if (!owner->styleId.empty()) gStyleSheet.ResolveClass(properties, path, owner->styleId);
  normal_ = MakeCssFace(properties, false);
  ReadFloat(properties, cpPaddingLeft, paddingLeft);
  ReadFloat(properties, cpPaddingTop, paddingTop);
  ReadFloat(properties, cpPaddingRight, paddingRight);
  ReadFloat(properties, cpPaddingBottom, paddingBottom);
  ReadFloat(properties, cpMarginLeft, marginLeft);
  ReadFloat(properties, cpMarginTop, marginTop);
  ReadFloat(properties, cpMarginRight, marginRight);
  ReadFloat(properties, cpMarginBottom, marginBottom);
  ReadInt(properties, cpLineHeight, lineHeight);
  ReadInt(properties, cpMinHeight, minHeight);

  hover_ = FaceOf(path, csHover, false);
  disabled_ = FaceOf(path, csDisabled, false);
  down_ = FaceOf(path, csDown, false);
  // The extra element makes rules such as "button glyph" match. They are still looked up under the
  // widget's own key, while "glyph2" below is looked up under its own name.
  path.emplace_back().name = "glyph";
  path.back().state = csAny;
  glyph_ = FaceOf(path, csAny, true);
  glyphChecked_ = FaceOf(path, csChecked, false);
  path.back().name = "glyph2";
  glyph2_ = FaceOf(path, csAny, false);

  textColorNormal = normal_->textColor;
  textColorHover = hover_->textColor;
  textColorDisabled = disabled_->textColor;
  textColorDown = down_->textColor;
  opacity = normal_->opacity;
  ChooseFont();
}

void CssSkinnedObject::ChooseFont() {
  // Either one being set is enough to leave the GUI font: a size alone loads the default family at
  // that size.
  if (normal_->fontFamily.empty() && normal_->fontSize == -1.0) {
    font = &GuiFont();
    return;
  }
  font = &CssCachedFont(normal_->fontFamily, normal_->fontSize, opacity);
}

void CssSkinnedObject::ResetStyle() {
  // The faces must go first, since ResolveStyle returns at once while a normal face exists.
  for (auto* face : {&normal_, &disabled_, &hover_, &down_, &glyph_, &glyphChecked_, &glyph2_}) face->reset();
  textBackgroundColor = 0;
  textColorNormal = textColorDisabled = textColorHover = textColorDown = 0xffffffff;
  // Set before resolving because ResolveStyle may return early and would otherwise leave the old
  // font in place.
  font = &GuiFont();
  ResolveStyle();
}

void CssSkinnedObject::DrawFace(bool enabled, bool hover, bool down, const TFloatRect& rect) {
  CssFace* face = !enabled ? disabled_.get() : down ? down_.get() : hover ? hover_.get() : normal_.get();
  // Before the style is resolved the normal face is missing too, and then only the text background
  // is set.
  if (!face) face = normal_.get();
  if (!face) {
    textBackgroundColor = 0xffffffff;
  } else {
    // A face has either no stops or two, so a non-empty list makes both indices valid. The text
    // gets one flat colour midway between them: 0x00 and 0x80 blend to 0x40 in each byte.
    const uint32_t background =
        face->stops.empty() ? face->backgroundColor : BlendColorsHalf(face->stops[0].color, face->stops[1].color);
    textBackgroundColor = background;
    // An explicit text background takes precedence over the face's background. If neither is set,
    // the font keeps the background colour it had.
    if (face->textBackgroundColor != kNoCssColor) {
      textBackgroundColor = face->textBackgroundColor;
      font->backgroundColour = face->textBackgroundColor;
    } else if (background != kNoCssColor) {
      font->backgroundColour = background;
    }
    // Keeps the previous colour in the font before the face's text colour replaces it.
    font->savedColour = font->colour;
    font->colour = face->textColor;
    font->alpha = opacity;
    face->Draw(rect);
    opacity = face->opacity;
  }
  if (glyph_) glyph_->Draw(rect);
}

void CssSkinnedObject::DrawGlyphFace(bool alternate, const TFloatRect& rect) {
  CssFace* face = alternate || !glyphChecked_ ? glyph2_.get() : glyphChecked_.get();
  if (face) face->Draw(rect);
}

uint32_t CssSkinnedObject::GetTextColor(bool enabled, bool hover, bool down) const {
  const uint32_t color = !enabled ? textColorDisabled : hover ? textColorHover : down ? textColorDown : textColorNormal;
  // All bits set means no colour was given, so an opaque white written as 0xffffffff also falls
  // back to the GUI font's colour.
  return color == 0xffffffff ? GuiFont().colour : color;
}

std::string CssSkinnedObject::DescribeStyle() const {
  // The owner is filled in by ResolveStyle, so before that has run the description is empty.
  if (!owner) return {};
  const CssPath path = StylePath(*owner);
  return path.empty() ? std::string() : gStyleSheet.DescribeRules(path);
}
