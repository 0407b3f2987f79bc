// What the atlas and the sprite cache need of the renderer, so both work without one in tests
// and tools.
#pragma once

struct TAtlasPage;
class TAtlasSprite;

/// Page textures of exactly the size asked.
class TAtlasHost {
public:
  /// False, leaving the page's texture null, for other than 3 or 4 bytes per texel.
  virtual bool CreatePageTexture(int width, int height, int bytesPerTexel, TAtlasPage& page) = 0;
  virtual void DestroyPageTexture(TAtlasPage& page) = 0;
  virtual bool HasPreallocatedPages() const = 0;

protected:
  ~TAtlasHost() = default;
};

class TSpriteCacheHost {
public:
  /// Gives the sprite's texture areas back and deletes it.
  virtual void FreeAtlasSprite(TAtlasSprite* sprite) = 0;
  /// Empties the packer of every page.
  virtual void ResetPagePackers() = 0;

protected:
  ~TSpriteCacheHost() = default;
};
