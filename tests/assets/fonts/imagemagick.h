// Letter pictures and reference compositions made by ImageMagick, to draw fonts against.
#pragma once

#include "base/geometry.h"
#include "tests/graphics/rendererfixture.h"

#include <string>
#include <vector>

/// A picture file placed with its top-left corner at a point.
struct TPlacedPicture {
  std::string path;
  TPoint at;
};

/// Runs an ImageMagick tool with arguments; its standard output, empty when it fails.
std::string RunImageMagick(const std::string& tool, const std::string& arguments);
/// One letter in DejaVu Sans at the point size, in colour ("#rrggbb"), hard-edged, on a
/// transparent background.
bool MakeLetterPicture(const std::string& path, const std::string& letter, int pointSize, const std::string& colour);
/// Width and height of a picture file; (0, 0) when it cannot be read.
TSize PictureSize(const std::string& path);
/// The box ImageMagick's trim would keep: (x, y, width, height).
TRect OpaqueBox(const std::string& path);
/// The pictures composed "over" a black canvas in order.
TImage ComposeOnBlack(int width, int height, const std::vector<TPlacedPicture>& pictures);
/// A fully opaque box of one colour.
bool MakeBlockPicture(const std::string& path, TSize size, const std::string& colour);
/// The pictures side by side from the left, top-aligned, into one file.
bool AppendPictures(const std::vector<std::string>& parts, const std::string& path);
