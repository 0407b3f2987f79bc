// TGameClientSDK: the store clients the game's scripts, savegames and main loop reach. The
// master control owns the one holder and installs it in gGameClientSDK.
#pragma once

#include <memory>

#include "base/service.h"
#include "platform/store/galaxy_sdk.h"
#include "platform/store/steam_sdk.h"

class TGameClientSDK {
public:
  TGameClientSDK();
  /// Steam goes first, then Galaxy.
  virtual ~TGameClientSDK();
  TGameClientSDK(const TGameClientSDK&) = delete;
  TGameClientSDK& operator=(const TGameClientSDK&) = delete;

  TSteamSDK& GetSteam() { return *steam_; }
  TGalaxySDK& GetGalaxy() { return *galaxy_; }
  /// Steam answers only once it is initialised, Galaxy once it is available; else null.
  TSteamSDK* InitializedSteam() { return steam_->IsInitialized() ? steam_.get() : nullptr; }
  TGalaxySDK* AvailableGalaxy() { return galaxy_->IsAvailable() ? galaxy_.get() : nullptr; }
  /// The clients' per-frame work.
  void RunFrame();

private:
  std::unique_ptr<TSteamSDK> steam_;
  std::unique_ptr<TGalaxySDK> galaxy_;
};

extern TServiceSlot<TGameClientSDK> gGameClientSDK;

/// The installed holder's clients, each null when absent or not answering.
TSteamSDK* FindSteamSDK();
TGalaxySDK* FindGalaxySDK();
TSteamSDK* FindInitializedSteam();
TGalaxySDK* FindAvailableGalaxy();
