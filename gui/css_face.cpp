// Style faces: built from resolved properties, placed inside a widget's rectangle and drawn.
#include "gui/css_face.h"

#include <algorithm>

#include "assets/pictures/pictureio.h"
#include "graphics/renderer.h"
#include "gui/skin_face.h"
#include "gui/skin_services.h"

namespace {

// Builds a CssFace from resolved properties, places it inside a widget's rectangle and paints it.
// MakeCssFace fills the fields; Draw then loads the picture on demand, settles a missing size,
// computes the placed rectangle and paints background, picture and borders in that order, so the
// borders lie on top. Unset values are marked by -1 for width and height, kCssOffsetUnset for
// offsets and kNoCssColor for colours, and the later steps test for these.
int FirstNumberInt(const CssValueList& values) { return values.empty() ? 0 : static_cast<int>(values[0].number); }

bool FirstIsColor(const CssValueList& values) { return !values.empty() && values[0].kind == cvColor; }

void ReadBackgroundImage(CssFace& face, const CssValueList& values) {
  if (values.empty()) return;
  const CssValue& first = values[0];
  if (first.kind == cvLinearGradient) {
    // A gradient of fewer than two colours has nothing to run between.
    if (first.nested.size() >= 2)
      face.stops = {{first.nested[0].color, 0.0f}, {first.nested[1].color, 1.0f}};
    return;
  }
  face.imagePath = first.kind == cvTransparent || first.kind == cvNone ? std::string() : first.text;
}

// The order is left, top, right, bottom. Two values mean horizontal and vertical, so 4 8 gives 4
// to left and right and 8 to top and bottom. A list of three, or an empty one, changes nothing.
void ReadNineRect(CssFace& face, const CssValueList& values) {
  auto at = [&](size_t i) { return static_cast<float>(values[i].number); };
  switch (values.size()) {
    case 4:
      face.nineLeft = at(0), face.nineTop = at(1), face.nineRight = at(2), face.nineBottom = at(3);
      break;
    case 2:
      face.nineLeft = face.nineRight = at(0);
      face.nineTop = face.nineBottom = at(1);
      break;
    case 1:
      face.nineLeft = face.nineTop = face.nineRight = face.nineBottom = at(0);
      break;
    default:
      break;
  }
}

// Truncates after scaling: 15 at a UI scale of 1.5 is 22.5 and becomes 22.
int ScaledSize(const CssValueList& values, bool scaleSize) {
  const int size = FirstNumberInt(values);
  return scaleSize ? static_cast<int>(GetUiScale() * static_cast<float>(size)) : size;
}

}  // namespace

// Skips the other parts of a list, so a number, Solid and a colour yield the colour. DrawBorders
// leaves out an edge that got kNoCssColor.
uint32_t CssFirstColor(const CssValueList& values) {
  for (const CssValue& value : values)
    if (value.kind == cvColor) return value.color;
  return kNoCssColor;
}

// Halves each byte before adding, so no sum carries into the next byte; the mask removes the bit
// that the shift brings in from the byte above. The low bits are lost: 0xff with 0xff gives 0x7f +
// 0x7f = 0xfe.
uint32_t BlendColorsHalf(uint32_t a, uint32_t b) { return ((a >> 1) & 0x7f7f7f7f) + ((b >> 1) & 0x7f7f7f7f); }

