// TGameClientSDK: the store clients the game's scripts, savegames and main loop reach. The
// master control owns the one holder and hands it to the commands, the Lua tables and the savegames.
#pragma once

#include <memory>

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

/// The holder's clients, each null without a holder or when not answering.
TSteamSDK* FindSteamSDK(TGameClientSDK* clients);
TGalaxySDK* FindGalaxySDK(TGameClientSDK* clients);
TSteamSDK* FindInitializedSteam(TGameClientSDK* clients);
TGalaxySDK* FindAvailableGalaxy(TGameClientSDK* clients);
