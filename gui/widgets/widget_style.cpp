/*
 * Resolves a widget's padding, font and colours once and paints its face and glyph, through the
 * installed skin or, without one, from a built-in table of flat colours. The drawing calls resolve
 * the style first and then hand over entirely to the skin if there is one. The table is searched
 * by the owner's style class, and a class with no entry paints nothing. The font comes from the
 * GUI as a shared pointer whose colours are changed while drawing, which is why a guard at the end
 * can save and restore its text colour.
 */
#include "gui/widgets/widget_style.h"

#include "assets/fonts/freetypefont.h"
#include "graphics/renderer.h"
#include "gui/component.h"

#include <cstring>

namespace {

WidgetSkin* gWidgetSkin = nullptr;

constexpr uint32_t kDefaultTextColour = 0xFFFFFF;
constexpr uint32_t kPlainDisabledText = 0x808080;
// Stands for "not set" in both colours and sizes. Colours are kept signed so that -1 cannot clash
// with a 24-bit value, 0x000000 included.
constexpr int32_t kNone = -1;

/// The look of one style class while no skin is installed.
struct PlainLook {
  const char* styleClass;
  float padding[4];      // left, top, right, bottom
  int32_t faces[4];      // normal, disabled, hover, down (0xBBGGRR)
  int32_t glyph;         // checked glyph, thumb, fill
  int32_t glyphAlt;      // the second glyph (the hovered thumb)
  int32_t textColour;
  int32_t faceWidth = kNone;   // the normal face's size, where it is not the whole widget
  int32_t faceHeight = kNone;
};

// A class whose normal face is kNone, such as the label, is transparent until hovered or pressed.
// A text colour of kNone means the default white, with grey when disabled.
constexpr PlainLook kPlainLooks[] = {
    {"button", {8, 4, 8, 4}, {0x5a5a5a, 0x404040, 0x787878, 0x303030}, kNone, kNone, kNone},
    {"checkbox", {24, 4, 4, 4}, {0x3c3c3c, 0x333333, 0x505050, 0x2a2a2a}, 0x40c040, 0x40c040, kNone},
    {"option", {24, 2, 4, 2}, {0x3c3c3c, 0x333333, 0x505050, 0x2a2a2a}, 0xd89c3c, 0xd89c3c, kNone},
    {"scrollbar", {0, 0, 0, 0}, {0x2a2a2a, 0x2a2a2a, 0x2a2a2a, 0x2a2a2a}, 0x8a8a8a, 0xc0c0c0, kNone},
    {"progressbar", {0, 0, 0, 0}, {0x2a2a2a, 0x2a2a2a, 0x2a2a2a, 0x2a2a2a}, 0xd8783c, 0xd8783c, kNone},
    {"tooltip", {4, 4, 4, 4}, {0xe0ffff, 0xe0ffff, 0xe0ffff, 0xe0ffff}, kNone, kNone, 0x000000},
    {"label", {2, 2, 2, 2}, {kNone, kNone, 0x464646, 0x464646}, kNone, kNone, kNone},
    {"textbox", {4, 4, 4, 4}, {0x202020, 0x282828, 0x202020, 0x202020}, 0x505050, 0x505050, kNone},
    {"statusbar", {4, 2, 4, 2}, {0x303030, 0x303030, 0x303030, 0x303030}, kNone, kNone, kNone},
    {"paintbox", {0, 0, 0, 0}, {0x101010, 0x101010, 0x101010, 0x101010}, kNone, kNone, kNone},
    {"bitmap", {2, 2, 2, 2}, {kNone, kNone, 0x505050, 0x303030}, kNone, kNone, kNone},
    {"dialog", {4, 4, 4, 4}, {0x2b2b2b, 0x2b2b2b, 0x2b2b2b, 0x2b2b2b}, kNone, kNone, kNone},
    {"messagedialog", {4, 4, 4, 4}, {0x2b2b2b, 0x2b2b2b, 0x2b2b2b, 0x2b2b2b}, kNone, kNone, kNone},
    {"dialogtitle", {0, 0, 0, 0}, {0x80583c, 0x80583c, 0x80583c, 0x80583c}, kNone, kNone, 0xFFFFFF, kNone, 26},
    // Right in the title bar of a plain dialog.
    {"close", {0, 10, 10, 0}, {0x4040b0, 0x4040b0, 0x6060ff, 0x6060ff}, kNone, kNone, kNone, 14, 14},
    {"listbox", {2, 2, 2, 2}, {0x1e1e1e, 0x1e1e1e, 0x1e1e1e, 0x1e1e1e}, kNone, kNone, kNone},
    {"listboxitem", {4, 2, 4, 2}, {kNone, kNone, 0x3a3a3a, 0x2a5a8a}, kNone, kNone, kNone},
    {"notebookTab", {0, 0, 0, 0}, {0x262626, 0x262626, 0x262626, 0x262626}, kNone, kNone, kNone},
    {"notebookButton", {8, 4, 30, 4}, {0x333333, 0x2a2a2a, 0x444444, 0x555555}, kNone, kNone, kNone},
    {"resizer", {0, 0, 0, 0}, {0x3a3a3a, 0x3a3a3a, 0x6a6a6a, 0x6a6a6a}, kNone, kNone, kNone},
};

const PlainLook* FindPlainLook(const Component* owner) {
  // Styles may have no owner, and callers take null to mean that nothing is painted.
  if (!owner) return nullptr;
  for (const PlainLook& look : kPlainLooks)
    if (owner->styleClass == look.styleClass) return &look;
  return nullptr;
}

void FillPlain(const TFloatRect& rect, int32_t colour, float opacity) {
  // kNone has to be caught before the cast below, which would turn -1 into 0xFFFFFFFF and paint
  // it.
  if (colour == kNone || !gRenderer || rect.width <= 0 || rect.height <= 0) return;
  gRenderer->DrawBox(TRect(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                           static_cast<int>(rect.height)),
                     static_cast<uint32_t>(colour), opacity);
}

/// The check square of a check box or option: inside the left padding, centred vertically.
TFloatRect CheckSquare(const TFloatRect& rect) { return {rect.x + 6, rect.y + rect.height / 2 - 6, 12, 12}; }

bool HasCheckSquare(const Component* owner) {
  return owner && (owner->styleClass == "checkbox" || owner->styleClass == "option");
}

}  // namespace

