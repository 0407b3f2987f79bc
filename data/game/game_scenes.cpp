// Display names of scenes and objects, moving a sprite object and the listing of scenes.
#include "data/game/game_scenes.h"

#include "data/game/game_fields.h"
#include "data/game/text_language.h"

// Resolves the texts shown for scenes and objects, moves a sprite and prints the console's scene
// listing. The handles keep no data of their own: a call reads or writes the object behind the
// handle, and a null handle gives an empty text or does nothing. Both display names go through the
// text lookup for the current language, so the result can change with the language.
TString TTScene::GetDisplayName() const {
  return IsNull() ? TString() : GetTextForCurrentLanguage(GetLink(fSceneName));
}

TString TObjectRef::GetDisplayName() const {
  if (IsNull()) return TString();
  const TString shown = GetTextForCurrentLanguage(GetLink(fObjectName));
  return shown.IsEmpty() ? Get()->GetName().ToWide() : shown;
}

// Reads the whole sprite value, changes its position and writes it back, so the sprite's other
// settings survive the move.
void TSpriteRef::SetSpritePosition(const TPoint& position) const {
  if (IsNull()) return;
  TSprite sprite = GetSprite(fSpriteSprite);
  sprite.SetPosition(position);
  Get()->SetSprite(fSpriteSprite, sprite, 1);
}

std::vector<TString> ListScenes(const TQelObjList& scenes) {
  if (scenes.IsEmpty()) return {L"This Game Has No Scenes"};
  TQelObjList sorted;
  // Sorting works on a copy, which leaves the caller's list in its order.
  sorted.Assign(scenes);
  sorted.Sort(ObjectNameLess);
  std::vector<TString> lines{L"All Scenes:"};
  for (TQuenvalineObject* scene : sorted) {
    if (!scene) continue;
    lines.push_back(TString::Format(L"Scene: \"%s\" (Id: %d), %s, Brightness: %d%%",
                                    scene->GetName().ToWide().c_str(), scene->GetKey().objectId,
                                    scene->GetBool(fSceneIsMenu) ? L"Menu" : L"Playable Scene",
                                    scene->GetInt(fSceneBrightness)));
    lines.push_back(TString::Format(L"Background Music: %s, Volume: %d, Balance: %d",
                                    scene->GetPath(fSceneBackgroundMusic).GetFullPath().c_str(),
                                    scene->GetInt(fSceneMusicVolume), scene->GetInt(fSceneMusicBalance)));
    lines.push_back(TString());
  }
  return lines;
}
