// TSteamSDK: the Steam client's statistics, achievements, cloud savegames, overlay and
// controller update for the game's scripts. Unconnected until Init runs over a bound library,
// and then every operation answers as without a client.
#pragma once

#include "base/tstring.h"
#include "platform/store/steam_client.h"

class TSteamSDK {
public:
  TSteamSDK() = default;
  /// Shuts the library down when it is bound, then releases it.
  virtual ~TSteamSDK();
  TSteamSDK(const TSteamSDK&) = delete;
  TSteamSDK& operator=(const TSteamSDK&) = delete;

  /// Connects through the bound entry points; on any failure nothing stays connected.
  bool Init();
  /// The statistics interface is set.
  bool IsInitialized() const { return userStats_ != nullptr; }

  /// -1 when not connected or the client cannot read the stat.
  int GetStat(const TString& name);
  // Each change stores the statistics afterwards; false when the change or the store fails.
  bool SetStat(const TString& name, int value);
  bool ResetStats(bool achievementsToo);
  bool GetAchievement(const TString& name);
  bool SetAchievement(const TString& name);
  bool ClearAchievement(const TString& name);
  /// True once the page was handed to the overlay.
  bool ShowOverlayWebPage(const TString& url);
  /// Deletes the cloud copy of the savegame at path, named as the local file is.
  void DeleteCloudSavegame(const TString& path);
  /// The controllers' per-frame update.
  void RunFrame();

  /// Null while not connected.
  ISteamController* GetController() const { return controller_; }
  ISteamApps* GetApps() const { return apps_; }
  ISteamUser* GetUser() const { return user_; }

  /// Filled by a binding of the client library.
  TSteamBinding binding;

private:
  bool TakeInterfaces();
  /// Forgets every interface and the connection's handles.
  void Forget();
  /// Stores the statistics after a change that succeeded.
  bool StoreAfter(bool changed);

  ISteamController* controller_ = nullptr;
  ISteamApps* apps_ = nullptr;
  ISteamClient* client_ = nullptr;
  ISteamUser* user_ = nullptr;
  ISteamUserStats* userStats_ = nullptr;
  ISteamRemoteStorage* remoteStorage_ = nullptr;
  ISteamFriends* friends_ = nullptr;
  int32_t pipe_ = -1;
  int32_t steamUser_ = -1;
};
