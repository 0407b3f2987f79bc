// JPEG decoding through libturbojpeg.
#include "assets/pictures/jpegdecoder.h"

#include <turbojpeg.h>

#include "base/file.h"

namespace {

// Reads JPEG headers and decodes pixels, with a fresh libturbojpeg handle for each call that the
// destructor frees on every return path. The file variant gathers the bytes and hands them to the
// memory variant, so both share one set of checks.
struct TDecompressor {
  tjhandle handle = tjInitDecompress();
  ~TDecompressor() {
    if (handle) tjDestroy(handle);
  }
};

}  // namespace

bool JpegReadInfo(const uint8_t* data, size_t size, TJpegInfo& info) {
  TDecompressor d;
  int width, height, subsampling, colorspace;
  if (!d.handle || size == 0 ||
      tjDecompressHeader3(d.handle, data, static_cast<unsigned long>(size), &width, &height,
                          &subsampling, &colorspace) != 0)
    return false;
  // Reached only after the header was parsed, so a failed call leaves the caller's info untouched.
  info.width = width;
  info.height = height;
  info.components = colorspace == TJCS_GRAY ? 1 : (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) ? 4 : 3;
  return true;
}

bool JpegReadInfo(wxFile& file, TJpegInfo& info) {
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  for (size_t got; (got = file.Read(chunk, sizeof chunk)) > 0;) data.insert(data.end(), chunk, chunk + got);
  return JpegReadInfo(data.data(), data.size(), info);
}

bool JpegDecompressInto(const uint8_t* data, size_t size, int components, uint8_t* pixels,
                        int32_t width, int32_t height, size_t pitch) {
  // TJPF_RGB is 0, a valid format, so the mark for an unsupported component count has to be
  // negative.
  int format = components == 1 ? TJPF_GRAY : components == 3 ? TJPF_RGB : components == 4 ? TJPF_RGBA : -1;
  TDecompressor d;
  if (format < 0 || !d.handle || !pixels) return false;
  // The decoder writes 255 into the fourth byte of RGBA texels.
  return tjDecompress2(d.handle, data, static_cast<unsigned long>(size), pixels, width, int(pitch),
                       height, format, 0) == 0;
}
