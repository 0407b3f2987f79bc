// Atlas pages and sprites: uploaded pictures split into parts, each part a rectangle of a page.
#pragma once

#include "base/tstring.h"
#include "graphics/atlashost.h"
#include "graphics/rectpacker.h"

#include <cstdint>
#include <memory>
#include <vector>

class TFramebuffer;
class TTexture;

/// The texture of a page with the size and format it was created with.
struct TAtlasTexture {
  std::unique_ptr<TTexture> texture;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerTexel = 0;
  TAtlasTexture();
  ~TAtlasTexture();
};

enum : uint8_t {
  kBorderLeft = 1,
  kBorderRight = 2,
  kBorderAbove = 4,
  kBorderBelow = 8,
};

struct TAtlasPart {
  /// Picture pixels as handed to the upload; right and bottom exclusive.
  int32_t sourceLeft = 0;
  int32_t sourceTop = 0;
  int32_t sourceRight = 0;
  int32_t sourceBottom = 0;
  float pageX = 0;
  float pageY = 0;
  /// The area held in the page's packer; right and bottom inclusive.
  int32_t pageLeft = 0;
  int32_t pageTop = 0;
  int32_t pageRight = 0;
  int32_t pageBottom = 0;
  /// -1: in no page; the colour texture of ownFramebuffer is drawn instead.
  int32_t pageIndex = -1;
  TFramebuffer* ownFramebuffer = nullptr;
  /// Sides that carry one seam column or row of the neighbouring part.
  uint8_t borderFlags = 0;
};

struct TAtlasPage {
  /// Null marks a free slot that the next dedicated page reuses.
  std::unique_ptr<TAtlasTexture> texture;
  float width = 0;
  float height = 0;
  /// Texels that placements have claimed.
  int32_t usedArea = 0;
  int32_t bytesPerTexel = 4;
  TRectPacker packer;

  TAtlasPage(int32_t width, int32_t height);
  float FillRatio() const { return static_cast<float>(usedArea) / (width * height); }
};

class TAtlasSprite {
public:
  TAtlasSprite();
  ~TAtlasSprite();
  TAtlasSprite(const TAtlasSprite&) = delete;
  TAtlasSprite& operator=(const TAtlasSprite&) = delete;

  void AddRef() { ++refCount_; }
  /// Frees nothing: whoever sees the count reach 0 asks the renderer to free the sprite.
  void Release() { --refCount_; }
  int32_t GetRefCount() const { return refCount_; }
  int32_t GetMemorySize() const { return memorySize; }
  void AddPart(const TAtlasPart& part) { parts.push_back(std::make_unique<TAtlasPart>(part)); }

  /// Bytes of texture memory the parts hold.
  int32_t memorySize = 0;
  std::vector<std::unique_ptr<TAtlasPart>> parts;
  /// The picture's transparency mask for hit tests, rows of maskRowBytes.
  std::unique_ptr<uint8_t[]> mask;
  int32_t maskRowBytes = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t topBand = 0;
  int32_t leftBand = 0;
  uint32_t bandColour = 0;

private:
  int32_t refCount_ = 1;
};

/// The atlas's one set of pages and live sprites (main thread).
struct TAtlasState {
  /// A page's index here is its page index; records stay until the renderer goes.
  std::vector<std::unique_ptr<TAtlasPage>> pages;
  std::vector<TAtlasSprite*> sprites;
  /// The back end's maximum texture size once the renderer has resources.
  int32_t pageSize = 2048;
};
extern TAtlasState gAtlas;

const std::vector<std::unique_ptr<TAtlasPage>>& GetAtlasPages();
int GetAtlasPageCount();

enum { kUploadNoTrim = 1 };

/// Places 4- or 3-byte rows of width pixels in pages and appends the parts; the caller then
/// copies each part's source pixels into its page. False leaves the sprite without parts.
bool UploadToAtlas(TAtlasHost& host, int width, int height, int bytesPerPixel,
                   TAtlasSprite& sprite, int flags, const uint8_t* pixels);
/// Reserves a page for a picture that is drawn into later; pageIndex -1 when that fails.
TAtlasPart AllocateAtlasPart(TAtlasHost& host, int width, int height, int bytesPerTexel);
/// Gives every part's area back and deletes the sprite.
void ReleaseAtlasSprite(TAtlasHost& host, TAtlasSprite* sprite);
int32_t GetAtlasSpriteMemory(const TAtlasSprite& sprite);
/// The four numbers come back as the opaque rectangle; left and top must be 0 on entry.
void TrimTransparentBorder(int& left, int& top, int& width, int& height, const uint8_t* pixels);
void TrimTransparentBorderInRect(int& left, int& top, int& width, int& height, int sheetWidth,
                                 int rectY, int rectX, const uint8_t* pixels);
/// Appends the five texture statistics lines.
void GetAtlasStatistics(std::vector<TString>& lines);
