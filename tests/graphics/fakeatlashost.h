// An atlas host without a GPU: page textures are records of their size, and a format other than
// 3 or 4 bytes per texel fails as on a real back end.
#pragma once

#include "graphics/atlas.h"
#include "graphics/spritecache.h"

#include <gtest/gtest.h>

class TFakeAtlasHost : public TAtlasHost, public TSpriteCacheHost {
public:
  bool CreatePageTexture(int width, int height, int bytesPerTexel, TAtlasPage& page) override {
    if (bytesPerTexel != 3 && bytesPerTexel != 4) return false;
    page.texture = std::make_unique<TAtlasTexture>();
    page.texture->width = width;
    page.texture->height = height;
    page.texture->bytesPerTexel = bytesPerTexel;
    ++created;
    return true;
  }
  void DestroyPageTexture(TAtlasPage& page) override {
    page.texture.reset();
    ++destroyed;
  }
  bool HasPreallocatedPages() const override { return false; }
  void FreeAtlasSprite(TAtlasSprite* sprite) override {
    ++freed;
    ReleaseAtlasSprite(*this, sprite);
  }
  void ResetPagePackers() override {
    for (auto& page : gAtlas.pages) page->packer.Clear();
  }

  int created = 0;
  int destroyed = 0;
  int freed = 0;
};

/// Leaves the atlas's page and sprite lists empty for the next test.
class AtlasTest : public ::testing::Test {
protected:
  void SetUp() override { gAtlas = TAtlasState(); }
  void TearDown() override {
    while (!gAtlas.sprites.empty()) ReleaseAtlasSprite(host_, gAtlas.sprites.back());
    gAtlas = TAtlasState();
  }
  TFakeAtlasHost host_;
};
