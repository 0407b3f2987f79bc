// The store platforms' game clients as the player calls them: Steam (its controller, apps and
// user interfaces, statistics and achievements) and GOG Galaxy. The wrappers of the client
// libraries fill the holder; where none is reached its pointers stay null and every caller
// answers as it does without a client.
#pragma once

#include <cstdint>
#include <string>

/// Steam's controller interface ("SteamController005"). Handles are Steam's 64-bit values.
class TSteamController {
public:
  struct TAnalogData {
    float x = 0, y = 0;
    bool active = false;
    int mode = 0;
  };
  struct TDigitalData {
    bool state = false, active = false;
  };
  struct TMotionData {
    float acceleration[3] = {0, 0, 0};
    float rotationVelocity[3] = {0, 0, 0};
  };

  /// Fills at most max handles; the number filled.
  virtual int GetConnectedControllers(uint64_t* handles, int max) = 0;
  virtual std::string GetStringForActionOrigin(int origin) = 0;
  /// The glyph picture's path.
  virtual std::string GetGlyphForActionOrigin(int origin) = 0;
  /// Fills at most max origins; the number filled.
  virtual int GetDigitalActionOrigins(uint64_t controller, uint64_t actionSet, uint64_t action, int* origins,
                                      int max) = 0;
  virtual int GetAnalogActionOrigins(uint64_t controller, uint64_t actionSet, uint64_t action, int* origins,
                                     int max) = 0;
  virtual uint64_t GetCurrentActionSet(uint64_t controller) = 0;
  virtual uint64_t GetDigitalActionHandle(const std::string& name) = 0;
  virtual uint64_t GetAnalogActionHandle(const std::string& name) = 0;
  virtual uint64_t GetActionSetHandle(const std::string& name) = 0;
  virtual void ActivateActionSet(uint64_t controller, uint64_t actionSet) = 0;
  virtual int GetGamepadIndexForController(uint64_t controller) = 0;
  virtual uint64_t GetControllerForGamepadIndex(int index) = 0;
  virtual TAnalogData GetAnalogActionData(uint64_t controller, uint64_t action) = 0;
  virtual TDigitalData GetDigitalActionData(uint64_t controller, uint64_t action) = 0;
  virtual TMotionData GetMotionData(uint64_t controller) = 0;
  virtual bool ShowBindingPanel(uint64_t controller) = 0;

protected:
  ~TSteamController() = default;
};

class TSteamSDK {
public:
  /// The client library was loaded and the client is connected.
  virtual bool IsInitialized() = 0;
  /// Null without the controller interface.
  virtual TSteamController* GetController() = 0;
  /// False without the apps interface.
  virtual bool GetCurrentGameLanguage(std::string& language) = 0;
  /// False without the user interface.
  virtual bool GetSteamID(uint64_t& id) = 0;
  /// -1 when the stat cannot be read.
  virtual int GetStat(const std::string& name) = 0;
  // Each change stores the user's statistics afterwards.
  virtual bool SetStat(const std::string& name, int value) = 0;
  virtual bool ResetAllStats(bool achievementsToo) = 0;
  virtual bool GetAchievement(const std::string& name) = 0;
  virtual bool SetAchievement(const std::string& name) = 0;
  virtual bool ClearAchievement(const std::string& name) = 0;
  virtual bool OpenWebPageInOverlay(const std::string& url) = 0;

protected:
  ~TSteamSDK() = default;
};

class TGalaxySDK {
public:
  /// The client library was loaded.
  virtual bool IsAvailable() = 0;
  /// Initialised and signed in: ready for statistics and achievements.
  virtual bool IsReady() = 0;
  /// Once per run: false for every later call. The secret is handed on and kept nowhere else.
  virtual bool Init(const std::string& clientId, const std::string& clientSecret) = 0;
  /// False without the apps interface.
  virtual bool GetCurrentGameLanguage(std::string& language) = 0;
  /// -1 while not ready or on the client's error.
  virtual int GetStat(const std::string& name) = 0;
  virtual bool SetStat(const std::string& name, int value) = 0;
  /// Achievements are always reset too.
  virtual bool ResetStatsAndAchievements() = 0;
  virtual bool GetAchievement(const std::string& name) = 0;
  virtual bool SetAchievement(const std::string& name) = 0;
  virtual bool ClearAchievement(const std::string& name) = 0;
  virtual bool OpenWebPageInOverlay(const std::string& url) = 0;

protected:
  ~TGalaxySDK() = default;
};

/// The clients that were reached; not owned.
struct TGameClientSDK {
  TSteamSDK* steam = nullptr;
  TGalaxySDK* galaxy = nullptr;

  /// Steam answers only once it is initialised, Galaxy once it is available.
  TSteamSDK* InitializedSteam() const { return steam && steam->IsInitialized() ? steam : nullptr; }
  TGalaxySDK* AvailableGalaxy() const { return galaxy && galaxy->IsAvailable() ? galaxy : nullptr; }
};

/// The process's one holder; empty on a desktop without store clients.
TGameClientSDK& GetGameClientSDK();
