// The game's database: its 44 tables, their layouts for a data version, and a new game.
#pragma once

#include <cstdint>

#include "data/quenvaline.h"

class TQuenvalineGame : public TQuenvaline {
public:
  /// Registers the tables in their registration order, lays them out for version 200 and
  /// resets, which makes an empty game object.
  TQuenvalineGame();
  ~TQuenvalineGame() override = default;

  /// Lays out the game object and every table for the loaded version beside the current one.
  void PrepareVersion(int32_t version) override;
  /// Empties the database and gives the game object a new game's settings and children.
  bool NewGame();
};
