// JPEG header and decoding into the picture's buffer.
#include "assets/pictures/picturejpg.h"

#include "assets/pictures/jpegdecoder.h"
#include "assets/pictures/picturemem.h"
#include "files/filestream.h"

// ReadHeader pulls the whole file into data_, so Decode works from those bytes and ignores its
// file argument. A decode that passes its checks uses the bytes up, whether it succeeds or not,
// and another one needs ReadHeader again.
bool TPictureJPG::ReadHeader(TFile& file, int32_t* width, int32_t* height) {
  TJpegInfo info;
  if (!file.IsOpen() || !ReadWholeFile(file, data_) || !JpegReadInfo(data_.data(), data_.size(), info))
    return false;
  *width = width_ = info.width;
  *height = height_ = info.height;
  return true;
}

bool TPictureJPG::Decode(TFile&, TPictureMEM& target) {
  // A mismatched target fails here before the bytes are cleared, so they remain for another try.
  if (data_.empty() || target.GetBufferWidth() != width_ || target.GetBufferHeight() != height_ ||
      target.GetBytesPerTexel() != 4 || !target.IsRgbOrder() || target.IsBottomUp())
    return false;
  bool ok = JpegDecompressInto(data_.data(), data_.size(), 4, target.GetPixels(), width_, height_,
                               size_t(target.GetRowBytes()));
  data_.clear();
  return ok;
}
