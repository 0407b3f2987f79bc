// The desktop's stand-in for Game Center and its device facts.
#include "platform/game_center.h"

#include <sys/utsname.h>

namespace {

constexpr char kNotSignedIn[] = "The local player has not been authenticated.";

class TDesktopGameCenter final : public TGameCenter {
public:
  bool IsAuthenticated() override { return false; }
  // No sign-in view is offered and the sign-in fails at once.
  void SetAuthenticationHandler(TAuthenticationHandler handler) override {
    if (handler) handler(false);
  }
  void ReportAchievement(const std::string&, double, std::function<void(const std::string&)> done) override {
    if (done) done(kNotSignedIn);
  }
  void LoadAchievements(TAchievementsHandler done) override {
    if (done) done(nullptr, kNotSignedIn);
  }
  bool ShowAchievementsView() override { return false; }
};

TDesktopGameCenter gDesktopGameCenter;
TGameCenter* gInstalled = nullptr;

}  // namespace

TGameCenter& GetGameCenter() { return gInstalled ? *gInstalled : gDesktopGameCenter; }

void SetGameCenter(TGameCenter* center) { gInstalled = center; }

std::string GetDeviceModel() {
  utsname name{};
  if (uname(&name) != 0) return std::string();
  return name.machine;
}

bool IsPadDevice() { return false; }
