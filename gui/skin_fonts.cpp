// The GUI fonts: paths, loading with the GUI alphabet, and the DINPro medium companion.
#include "gui/skin_fonts.h"

#include "assets/fonts/fontfile.h"
#include "assets/fonts/freetypefont.h"

namespace {

// Measured once after loading so that these glyphs are in the atlas before any text needs
// them; 0xA7 and 0xDF are Latin-1 bytes, as the skin's texts have them.
const std::string kGuiAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVW!\xA7$%&/()=?\xDF*+~#'";

}  // namespace

std::string SkinFontPath(const std::string& skinDir, const std::string& family) {
  if (family.find(".ttf") != std::string::npos) return skinDir + family;
  return GetDefaultFontPath(family);
}

bool LoadSkinFont(TFreetypeFont& font, const std::string& path, float size) {
  font.Unload();
  if (!font.Load(FromUTF8(path), 0xffffff, false, 0xff0000, false, TPoint(1, 1), size, 10)) return false;
  font.lcd = true;
  font.backgroundColour = 0xffffff;
  font.GetTextWidth(kGuiAlphabet);
  font.fixedMetrics = true;
  return true;
}

std::string MediumCompanionPath(const std::string& path) {
  static const std::string kLight = "DINPro-Light";
  static const std::string kMedium = "DINPro-Medium";
  if (path.find("DINPro") == std::string::npos) return {};
  std::string medium = path;
  for (size_t at = medium.find(kLight); at != std::string::npos; at = medium.find(kLight, at + kMedium.size()))
    medium.replace(at, kLight.size(), kMedium);
  return medium;
}
