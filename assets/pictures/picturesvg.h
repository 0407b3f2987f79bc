// TPictureSVG: SVG documents rasterised through SDL_image at the picture's buffer size.
#pragma once

#include "assets/pictures/pictureformat.h"

class TPictureSVG : public TPictureFormat {
public:
  TPictureSVG() : TPictureFormat(ePictureSVG) {}
  /// The document's size in pixels, rounded up.
  bool ReadHeader(TFile& file, int32_t* width, int32_t* height) override;
  /// Rasterises at the target's buffer size (a scaled picture reserves a scaled buffer).
  bool Decode(TFile& file, TPictureMEM& target) override;
  bool Close() override;

private:
  std::vector<uint8_t> text_;
};
