// Game Center and the device facts that the ios table reads. The desktop has no Game Center:
// its stand-in never signs in, so every request fails the way a signed-out device's does.
// Tests install a scripted one.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TGameCenter {
public:
  struct TAchievement {
    std::string id;
    double percentComplete = 0;
  };
  /// Called with whether a sign-in view was offered; may be called again whenever the state
  /// changes.
  using TAuthenticationHandler = std::function<void(bool viewOffered)>;
  /// list null: none arrived; error empty: none.
  using TAchievementsHandler = std::function<void(const std::vector<TAchievement>* list, const std::string& error)>;

  virtual bool IsAuthenticated() = 0;
  /// Installs the handler in place of the previous one.
  virtual void SetAuthenticationHandler(TAuthenticationHandler handler) = 0;
  /// done gets the error text, empty on success.
  virtual void ReportAchievement(const std::string& id, double percent, std::function<void(const std::string&)> done) = 0;
  virtual void LoadAchievements(TAchievementsHandler done) = 0;
  /// Shows the achievements page; false when the player's window cannot host it.
  virtual bool ShowAchievementsView() = 0;

protected:
  ~TGameCenter() = default;
};

/// The installed Game Center, or the desktop's stand-in.
TGameCenter& GetGameCenter();
/// Null restores the stand-in; not owned.
void SetGameCenter(TGameCenter* center);

/// The hardware model identifier (as `uname -m` prints it on the desktop).
std::string GetDeviceModel();
/// Whether the device is a tablet; a desktop is not.
bool IsPadDevice();
