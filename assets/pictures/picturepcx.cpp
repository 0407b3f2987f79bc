// PCX header and run-length decoding.
#include "assets/pictures/picturepcx.h"

#include "assets/pictures/picturemem.h"
#include "files/filestream.h"

namespace {

// Loads the whole file with its header, then expands the run-length data straight into the target.
// ReadHeader settles size, line length and palette, and Decode picks the one-plane or three-plane
// reader from them, so it has to come second. Both readers stop at the end of the data or of the
// picture, so short data leaves the remaining rows untouched. The target needs four bytes per
// texel, because the paletted reader steps by that.
constexpr size_t kHeaderSize = 128;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool TPicturePCX::ReadHeader(TFile& file, int32_t* width, int32_t* height) {
  if (!ReadWholeFile(file, data_) || data_.size() < kHeaderSize) return false;
  // The header stores inclusive corners, so 0 to 639 gives 640; the cast keeps the result within
  // 16 bits.
  width_ = uint16_t(Le16(&data_[8]) - Le16(&data_[4]) + 1);
  height_ = uint16_t(Le16(&data_[10]) - Le16(&data_[6]) + 1);
  bytesPerLine_ = Le16(&data_[66]);
  paletted_ = data_[65] == 1;
  if (paletted_) {
    // The palette is the file's tail: a marker byte of 12, then 256 triples of red, green and
    // blue.
    if (data_.size() < kHeaderSize + 769 || data_[data_.size() - 769] != 12) return false;
    const uint8_t* p = &data_[data_.size() - 768];
    for (int i = 0; i < 256; ++i, p += 3) palette_[i] = p[0] | p[1] << 8 | p[2] << 16;
  }
  *width = width_;
  *height = height_;
  return true;
}

bool TPicturePCX::Decode(TFile&, TPictureMEM& target) {
  if (bytesPerLine_ == 0) return true;  // rows never advance
  if (paletted_) DecodePaletted(target);
  else DecodePlanes(target);
  return true;
}

void TPicturePCX::DecodePaletted(TPictureMEM& target) {
  bool colorKey = target.GetTransparency() == eTransparencyColorKey;
  uint32_t key = uint32_t(target.GetTransparentColor());
  // Stops before the marker, so palette bytes are not taken for picture data.
  size_t end = data_.size() - 769;
  int32_t row = 0, column = 0;
  auto put = [&](uint8_t index, bool fromRun) {
    uint32_t c = palette_[index];
    uint8_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    uint8_t a = colorKey ? ColorKeyAlpha(r, g, b, key) : 255;
    // A keyed texel of a run is written black.
    if (fromRun && a == 0) r = g = b = 0;
    target.WriteTexel(target.GetRow(row) + int64_t(column) * 4, r, g, b, a);
  };
  for (size_t at = kHeaderSize; at < end && row < height_;) {
    uint8_t byte = data_[at++];
    int count = 1;
    // A byte of 197 repeats the next byte 197 & 63 = 5 times; bytes below 192 stand for
    // themselves.
    bool run = byte >= 192;
    if (run) {
      if (at >= end) break;
      count = byte & 63;
      byte = data_[at++];
    }
    for (int i = 0; i < count; ++i) {
      // Columns from width_ up to bytesPerLine_ are padding, which is counted but not drawn.
      if (column < width_ && row < height_) put(byte, run);
      if (++column >= bytesPerLine_) {
        column = 0;
        ++row;
        break;  // the rest of a run that crosses the line's end is dropped
      }
    }
  }
}

void TPicturePCX::DecodePlanes(TPictureMEM& target) {
  bool colorKey = target.GetTransparency() == eTransparencyColorKey;
  uint32_t key = uint32_t(target.GetTransparentColor());
  std::vector<uint8_t> lines(size_t(bytesPerLine_) * 3);
  int32_t row = 0, filled = 0;
  for (size_t at = kHeaderSize; at < data_.size() && row < height_;) {
    uint8_t byte = data_[at++];
    int count = 1;
    if (byte >= 192) {
      if (at >= data_.size()) break;
      count = byte & 63;
      byte = data_[at++];
    }
    for (int i = 0; i < count; ++i) {
      lines[size_t(filled++)] = byte;
      // True at the end of each plane's line, not just the last, and cuts a run there. With 4
      // bytes per line that happens at 4, 8 and 12, and at 12 the row is written.
      bool lineDone = filled % bytesPerLine_ == 0;
      if (filled == bytesPerLine_ * 3) {
        uint8_t* texel = target.GetRow(row);
        // Bounded by the line length as well, so a width larger than the stored line does not read
        // into the next plane.
        for (int32_t x = 0; x < width_ && x < bytesPerLine_; ++x) {
          uint8_t r = lines[size_t(x)], g = lines[size_t(bytesPerLine_ + x)],
                  b = lines[size_t(2 * bytesPerLine_ + x)];
          texel = target.WriteTexel(texel, r, g, b, colorKey ? ColorKeyAlpha(r, g, b, key) : 255);
        }
        filled = 0;
        ++row;
      }
      if (lineDone) break;
    }
  }
}