std::unique_ptr<CssFace> MakeCssFace(const CssPropertyList& properties, bool scaleSize) {
  auto face = std::make_unique<CssFace>();
  for (const CssProperty& property : properties) {
    const CssValueList& values = property.values;
    switch (property.id) {
      case cpBackgroundImage: ReadBackgroundImage(*face, values); break;
      // Only an explicit no-repeat turns tiling off.
      case cpBackgroundRepeat: face->repeat = values.empty() || values[0].kind != cvNoRepeat; break;
      case cpBackgroundColor:
        if (FirstIsColor(values)) face->backgroundColor = values[0].color;
        break;
      case cpBorderTop: face->borderTop = CssFirstColor(values); break;
      case cpBorderLeft: face->borderLeft = CssFirstColor(values); break;
      case cpBorderBottom: face->borderBottom = CssFirstColor(values); break;
      case cpBorderRight: face->borderRight = CssFirstColor(values); break;
      case cpRight: face->right = FirstNumberInt(values); break;
      case cpTop: face->top = FirstNumberInt(values); break;
      case cpLeft: face->left = FirstNumberInt(values); break;
      case cpBottom: face->bottom = FirstNumberInt(values); break;
      case cpWidth: face->width = ScaledSize(values, scaleSize); break;
      case cpHeight: face->height = ScaledSize(values, scaleSize); break;
      case cpColor:
        if (FirstIsColor(values)) face->textColor = values[0].color;
        break;
      case cpFontFamily: face->fontFamily = values.empty() ? std::string() : values[0].text; break;
      case cpFontSize:
        if (!values.empty()) face->fontSize = values[0].number;
        break;
      case cpOpacity:
        if (!values.empty()) face->opacity = static_cast<float>(values[0].number);
        break;
      case cpNineRect: ReadNineRect(*face, values); break;
      case cpTextBackgroundColor: face->textBackgroundColor = CssFirstColor(values); break;
      default: break;
    }
  }
  return face;
}

CssFace::CssFace() = default;
CssFace::~CssFace() = default;

bool CssFace::HasOffsets() const {
  return right != kCssOffsetUnset || left != kCssOffsetUnset || top != kCssOffsetUnset || bottom != kCssOffsetUnset;
}

TFloatRect CssFace::PlaceRect(const TFloatRect& outer) const {
  TFloatRect placed = outer;
  // right and top set the position, while left and bottom are added to it, so the order of these
  // lines matters. In an outer box at 0, 200 wide and 100 high, right 10 with width 50 gives x
  // 140, and bottom 10 with height 20 gives y 70.
  if (right != kCssOffsetUnset) placed.x = outer.x + outer.width - static_cast<float>(right) - static_cast<float>(width);
  if (left != kCssOffsetUnset) placed.x += static_cast<float>(left);
  if (top != kCssOffsetUnset) placed.y = outer.y + static_cast<float>(top);
  if (bottom != kCssOffsetUnset) placed.y += outer.height - static_cast<float>(bottom) - static_cast<float>(height);
  placed.width = width != -1 ? static_cast<float>(width) : outer.width;
  placed.height = height != -1 ? static_cast<float>(height) : outer.height;
  return placed;
}

bool CssFace::EnsurePicture() {
  if (imagePath.empty()) return false;
  // Created at the first draw, with the imagePath and UI scale of that moment. Until the picture
  // has a sprite the method returns false and the picture is left out.
  if (!picture_) {
    picture_ = std::make_unique<TPictureIO>();
    picture_->SetScale(GetUiScale());
    picture_->LoadFile(FromUTF8(imagePath), eLoadUpload);
  }
  return picture_->EnsureLoaded(eLoadUpload) && picture_->GetAtlasSprite();
}

void CssFace::Draw(const TFloatRect& rect) {
  const bool hasPicture = EnsurePicture();
  if (HasOffsets() && width == -1 && height == -1) {
    // Placed by offsets alone, the face takes its picture's size; without one it has none.
    if (!hasPicture) return;
    // Stored in the face, so later draws skip this branch: a picture 32 wide at scale 1.5 makes
    // 48. This has to come before PlaceRect, which reads both sizes.
    width = static_cast<int>(GetUiScale() * static_cast<float>(picture_->GetWidth()));
    height = static_cast<int>(GetUiScale() * static_cast<float>(picture_->GetHeight()));
  }
  const TFloatRect placed = PlaceRect(rect);
  DrawBackground(TRect(static_cast<int>(placed.x), static_cast<int>(placed.y), static_cast<int>(placed.width),
                       static_cast<int>(placed.height)));
  if (hasPicture) DrawPicture(rect, placed);
  DrawBorders(placed);
}

void CssFace::DrawBackground(const TRect& box) {
  if (!gRenderer) return;
  // A gradient takes precedence over the plain colour. ReadBackgroundImage fills stops with two
  // entries at once, so a non-empty list has a second one.
  if (!stops.empty())
    gRenderer->DrawGradient(box, stops[0].color, stops[1].color, 1.0f, opacity);
  else if (backgroundColor != kNoCssColor)
    gRenderer->DrawBox(box, backgroundColor, opacity);
}

