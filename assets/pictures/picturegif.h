// TPictureGIF: the first image of a GIF file, decoded with our own LZW reader.
#pragma once

#include "assets/pictures/pictureformat.h"

class TPictureGIF : public TPictureFormat {
public:
  TPictureGIF() : TPictureFormat(ePictureGIF) {}
  bool ReadHeader(TFile& file, int32_t* width, int32_t* height) override;
  bool Decode(TFile& file, TPictureMEM& target) override;
  bool Close() override { return true; }

private:
  // The LZW code stream: sub-blocks of the image data, read least-significant bit first.
  int NextCode();
  int NextByte();

  std::vector<uint8_t> data_;
  size_t position_ = 0;  // the image data's first sub-block after the header
  int32_t width_ = 0, height_ = 0;
  bool interlaced_ = false;
  int minimumCodeSize_ = 0;
  int codeSize_ = 0;
  uint32_t bitBuffer_ = 0;
  int bitsLeft_ = 0;
  int blockLeft_ = 0;
  uint32_t palette_[256] = {};
};
