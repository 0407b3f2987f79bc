// The look of the GUI: UI scale, skin directory, style sheet, named colours, the default GUI
// font, icons and the faces of the skin's XML file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/hashmap.h"

class SkinFace;
class TFreetypeFont;
class TPictureIO;

namespace rapidxml {
template <class Ch>
class xml_node;
template <class Ch>
class xml_document;
}  // namespace rapidxml

class Skin {
public:
  Skin();
  ~Skin();
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;

  /// Also the UI scale every widget reads (GetUiScale).
  void SetScale(float scale);
  float GetScale() const { return scale_; }
  /// The directory of the skin's files; a '/' is appended when missing.
  void SetSkinDir(const std::string& dir);
  const std::string& GetSkinDir() const { return dir_; }
  void SetSkinId(int id) { skinId_ = id; }
  int GetSkinId() const { return skinId_; }

  /// Reads "skin.css" of the skin directory into the style sheet, fills the colour tables and
  /// the GUI font, and reads the faces of the XML file (a relative name is taken in the skin
  /// directory; the document is read once and kept). Missing files leave things empty.
  void Load(const std::string& xmlFileName);

  /// The script colour, 0 for an unknown name.
  uint32_t GetColor(const std::string& name) const;
  void SetColor(const std::string& name, uint32_t color);
  uint32_t GetSkinColor(const std::string& name) const;
  /// '#rgb' or '#rrggbb' (red in the low byte), else a name of the skin colour table, else fallback.
  uint32_t ParseColor(std::string_view text, uint32_t fallback) const;
  /// The colour of the text box's text.
  uint32_t GetTextColor() const { return textColor_; }

  /// The icon file skin directory + name at its size times the scale; loaded once.
  void DrawIcon(float x, float y, const std::string& name, uint32_t color);
  /// Null when the picture can't be loaded.
  TPictureIO* GetIcon(const std::string& name);

  /// A face from an XML face node, appended to the face list; a malformed node is logged.
  void AddFace(const rapidxml::xml_node<char>* node, const std::string& picturePath);
  const std::vector<std::unique_ptr<SkinFace>>& GetFaces() const { return faces_; }

  /// The attribute's text through ParseColor; fallback when the node or attribute is missing.
  uint32_t GetAttributeColor(const rapidxml::xml_node<char>* node, const char* attribute, uint32_t fallback) const;

private:
  using ColorTable = TStringHashMap<std::string, uint32_t>;

  void LoadStyleSheet();
  void ReadColorRules();
  void LoadGuiFonts();
  void ReadSkinXml(const std::string& xmlFileName);
  void ReadEntry(const rapidxml::xml_node<char>* entry, std::string& partName);
  TPictureIO& CachedIcon(const std::string& name);

  std::string dir_;
  float scale_ = 1.0f;
  int skinId_ = 0;
  uint32_t textColor_ = 0xffffff;
  TStringHashMap<std::string, std::unique_ptr<TPictureIO>> icons_{128};
  std::unique_ptr<ColorTable> skinColors_;
  std::unique_ptr<ColorTable> scriptColors_;
  std::vector<std::unique_ptr<SkinFace>> faces_;
  std::unique_ptr<rapidxml::xml_document<char>> document_;
};

/// The one skin; null until the console window creates it.
extern Skin* gSkin;

/// The toolkit's default font; every skinned widget starts with it. Never null; it draws
/// nothing until a skin loads it.
TFreetypeFont& GuiFont();
/// The medium-weight companion of a DINPro GUI font; null otherwise.
TFreetypeFont* GuiBoldFont();
