// Loading-screen pictures are uploaded when they load and drawn part by part.
#include "app/loading_picture.h"

#include "assets/pictures/pictureio.h"
#include "graphics/renderer.h"

TLoadingPicture::TLoadingPicture() : picture_(std::make_unique<TPictureIO>()) {}

TLoadingPicture::~TLoadingPicture() = default;

int TLoadingPicture::GetWidth() const { return picture_->GetWidth(); }

int TLoadingPicture::GetHeight() const { return picture_->GetHeight(); }

TPoint TLoadingPicture::GetPosition() const { return picture_->GetPosition(); }

void TLoadingPicture::SetPosition(TPoint position) { picture_->SetPosition(position); }

void TLoadingPicture::Load(const TString& path) {
  const TPoint position = picture_->GetPosition();
  picture_ = std::make_unique<TPictureIO>();
  picture_->SetPosition(position);
  // Without a renderer there is nothing to upload to, but the layout still needs the size.
  const int mode = gRenderer ? eLoadUpload : eLoadDecodeOnly;
  if (path.empty() || !picture_->LoadFile(path, mode)) picture_->SetSize(0, 0);
}

void TLoadingPicture::DrawPart(const TRect& source) {
  if (source.width <= 0 || source.height <= 0) return;
  picture_->DrawSourceRect(source, 0xFFFFFF, 1.0f);
}
