// TPictureWebP: WebP through libwebp, from files (with protected headers) or memory; also writes.
#pragma once

#include "assets/pictures/pictureformat.h"

class TPictureWebP : public TPictureFormat {
public:
  TPictureWebP() : TPictureFormat(ePictureWebP) {}

  /// Keeps the caller's bytes until DecodeFromMemory.
  bool ReadHeaderFromMemory(const uint8_t* data, size_t size, int32_t* width,
                            int32_t* height) override;
  bool ReadHeader(TFile& file, int32_t* width, int32_t* height) override;
  bool Decode(TFile& file, TPictureMEM& target) override;
  bool DecodeFromMemory(TPictureMEM& target) override;
  bool Close() override;
  /// Lossy at quality 85 with alpha.
  bool Save(const TString& path, const TPictureMEM& source, int32_t width, int32_t height,
            int bytesPerTexel, bool alpha) override;

private:
  bool ReadImage(TFile& file);
  bool DecodeInto(TPictureMEM& target, const uint8_t* data, size_t size);
  void ReportWrongFormat(const TFile& file, int status) const;

  std::vector<uint8_t> image_;
  const uint8_t* memory_ = nullptr;
  size_t memorySize_ = 0;
  int32_t width_ = 0, height_ = 0;
};