WidgetSkin* GetWidgetSkin() { return gWidgetSkin; }
// Only the pointer is stored, so the skin must stay alive while installed. A style already
// resolved keeps its values until its resolved flag is cleared.
void SetWidgetSkin(WidgetSkin* skin) { gWidgetSkin = skin; }

// The default for skins calls the free function, because WidgetStyle::PlaceFace would come
// straight back here and recurse without end.
TFloatRect WidgetSkin::PlaceFace(const WidgetStyle& style, const TFloatRect& rect) { return PlaceAtTopRight(style, rect); }

void WidgetStyle::ApplyStyle() {
  // Each drawing call comes through here, so the flag makes the lookup happen once. Values set by
  // hand after resolving therefore survive, while those set before may be overwritten.
  if (resolved) return;
  resolved = true;
  font = GetGuiFont();
  if (WidgetSkin* skin = GetWidgetSkin()) {
    std::vector<std::string> classes;
    if (owner) {
      owner->GetStyleClasses(classes);
      // The id goes after the classes, so the skin receives it as the last entry in the list.
      if (!owner->styleId.empty()) classes.push_back(owner->styleId);
    }
    skin->Resolve(*this, classes);
    return;
  }
  // Without a table entry the fields keep the values they had, and only the font has been set.
  if (const PlainLook* look = FindPlainLook(owner)) {
    paddingLeft = look->padding[0];
    paddingTop = look->padding[1];
    paddingRight = look->padding[2];
    paddingBottom = look->padding[3];
    textColors[0] = look->textColour;
    // The button has no text colour of its own, so its disabled text is 0x808080. The tooltip sets
    // 0x000000 and keeps it when disabled too.
    textColors[1] = look->textColour == kNone ? static_cast<int32_t>(kPlainDisabledText) : look->textColour;
    textColors[2] = textColors[3] = look->textColour;
    background = look->faces[0];
    faceWidth = look->faceWidth;
    faceHeight = look->faceHeight;
  }
}

// A size of 0 still counts as set; only negative values mean the face fills the widget in that
// direction.
bool WidgetStyle::HasFace() const { return faceWidth >= 0 || faceHeight >= 0; }

TFloatRect WidgetStyle::PlaceFace(const TFloatRect& rect) const {
  if (WidgetSkin* skin = GetWidgetSkin()) return skin->PlaceFace(*this, rect);
  return PlaceAtTopRight(*this, rect);
}

