// Kept apart from the box: the picture and the game-database headers cannot share a unit.
#include "app/dialog_box_sprites.h"

#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "data/game/game_fields.h"
#include "data/qelobjref.h"

namespace {

// Holds the five pictures of a character's dialog box and draws them at the positions they carry.
// Read replaces them all from the character's fields; the rectangles and draw calls then work on
// what it left.
constexpr uint32_t kWhite = 0xFFFFFF;

void LoadArrow(TPictureIO& picture, const TSprite& sprite) {
  picture = sprite;
  // The hover rectangles need the arrows' width and height before anything is drawn, so a set
  // arrow loads at once.
  if (picture.GetPath().IsSet()) picture.EnsureLoaded(eLoadUpload);
}

TRect RectOf(const TPictureIO& picture) {
  return TRect(picture.GetPosition().x, picture.GetPosition().y, picture.GetWidth(), picture.GetHeight());
}

void DrawPicture(TPictureIO& picture) {
  // A character may lack some of the pictures; an unset one draws nothing.
  if (!picture.GetPath().IsSet()) return;
  const TMatrix3 identity;
  picture.Draw(identity, kWhite, nullptr, 1.0f, 1.0f);
}

}  // namespace

struct TDialogBoxSprites::TPictures {
  TPictureIO upActive, upInactive, downActive, downInactive, background;
};

TDialogBoxSprites::TDialogBoxSprites() : pictures_(std::make_unique<TPictures>()) {}

// Defined here because the unique_ptr can delete TPictures only where the type is complete.
TDialogBoxSprites::~TDialogBoxSprites() = default;

void TDialogBoxSprites::Read(const TQelObjRef& character) {
  LoadArrow(pictures_->upActive, character.GetSprite(fCharacterDialogActiveScrollUp));
  LoadArrow(pictures_->upInactive, character.GetSprite(fCharacterDialogInactiveScrollUp));
  LoadArrow(pictures_->downActive, character.GetSprite(fCharacterDialogActiveScrollDown));
  LoadArrow(pictures_->downInactive, character.GetSprite(fCharacterDialogInactiveScrollDown));
  pictures_->background = character.GetSprite(fCharacterDialogSprite);
}

// Taken from the active form whichever one shows, so the hover area doesn't change as the arrow
// switches pictures.
TRect TDialogBoxSprites::GetUpRect() const { return RectOf(pictures_->upActive); }

TRect TDialogBoxSprites::GetDownRect() const { return RectOf(pictures_->downActive); }

void TDialogBoxSprites::DrawBackground() { DrawPicture(pictures_->background); }

void TDialogBoxSprites::DrawUp(bool active) { DrawPicture(active ? pictures_->upActive : pictures_->upInactive); }

void TDialogBoxSprites::DrawDown(bool active) { DrawPicture(active ? pictures_->downActive : pictures_->downInactive); }
