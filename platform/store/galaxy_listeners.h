// The listeners the Galaxy wrapper registers: the statistics' arrival, the overlay's state and
// the sign-in's outcome, each logged.
#pragma once

#include "platform/store/galaxy_client.h"

class TGalaxySDKUserStatsAndAchievementsRetrieveListener final
    : public galaxy::api::IUserStatsAndAchievementsRetrieveListener {
public:
  void OnUserStatsAndAchievementsRetrieveSuccess() override;
  void OnUserStatsAndAchievementsRetrieveFailure() override;
  bool IsRetrieved() const { return retrieved_; }

private:
  bool retrieved_ = false;
};

class TGalaxySDKOverlayInitListener final : public galaxy::api::IOverlayInitializationStateChangeListener {
public:
  void OnOverlayStateChanged(int32_t state) override;
};

/// Asks for the user's statistics once the sign-in succeeded.
class TGalaxySDKAuthListener final : public galaxy::api::IAuthListener {
public:
  explicit TGalaxySDKAuthListener(galaxy::api::IStats* stats) : stats_(stats) {}
  ~TGalaxySDKAuthListener() override { stats_ = nullptr; }
  void OnAuthSuccess() override;
  void OnAuthFailure(int32_t reason) override;
  void OnAuthLost() override;

private:
  galaxy::api::IStats* stats_;
};
