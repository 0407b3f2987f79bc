// The factory of shader pictures that the visual assets install, and the programs' picture lists.
#include "graphics/shaderpicture.h"

namespace {
TShaderPictureFactory gShaderPictureFactory = nullptr;
}

void SetShaderPictureFactory(TShaderPictureFactory factory) { gShaderPictureFactory = factory; }
TShaderPictureFactory GetShaderPictureFactory() { return gShaderPictureFactory; }

TShaderPicture* ReuseShaderPicture(TShaderPictureList& list, int32_t key) {
  for (auto& [entryKey, picture] : list)
    if (entryKey == key) {
      picture->ReleaseTexture();
      return picture.get();
    }
  std::unique_ptr<TShaderPicture> picture = gShaderPictureFactory ? gShaderPictureFactory() : nullptr;
  if (!picture) return nullptr;
  list.emplace_back(key, std::move(picture));
  return list.back().second.get();
}
