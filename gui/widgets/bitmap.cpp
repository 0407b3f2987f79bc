/*
 * Loads pictures and draws them at the UI scale, either as a widget or as icons from a list. For
 * the widget, SetPictures loads the main picture at once, because its size feeds CalcMinSize,
 * while the disabled variant is loaded when it is first drawn. Draw then picks the normal picture,
 * the disabled one or a grey rendering of the normal one. The grey shader is shared by all widgets
 * here and made on demand. The list functions work on raw pointers that the list owns, from
 * AddPicture to ClearPictures.
 */
#include "gui/widgets/bitmap.h"

#include "assets/pictures/pictureio.h"
#include "base/log.h"
#include "base/matrix.h"
#include "data/sprite.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"

#include <algorithm>
#include <cctype>

namespace {

std::unique_ptr<TShader> gGrayscaleShader;

std::unique_ptr<TSprite> MakeDescription(const std::string& path) {
  auto sprite = std::make_unique<TSprite>();
  sprite->GetPath() = TCharString(path.c_str());
  return sprite;
}

std::unique_ptr<TPictureIO> MakePicture(const TSprite& description) {
  auto picture = std::make_unique<TPictureIO>(description, false);
  picture->SetScale(GetUiScale());
  return picture;
}

// Asked on each draw. A picture whose load has failed is turned away before EnsureLoaded, so a
// missing file is not tried again every frame.
bool Loads(TPictureIO* picture) {
  return picture && picture->GetPath().IsSet() && *picture->GetPath().CStr() && !picture->HasLoadFailed() && picture->EnsureLoaded(eLoadUpload);
}

}  // namespace

