// Writing WebP files with libwebp's encoder.
#include <webp/encode.h>

#include "assets/pictures/picturemem.h"
#include "assets/pictures/picturewebp.h"
#include "base/file.h"
#include "base/log.h"

namespace {

// Encodes a picture as lossy WebP and writes the output to a file as libwebp produces it. Save
// gathers the texels into a packed RGBA buffer and imports that; WebPEncode then calls
// WriteToFile, which finds the open file in custom_ptr. A short write returns 0, which makes
// libwebp stop encoding.
int WriteToFile(const uint8_t* data, size_t size, const WebPPicture* picture) {
  return static_cast<wxFile*>(picture->custom_ptr)->Write(data, size) == size;
}

}  // namespace

bool TPictureWebP::Save(const TString& path, const TPictureMEM& source, int32_t width,
                        int32_t height, int, bool) {
  wxFile file;
  if (!file.Open(path, L"wb")) {
    if (gLogLevel >= 1) LogMessage(1, L"Could not create png-file %s", path.c_str());
    return false;
  }
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return false;
  // An area smaller than the buffer is allowed and takes the first texels of the first rows; a
  // larger one would read past them.
  if (!source.GetPixels() || width <= 0 || height <= 0 || width > source.GetBufferWidth() ||
      height > source.GetBufferHeight())
    return false;
  config.quality = 85;
  config.filter_strength = 20;
  config.alpha_quality = 85;
  config.use_sharp_yuv = 1;
  // Texels in RGBA byte order, top row first, whatever the buffer's own layout.
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  uint8_t* to = rgba.data();
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* texel = source.GetRow(y);
    for (int32_t x = 0; x < width; ++x, to += 4) texel = source.ReadTexel(texel, to[0], to[1], to[2], to[3]);
  }
  // Keeps the imported samples as ARGB, so the conversion to YUV happens in WebPEncode, where
  // use_sharp_yuv applies.
  picture.use_argb = 1;
  picture.width = width;
  picture.height = height;
  picture.writer = WriteToFile;
  picture.custom_ptr = &file;
  bool ok = WebPPictureImportRGBA(&picture, rgba.data(), width * 4) && WebPEncode(&config, &picture);
  WebPPictureFree(&picture);
  // Close stands first so that it runs even when encoding failed.
  return file.Close() == 0 && ok;
}
