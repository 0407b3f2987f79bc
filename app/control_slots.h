// The hooks through which the player's services answer what the game control asks of the
// running game.
#pragma once

#include "base/service.h"

class TCharacterFrames;
class TEntityMoviePlayer;
class TFrameStages;
class TGameFieldServices;
class TSavegameFiles;

/// Each empty until the player's services are installed, and again once they withdraw.
struct TControlSlots {
  TServiceSlot<TFrameStages> frameStages{L"frame stages"};
  TServiceSlot<TGameFieldServices> fieldServices{L"game field services"};
  /// Empty: characters count as a point at their position.
  TServiceSlot<TCharacterFrames> characterFrames{L"character frames"};
  TServiceSlot<TSavegameFiles> savegameFiles{L"savegame files"};
  TServiceSlot<TEntityMoviePlayer> entityMovies{L"entity movie player"};
};
