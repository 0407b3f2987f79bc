// TPicturePCX: run-length coded PCX pictures, paletted (one plane) or three planes.
#pragma once

#include "assets/pictures/pictureformat.h"

// Holds the file's bytes and the header's layout between ReadHeader and Decode, with paletted_
// choosing the reader.
class TPicturePCX : public TPictureFormat {
public:
  TPicturePCX() : TPictureFormat(ePicturePCX) {}
  bool ReadHeader(TFile& file, int32_t* width, int32_t* height) override;
  bool Decode(TFile& file, TPictureMEM& target) override;
  bool Close() override { return true; }

private:
  void DecodePaletted(TPictureMEM& target);
  void DecodePlanes(TPictureMEM& target);

  std::vector<uint8_t> data_;
  uint32_t palette_[256] = {};
  bool paletted_ = false;
  int32_t width_ = 0, height_ = 0;
  // Stored length of one plane's line, which can differ from width_ because of padding.
  int32_t bytesPerLine_ = 0;
};
