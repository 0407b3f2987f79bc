// SVG through SDL_image's rasteriser.
#include "assets/pictures/picturesvg.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "assets/pictures/picturemem.h"
#include "assets/pictures/svgsize.h"
#include "files/filestream.h"

namespace {

// A rasterised surface in RGBA byte order, or null.
SDL_Surface* Rasterise(std::vector<uint8_t>& text, int width, int height) {
  // The stream reads the vector in place, so text must not change until SDL_RWclose.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
  if (!rw) return nullptr;
  // A width of 0 asks for the document's own size; ReadHeader uses that to measure.
  SDL_Surface* surface = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  if (!surface) return nullptr;
  // On a little-endian machine this packed format lies in memory as R, G, B, A, the order in which
  // Decode reads the bytes.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(surface);
  return rgba;
}

}  // namespace

bool TPictureSVG::ReadHeader(TFile& file, int32_t* width, int32_t* height) {
  if (!ReadWholeFile(file, text_) || text_.empty()) return false;
  // Rasterised for its size, a document of 20000 x 20000 took 1.6 GB before the picture's
  // limit could refuse it: the size the document declares comes first.
  TSvgSize declared;
  if (!ReadSvgDeclaredSize(std::string_view(reinterpret_cast<const char*>(text_.data()), text_.size()), declared))
    return false;
  text_.push_back(0);
  if (declared.width != 0 && declared.height != 0) {
    const double side = std::max(declared.width, declared.height);
    // The smaller side must be above zero and the larger within the limit. A declared 100.2 x 50
    // passes and becomes 101 x 50.
    if (!(std::min(declared.width, declared.height) > 0) || !(side <= kMaxPictureSide)) return false;
    *width = int32_t(std::ceil(declared.width));
    *height = int32_t(std::ceil(declared.height));
    return true;
  }
  // With either side undeclared, the document is rasterised once just to measure it. The surface
  // is dropped, and Decode rasterises again at the buffer's size.
  SDL_Surface* surface = Rasterise(text_, 0, 0);
  if (!surface) return false;
  *width = surface->w;
  *height = surface->h;
  SDL_FreeSurface(surface);
  return true;
}

// Works from the text that ReadHeader kept, not from the file, so ReadHeader must have succeeded
// first and Close must not have run yet.
bool TPictureSVG::Decode(TFile&, TPictureMEM& target) {
  int32_t width = target.GetBufferWidth(), height = target.GetBufferHeight();
  if (text_.empty() || target.GetBytesPerTexel() != 4 || width <= 0 || height <= 0) return false;
  SDL_Surface* surface = Rasterise(text_, width, height);
  if (!surface) return false;
  // The loop trusts width and height for both buffers, so a surface of another size is refused.
  // The lock comes last in the condition, so ok also tells whether there is a lock to undo.
  bool ok = surface->w == width && surface->h == height && !SDL_LockSurface(surface);
  for (int32_t y = 0; ok && y < height; ++y) {
    // Rows are found through pitch, as a surface row may be longer than width * 4 bytes.
    const uint8_t* from = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
    uint8_t* to = target.GetRow(y);
    // Always premultiplied.
    for (int32_t x = 0; x < width; ++x, from += 4) {
      unsigned a = from[3];
      // A red of 200 at alpha 128 is stored as 200 * 128 / 255 = 100.
      to = target.WriteTexel(to, uint8_t(from[0] * a / 255), uint8_t(from[1] * a / 255),
                             uint8_t(from[2] * a / 255), uint8_t(a));
    }
  }
  if (ok) SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return ok;
}

bool TPictureSVG::Close() {
  text_.clear();
  text_.shrink_to_fit();
  return true;
}
