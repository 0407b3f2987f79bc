// Writing PNG files: paletted when a picture without alpha has fewer than 256 colours.
#include <png.h>

#include <unordered_map>

#include "assets/pictures/picturemem.h"
#include "assets/pictures/picturepng.h"
#include "assets/pictures/png_messages.h"
#include "base/file.h"
#include "base/log.h"

namespace {

// Writes a picture as a PNG, paletted if alpha is not wanted and the colours are few enough,
// otherwise in true colour. Save opens the file, checks the request and creates the libpng
// structures, and WriteImage does everything that can raise a libpng error. A failed write enters
// libpng's error handling and ends up at WriteImage's setjmp. Save then frees the structures and
// closes the file on success and failure alike.
void WriteToFile(png_structp png, png_bytep data, png_size_t count) {
  if (static_cast<wxFile*>(png_get_io_ptr(png))->Write(data, count) != count)
    png_error(png, "write failed");
}

// Must be passed even though it does nothing: given null, libpng falls back to flushing the io
// pointer as a C FILE, and here it is a wxFile.
void FlushNothing(png_structp) {}

// Everything libpng touches between setjmp and the end lives here, not on the unwound frame.
struct TPngOutput {
  // Borrowed from the caller of Save.
  const TPictureMEM* source = nullptr;
  int32_t width = 0, height = 0;
  bool alpha = false;
  std::vector<png_color> palette;
  std::vector<uint8_t> indices;  // one per texel when paletted
  std::vector<uint8_t> rows;     // up to 10 true-colour rows
  std::vector<png_bytep> rowPointers;
};

// Fills the palette and indices; false at the 256th distinct colour.
bool BuildPalette(TPngOutput& out) {
  std::unordered_map<uint32_t, uint8_t> seen;
  out.indices.resize(size_t(out.width) * size_t(out.height));
  size_t at = 0;
  for (int32_t y = 0; y < out.height; ++y) {
    const uint8_t* texel = out.source->GetRow(y);
    for (int32_t x = 0; x < out.width; ++x) {
      uint8_t r, g, b, a;
      texel = out.source->ReadTexel(texel, r, g, b, a);
      uint32_t rgb = r | g << 8 | b << 16;
      // The next index is the number of colours seen so far, which is also the position push_back
      // fills below. For a colour already known it goes unused. Alpha is ignored, so texels that
      // differ only in alpha share an entry.
      auto [it, added] = seen.emplace(rgb, uint8_t(seen.size() & 0xFF));
      if (added) {
        // The caller then writes true colour, which does not use the partly filled palette and
        // indices.
        if (seen.size() >= 256) return false;
        out.palette.push_back(png_color{r, g, b});
      }
      out.indices[at++] = it->second;
    }
  }
  return true;
}

bool WriteImage(png_structp png, png_infop info, TPngOutput& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_text texts[3] = {};
  texts[0] = {PNG_TEXT_COMPRESSION_NONE, const_cast<char*>("Title"), const_cast<char*>("Quenvaline"), 0, 0, nullptr, nullptr};
  texts[1] = {PNG_TEXT_COMPRESSION_NONE, const_cast<char*>("Author"), const_cast<char*>("Quenvaline"), 0, 0, nullptr, nullptr};
  texts[2] = {PNG_TEXT_COMPRESSION_zTXt, const_cast<char*>("Description"), const_cast<char*>("Saved by the Quenvaline player"), 0, 0, nullptr, nullptr};
  png_set_text(png, info, texts, 3);
  const TPictureMEM& source = *out.source;
  bool colorKey = source.GetTransparency() == eTransparencyColorKey;
  uint32_t key = uint32_t(source.GetTransparentColor());
  if (!out.alpha && BuildPalette(out)) {
    png_set_IHDR(png, info, png_uint_32(out.width), png_uint_32(out.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, out.palette.data(), int(out.palette.size()));
    if (colorKey) {
      // One entry per palette colour: libpng drops a chunk longer than the palette.
      png_byte alphas[256];
      std::fill(alphas, alphas + 256, png_byte(255));
      for (size_t i = 0; i < out.palette.size(); ++i) {
        const png_color& c = out.palette[i];
        // Only the low 24 bits of the key count. Palette colours are distinct, so the first match
        // is the only one.
        if (uint32_t(c.red | c.green << 8 | c.blue << 16) == (key & 0xFFFFFF)) {
          alphas[i] = 0;
          break;
        }
      }
      png_set_tRNS(png, info, alphas, int(out.palette.size()), nullptr);
    }
    png_write_info(png, info);
    for (int32_t y = 0; y < out.height; ++y)
      png_write_row(png, out.indices.data() + size_t(y) * size_t(out.width));
    png_write_end(png, info);
    return true;
  }
  // If alpha is requested but the source has three bytes per texel, the file still gets four
  // channels, with alpha 255.
  bool withAlpha = out.alpha && source.GetBytesPerTexel() == 4;
  int channels = out.alpha ? 4 : 3;
  png_set_IHDR(png, info, png_uint_32(out.width), png_uint_32(out.height), 8,
               out.alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colorKey) {
    png_color_16 trans = {};
    trans.red = png_uint_16(key & 0xFF);
    trans.green = png_uint_16((key >> 8) & 0xFF);
    trans.blue = png_uint_16((key >> 16) & 0xFF);
    // For RGB files this chunk names a single colour that viewers treat as transparent, so the
    // texels need no alpha.
    png_set_tRNS(png, info, nullptr, 0, &trans);
  }
  png_write_info(png, info);
  size_t rowBytes = size_t(out.width) * size_t(channels);
  // Sized once before the loop, because rowPointers point into this storage and it is reused for
  // each group of rows.
  out.rows.resize(rowBytes * 10);
  out.rowPointers.resize(10);
  for (int32_t y = 0; y < out.height; y += 10) {
    // The last group may be shorter: a height of 25 gives 10, 10 and 5.
    int32_t count = std::min(10, out.height - y);
    for (int32_t i = 0; i < count; ++i) {
      // Fetching rows by number puts a bottom-up buffer into the file top row first.
      const uint8_t* texel = source.GetRow(y + i);
      uint8_t* to = out.rows.data() + size_t(i) * rowBytes;
      out.rowPointers[size_t(i)] = to;
      for (int32_t x = 0; x < out.width; ++x) {
        uint8_t r, g, b, a;
        texel = source.ReadTexel(texel, r, g, b, a);
        *to++ = r, *to++ = g, *to++ = b;
        if (out.alpha) *to++ = withAlpha ? a : 255;
      }
    }
    png_write_rows(png, out.rowPointers.data(), png_uint_32(count));
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool TPicturePNG::Save(const TString& path, const TPictureMEM& source, int32_t width,
                       int32_t height, int, bool alpha) {
  wxFile file;
  png_structp png = nullptr;
  png_infop info = nullptr;
  if (file.Open(path, L"wb"))
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (png) info = png_create_info_struct(png);
  // A null info also stands for a file that did not open or a write structure that was not
  // created. Width and height may be smaller than the buffer, in which case its top left part is
  // saved.
  if (!info || !source.GetPixels() || width > source.GetBufferWidth() ||
      height > source.GetBufferHeight() || width <= 0 || height <= 0) {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (gLogLevel >= 1) LogMessage(1, L"Error writing png-file %s", path.c_str());
    return false;
  }
  png_set_write_fn(png, &file, WriteToFile, FlushNothing);
  TPngOutput out;
  out.source = &source;
  out.width = width;
  out.height = height;
  out.alpha = alpha;
  bool ok = WriteImage(png, info, out);
  png_destroy_write_struct(&png, &info);
  // Close comes first in the expression, so the file is closed after a failed write too, and a
  // failing close makes the save fail.
  return file.Close() == 0 && ok;
}
