// Moving a sprite object keeps the rest of its sprite.
#include "data/game_scenes.h"

#include <gtest/gtest.h>

#include "tests/data/schemadb.h"

namespace {

TEST(SpriteObjects, SetSpritePositionMovesOnlyThePosition) {
  datatest::TSchemaDatabase db;
  const TSpriteRef sprite(db.Create(eSprites));
  TSprite start;
  start.SetFlag1(true);
  sprite.Get()->SetSprite(237, start, 2);
  sprite.SetSpritePosition(TPoint(12, -7));
  EXPECT_EQ(sprite.GetSprite(237).GetPosition(), TPoint(12, -7));
  EXPECT_TRUE(sprite.GetSprite(237).HasFlag1());
  TSpriteRef().SetSpritePosition(TPoint(1, 1));  // a null handle is left alone
}

}  // namespace
