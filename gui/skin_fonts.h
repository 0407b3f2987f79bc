// Loading the GUI's fonts the way the skin and the style faces both do.
#pragma once

#include <string>

class TFreetypeFont;

/// A family naming a ".ttf" file is that file in the skin directory; any other family is the
/// system's default font.
std::string SkinFontPath(const std::string& skinDir, const std::string& family);
/// Loads the font at the pixel size in white, snapped to whole pixels, and puts the GUI alphabet
/// into its atlas with the metrics then fixed; false when the file can't be loaded.
bool LoadSkinFont(TFreetypeFont& font, const std::string& path, float size);
/// The path of a "DINPro-Light" font's medium companion; empty for other fonts.
std::string MediumCompanionPath(const std::string& path);
