// GIF header and LZW decoding; only the first image is read.
#include "assets/pictures/picturegif.h"

#include "assets/pictures/picturemem.h"
#include "files/filestream.h"

namespace {

// Reads a whole GIF into memory, takes the size, palette and code size of its first image from the
// header, then expands the LZW codes into texels. The header step leaves the read position at the
// first data sub-block, and decoding continues from there, so it must run first and only once per
// object. Codes pass from sub-block bytes through a bit buffer to a prefix table, whose strings
// come out backwards and are reversed on a stack.
constexpr int kMaxCodes = 4096;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool TPictureGIF::ReadHeader(TFile& file, int32_t* width, int32_t* height) {
  if (!ReadWholeFile(file, data_) || data_.size() < 13 || data_[0] != 'G' || data_[1] != 'I' ||
      data_[2] != 'F')
    return false;
  size_t at = 10;
  uint8_t flags = data_[at];
  at += 3;
  auto readPalette = [&](uint8_t tableFlags) {
    int entries = 1 << ((tableFlags & 7) + 1);
    for (int i = 0; i < entries && at + 3 <= data_.size(); ++i, at += 3)
      palette_[i] = data_[at] | data_[at + 1] << 8 | data_[at + 2] << 16;
    return at <= data_.size();
  };
  if ((flags & 0x80) && !readPalette(flags)) return false;
  // Extensions are passed over by looking for the image separator.
  while (at < data_.size() && data_[at] != 0x2C) ++at;
  if (at + 11 > data_.size()) return false;
  width_ = Le16(&data_[at + 5]);
  height_ = Le16(&data_[at + 7]);
  uint8_t imageFlags = data_[at + 9];
  at += 10;
  interlaced_ = imageFlags & 0x40;
  if (imageFlags & 0x80) {
    size_t before = at;
    readPalette(imageFlags);
    // The image's own palette overwrites the global one and must be complete: with size bits of 1
    // it has 4 entries, so 12 bytes have to have been consumed.
    if (at - before < size_t(3) << ((imageFlags & 7) + 1)) return false;
  }
  if (at >= data_.size()) return false;
  minimumCodeSize_ = data_[at++];
  if (minimumCodeSize_ < 2 || minimumCodeSize_ > 9) return false;
  position_ = at;
  *width = width_;
  *height = height_;
  return true;
}

int TPictureGIF::NextByte() {
  if (blockLeft_ == 0) {
    // A sub-block of length 0 ends the image data. The position stays on it, so further calls keep
    // returning -1.
    if (position_ >= data_.size() || data_[position_] == 0) return -1;
    blockLeft_ = data_[position_++];
  }
  if (position_ >= data_.size()) return -1;
  --blockLeft_;
  return data_[position_++];
}

int TPictureGIF::NextCode() {
  // Codes have at most 12 bits, so the buffer never holds more than 11 + 8 = 19 bits and cannot
  // overflow.
  while (bitsLeft_ < codeSize_) {
    int byte = NextByte();
    if (byte < 0) return -1;
    bitBuffer_ |= uint32_t(byte) << bitsLeft_;
    bitsLeft_ += 8;
  }
  int code = int(bitBuffer_ & ((1u << codeSize_) - 1));
  bitBuffer_ >>= codeSize_;
  bitsLeft_ -= codeSize_;
  return code;
}

bool TPictureGIF::Decode(TFile&, TPictureMEM& target) {
  std::vector<uint8_t> stack(kMaxCodes + 1), suffix(kMaxCodes + 1);
  std::vector<int> prefix(kMaxCodes + 1);
  const int clear = 1 << minimumCodeSize_, end = clear + 1, firstFree = clear + 2;
  codeSize_ = minimumCodeSize_ + 1;
  int limit = 1 << codeSize_, nextFree = firstFree;
  bool colorKey = target.GetTransparency() == eTransparencyColorKey;
  uint32_t key = uint32_t(target.GetTransparentColor());
  int32_t row = 0, column = 0, pass = 1;
  auto emit = [&](uint8_t index) {
    if (row < height_ && column < width_) {
      uint32_t c = palette_[index];
      uint8_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      target.WriteTexel(target.GetRow(row) + int64_t(column) * 4, r, g, b,
                        colorKey ? ColorKeyAlpha(r, g, b, key) : 255);
    }
    if (++column < width_) return;
    column = 0;
    if (!interlaced_) {
      ++row;
      return;
    }
    static constexpr int kStep[] = {0, 8, 8, 4, 2};
    static constexpr int kStart[] = {0, 0, 4, 2, 1};
    // Interlaced rows come in four passes. For a height of 5 the order is 0, 4, 2, 1, 3; short
    // pictures skip passes whose start lies below the last row.
    row += kStep[pass];
    while (row >= height_ && pass < 4) row = kStart[++pass];
  };
  int previous = -1, first = 0;
  for (int code; row < height_ && (code = NextCode()) >= 0 && code != end;) {
    if (code == clear) {
      codeSize_ = minimumCodeSize_ + 1;
      limit = 1 << codeSize_;
      nextFree = firstFree;
      do code = NextCode(); while (code == clear);
      if (code < 0 || code == end) break;
      // Right after a clear the table holds only single colours, so a larger code has nothing to
      // refer to and becomes 0.
      if (code >= nextFree) code = 0;
      previous = first = code;
      emit(uint8_t(code));
      continue;
    }
    if (previous < 0) previous = first = code < clear ? code : 0;  // stream without a clear
    int sp = 0, current = code;
    // The code may name the entry this very step is about to add. Its string is the previous one
    // followed by that string's own first colour, which goes on the stack first because the stack
    // is emptied in reverse.
    if (code >= nextFree) {
      stack[sp++] = uint8_t(first);
      current = previous;
    }
    while (current >= firstFree && sp < kMaxCodes) {
      stack[sp++] = suffix[current];
      current = prefix[current];
    }
    first = current & 0xFF;
    stack[sp++] = uint8_t(first);
    if (nextFree < limit) {
      prefix[nextFree] = previous;
      suffix[nextFree] = uint8_t(first);
      // With a minimum size of 8, codes start at 9 bits and grow to 10 once entry 511 is filled.
      // At 12 bits the width stays and the full table is used unchanged until the next clear.
      if (++nextFree >= limit && codeSize_ <= 11) {
        limit <<= 1;
        ++codeSize_;
      }
    }
    previous = code;
    while (sp > 0 && row < height_) emit(stack[--sp]);
  }
  return true;
}
