// Blocks of a game database for the block-model tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "script/frontend/typekeywords.h"

class BlockTest : public testing::Test {
protected:
  BlockTest() {
    RegisterBuiltinTypeKeywords();
    db.NewGame();
  }

  TQelObjRef NewBlock(int32_t type, const std::string& config) {
    TQelObjRef block = db.CreateObject(eBlocks, TQelObjRef(), -1, false);
    block.SetInt(fBlockType, type, smAlways);
    block.SetStringRaw(fBlockConfig, TCharString(config.c_str()), smAlways);
    return block;
  }
  static TQelObjList Links(std::initializer_list<TQelObjRef> blocks) {
    TQelObjList list;
    for (const TQelObjRef& block : blocks) list.PushBack(block.Get());
    return list;
  }
  static std::vector<TObjectKey> Keys(std::initializer_list<TQelObjRef> blocks) {
    std::vector<TObjectKey> keys;
    for (const TQelObjRef& block : blocks) keys.push_back(block.GetKey());
    return keys;
  }

  TQuenvalineGame db;
};
