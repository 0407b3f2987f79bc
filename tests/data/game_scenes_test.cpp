// Display names of scenes and objects, and moving a sprite object.
#include "data/game/game_scenes.h"

#include <gtest/gtest.h>

#include "data/game/game_fields.h"
#include "tests/data/schemadb.h"
#include "tests/data/text_fixture.h"

namespace {

using DisplayNames = texttest::TextFixture;

TEST_F(DisplayNames, ComeFromTheNameTextInTheCurrentLanguage) {
  TQuenvalineObject* scene = Named(eScenes, "hall");
  // The name is not stored on the scene itself: fSceneName links a text object, and GetDisplayName
  // reads that text in the current language.
  scene->SetLink(fSceneName, Text("The Great Hall", "", scene, 364)->GetKey(), false);
  EXPECT_EQ(TTScene(scene).GetDisplayName(), TString(L"The Great Hall"));
  // A scene without a name text yields an empty string, not its own name "bare". Objects behave
  // differently: "Schlüssel" below falls back to the object's name.
  EXPECT_EQ(TTScene(Named(eScenes, "bare")).GetDisplayName(), TString());
  EXPECT_EQ(TTScene().GetDisplayName(), TString());

  TQuenvalineObject* lamp = Named(eObjects, "lamp");
  lamp->SetLink(fObjectName, Text("brass lamp", "", lamp, 251)->GetKey(), false);
  EXPECT_EQ(TObjectRef(lamp).GetDisplayName(), TString(L"brass lamp"));
  EXPECT_EQ(TObjectRef().GetDisplayName(), TString());

  // Without a text in the current language an object shows its own name.
  TQuenvalineObject* key = Named(eObjects, "Schl\xc3\xbcssel");
  EXPECT_EQ(TObjectRef(key).GetDisplayName(), TString(L"Schl\u00fcssel"));
  key->SetLink(fObjectName, Text("Schlüssel aus Gold", "", key, 251)->GetKey(), false);
  // The new language has no words in any of the texts made above, so the same two handles now give
  // different results: the object falls back to its own name and the scene to an empty string.
  SetCurrentTextLanguage(TQelObjRef(db.Create(eLanguages)));
  EXPECT_EQ(TObjectRef(key).GetDisplayName(), TString(L"Schl\u00fcssel"));
  EXPECT_EQ(TTScene(scene).GetDisplayName(), TString());
}

TEST(SpriteObjects, SetSpritePositionMovesOnlyThePosition) {
  datatest::TSchemaDatabase db;
  const TSpriteRef sprite(db.Create(eSprites));
  TSprite start;
  // Mirroring is switched on first so that a call replacing the whole sprite, and not just its
  // position, would fail the IsMirrored check.
  start.SetMirrored(true);
  sprite.Get()->SetSprite(fSpriteSprite, start, 2);
  sprite.SetSpritePosition(TPoint(12, -7));
  EXPECT_EQ(sprite.GetSprite(fSpriteSprite).GetPosition(), TPoint(12, -7));
  EXPECT_TRUE(sprite.GetSprite(fSpriteSprite).IsMirrored());
  TSpriteRef().SetSpritePosition(TPoint(1, 1));  // a null handle is left alone
}

}  // namespace
