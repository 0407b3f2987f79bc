// A shader's texture picture is a picture like any other: loaded through the sprite cache and
// uploaded to the atlas, or wrapping a render target.
#include "app/services/shader_pictures.h"

#include "assets/pictures/pictureio.h"
#include "base/tstring.h"
#include "graphics/atlas.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/shaderpicture.h"

#include <memory>

namespace {

class TPlayerShaderPicture : public TShaderPicture {
public:
  void LoadFile(const std::string& path) override { picture_.LoadFile(FromUTF8(path.c_str()), eLoadUpload); }
  // Clear rather than only the texture: a path that failed may load once it is given again.
  void ReleaseTexture() override { picture_.Clear(); }
  void SetFramebuffer(TFramebuffer* framebuffer) override {
    if (framebuffer) picture_.WrapTexture(framebuffer, framebuffer->GetWidth(), framebuffer->GetHeight());
  }
  TFramebuffer* GetPartFramebuffer() override {
    const TAtlasPart* part = FirstPart();
    return part ? part->ownFramebuffer : nullptr;
  }
  TTexture* GetPartTexture() override {
    const TAtlasPart* part = FirstPart();
    if (!part || part->pageIndex < 0) return nullptr;
    const auto& pages = GetAtlasPages();
    if (static_cast<size_t>(part->pageIndex) >= pages.size()) return nullptr;
    const TAtlasPage* page = pages[part->pageIndex].get();
    return page && page->texture ? page->texture->texture.get() : nullptr;
  }

private:
  const TAtlasPart* FirstPart() const {
    const TAtlasSprite* sprite = picture_.GetAtlasSprite();
    return sprite && !sprite->parts.empty() ? sprite->parts.front().get() : nullptr;
  }

  TPictureIO picture_;
};

std::unique_ptr<TShaderPicture> MakePlayerShaderPicture() { return std::make_unique<TPlayerShaderPicture>(); }

}  // namespace

void InstallShaderPictures() { SetShaderPictureFactory(MakePlayerShaderPicture); }
void UninstallShaderPictures() { SetShaderPictureFactory(nullptr); }
