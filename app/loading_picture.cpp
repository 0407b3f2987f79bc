// Loading-screen pictures go onto the atlas once and are drawn through the renderer.
#include "app/loading_picture.h"

#include "app/atlas_draw.h"
#include "assets/pictures/pictureio.h"
#include "base/log.h"

TLoadingPicture::TLoadingPicture() : picture_(std::make_unique<TPictureIO>()) {}

TLoadingPicture::~TLoadingPicture() { Forget(); }

int TLoadingPicture::GetWidth() const { return picture_->GetWidth(); }

int TLoadingPicture::GetHeight() const { return picture_->GetHeight(); }

void TLoadingPicture::Forget() {
  ReleaseRendererSprite(sprite_);
  sprite_ = nullptr;
}

void TLoadingPicture::Load(const TString& path) {
  Forget();
  picture_ = std::make_unique<TPictureIO>();
  picture_->GetPath() = TCharString(path.c_str());
  if (path.empty() || !picture_->LoadFile(path, eLoadDecodeOnly)) picture_->SetSize(0, 0);
}

void TLoadingPicture::DrawPart(const TRect& source) {
  if (source.width <= 0 || source.height <= 0 || !picture_->GetPixels()) return;
  if (!sprite_) {
    if (!picture_->IsRgbOrder() || picture_->IsBottomUp()) {
      if (gLogLevel >= kLogWarning)
        LogMessage(kLogWarning, L"Loading picture %s has a pixel layout that cannot be shown",
                   picture_->GetPath().ToWide().c_str());
      return;
    }
    sprite_ = UploadToRenderer(picture_->GetPixels(), picture_->GetBufferWidth(), picture_->GetBufferHeight(),
                               picture_->GetBytesPerTexel(), picture_->GetRowBytes());
  }
  DrawSpritePart(sprite_, source, position_);
}
