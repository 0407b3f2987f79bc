// WebP headers and decoding with libwebp.
#include "assets/pictures/picturewebp.h"

#include <webp/decode.h>

#include <cstring>

#include "assets/pictures/picturemem.h"
#include "assets/pictures/protectedheader.h"
#include "base/filename.h"
#include "base/log.h"
#include "files/filestream.h"

namespace {

// Reads the size and pixels of a WebP image from a file or from the caller's memory. For a file,
// ReadHeader takes the size from the first 30 bytes if it can and otherwise lets libwebp parse the
// whole image; Decode then reads the file again. For memory, ReadHeaderFromMemory keeps the
// caller's pointer, which must stay valid until DecodeFromMemory has used it. Both paths end in
// DecodeInto, which relies on the width_ and height_ stored by the header step.
constexpr int32_t kMaxCanvasSide = 19999;

// Little-endian: the bytes 7F 02 00 give 639, which as a VP8X canvas side stored minus one means
// 640.
uint32_t Le24(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16); }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool TPictureWebP::ReadImage(TFile& file) {
  if (!ReadWholeFile(file, image_)) return false;
  // Runs over the whole image before libwebp parses it, as ReadHeader does for its 30 bytes.
  DecipherProtectedHeader(file, image_.data(), 0, int64_t(image_.size()));
  return true;
}

void TPictureWebP::ReportWrongFormat(const TFile& file, int status) const {
  wxFileName name(file.GetPath());
  if (gLogLevel >= 0)
    LogMessage(0, L"File %s %s has wrong format, error %d", name.GetFullName().c_str(),
               name.GetName().c_str(), status);
  if (gLogLevel < 2) return;
  size_t limit = std::min<size_t>(image_.size(), 200);
  // The bound keeps image_[at + i] inside the bytes read, also for images shorter than 200 bytes.
  for (size_t at = 0; at + 10 < limit; at += 10) {
    TString line = TString::Format(L"%08x ", unsigned(at));
    for (size_t i = 0; i < 10; ++i) line += TString::Format(L"%02x ", unsigned(image_[at + i]));
    for (size_t i = 0; i < 10; ++i) {
      uint8_t c = image_[at + i];
      line += wchar_t(c < 32 || c > 127 ? '.' : c);
    }
    LogMessage(2, L"%s", line.c_str());
  }
}

bool TPictureWebP::ReadHeader(TFile& file, int32_t* width, int32_t* height) {
  uint8_t head[30];
  // A file shorter than 30 bytes fails here, so the fixed offsets below always lie within head.
  if (!file.Seek(0, 0) || file.Read(head, sizeof head) != long(sizeof head)) return false;
  DecipherProtectedHeader(file, head, 0, sizeof head);
  // The first chunk's tag follows the 12 bytes of RIFF tag, file size and WEBP tag.
  if (std::memcmp(head + 12, "VP8X", 4) == 0) {
    width_ = int32_t(1 + Le24(head + 24));
    height_ = int32_t(1 + Le24(head + 27));
    if (width_ < 1 || width_ > kMaxCanvasSide || height_ < 1 || height_ > kMaxCanvasSide) {
      if (gLogLevel >= 0) LogMessage(0, L"error invalid size %dx%d", width_, height_);
      return false;
    }
  } else if (std::memcmp(head + 12, "VP8 ", 4) == 0) {
    // A lossy key frame has a 3-byte frame tag at offset 20, then this start code, then the two
    // sides.
    if (head[23] != 0x9D || head[24] != 0x01 || head[25] != 0x2A) {
      if (gLogLevel >= 0) LogMessage(0, L"error VP8 detected but no chunk sign");
      return false;
    }
    // The side is in the low 14 bits; the upper two are a scaling hint. 0x4280 gives 0x0280, which
    // is 640.
    width_ = Le16(head + 26) & 0x3FFF;
    height_ = Le16(head + 28) & 0x3FFF;
  } else {
    WebPBitstreamFeatures features;
    // Other first chunks, such as lossless VP8L, pack their size differently, so libwebp gets the
    // complete image.
    if (!ReadImage(file)) return false;
    VP8StatusCode status = WebPGetFeatures(image_.data(), image_.size(), &features);
    if (status != VP8_STATUS_OK) {
      ReportWrongFormat(file, int(status));
      return false;
    }
    width_ = features.width;
    height_ = features.height;
  }
  *width = width_;
  *height = height_;
  return true;
}

bool TPictureWebP::DecodeInto(TPictureMEM& target, const uint8_t* data, size_t size) {
  // libwebp writes RGBA rows from the top down at the image's own size, so a target with any other
  // layout is refused.
  if (target.GetBufferWidth() != width_ || target.GetBufferHeight() != height_ ||
      target.GetBytesPerTexel() != 4 || !target.IsRgbOrder() || target.IsBottomUp())
    return false;
  // libwebp gets the buffer's size along with the stride and fails if the image would not fit.
  size_t bytes = size_t(target.GetRowBytes()) * size_t(height_);
  if (!WebPDecodeRGBAInto(data, size, target.GetPixels(), bytes, target.GetRowBytes()))
    return false;
  return true;
}

bool TPictureWebP::Decode(TFile& file, TPictureMEM& target) {
  if (!ReadImage(file)) return false;
  WebPBitstreamFeatures features;
  VP8StatusCode status = WebPGetFeatures(image_.data(), image_.size(), &features);
  bool ok = false;
  if (status != VP8_STATUS_OK) ReportWrongFormat(file, int(status));
  // A header that lied about the size must not decode past the buffer.
  else if (features.width == width_ && features.height == height_)
    ok = DecodeInto(target, image_.data(), image_.size());
  // WebPDecodeRGBAInto delivers straight alpha. A value of 100 at alpha 51 becomes 100 * 51 / 255
  // = 20.
  if (ok && target.GetPremultiplyAlpha()) {
    for (int32_t y = 0; y < height_; ++y) {
      uint8_t* t = target.GetRow(y);
      for (int32_t x = 0; x < width_; ++x, t += 4) {
        unsigned a = t[3];
        t[0] = uint8_t(t[0] * a / 255), t[1] = uint8_t(t[1] * a / 255), t[2] = uint8_t(t[2] * a / 255);
      }
    }
  }
  // The contents go, but the vector may keep its capacity for another image until Close.
  image_.clear();
  return ok;
}

bool TPictureWebP::ReadHeaderFromMemory(const uint8_t* data, size_t size, int32_t* width,
                                        int32_t* height) {
  WebPBitstreamFeatures features;
  VP8StatusCode status = WebPGetFeatures(data, size, &features);
  if (status != VP8_STATUS_OK) {
    if (gLogLevel >= 0) LogMessage(0, L"Load from memory failed, error %d", int(status));
    return false;
  }
  memory_ = data;
  memorySize_ = size;
  *width = width_ = features.width;
  *height = height_ = features.height;
  return true;
}

bool TPictureWebP::DecodeFromMemory(TPictureMEM& target) {
  bool ok = memory_ && DecodeInto(target, memory_, memorySize_);
  // Forgotten after success and failure alike, so a second call without a new header returns
  // false.
  memory_ = nullptr;
  memorySize_ = 0;
  return ok;
}

bool TPictureWebP::Close() {
  image_.clear();
  image_.shrink_to_fit();
  memory_ = nullptr;
  memorySize_ = 0;
  return true;
}
