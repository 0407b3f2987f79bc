// The Steam client library as the wrapper calls it: the entry points a binding fills and the
// interfaces the client hands out. Texts cross as UTF-8; the client owns every interface.
#pragma once

#include <cstdint>

#include "base/dynlib.h"

class ISteamUserStats {
public:
  /// False when the stat cannot be read; value is then left alone.
  virtual bool GetStat(const char* name, int32_t* value) = 0;
  virtual bool SetStat(const char* name, int32_t value) = 0;
  /// Sends the changed statistics and achievements to the store.
  virtual bool StoreStats() = 0;
  virtual bool ResetAllStats(bool achievementsToo) = 0;
  virtual bool GetAchievement(const char* name, bool* achieved) = 0;
  virtual bool SetAchievement(const char* name) = 0;
  virtual bool ClearAchievement(const char* name) = 0;
  virtual bool RequestCurrentStats() = 0;

protected:
  ~ISteamUserStats() = default;
};

class ISteamRemoteStorage {
public:
  virtual bool FileDelete(const char* name) = 0;

protected:
  ~ISteamRemoteStorage() = default;
};

class ISteamFriends {
public:
  virtual void ActivateGameOverlayToWebPage(const char* url) = 0;

protected:
  ~ISteamFriends() = default;
};

class ISteamUser {
public:
  virtual bool BLoggedOn() = 0;
  virtual uint64_t GetSteamID() = 0;

protected:
  ~ISteamUser() = default;
};

/// Steam's controller support. Handles are Steam's 64-bit values; texts belong to the client.
class ISteamController {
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

  virtual bool Init() = 0;
  /// The per-frame update of the controllers' state.
  virtual void RunFrame() = 0;
  /// Fills at most max handles; the number filled.
  virtual int GetConnectedControllers(uint64_t* handles, int max) = 0;
  virtual const char* GetStringForActionOrigin(int origin) = 0;
  /// The glyph picture's path.
  virtual const char* GetGlyphForActionOrigin(int origin) = 0;
  /// Fills at most max origins; the number filled.
  virtual int GetDigitalActionOrigins(uint64_t controller, uint64_t actionSet, uint64_t action, int* origins,
                                      int max) = 0;
  virtual int GetAnalogActionOrigins(uint64_t controller, uint64_t actionSet, uint64_t action, int* origins,
                                     int max) = 0;
  virtual uint64_t GetCurrentActionSet(uint64_t controller) = 0;
  virtual uint64_t GetDigitalActionHandle(const char* name) = 0;
  virtual uint64_t GetAnalogActionHandle(const char* name) = 0;
  virtual uint64_t GetActionSetHandle(const char* name) = 0;
  virtual void ActivateActionSet(uint64_t controller, uint64_t actionSet) = 0;
  virtual int GetGamepadIndexForController(uint64_t controller) = 0;
  virtual uint64_t GetControllerForGamepadIndex(int index) = 0;
  virtual TAnalogData GetAnalogActionData(uint64_t controller, uint64_t action) = 0;
  virtual TDigitalData GetDigitalActionData(uint64_t controller, uint64_t action) = 0;
  virtual TMotionData GetMotionData(uint64_t controller) = 0;
  virtual bool ShowBindingPanel(uint64_t controller) = 0;

protected:
  ~ISteamController() = default;
};

/// Asked for at start-up; the wrapper uses none of it.
class ISteamUtils {
protected:
  ~ISteamUtils() = default;
};

class ISteamApps {
public:
  virtual const char* GetCurrentGameLanguage() = 0;

protected:
  ~ISteamApps() = default;
};

/// Hands out the interfaces for a user and a pipe; null when the version is not served.
class ISteamClient {
public:
  virtual ISteamUserStats* GetISteamUserStats(int32_t user, int32_t pipe, const char* version) = 0;
  virtual ISteamRemoteStorage* GetISteamRemoteStorage(int32_t user, int32_t pipe, const char* version) = 0;
  virtual ISteamFriends* GetISteamFriends(int32_t user, int32_t pipe, const char* version) = 0;
  virtual ISteamUser* GetISteamUser(int32_t user, int32_t pipe, const char* version) = 0;
  virtual ISteamController* GetISteamController(int32_t user, int32_t pipe, const char* version) = 0;
  virtual ISteamUtils* GetISteamUtils(int32_t pipe, const char* version) = 0;
  virtual ISteamApps* GetISteamApps(int32_t user, int32_t pipe, const char* version) = 0;

protected:
  ~ISteamClient() = default;
};

/// What a binding of the library fills; the player binds nothing.
struct TSteamBinding {
  TDynamicLibraryHandle library = nullptr;
  bool (*initApi)() = nullptr;
  void (*shutdownApi)() = nullptr;
  ISteamClient* (*getClient)() = nullptr;
  /// -1 when there is no connection.
  int32_t (*getPipe)() = nullptr;
  int32_t (*getUser)() = nullptr;
};