TFloatRect PlaceAtTopRight(const WidgetStyle& style, const TFloatRect& rect) {
  const float width = style.faceWidth >= 0 ? static_cast<float>(style.faceWidth) : rect.width;
  const float height = style.faceHeight >= 0 ? static_cast<float>(style.faceHeight) : rect.height;
  // The plain close face is 14 by 14 with top and right padding of 10, so in a 300 wide rect at 0,
  // 0 it lands at x 276, y 10.
  return {rect.x + rect.width - style.paddingRight - width, rect.y + style.paddingTop, width, height};
}

void WidgetStyle::DrawFace(bool enabled, bool hovered, bool down, const TFloatRect& rect) {
  ApplyStyle();
  if (WidgetSkin* skin = GetWidgetSkin()) {
    skin->DrawFace(*this, enabled, hovered, down, rect);
    return;
  }
  const PlainLook* look = FindPlainLook(owner);
  if (!look) return;
  // Disabled wins over down, and down over hovered.
  const int index = !enabled ? 1 : down ? 3 : hovered ? 2 : 0;
  // A state without its own colour falls back to the normal face, which may itself be kNone and
  // then paints nothing.
  const int32_t colour = look->faces[index] != kNone ? look->faces[index] : look->faces[0];
  FillPlain(rect, colour, opacity);
  // The font is told which colour lies behind the text only when a face was painted; a transparent
  // one leaves the previous value.
  if (font && colour != kNone) font->backgroundColour = static_cast<uint32_t>(colour);
  if (font) font->colour = GetTextColor(enabled, hovered, down);
  // The square goes on after the face, which would otherwise cover it.
  if (HasCheckSquare(owner)) FillPlain(CheckSquare(rect), enabled ? 0x1a1a1a : 0x2a2a2a, opacity);
}

void WidgetStyle::DrawGlyphFace(const TFloatRect& rect, bool alternate) {
  ApplyStyle();
  if (WidgetSkin* skin = GetWidgetSkin()) {
    skin->DrawGlyphFace(*this, rect, alternate);
    return;
  }
  const PlainLook* look = FindPlainLook(owner);
  // A look is found only for a non-null owner, so the owner can be dereferenced below.
  if (!look) return;
  const int32_t colour = alternate ? look->glyphAlt : look->glyph;
  if (HasCheckSquare(owner)) {
    const TFloatRect square = CheckSquare(rect);
    // Leaves a 3 pixel border inside the 12 pixel square: in a rect 20 high at 0, 0 the square is
    // at 6, 4 and the 6 by 6 mark at 9, 7.
    FillPlain({square.x + 3, square.y + 3, square.width - 6, square.height - 6}, colour, opacity);
  } else if (owner->styleClass == "textbox") {
    // The step area of a spinner: up above, down below.
    const float left = rect.x + rect.width - 30 * GetUiScale();
    // At scale 1 in a 100 by 20 rect, left is 70, so the upper block covers y 2 to 9 and the lower
    // one 11 to 18, both from x 72 and 26 wide.
    FillPlain({left + 2, rect.y + 2, 26 * GetUiScale(), rect.height / 2 - 3}, colour, opacity);
    FillPlain({left + 2, rect.y + rect.height / 2 + 1, 26 * GetUiScale(), rect.height / 2 - 3}, colour, opacity);
  } else {
    FillPlain(rect, colour, opacity);
  }
}

uint32_t WidgetStyle::GetTextColor(bool enabled, bool hovered, bool down) const {
  const int32_t colour = !enabled ? textColors[1] : hovered ? textColors[2] : down ? textColors[3] : textColors[0];
  return colour == kNone ? kDefaultTextColour : static_cast<uint32_t>(colour);
}

// The font is null until the style is resolved, so measuring earlier gives 0.
int WidgetStyle::TextWidth(const std::string& text) const { return font ? font->GetTextWidth(text) : 0; }

int WidgetStyle::LineHeight() const { return font ? font->lineHeight : 0; }

MeasureText WidgetStyle::MeasureInFont() const {
  // The font pointer is copied instead of capturing this, so the function may outlive the style
  // but not the font, and it does not follow a later font change.
  TFreetypeFont* measured = font;
  return [measured](const char* begin, const char* end) { return measured ? measured->MeasureTextWidth(begin, end) : 0; };
}

// Keeps the colour for the length of a scope, so that drawing in between can change the shared
// font. A null font is accepted and makes both ends do nothing; any other must outlive this
// object.
SavedTextColour::SavedTextColour(TFreetypeFont* font) : font_(font) {
  if (font_) colour_ = font_->colour;
}

SavedTextColour::~SavedTextColour() {
  if (font_) font_->colour = colour_;
}
