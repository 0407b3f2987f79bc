// TPicturePNG: PNG through libpng, from files (with protected headers) or memory; also writes.
#pragma once

#include "assets/pictures/pictureformat.h"

class TPicturePNG : public TPictureFormat {
public:
  TPicturePNG() : TPictureFormat(ePicturePNG) {}
  ~TPicturePNG() override { Close(); }

  bool ReadHeaderFromMemory(const uint8_t* data, size_t size, int32_t* width,
                            int32_t* height) override;
  bool ReadHeader(TFile& file, int32_t* width, int32_t* height) override;
  bool Decode(TFile& file, TPictureMEM& target) override;
  bool DecodeFromMemory(TPictureMEM& target) override;
  bool Close() override;
  /// Without alpha, fewer than 256 colours are written paletted.
  bool Save(const TString& path, const TPictureMEM& source, int32_t width, int32_t height,
            int bytesPerTexel, bool alpha) override;
  int GetColorType() const { return colorType_; }

  /// What libpng's read callback works from.
  struct Input {
    TFile* file = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    int64_t position = 0;
  };

private:
  bool ReadInfo(int32_t* width, int32_t* height);
  bool ReadPixels(TPictureMEM& target, bool fromMemory);
  bool ReadRowsGuarded();

  Input input_;
  void* png_ = nullptr;   // png_structp
  void* info_ = nullptr;  // png_infop
  int bitDepth_ = 0, colorType_ = 0, interlaceType_ = 0;
  int bitsPerPixel_ = 0, passes_ = 1;
  int32_t width_ = 0, height_ = 0;
  std::vector<uint8_t> scratch_;
  std::vector<uint8_t*> rows_;
};
