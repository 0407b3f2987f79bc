// Decoding a system's images and packing them into one texture.
#include "assets/particles/particle_images.h"

#include "assets/particles/particles.h"
#include "assets/pictures/pictureio.h"
#include "base/filename.h"
#include "base/log.h"
#include "base/process_registries.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/rectpacker.h"

#include <memory>

namespace {

// Decodes a system's pictures, packs them into one square sheet and describes each as a frame in
// texture coordinates. LoadParticleImages drives the work: it keeps the pictures that decode, gets
// their places from PackParticleImages, copies the pixels with CopyPixels and uploads the sheet.
// PackParticleImages repeats PackInto with a doubled side until everything fits or the limit is
// reached. This flag is read when a texture is created, so a change affects later loads only.
bool gNearestFilter = false;
const TProcessRegistry kNearestFilterRegistry(L"particle nearest filter", [] { gNearestFilter = false; });

/// The texture sizes tried before giving up, whatever the back end allows.
constexpr int kLargestSide = 16384;

// Tries one side length with a fresh packer and stops at the first size without room. That size
// and those after it keep (-1, -1), while earlier places stay filled in.
bool PackInto(int side, const std::vector<TSize>& sizes, std::vector<TPoint>& places) {
  TRectPacker packer(side, side, false);
  places.assign(sizes.size(), TPoint(-1, -1));
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].width <= 0) continue;
    int score1 = 0, score2 = 0;
    // The extra pixel leaves a transparent column and row beside each image, so filtering at its
    // edge does not pick up a neighbour.
    const TRect place = packer.FindPositionBottomLeft(sizes[i].width + 1, sizes[i].height + 1, score1, score2);
    if (place.width == 0 || place.height == 0) return false;
    packer.PlaceRect(place);
    places[i] = TPoint(place.x, place.y);
  }
  return true;
}

/// RGBA rows from the top, whatever order and depth the picture was decoded in.
void CopyPixels(const TPictureIO& picture, const TPoint& place, int side, std::vector<uint8_t>& sheet) {
  for (int32_t y = 0; y < picture.GetBufferHeight(); ++y) {
    const uint8_t* texel = picture.GetRow(y);
    if (!texel) continue;
    // With side 128 and place (10, 2), row 0 starts at byte (2 * 128 + 10) * 4 = 1064.
    uint8_t* out = &sheet[(static_cast<size_t>(place.y + y) * side + place.x) * 4];
    for (int32_t x = 0; x < picture.GetBufferWidth(); ++x, out += 4) texel = picture.ReadTexel(texel, out[0], out[1], out[2], out[3]);
  }
}

}  // namespace

void SetParticleNearestFilter(bool nearest) { gNearestFilter = nearest; }

int PackParticleImages(const std::vector<TSize>& sizes, int maxSide, std::vector<TPoint>& places) {
  // Images too large for any texture are set to 0 by 0 in this copy, so PackInto passes over them
  // instead of failing at every side.
  std::vector<TSize> fitting = sizes;
  for (TSize& size : fitting)
    if (size.width + 1 > maxSide || size.height + 1 > maxSide) size = TSize(0, 0);
  bool any = false;
  for (const TSize& size : fitting) any = any || size.width > 0;
  // With nothing to place, PackInto would succeed at once and an empty texture would be made.
  if (!any) {
    places.assign(sizes.size(), TPoint(-1, -1));
    return 0;
  }
  int side = 128;
  while (!PackInto(side, fitting, places) && side < maxSide) side *= 2;
  return side;
}

void LoadParticleImages(TParticles& particles, const std::vector<std::string>& paths) {
  std::vector<std::unique_ptr<TPictureIO>> pictures;
  std::vector<TSize> sizes;
  for (const std::string& path : paths) {
    auto picture = std::make_unique<TPictureIO>();
    picture->SetNoTrim(true);
    wxFileName name;
    name.AssignUTF8(path);
    name.NormalizeSeparators();
    if (!picture->LoadFile(name, eLoadDecodeOnly) || picture->GetBufferWidth() <= 0 || picture->GetBufferHeight() <= 0) continue;
    // sizes and pictures grow together, so one index serves both, and places as well.
    sizes.emplace_back(picture->GetBufferWidth(), picture->GetBufferHeight());
    pictures.push_back(std::move(picture));
  }
  particles.frames.clear();
  if (pictures.empty()) {
    if (paths.size() == 1) particles.frames.emplace_back();
    return;
  }
  const int maxSide = gGraphicsSubSystem ? std::min(gGraphicsSubSystem->GetMaxTextureSize(), kLargestSide) : kLargestSide;
  std::vector<TPoint> places;
  const int side = PackParticleImages(sizes, maxSide, places);
  if (side == 0) return;
  std::vector<uint8_t> sheet(static_cast<size_t>(side) * side * 4, 0);
  const float scale = 1.0f / static_cast<float>(side);
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (places[i].x < 0) {
      if (gLogLevel >= kLogWarning)
        LogMessage(kLogWarning, L"particle image %s does not fit into a texture", FromUTF8(paths[i]).c_str());
      continue;
    }
    CopyPixels(*pictures[i], places[i], side, sheet);
    TParticleFrame frame;
    frame.uMin = static_cast<float>(places[i].x) * scale;
    frame.vMin = static_cast<float>(places[i].y) * scale;
    frame.uSize = static_cast<float>(sizes[i].width) * scale;
    frame.vSize = static_cast<float>(sizes[i].height) * scale;
    frame.aspect = static_cast<float>(sizes[i].height) / static_cast<float>(sizes[i].width);
    // Only placed pictures get a frame, so frame numbers close up over images that were left out.
    particles.frames.push_back(frame);
  }
  // Without a graphics system the frames are still set, so NextImage can go round them.
  if (!gGraphicsSubSystem) return;
  std::unique_ptr<TTexture> texture(gGraphicsSubSystem->CreateTexture());
  if (!texture) return;
  texture->Create(gNearestFilter, gNearestFilter, 0, 1, 4, side, side);
  texture->Upload(sheet.data());
  particles.SetTexture(std::move(texture));
}
