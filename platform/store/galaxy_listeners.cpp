// What the Galaxy client tells its listeners, as log lines.
#include "platform/store/galaxy_listeners.h"

#include <iterator>

#include "platform/store/store_log.h"

void TGalaxySDKUserStatsAndAchievementsRetrieveListener::OnUserStatsAndAchievementsRetrieveSuccess() {
  LogStoreLine(kLogInfo, L"Galaxy client: Achievements and Stats retrieved");
  retrieved_ = true;
}

void TGalaxySDKUserStatsAndAchievementsRetrieveListener::OnUserStatsAndAchievementsRetrieveFailure() {
  LogStoreLine(kLogWarning, L"Galaxy client: Achievements and Stats not retrieved");
  retrieved_ = false;
}

void TGalaxySDKOverlayInitListener::OnOverlayStateChanged(int32_t state) {
  if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"GalaxyOverlay state: %d", state);
}

void TGalaxySDKAuthListener::OnAuthSuccess() {
  LogStoreLine(kLogInfo, L"Galaxy client: Auth successfully");
  if (stats_) stats_->RequestUserStatsAndAchievements(nullptr);
}

void TGalaxySDKAuthListener::OnAuthFailure(int32_t reason) {
  static const wchar_t* const kReasons[] = {
      L"Galaxy Client: Auth (Undefined error)",
      L"Galaxy Client: Auth (Galaxy Service is not installed properly or fails to start)",
      L"Galaxy Client: Auth (Galaxy Service is not signed in properly)",
      L"Galaxy Client: Auth (Unable to communicate with backend services)",
      nullptr,
      L"Galaxy Client: Auth (Username or password is invalid)",
  };
  if (reason < 0 || reason >= static_cast<int32_t>(std::size(kReasons)) || !kReasons[reason]) return;
  LogStoreLine(kLogWarning, kReasons[reason]);
}

void TGalaxySDKAuthListener::OnAuthLost() { LogStoreLine(kLogWarning, L"Galaxy Client: Auth (Lost)"); }
