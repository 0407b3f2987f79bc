// The skin: its style sheet, colour tables, GUI fonts and icons.
#include "gui/skin.h"

#include <rapidxml/rapidxml.hpp>

#include "assets/fonts/freetypefont.h"
#include "assets/pictures/pictureio.h"
#include "base/fileops.h"
#include "base/path.h"
#include "gui/css_style_sheet.h"
#include "gui/skin_face.h"
#include "gui/skin_fonts.h"
#include "gui/skin_services.h"
#include "gui/text_cache.h"

Skin* gSkin = nullptr;

namespace {

constexpr int kColorBuckets = 64;
constexpr float kDefaultFontSize = 12;

struct GuiFonts {
  TFreetypeFont regular;
  std::unique_ptr<TFreetypeFont> bold;
};

// Kept to the very end of the run: widgets and the font cache may still draw or free with
// them while other statics (the shared font files among them) are destroyed.
GuiFonts& Fonts() {
  static GuiFonts* fonts = new GuiFonts();
  return *fonts;
}

// The sizes the UI scale multiplies: offsets, paddings, margins, width, height, font size and
// minimum height; borders, opacity, ninerect and line height stay as written.
bool IsScaledSize(int id) {
  return (id >= cpRight && id <= cpHeight) || id == cpFontSize || id == cpMinHeight;
}

const CssProperty* FindProperty(const CssPropertyList& list, int id) {
  for (const CssProperty& property : list)
    if (property.id == id) return &property;
  return nullptr;
}

const CssProperty* FindLastProperty(const CssPropertyList& list, int id) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->id == id) return &*it;
  return nullptr;
}

CssPropertyList ResolveOneStep(const char* name) {
  CssSimpleSelector step;
  step.name = name;
  step.state = csAny;
  return gStyleSheet.Resolve(CssPath{step});
}

}  // namespace

TFreetypeFont& GuiFont() { return Fonts().regular; }

TFreetypeFont* GuiBoldFont() { return Fonts().bold.get(); }

Skin::Skin()
    : skinColors_(std::make_unique<ColorTable>(kColorBuckets)),
      scriptColors_(std::make_unique<ColorTable>(kColorBuckets)) {}

Skin::~Skin() = default;

void Skin::SetScale(float scale) {
  scale_ = scale;
  SetUiScale(scale);
}

void Skin::SetSkinDir(const std::string& dir) {
  dir_ = dir;
  if (dir_.empty() || dir_.back() != '/') dir_.push_back('/');
}

void Skin::Load(const std::string& xmlFileName) {
  LoadStyleSheet();
  InvalidateAllTextCaches();
  skinColors_ = std::make_unique<ColorTable>(kColorBuckets);
  scriptColors_ = std::make_unique<ColorTable>(kColorBuckets);
  faces_.clear();
  ReadColorRules();
  LoadGuiFonts();
  ReadSkinXml(xmlFileName);
}

void Skin::LoadStyleSheet() {
  gStyleSheet.Clear();
  const std::string css = LoadFileToString(ToUTF8(NormalizePath(FromUTF8(dir_ + "/skin.css"))).c_str());
  gStyleSheet.Parse(css);
  for (CssRule& rule : gStyleSheet.GetRulesForValues())
    for (CssProperty& property : rule.properties) {
      if (property.id == cpBackgroundImage)
        for (CssValue& value : property.values)
          if (value.kind == cvUrl) value.text = dir_ + "/" + value.text;
      if (IsScaledSize(property.id) && !property.values.empty()) property.values[0].number *= scale_;
    }
}

void Skin::ReadColorRules() {
  // Named colours: the name is the property's first value, the colour its next.
  auto fill = [](const CssPropertyList& list, ColorTable& table) {
    for (const CssProperty& property : list)
      if (property.id == cpUnknown && property.values.size() >= 2)
        table.Set(property.values[0].text, property.values[1].kind == cvColor ? property.values[1].color : 0);
  };
  const CssPropertyList script = ResolveOneStep("script");
  fill(script, *scriptColors_);
  if (const CssProperty* background = FindProperty(script, cpBackgroundColor); background && !background->values.empty())
    scriptColors_->Set("background", background->values[0].color);
  fill(ResolveOneStep("actionparts"), *skinColors_);
}

void Skin::LoadGuiFonts() {
  const CssPropertyList global = ResolveOneStep("global");
  const CssProperty* size = FindLastProperty(global, cpFontSize);
  const CssProperty* family = FindProperty(global, cpFontFamily);
  const float pixels =
      size && !size->values.empty() ? static_cast<float>(size->values[0].number) : kDefaultFontSize;
  const std::string path =
      SkinFontPath(dir_, family && !family->values.empty() ? family->values[0].text : std::string());
  TFreetypeFont& font = GuiFont();
  LoadSkinFont(font, path, pixels);
  SetGuiFont(&font);
  std::unique_ptr<TFreetypeFont>& bold = Fonts().bold;
  bold.reset();
  if (const std::string medium = MediumCompanionPath(path); !medium.empty()) {
    bold = std::make_unique<TFreetypeFont>();
    LoadSkinFont(*bold, medium, pixels);
  }
}

uint32_t Skin::GetColor(const std::string& name) const {
  const auto* node = scriptColors_->Find(name);
  return node ? node->value : 0;
}

void Skin::SetColor(const std::string& name, uint32_t color) { scriptColors_->Set(name, color); }

uint32_t Skin::GetSkinColor(const std::string& name) const {
  const auto* node = skinColors_->Find(name);
  return node ? node->value : 0;
}

uint32_t Skin::ParseColor(std::string_view text, uint32_t fallback) const {
  uint32_t color = 0;
  if ((text.size() == 4 || text.size() == 7) && text[0] == '#' && CssParseHexColor(text, &color)) return color;
  const auto* node = skinColors_->Find(std::string(text));
  return node ? node->value : fallback;
}

TPictureIO& Skin::CachedIcon(const std::string& name) {
  std::unique_ptr<TPictureIO>& icon = icons_[name];
  if (!icon) {
    icon = std::make_unique<TPictureIO>();
    icon->SetScale(scale_);
    icon->LoadFile(FromUTF8(dir_ + name), eLoadUpload);
  }
  return *icon;
}

void Skin::DrawIcon(float x, float y, const std::string& name, uint32_t color) {
  TPictureIO& icon = CachedIcon(name);
  if (!icon.EnsureLoaded(eLoadUpload)) return;
  const float w = scale_ * static_cast<float>(icon.GetWidth());
  const float h = scale_ * static_cast<float>(icon.GetHeight());
  DrawPictureRect(icon, TRect(0, 0, static_cast<int>(w), static_cast<int>(h)),
                  {x, y, static_cast<float>(static_cast<int>(w)), static_cast<float>(static_cast<int>(h))}, color, 1.0f);
}

TPictureIO* Skin::GetIcon(const std::string& name) {
  TPictureIO& icon = CachedIcon(name);
  return icon.EnsureLoaded(eLoadUpload) ? &icon : nullptr;
}
