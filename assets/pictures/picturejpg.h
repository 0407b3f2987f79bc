// TPictureJPG: JPEG pictures through our JPEG decoder.
#pragma once

#include "assets/pictures/pictureformat.h"

// Carries the undecoded bytes and the size from ReadHeader to Decode, so one object serves one
// picture at a time.
class TPictureJPG : public TPictureFormat {
public:
  TPictureJPG() : TPictureFormat(ePictureJPG) {}
  bool ReadHeader(TFile& file, int32_t* width, int32_t* height) override;
  bool Decode(TFile& file, TPictureMEM& target) override;
  bool Close() override { return true; }

private:
  std::vector<uint8_t> data_;
  int32_t width_ = 0, height_ = 0;
};