bool IsSvgPath(const std::string& path) {
  // Without this test a shorter path would make size() - 4 wrap around and substr throw.
  if (path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  // The unsigned char parameter matters: std::tolower is undefined for the negative values that
  // bytes of a non-ASCII name can have as plain char.
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
  return ending == ".svg";
}

TShader* GetGrayscaleShader() {
  if (!gGrayscaleShader && gGraphicsSubSystem) {
    gGrayscaleShader.reset(gGraphicsSubSystem->CreateShader());
    // A failed load drops the shader, so callers get null rather than an unusable object, and the
    // next call tries again.
    if (gGrayscaleShader && !gGrayscaleShader->LoadFromContainer("textured_grayscale.bin")) gGrayscaleShader.reset();
  }
  return gGrayscaleShader.get();
}

void ReleaseGrayscaleShader() { gGrayscaleShader.reset(); }

Bitmap::Bitmap() : WidgetStyle(this), Component("bitmap") {}

Bitmap::Bitmap(const std::string& path, const std::string& disabledPath) : Bitmap() {
  SetPictures(path, disabledPath);
}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// declares them.
Bitmap::~Bitmap() = default;

void Bitmap::SetEnableCondition(std::function<bool()> condition) {
  enableCondition = std::move(condition);
  // An empty function switches the condition off, so that Draw does not call it; the enabled state
  // then stays as last set.
  hasEnableCondition = static_cast<bool>(enableCondition);
}

void Bitmap::SetPictures(const std::string& path, const std::string& disabledPath) {
  picture.reset();
  disabledPicture.reset();
  description.reset();
  disabledDescription.reset();
  disabledDescription = MakeDescription(disabledPath);
  if (!disabledPath.empty()) disabledPicture = MakePicture(*disabledDescription);
  description = MakeDescription(path);
  picture = MakePicture(*description);
  if (!picture->EnsureLoaded(eLoadUpload) && gLogLevel >= kLogError)
    LogWithUTF8(kLogError, FromUTF8("couldn't load %s"), path);
  // An SVG's size is taken as reported, other pictures are multiplied: a PNG 40 wide at scale 1.5
  // gives a pictureWidth of 60.
  const float scale = IsSvgPath(path) ? 1.0f : GetUiScale();
  pictureWidth = static_cast<float>(picture->GetWidth()) * scale;
  pictureHeight = static_cast<float>(picture->GetHeight()) * scale;
  CalcMinSize();
}

void Bitmap::CalcMinSize() {
  // Must come before the sum, which uses the paddings of the resolved style.
  ApplyStyle();
  minSize = baseMinSize = {paddingLeft + pictureWidth + paddingRight, paddingTop + pictureHeight + paddingBottom};
}

bool Bitmap::DrawPicture(TPictureIO* which, const TFloatRect& dest, TShader* shader, float alpha) {
  if (!Loads(which) || !gRenderer) return false;
  const int left = static_cast<int>(nineLeft), top = static_cast<int>(nineTop);
  // The stretchable middle between the fixed borders: for a picture 32 wide with nineLeft 8 and
  // nineRight 6 it starts at 8 and is 18 wide. With all four at 0 it is the whole picture.
  const TRect source(left, top, which->GetWidth() - left - static_cast<int>(nineRight),
                     which->GetHeight() - top - static_cast<int>(nineBottom));
  gRenderer->DrawSpriteNineRect(which->GetAtlasSprite(), TMatrix3(), source, dest, false, 0xFFFFFF, shader, alpha,
                                false);
  return true;
}

void Bitmap::Draw() {
  // Comes before any drawing, so that the face and the picture show the state of this frame.
  if (hasEnableCondition) SetEnabled(enableCondition());
  TooltipHolder::Update();
  const TFloatRect rect{DrawOffset.x, DrawOffset.y, bounds.width, bounds.height};
  DrawFace(enabled, IsHovered(), pressedLook, rect);
  TFloatRect dest{rect.x + paddingLeft, rect.y + paddingTop, pictureWidth, pictureHeight};
  if (description && IsSvgPath(description->GetPath().CStr())) {
    dest.x = rect.x + static_cast<float>(faceWidth / 2) - pictureWidth / 2;
    dest.y = rect.y + static_cast<float>(faceHeight / 2) - pictureHeight / 2;
  }
  if (enabled) {
    DrawPicture(picture.get(), dest, nullptr, opacity);
    return;
  }
  // False when there is no disabled picture or it does not load, and only then is the normal one
  // drawn grey at half opacity: 0.8 becomes 0.4. Without a shader it is still drawn at half
  // opacity.
  if (DrawPicture(disabledPicture.get(), dest, nullptr, opacity)) return;
  DrawPicture(picture.get(), dest, GetGrayscaleShader(), opacity / 2);
}

bool Bitmap::HandleEvent(Event* event) {
  if (Component::HandleEvent(event)) return true;
  if (event->IsMouseEvent()) TooltipHolder::HandleEvent(event);
  // A disabled bitmap still consumes the event but runs no callbacks. The tooltip has had its
  // mouse events by then, so it works on disabled bitmaps too.
  if (!IsEnabled()) return true;
  if (event->type == kEventMouseEnter || event->type == kEventMouseLeave) RequestLayout();
  if (event->type == kEventLeftUp)
    for (const auto& callback : clickCallbacks) callback();
  return true;
}

void AddPicture(PictureList& list, const std::string& path) {
  // Ownership passes to the list as a raw pointer. Nothing is loaded yet; DrawPicture does that
  // when the icon is first needed.
  list.push_back(MakePicture(*MakeDescription(path)).release());
}

void DrawPicture(PictureList& list, size_t index, float x, float y) {
  if (index >= list.size() || !gRenderer) return;
  TPictureIO* picture = list[index];
  // Set again before loading, as the UI scale may have changed since AddPicture.
  picture->SetScale(GetUiScale());
  if (!Loads(picture)) return;
  const float scale = GetUiScale();
  gRenderer->DrawSpriteNineRect(picture->GetAtlasSprite(), TMatrix3(),
                                TRect(0, 0, picture->GetWidth(), picture->GetHeight()),
                                {x, y, static_cast<float>(static_cast<int>(static_cast<float>(picture->GetWidth()) * scale)),
                                 static_cast<float>(static_cast<int>(static_cast<float>(picture->GetHeight()) * scale))},
                                false, 0xFFFFFF, nullptr, 1.0f, false);
}

void ClearPictures(PictureList& list) {
  // The vector holds raw pointers and would not free the pictures itself, so a list must come
  // through here before it is dropped.
  for (TPictureIO* picture : list) delete picture;
  list.clear();
  list.shrink_to_fit();
}
