// TPictureFormat: the reader (and for some kinds writer) of one picture file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TFile;
class TPictureMEM;
class TString;

enum TPictureKind : int32_t {
  ePictureNone = 0,
  ePictureJPG = 1,
  ePicturePCX = 2,
  ePicturePNG = 3,
  ePictureGIF = 4,
  ePictureWebP = 5,
  ePictureSVG = 6,
};

/// One object serves one file: ReadHeader, Decode on the same open file, Close, delete.
/// Decode writes 4 bytes per texel into a buffer already reserved for the header's size.
class TPictureFormat {
public:
  explicit TPictureFormat(TPictureKind kind) : kind_(kind) {}
  virtual ~TPictureFormat() = default;
  TPictureFormat(const TPictureFormat&) = delete;
  TPictureFormat& operator=(const TPictureFormat&) = delete;

  virtual bool ReadHeaderFromMemory(const uint8_t* data, size_t size, int32_t* width,
                                    int32_t* height);
  virtual bool ReadHeader(TFile& file, int32_t* width, int32_t* height) = 0;
  virtual bool Decode(TFile& file, TPictureMEM& target) = 0;
  virtual bool DecodeFromMemory(TPictureMEM& target);
  /// May be called more than once.
  virtual bool Close() = 0;
  virtual bool Save(const TString& path, const TPictureMEM& source, int32_t width,
                    int32_t height, int bytesPerTexel, bool alpha);
  TPictureKind GetKind() const { return kind_; }

private:
  TPictureKind kind_;
};

/// The reader for a file: "RIFF" or "?PNG" at its start, else the extension's first three
/// letters. Null when neither names a format.
std::unique_ptr<TPictureFormat> CreatePictureFormat(TFile& file, const TString& path);

/// The file's bytes from its start; false on a read error.
bool ReadWholeFile(TFile& file, std::vector<uint8_t>& out);
/// Applies colour-key alpha: 0 where the colour equals the packed key, 255 elsewhere.
inline uint8_t ColorKeyAlpha(uint8_t r, uint8_t g, uint8_t b, uint32_t key) {
  return (r == (key & 0xFF) && g == ((key >> 8) & 0xFF) && b == ((key >> 16) & 0xFF)) ? 0 : 255;
}
