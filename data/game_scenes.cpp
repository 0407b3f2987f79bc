// Display names of scenes and objects, moving a sprite object and the listing of scenes.
#include "data/game_scenes.h"

#include "data/text_language.h"

namespace {

// Supplies display names in the current language, moves a sprite object and writes the console's
// scene listing. The name lookups follow a link to a text object, while the listing uses the
// scenes' own names and settings.
enum : int32_t {
  kSceneBackgroundMusic = 132,
  kSceneMusicVolume = 315,
  kSceneMusicBalance = 316,
  kSceneIsMenu = 292,
  kSceneBrightness = 594,
  kSpriteSprite = 237,
  kSceneName = 364,
  kObjectName = 251,
};

}  // namespace

TString TTScene::GetDisplayName() const {
  return IsNull() ? TString() : GetTextForCurrentLanguage(GetLink(kSceneName));
}

// Unlike a scene, an object with no text in the current language falls back to its own name.
TString TObjectRef::GetDisplayName() const {
  if (IsNull()) return TString();
  const TString shown = GetTextForCurrentLanguage(GetLink(kObjectName));
  return shown.IsEmpty() ? Get()->GetName().ToWide() : shown;
}

void TSpriteRef::SetSpritePosition(const TPoint& position) const {
  if (IsNull()) return;
  TSprite sprite = GetSprite(kSpriteSprite);
  sprite.SetPosition(position);
  // The position was set on a local copy, so the sprite has to be written back to take effect.
  Get()->SetSprite(kSpriteSprite, sprite, 1);
}

std::vector<TString> ListScenes(const TQelObjList& scenes) {
  if (scenes.IsEmpty()) return {L"This Game Has No Scenes"};
  // Sorting a copy leaves the caller's list in its order.
  TQelObjList sorted;
  sorted.Assign(scenes);
  sorted.Sort(ObjectNameLess);
  std::vector<TString> lines{L"All Scenes:"};
  for (TQuenvalineObject* scene : sorted) {
    if (!scene) continue;
    lines.push_back(TString::Format(L"Scene: \"%s\" (Id: %d), %s, Brightness: %d%%",
                                    scene->GetName().ToWide().c_str(), scene->GetKey().objectId,
                                    scene->GetBool(kSceneIsMenu) ? L"Menu" : L"Playable Scene",
                                    scene->GetInt(kSceneBrightness)));
    lines.push_back(TString::Format(L"Background Music: %s, Volume: %d, Balance: %d",
                                    scene->GetPath(kSceneBackgroundMusic).GetFullPath().c_str(),
                                    scene->GetInt(kSceneMusicVolume), scene->GetInt(kSceneMusicBalance)));
    // An empty line closes each scene's block, so two scenes give 1 + 2 * 3 = 7 lines.
    lines.push_back(TString());
  }
  return lines;
}
