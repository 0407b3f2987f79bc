// Blocks of a fresh game database for a block's connections to point at, in the tools that run
// the block model without a game.
#pragma once

#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"

struct TLinkedBlocks {
  explicit TLinkedBlocks(int32_t count) {
    database.NewGame();
    for (int32_t i = 0; i < count; ++i) {
      TQelObjRef block = database.CreateObject(eBlocks, TQelObjRef(), -1, false);
      links.PushBack(block.Get());
      keys.push_back(block.GetKey());
    }
  }
  TQuenvalineGame database;
  TQelObjList links;              ///< as BlockLinks holds them
  std::vector<TObjectKey> keys;  ///< their keys in the same order
};
