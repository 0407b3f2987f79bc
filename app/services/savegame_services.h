// The savegame store of the menu scenes' lists and the savegame file queries, on the files in
// the savegame directory.
#pragma once

#include "app/game_queries.h"
#include "scene/savegame_slots.h"

class TGameControl;

class TPlayerSavegames : public TSavegameStore, public TSavegameFiles {
public:
  explicit TPlayerSavegames(TGameControl& control) : control_(control) {}

  bool ListSavegameNumbers(std::vector<int32_t>& numbers) override;
  std::unique_ptr<TSavegameSlot> CreateSlot(int32_t number, const TSize& size) override;
  bool HasSavegames() override;
  bool Exists(bool bookmark, int32_t number) override;
  bool Delete(bool bookmark, int32_t number) override;

private:
  TGameControl& control_;
};
