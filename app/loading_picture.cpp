// Loading-screen pictures are uploaded when they load and drawn from their atlas sprite.
#include "app/loading_picture.h"

#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "graphics/renderer.h"

TLoadingPicture::TLoadingPicture() : picture_(std::make_unique<TPictureIO>()) {}

TLoadingPicture::~TLoadingPicture() = default;

int TLoadingPicture::GetWidth() const { return picture_->GetWidth(); }

int TLoadingPicture::GetHeight() const { return picture_->GetHeight(); }

void TLoadingPicture::Load(const TString& path) {
  picture_ = std::make_unique<TPictureIO>();
  // Without a renderer there is nothing to upload to, but the layout still needs the size.
  const int mode = gRenderer ? eLoadUpload : eLoadDecodeOnly;
  if (path.empty() || !picture_->LoadFile(path, mode)) picture_->SetSize(0, 0);
}

void TLoadingPicture::DrawPart(const TRect& source) {
  TAtlasSprite* sprite = picture_->GetAtlasSprite();
  if (!gRenderer || !sprite || source.width <= 0 || source.height <= 0) return;
  const TFloatRect target{static_cast<float>(position_.x), static_cast<float>(position_.y),
                          static_cast<float>(source.width), static_cast<float>(source.height)};
  gRenderer->DrawSpriteNineRect(sprite, TMatrix3(), source, target, false, 0xFFFFFF, nullptr, 1.0f, false);
}