void CssFace::DrawPicture(const TFloatRect& outer, const TFloatRect& placed) {
  const float s = GetUiScale();
  const float pw = s * static_cast<float>(picture_->GetWidth());
  const float ph = s * static_cast<float>(picture_->GetHeight());
  if (repeat) {
    DrawTiled(placed);
    return;
  }
  if (nineLeft <= 0) {
    DrawPictureRect(*picture_, TRect(0, 0, static_cast<int>(pw), static_cast<int>(ph)), placed, 0xffffff, opacity);
    return;
  }
  const float l = nineLeft * s, t = nineTop * s, r = nineRight * s, b = nineBottom * s;
  // Cut positions in the scaled picture: 32 pixels at scale 2 with insets of 8 give columns 0, 16,
  // 48 and 64.
  const int c[4] = {0, static_cast<int>(l), static_cast<int>(pw - r), static_cast<int>(pw)};
  const int rows[4] = {0, static_cast<int>(t), static_cast<int>(ph - b), static_cast<int>(ph)};
  // The corners keep their size and the middle takes the rest: from 0, an outer width of 100 gives
  // 0, 16, 84 and 100 with insets of 16. At width 20 the middle is held at 0, giving 0, 16, 16 and
  // 20.
  const float x[4] = {outer.x, outer.x + l,
                      outer.x + l + static_cast<float>(std::max(0, static_cast<int>(outer.width - l - r))),
                      outer.x + outer.width};
  const float y[4] = {outer.y, outer.y + t,
                      outer.y + t + static_cast<float>(std::max(0, static_cast<int>(outer.height - t - b))),
                      outer.y + outer.height};
  const uint32_t tint = backgroundColor == kNoCssColor ? 0xffffff : backgroundColor;
  DrawNinePatches(*picture_, c, rows, x, y, tint, opacity);
}

// The picture repeats over twice the rectangle's size in picture pixels shown at half size,
// tile by tile, so no texture needs to wrap.
void CssFace::DrawTiled(const TFloatRect& placed) {
  const int tileWidth = picture_->GetWidth();
  const int tileHeight = picture_->GetHeight();
  // A tile size of 0 would keep the loops below from advancing.
  if (tileWidth <= 0 || tileHeight <= 0) return;
  const int sourceWidth = static_cast<int>(2 * placed.width);
  const int sourceHeight = static_cast<int>(2 * placed.height);
  for (int sy = 0; sy < sourceHeight; sy += tileHeight)
    for (int sx = 0; sx < sourceWidth; sx += tileWidth) {
      // The last tile is cut to fit: for a width of 100 and tiles of 64 the source is 200, so the
      // fourth tile starts at 192, is 8 wide and lands at 96 with width 4.
      const int w = std::min(tileWidth, sourceWidth - sx);
      const int h = std::min(tileHeight, sourceHeight - sy);
      DrawPictureRect(*picture_, TRect(0, 0, w, h),
                      {placed.x + static_cast<float>(sx) / 2, placed.y + static_cast<float>(sy) / 2,
                       static_cast<float>(w) / 2, static_cast<float>(h) / 2},
                      0xffffff, opacity);
    }
}

void CssFace::DrawBorders(const TFloatRect& placed) {
  if (!gRenderer) return;
  const int l = static_cast<int>(placed.x);
  // The right and bottom lines lie at position plus size: x 10 and width 50 put the right one at
  // 60.
  const int r = static_cast<int>(placed.x + placed.width);
  const int t = static_cast<int>(placed.y);
  const int b = static_cast<int>(placed.y + placed.height);
  auto line = [&](uint32_t color, TPoint from, TPoint to) {
    if (color != kNoCssColor) gRenderer->DrawLine(from, to, color, opacity);
  };
  line(borderTop, TPoint(l, t), TPoint(r, t));
  line(borderBottom, TPoint(l, b), TPoint(r, b));
  line(borderLeft, TPoint(l, t), TPoint(l, b));
  line(borderRight, TPoint(r, t), TPoint(r, b));
}
