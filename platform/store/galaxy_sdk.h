// TGalaxySDK: the GOG Galaxy client's sign-in, statistics, achievements and overlay for the
// game's scripts. Unavailable until a binding fills its entry points, and then every operation
// answers as without a client.
#pragma once

#include <memory>
#include <string>

#include "base/tstring.h"
#include "platform/store/galaxy_client.h"
#include "platform/store/galaxy_listeners.h"

class TGalaxySDK {
public:
  TGalaxySDK() = default;
  /// Takes the listeners back from the library and shuts it down, then releases it.
  virtual ~TGalaxySDK();
  TGalaxySDK(const TGalaxySDK&) = delete;
  TGalaxySDK& operator=(const TGalaxySDK&) = delete;

  /// The library's init entry point is bound.
  bool IsAvailable() const { return binding.init != nullptr; }
  /// Without forStats, IsAvailable; with it, also the statistics arrived once asked for.
  bool IsReady(bool forStats) const;
  /// Once: a later call after one that succeeded is false. The secret goes to the library only.
  bool Init(const TString& clientId, const TString& clientSecret);
  /// True while the library reports an error; each new error text is logged once.
  bool Log();
  /// The library's per-frame work.
  void ProcessData();

  /// -1 when not ready for statistics or the library reports an error.
  int GetStat(const TString& name);
  // Each change stores the statistics afterwards; true when the library reported no error.
  bool SetStat(const TString& name, int value);
  /// Achievements are always reset too.
  bool ResetStats();
  bool GetAchievement(const TString& name);
  bool SetAchievement(const TString& name);
  bool ClearAchievement(const TString& name);
  /// Only while the overlay is initialised.
  bool ShowOverlayWebPage(const TString& url);
  /// Null when the entry point is not bound.
  galaxy::api::IApps* GetApps() const { return binding.apps ? binding.apps() : nullptr; }

  /// Filled by a binding of the client library.
  TGalaxyBinding binding;

private:
  bool IsReadyForStats() const { return galaxyStats_ && statsListener_ && statsListener_->IsRetrieved(); }
  bool TakeInterfaces();
  bool RegisterListeners();
  /// Unregisters and deletes the listeners, and forgets the interfaces.
  void Release();
  /// Stores the statistics after a change; false when either reports an error.
  bool StoreAfterChange();

  galaxy::api::IUser* galaxyUser_ = nullptr;
  galaxy::api::IStats* galaxyStats_ = nullptr;
  galaxy::api::IUtils* galaxyUtils_ = nullptr;
  galaxy::api::IListenerRegistrar* registrar_ = nullptr;
  std::unique_ptr<TGalaxySDKUserStatsAndAchievementsRetrieveListener> statsListener_;
  std::unique_ptr<TGalaxySDKAuthListener> authListener_;
  std::unique_ptr<TGalaxySDKOverlayInitListener> overlayListener_;
  std::string lastError_;  // UTF-8
};
