// A game font from its data object: its kind, the bitmap glyph table with its kerning, the
// TrueType reload on change, and the metrics.
#include "assets/fonts/gamefont.h"

#include "assets/fonts/fontmanager.h"
#include "assets/fonts/freetypefont.h"
#include "assets/pictures/pictureio.h"
#include "base/decoders.h"
#include "base/filename.h"
#include "base/log.h"
#include "base/stringarray.h"
#include "data/game/game_fields.h"

#include <algorithm>

namespace {

// FindGlyph returns a reference, so the answer for an empty table needs an object that outlives
// the call.
const TBitmapGlyph kNoGlyph;

TString NameOf(const TQelObjRef& object) { return object.GetName().ToWide(); }

}  // namespace

// With x = 100, w = 40 and m = 60: right gives 60, centred 80, left with centre position 70, right
// with centre position 90, centred with left position 110. Halves are whole numbers, so a width of
// 41 shifts by 20.
float AlignedLineStart(int alignment, float x, int w, int m) {
  switch (alignment) {
    case eAlignLeft: return x;
    case eAlignRight: return x - static_cast<float>(w);
    case eAlignCentered: return x - static_cast<float>(w / 2);
    case eAlignLeftWithCenterPos: return x - static_cast<float>(m / 2);
    case eAlignRightWithCenterPos: return x + static_cast<float>(m / 2 - w);
    case eAlignCenteredWithLeftPos: return x + static_cast<float>((m - w) / 2);
    default: return 0;
  }
}

TCFont::TCFont(const TQelObjRef& fontObject, TFontManager* manager)
    : TQelObjRef(fontObject), fontObject_(fontObject), manager_(manager) {
  letterSpacing_ = fontObject_.GetInt(fFontLetterSpacing);
  linked_ = fontObject_.GetLink(fFontFont);
  if (fontObject_.GetBool(fFontTrueTypeFont)) {
    // A linked font loads nothing itself and is not observed; Resolve leads each use to the font
    // at the end of the chain.
    if (!linked_.IsNull()) return;
    fontObject_.AddEventHandler(this, false);
    // Tells the destructor that there is a handler to remove; bitmap and linked fonts never
    // register one.
    observing_ = true;
    LoadTrueType();
    return;
  }
  if (linked_.IsNull()) ReadBitmapFont();
}

TCFont::~TCFont() {
  // The object outlives its fonts in the database; it must not call back into a deleted one.
  if (observing_) fontObject_.RemoveEventHandler(this);
  ReleaseSheet();
}

void TCFont::LoadTrueType() {
  // The object is made once and reloaded in place, so pointers from GetTrueTypeFont survive a
  // change of settings. It stays set after a failed load too, and the font then still takes the
  // TrueType branches.
  if (!trueType_) trueType_ = std::make_unique<TFreetypeFont>();
  wxFileName path = fontObject_.GetPath(fFontTrueTypeFontPath);
  path.NormalizeSeparators();
  const bool loaded =
      trueType_->Load(path, static_cast<uint32_t>(fontObject_.GetInt(fFontColor)), fontObject_.GetBool(fFontBorder),
                      static_cast<uint32_t>(fontObject_.GetInt(fFontBorderColor)), fontObject_.GetBool(fFontShadow),
                      fontObject_.GetPoint(fFontShadowOffset), fontObject_.GetFloat(fFontSize),
                      fontObject_.GetFloat(fFontBorderSize));
  if (loaded) {
    trueType_->letterSpacing = fontObject_.GetInt(fFontLetterSpacing);
    return;
  }
  LogMessage(kLogError, L"Failed to create Freetype font '%s' (id: %d) with font file '%s'", NameOf(*this).c_str(),
             GetKey().objectId, path.c_str());
}

void TCFont::OnFieldChanged(int, TQuenvalineObject*) {
  // The link is read again before anything else, as the change may have set or cleared it. While a
  // link is set the old TrueType data stays, but Resolve passes it by.
  linked_ = fontObject_.GetLink(fFontFont);
  if (linked_.IsNull()) LoadTrueType();
}

void TCFont::ReadBitmapFont() {
  fontObject_.GetRectList(fFontLetters, letters_);
  picture_ = std::make_unique<TPictureIO>();
  *picture_ = fontObject_.GetSprite(fFontSprite);
  const TString alphabet = fontObject_.GetString(fFontAlphabet);
  // The i-th character belongs to the i-th rectangle, and the shorter list decides: 60 characters
  // with 58 rectangles give 58 glyphs. A character listed twice keeps its later rectangle.
  const size_t count = std::min(alphabet.size(), letters_.size());
  for (size_t i = 0; i < count; ++i) {
    const int32_t code = static_cast<int32_t>(alphabet[i]);
    glyphs_[code] = TBitmapGlyph{code, letters_[i], letters_[i].width, 0, 0};
  }
  if (alphabet.size() != letters_.size() && gLogLevel > 1)
    LogMessage(kLogInfo,
               L"Font \"%s\" (Id: %d): Number of font characters does not match with alphabet. Alphabet has %d "
               L"characters, but there are %d characters in the font picture.",
               NameOf(*this).c_str(), GetKey().objectId, static_cast<int>(alphabet.size()),
               static_cast<int>(letters_.size()));
  if (letters_.empty()) {
    glyphHeight_ = 0;
    if (gLogLevel > 1)
      LogMessage(kLogInfo, L"Font '%s' (id: %d) does not have a single character.", NameOf(*this).c_str(),
                 GetKey().objectId);
  } else {
    // The first letter's height stands for the whole font.
    glyphHeight_ = letters_.front().height;
  }
  // Set after the loop so that it replaces a space from the alphabet. Its empty rectangle draws
  // nothing, and it guarantees that the table has at least one glyph for FindGlyph to fall back
  // on.
  glyphs_[32] = TBitmapGlyph{32, TRect(), fontObject_.GetInt(fFontSpaceWidth), 0, 0};
  ReadKerning();
}

