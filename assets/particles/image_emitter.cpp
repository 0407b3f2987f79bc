// The image emitter's spawn points: the opaque pixels of its picture.
#include "assets/particles/emitter.h"

#include "assets/pictures/pictureio.h"
#include "base/filename.h"

// Decodes a picture and records a spawn point, in pixels, for each texel whose alpha is at least
// 128. For kColor the packed texel goes into pointColors at the same time, so one index serves
// both lists. Points and sizes are cleared first, so a picture that fails to load leaves none
// behind.
void ImageEmitter::LoadImage(const std::string& path, int type) {
  imagePath = path;
  imageType = type;
  spawnPoints.clear();
  pointColors.clear();
  imageWidth = imageHeight = 0;
  TPictureIO picture;
  wxFileName name;
  name.AssignUTF8(path);
  name.NormalizeSeparators();
  if (!picture.LoadFile(name, eLoadDecodeOnly)) return;
  imageWidth = picture.GetBufferWidth();
  imageHeight = picture.GetBufferHeight();
  for (int32_t y = 0; y < imageHeight; ++y) {
    const uint8_t* texel = picture.GetRow(y);
    if (!texel) continue;
    for (int32_t x = 0; x < imageWidth; ++x) {
      uint8_t r = 0, g = 0, b = 0, a = 0;
      // ReadTexel returns the place of the following texel, so it has to run before the alpha test
      // skips this one.
      texel = picture.ReadTexel(texel, r, g, b, a);
      if (a < 128) continue;
      spawnPoints.emplace_back(static_cast<float>(x), static_cast<float>(y));
      if (imageType == kColor)
        pointColors.push_back(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24);
    }
  }
}
