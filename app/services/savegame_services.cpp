// A savegame list's slot: its saved name measured and drawn in the scene's savegame font, and
// the picture the game's author gave the saved scene (or the game).
#include "app/services/savegame_services.h"

#include "app/game_control.h"
#include "assets/fonts/fontmanager.h"
#include "assets/pictures/pictureio.h"
#include "data/game/game_fields.h"
#include "files/savegame.h"
#include "graphics/renderer.h"
#include "scene/scene.h"

#include <memory>

namespace {

// SetLoaded reads the save's info and measures the name, PlaceNameText turns that into positions,
// and the two draw calls use them, so the calls are needed in that order. The picture is left
// until the first DrawPicture, so a slot that is never drawn loads none.
class TSavegameListSlot final : public TSavegameSlot {
public:
  TSavegameListSlot(TGameControl& control, int32_t number, const TSize& size)
      : control_(control), file_(false, number), size_(size) {}
  ~TSavegameListSlot() override { DropFromCache(); }

  int32_t GetNumber() const override { return file_.GetNumber(); }

  void SetLoaded(bool load) override {
    // A repeated call with the same value does nothing, so the info is read and the name measured
    // once per loading.
    if (load == loaded_) return;
    loaded_ = load;
    if (!load) {
      // Must come before the reset, because the cache key is read from the picture.
      DropFromCache();
      picture_.reset();
      return;
    }
    const TQelObjRef font = SavegameFont();
    if (font.IsNull()) return;
    file_.ReadInfo();
    TFontManager& fonts = control_.GetFontManager();
    fonts.SelectFont(font, false);
    TSize text;
    fonts.GetTextSize(file_.GetName(), text);
    // Centres the name: a slot 200 wide and a text 80 wide give 100 - 40 = 60. A text 240 wide
    // gives 100 - 120 = -20, so it sticks out on both sides.
    nameOffset_ = (size_.width >> 1) - (text.width >> 1);
  }

  // Uses nameOffset_ from SetLoaded. The name starts from the last row of the area: y 100, height
  // 50 and a game offset of 4 give 100 + 50 - 1 + 4 = 153.
  void PlaceNameText(const TRect& area) override {
    picturePosition_ = TPoint(area.x, area.y);
    namePosition_ = TPoint(area.x + nameOffset_,
                           area.y + area.height - 1 + control_.GetGameObject().GetInt(fGameSaveNameOffsetY));
  }

  void DrawPicture(const RTransform& transform) override {
    // The picture is looked for on the first draw after loading. noPicture_ remembers a failed
    // search, so that a slot without a picture does not repeat the file lookup on every frame.
    if (!picture_ && !noPicture_) ChoosePicture();
    if (!picture_) return;
    const TMatrix3 at = TMatrix3::MakeTranslation(static_cast<float>(picturePosition_.x),
                                                  static_cast<float>(picturePosition_.y)) * transform.matrix;
    picture_->Draw(at, 0xFFFFFFFF, nullptr, 1.0f, 1.0f);
  }

  // The caller chooses the font here, while the centring was measured with the scene's savegame
  // font; the name is centred only if both are the same.
  void DrawName(TQuenvalineObject* font) override {
    if (!font) return;
    TFontManager& fonts = control_.GetFontManager();
    fonts.SelectFont(TQelObjRef(font), false);
    fonts.DrawText(nullptr, file_.GetName(), 0, &namePosition_, false, 1.0f);
  }

private:
  TQelObjRef SavegameFont() const {
    TGScene* scene = control_.GetSceneControl()->GetCurrentScene();
    return scene ? scene->GetLink(fSceneSavegameFont) : TQelObjRef();
  }

  // The saved scene's savegame picture, else the game's; a slot without either stops looking.
  void ChoosePicture() {
    const TString path = file_.GetPicturePath(*control_.GetGameDb());
    if (path.empty()) {
      noPicture_ = true;
      return;
    }
    picture_ = std::make_unique<TPictureIO>();
    // A failed load drops the object again, so a picture_ that is not null is one that loaded.
    if (!picture_->LoadFile(path, eLoadUpload)) picture_.reset();
    noPicture_ = !picture_;
  }

  void DropFromCache() {
    if (!picture_) return;
    picture_->ReleaseTexture();
    // The renderer may already be gone when a slot is destroyed; the texture is released either
    // way.
    if (gRenderer) gRenderer->RemoveCachedSprite(picture_->GetCacheKey());
  }

  TGameControl& control_;
  TMSavegame file_;
  TSize size_;
  std::unique_ptr<TPictureIO> picture_;
  bool noPicture_ = false;
  bool loaded_ = false;
  int32_t nameOffset_ = 0;
  TPoint picturePosition_;
  TPoint namePosition_;
};

}  // namespace

// The leading :: picks the free function; without it the method would call itself. HasSavegames
// below needs it for the same reason.
bool TPlayerSavegames::ListSavegameNumbers(std::vector<int32_t>& numbers) { return ::ListSavegameNumbers(numbers); }

std::unique_ptr<TSavegameSlot> TPlayerSavegames::CreateSlot(int32_t number, const TSize& size) {
  // The slot keeps a reference to the game control, which must therefore outlive it.
  return std::make_unique<TSavegameListSlot>(control_, number, size);
}

bool TPlayerSavegames::HasSavegames() { return ::HasSavegames(); }
bool TPlayerSavegames::Exists(bool bookmark, int32_t number) { return TMSavegame(bookmark, number).Exists(); }
bool TPlayerSavegames::Delete(bool bookmark, int32_t number) {
  return TMSavegame(bookmark, number).Delete(&control_.GetGameClientSDK());
}
