// The 3D-model tests of animations by their parents, and the marking of their sprites.
#include "data/game/game_animations.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/data/schemadb.h"

#include "data/game/game_fields.h"

namespace {

// Both functions receive only the animation and have to reach the model settings through its
// parent.
TEST(AnimationModels, DependOnTheParentAndItsModelFiles) {
  datatest::TSchemaDatabase db;
  // A path counts only with a real file name: "models/" has none, and "bones/.json" has no name
  // before the dot. The third row shows that a filled file list is enough for the JSON model even
  // with an empty path.
  const struct {
    int32_t parentTable;
    const wchar_t* model;  // OutfitModel or ObjectModel
    bool modelFiles;    // OutfitModelFiles not empty
    bool outfitModel, jsonModel;
  } cases[] = {
      {eOutfits, L"models/hero.fbx", false, true, false},
      {eOutfits, L"models/", false, false, false},  // a directory without a file name
      {eOutfits, L"", true, false, true},
      {eObjects, L"bones/tree.json", false, false, true},
      {eObjects, L"bones/tree.skel", false, false, false},
      {eObjects, L"bones/.json", false, false, false},
      {eScenes, L"", false, false, false},
      {eCharacters, L"", false, false, false},
  };
  for (const auto& c : cases) {
    TQuenvalineObject* parent = db.Create(c.parentTable);
    // Only outfits and objects have a model path here, each in its own field; the scene and the
    // character stay as created.
    if (c.parentTable == eOutfits || c.parentTable == eObjects) {
      ASSERT_TRUE(parent->SetPath(c.parentTable == eOutfits ? 708 : 791, wxFileName(c.model), 2));
    }
    if (c.modelFiles) {
      ASSERT_TRUE(parent->SetPathList(fOutfitModelFiles, {"a.atlas"}, 2));
    }
    const TQelObjRef animation(db.Create(eAnimations, parent, 267));
    EXPECT_EQ(HasOutfitModel(animation), c.outfitModel) << c.parentTable << " " << ToUTF8(c.model);
    EXPECT_EQ(HasJsonModel(animation), c.jsonModel) << c.parentTable << " " << ToUTF8(c.model);
  }
  // A null reference is answered with false.
  EXPECT_FALSE(HasOutfitModel(TQelObjRef()));
  EXPECT_FALSE(HasJsonModel(TQelObjRef()));
}

TEST(AnimationSprites, FlagIsSetOnEverySpriteAndCleared) {
  datatest::TSchemaDatabase db;
  TAnimationRef animation(db.Create(eAnimations));
  // With no sprites to mark, the call must not add one.
  animation.SetSpritesFlag(true);
  EXPECT_EQ(animation.GetListCount(fAnimationSprites), 0);
  animation.Get()->SetSpriteList(fAnimationSprites, std::vector<TSprite>(3), 2);
  // Setting comes before clearing, so the second round has flags to remove.
  for (bool on : {true, false}) {
    animation.SetSpritesFlag(on);
    std::vector<TSprite> sprites;
    // The count of 3 shows that marking rewrites the sprites without adding or dropping any.
    ASSERT_EQ(animation.GetSpriteList(fAnimationSprites, sprites), 3);
    for (const TSprite& s : sprites) EXPECT_EQ(s.IsMirrored(), on);
  }
}

}  // namespace
