// PNG reading and writing with libpng.
#include "assets/pictures/picturepng.h"

#include <png.h>

#include <cstring>

#include "assets/pictures/picturemem.h"
#include "assets/pictures/png_messages.h"
#include "assets/pictures/protectedheader.h"
#include "files/filestream.h"

namespace {

// Reads PNG data from a file or from memory through one callback and turns it into four-byte
// texels. Reading the header sets up libpng and its conversions and keeps that state open;
// decoding then reads the rows, applies colour key or alpha, and closes it. Each decode therefore
// needs a header read before it, and the file or memory must stay valid in between. Errors inside
// libpng jump back to the setjmp of the function that is currently reading.
void ReadFromInput(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<TPicturePNG::Input*>(png_get_io_ptr(png));
  size_t got = 0;
  if (in->file) {
    got = size_t(in->file->Read(out, long(count)));
    DecipherProtectedHeader(*in->file, out, in->position, int64_t(got));
  } else if (uint64_t(in->position) < in->size) {
    got = std::min(count, in->size - size_t(in->position));
    std::memcpy(out, in->data + in->position, got);
  }
  in->position += int64_t(got);
  if (got < count) png_error(png, "file ends early");
}

// Scales all three colours alike, so channel order does not matter: 200 under alpha 128 becomes
// 100.
void Premultiply(uint8_t* texel) {
  unsigned a = texel[3];
  texel[0] = uint8_t(texel[0] * a / 255);
  texel[1] = uint8_t(texel[1] * a / 255);
  texel[2] = uint8_t(texel[2] * a / 255);
}

}  // namespace

bool TPicturePNG::ReadHeader(TFile& file, int32_t* width, int32_t* height) {
  // Frees the state of an earlier read, whose pointers ReadInfo would otherwise overwrite.
  Close();
  // The callback counts its position from 0, and deciphering relies on that count matching the
  // file offset.
  if (!file.Seek(0, 0)) return false;
  input_ = Input{};
  input_.file = &file;
  return ReadInfo(width, height);
}

bool TPicturePNG::ReadHeaderFromMemory(const uint8_t* data, size_t size, int32_t* width,
                                       int32_t* height) {
  Close();
  input_ = Input{};
  input_.data = data;
  input_.size = size;
  return ReadInfo(width, height);
}

bool TPicturePNG::ReadInfo(int32_t* width, int32_t* height) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  png_ = png;
  info_ = info;
  if (!info) return Close(), false;
  // From here on a libpng error lands on this line with a nonzero value, and Close frees both
  // structures.
  if (setjmp(png_jmpbuf(png))) return Close(), false;
  png_set_read_fn(png, &input_, ReadFromInput);
  png_read_info(png, info);
  png_uint_32 w, h;
  png_get_IHDR(png, info, &w, &h, &bitDepth_, &colorType_, &interlaceType_, nullptr, nullptr);
  // Together these conversions bring every PNG colour type to 8-bit RGB or RGBA, so decoding meets
  // only 3 or 4 bytes per texel.
  if (bitDepth_ == 16) png_set_strip_16(png);
  if (bitDepth_ < 8) png_set_packing(png);
  if (colorType_ == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if ((colorType_ & PNG_COLOR_MASK_COLOR) == 0) {
    if (bitDepth_ < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  passes_ = interlaceType_ != PNG_INTERLACE_NONE ? png_set_interlace_handling(png) : 1;
  // Has to follow the conversions, as the depth and channel count read next should describe the
  // converted rows.
  png_read_update_info(png, info);
  bitsPerPixel_ = png_get_bit_depth(png, info) * png_get_channels(png, info);
  width_ = int32_t(w);
  height_ = int32_t(h);
  *width = width_;
  *height = height_;
  return true;
}

bool TPicturePNG::Decode(TFile&, TPictureMEM& target) { return ReadPixels(target, false); }

bool TPicturePNG::DecodeFromMemory(TPictureMEM& target) { return ReadPixels(target, true); }

bool TPicturePNG::ReadRowsGuarded() {
  auto png = static_cast<png_structp>(png_);
  // This replaces the jump target set in ReadInfo, whose frame is gone by now. The row buffers are
  // members, so they survive a jump.
  if (setjmp(png_jmpbuf(png))) return false;
  // Each interlace pass goes over all rows again and adds to what earlier passes left, so the
  // whole picture stays in memory. A height of 25 is read as 10, 10 and 5 rows.
  for (int pass = 0; pass < passes_; ++pass)
    for (int32_t y = 0; y < height_; y += 10)
      png_read_rows(png, rows_.data() + y, nullptr, png_uint_32(std::min(10, height_ - y)));
  png_read_end(png, nullptr);
  return true;
}

bool TPicturePNG::ReadPixels(TPictureMEM& target, bool fromMemory) {
  if (!png_ || target.GetBufferWidth() != width_ || target.GetBufferHeight() != height_ ||
      target.GetBytesPerTexel() != 4)
    return false;
  const int bytes = bitsPerPixel_ / 8;
  // 32-bit rows land in the picture itself and are fixed up there.
  bool direct = bytes == 4 && target.IsRgbOrder();
  rows_.resize(size_t(height_));
  // Three-byte rows, or a target with blue first, go through scratch memory and are converted
  // afterwards.
  if (!direct) scratch_.resize(size_t(width_) * size_t(bytes) * size_t(height_));
  for (int32_t y = 0; y < height_; ++y)
    rows_[size_t(y)] = direct ? target.GetRow(y) : scratch_.data() + size_t(y) * width_ * bytes;
  bool ok = ReadRowsGuarded();
  if (ok) {
    int32_t mode = target.GetTransparency();
    uint32_t key = uint32_t(target.GetTransparentColor());
    // Keyed texels too: drawn premultiplied, a key colour kept under alpha 0 would still add itself.
    bool premultiply = !fromMemory && (mode == eTransparencyAlpha || mode == eTransparencyColorKey) &&
                       target.GetPremultiplyAlpha();
    for (int32_t y = 0; y < height_; ++y) {
      uint8_t* from = rows_[size_t(y)];
      uint8_t* to = target.GetRow(y);
      for (int32_t x = 0; x < width_; ++x, from += bytes) {
        // In the direct case source and target are the same texel, so it is read completely before
        // being written.
        uint8_t r = from[0], g = from[1], b = from[2], a = bytes == 4 ? from[3] : 255;
        // The key decides alone here; alpha from the file is discarded.
        if (mode == eTransparencyColorKey) a = ColorKeyAlpha(r, g, b, key);
        else if (fromMemory && mode == eTransparencyAlpha && a == 0) r = g = b = 0;
        to = target.WriteTexel(to, r, g, b, a);
        // WriteTexel has already moved on, so the texel just written lies 4 bytes back.
        if (premultiply) Premultiply(to - 4);
      }
    }
  }
  // The rows can be read only once, so the state goes on failure as well.
  Close();
  rows_.clear();
  scratch_.clear();
  return ok;
}

bool TPicturePNG::Close() {
  if (!png_) return true;
  auto png = static_cast<png_structp>(png_);
  auto info = static_cast<png_infop>(info_);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  // Clearing both makes a repeated Close harmless, such as the one in the destructor.
  png_ = info_ = nullptr;
  return true;
}