// Entries look like AV=2|T=1. The pair AV is stored under 65 + 86 x 65536 = 5636161, the single T
// under 84.
void TCFont::ReadKerning() {
  const TString text = fontObject_.GetString(fFontKerning);
  if (text.empty()) return;
  for (const TString& entry : SplitAt(text, L'|')) {
    const wxArrayString parts = SplitAt(entry, L'=');
    if (parts.size() != 2) {
      if (gLogLevel > 0)
        LogMessage(kLogWarning, L"Invalid kerning for font '%s' (id: %d). Kerning is ignored.", NameOf(*this).c_str(),
                   GetKey().objectId);
      // An entry without exactly one equals sign discards the whole table, including the pairs
      // already read, whereas a left side of the wrong length below loses just that entry.
      kerning_.clear();
      return;
    }
    const TString& left = parts[0];
    if (left.size() != 1 && left.size() != 2) {
      if (gLogLevel > 0)
        LogMessage(kLogWarning, L"Invalid kerning value in font '%s' (id: %d) for '%s'.", NameOf(*this).c_str(),
                   GetKey().objectId, entry.c_str());
      continue;
    }
    const int64_t second = left.size() == 2 ? static_cast<int64_t>(left[1]) : 0;
    kerning_[static_cast<int64_t>(left[0]) + second * 65536] = static_cast<int32_t>(TextToLong(parts[1]));
  }
}

TCFont* TCFont::Resolve(int32_t* colour) {
  TCFont* font = this;
  // A chain longer than the manager's list has come round in a circle.
  size_t steps = manager_ ? static_cast<size_t>(manager_->GetFontCount()) : 0;
  while (!font->linked_.IsNull()) {
    if (!manager_ || steps-- == 0) return nullptr;
    // Overwritten at each link, even if the caller passed a colour: for A to B to C, the result is
    // B's FontColor. A font without a link leaves it alone.
    if (colour) *colour = font->fontObject_.GetInt(fFontColor);
    font = manager_->FindFont(font->linked_);
    if (!font) return nullptr;
  }
  return font;
}

const TBitmapGlyph& TCFont::FindGlyph(int32_t code) const {
  auto found = glyphs_.find(code);
  if (found != glyphs_.end()) return found->second;
  return glyphs_.empty() ? kNoGlyph : glyphs_.begin()->second;
}

// The most specific entry wins and replaces the letter spacing instead of adding to it. Values are
// negated, so a positive one pulls letters together: with AV=2, A=1 and a spacing of 3, A before V
// moves -2, A before B moves -1, and B before A moves 3.
int TCFont::PairSpacing(int32_t prev, int32_t c) const {
  auto pair = kerning_.find(static_cast<int64_t>(prev) + static_cast<int64_t>(c) * 65536);
  if (pair != kerning_.end()) return -pair->second;
  auto single = kerning_.find(prev);
  if (single != kerning_.end()) return -single->second;
  return letterSpacing_;
}

int TCFont::GetLineHeight() {
  TCFont* font = Resolve();
  if (!font) return 0;
  const int height = font->trueType_ ? font->trueType_->lineHeight : font->glyphHeight_;
  return height + font->fontObject_.GetInt(fVerticalLetterSpacing);
}

void TCFont::GetTextSize(const TString& text, TSize& out) {
  TCFont* font = Resolve();
  if (!font) return;
  const int vertical = font->fontObject_.GetInt(fVerticalLetterSpacing);
  if (font->trueType_) {
    out.width = font->trueType_->GetTextWidth(ToUTF8(text));
    out.height = font->trueType_->lineHeight + vertical;
    return;
  }
  // Bitmap fonts do not observe their object, so the spacing that PairSpacing uses is refreshed
  // before measuring.
  font->letterSpacing_ = font->fontObject_.GetInt(fFontLetterSpacing);
  const std::vector<int> widths = font->BitmapLineWidths(text);
  // The list holds at least one width even for empty text, so there is a maximum to take.
  out.width = *std::max_element(widths.begin(), widths.end());
  // The vertical spacing lies between lines only: a height of 10, a spacing of 2 and three lines
  // give 10 + 2 x 12 = 34.
  out.height = font->glyphHeight_ + static_cast<int>(widths.size() - 1) * (font->glyphHeight_ + vertical);
}

void TCFont::GetDrawnTextSize(const TString& text, TSize& out) {
  GetTextSize(text, out);
  TCFont* font = Resolve();
  if (!font || !font->trueType_) return;
  const TSize drawn = font->trueType_->GetDrawnSize(ToUTF8(text));
  out.width = std::max(out.width, drawn.width);
  out.height = std::max(out.height, drawn.height);
}

std::vector<int> TCFont::BitmapLineWidths(const TString& text) const {
  std::vector<int> widths(1, 0);
  int32_t prev = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\n' || c == L'\r') {
      const wchar_t other = c == L'\n' ? L'\r' : L'\n';
      // A carriage return and a line feed next to each other, in either order, are one break; two
      // equal ones are two breaks. DrawBitmapRun must use the same rule, as it takes its line
      // starts from this list.
      if (i + 1 < text.size() && text[i + 1] == other) ++i;
      widths.push_back(0);
      // Zero means no previous character, so a line does not start with kerning or spacing.
      prev = 0;
      continue;
    }
    if (prev != 0) widths.back() += PairSpacing(prev, c);
    widths.back() += FindGlyph(c).advance;
    prev = c;
  }
  return widths;
}

void TCFont::UpdateAtlas() {
  if (trueType_) trueType_->UpdateAtlas();
}
