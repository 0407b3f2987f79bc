// The console listings of scenes and characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game/game_characters.h"
#include "data/game/game_fields.h"
#include "data/game/game_scenes.h"
#include "data/qelobjref.h"
#include "tests/data/schemadb.h"

namespace {

// Checks the console listings of scenes and characters line by line, converted to UTF-8 so that
// they compare with plain string literals. Each test lists an empty set first, then adds two
// objects against name order and expects them sorted, each followed by a blank line. Ids are
// handed out in creation order, so moving a Create call changes the expected texts.
std::vector<std::string> Utf8(const std::vector<TString>& lines) {
  std::vector<std::string> out;
  for (const TString& line : lines) out.push_back(ToUTF8(line));
  return out;
}

TEST(Listings, ScenesInNameOrder) {
  datatest::TSchemaDatabase db;
  EXPECT_EQ(Utf8(ListScenes(TQelObjList())), (std::vector<std::string>{"This Game Has No Scenes"}));
  TQuenvalineObject* street = db.Create(eScenes);
  street->SetName("Street");
  // Street expects a brightness of 100% that the test never sets. The menu skips this callback,
  // sets its brightness itself and leaves volume and balance unset, which print as -1.
  street->GetTypeGroup()->RunSecondCallback(street);
  street->SetPath(fSceneBackgroundMusic, wxFileName(L"music/street.ogg"), 2);
  street->SetInt(fSceneMusicVolume, 80, 2);
  street->SetInt(fSceneMusicBalance, -20, 2);
  TQuenvalineObject* menu = db.Create(eScenes);
  menu->SetName("Main menu");
  menu->SetBool(fSceneIsMenu, true, 2);
  menu->SetInt(fSceneBrightness, 55, 2);
  TQelObjList scenes;
  scenes.PushBack(street);
  scenes.PushBack(menu);
  EXPECT_EQ(Utf8(ListScenes(scenes)), (std::vector<std::string>{
                                          "All Scenes:",
                                          "Scene: \"Main menu\" (Id: 3), Menu, Brightness: 55%",
                                          "Background Music: , Volume: -1, Balance: -1",
                                          "",
                                          "Scene: \"Street\" (Id: 2), Playable Scene, Brightness: 100%",
                                          "Background Music: music/street.ogg, Volume: 80, Balance: -20",
                                          "",
                                      }));
}

TEST(Listings, CharactersWithTheirScenes) {
  datatest::TSchemaDatabase db;
  EXPECT_EQ(Utf8(ListCharacters(TQelObjList())), (std::vector<std::string>{"This Game Has No Characters"}));
  // Takes id 2, so the characters start at 3.
  TQuenvalineObject* scene = db.Create(eScenes);
  scene->SetName("Harbour");
  TQuenvalineObject* zoe = db.Create(eCharacters);
  // The "ë" checks that a name outside ASCII survives the way into a wide line and back to UTF-8.
  zoe->SetName("Zoë");
  // Zoë is listed as active because of this callback; Ann, who does not get it, shows "Active:
  // False".
  zoe->GetTypeGroup()->RunSecondCallback(zoe);
  // Ann gets no such link, so her current scene prints with an empty name and id -1.
  zoe->SetLink(fCharacterScene, scene->GetKey(), false);
  TQuenvalineObject* ann = db.Create(eCharacters);
  ann->SetName("Ann");
  ann->SetInt(fCharacterVisibility, 40, 2);
  TQelObjList characters;
  characters.PushBack(zoe);
  characters.PushBack(ann);
  EXPECT_EQ(Utf8(ListCharacters(characters)), (std::vector<std::string>{
                                                  "All Characters:",
                                                  "Character: \"Ann\" (Id: 4), Current Scene: \"\" (Id: -1)",
                                                  "Active: False, Visibility: 40%",
                                                  "",
                                                  "Character: \"Zoë\" (Id: 3), Current Scene: \"Harbour\" (Id: 2)",
                                                  "Active: True, Visibility: 100%",
                                                  "",
                                              }));
}

}  // namespace
