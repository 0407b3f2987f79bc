// The GOG Galaxy client library as the wrapper calls it: the entry points a binding fills, the
// interfaces they return and the listeners the wrapper registers. Texts cross as UTF-8; the
// library owns every interface, the registering side its listeners.
#pragma once

#include <cstdint>

#include "base/dynlib.h"

namespace galaxy::api {

/// The kinds the wrapper registers listeners under.
enum ListenerType : int32_t {
  kListenerAuth = 7,
  kListenerUserStatsAndAchievementsRetrieve = 12,
  kListenerOverlayInitializationStateChange = 41,
};

/// The overlay's state once it can show pages.
constexpr int32_t kOverlayInitialized = 4;

class IGalaxyListener {
public:
  virtual ~IGalaxyListener() = default;
};

class IUserStatsAndAchievementsRetrieveListener : public IGalaxyListener {
public:
  virtual void OnUserStatsAndAchievementsRetrieveSuccess() = 0;
  virtual void OnUserStatsAndAchievementsRetrieveFailure() = 0;
};

class IOverlayInitializationStateChangeListener : public IGalaxyListener {
public:
  virtual void OnOverlayStateChanged(int32_t state) = 0;
};

class IAuthListener : public IGalaxyListener {
public:
  virtual void OnAuthSuccess() = 0;
  virtual void OnAuthFailure(int32_t reason) = 0;
  virtual void OnAuthLost() = 0;
};

class IListenerRegistrar {
public:
  virtual void Register(ListenerType type, IGalaxyListener* listener) = 0;
  virtual void Unregister(ListenerType type, IGalaxyListener* listener) = 0;

protected:
  ~IListenerRegistrar() = default;
};

class IUser {
public:
  virtual bool SignedIn() = 0;
  virtual void SignInGalaxy(bool requireOnline, IAuthListener* listener) = 0;

protected:
  ~IUser() = default;
};

/// Statistics and achievements of the signed-in user.
class IStats {
public:
  /// The answer reaches the registered retrieve listener when listener is null.
  virtual void RequestUserStatsAndAchievements(IUserStatsAndAchievementsRetrieveListener* listener) = 0;
  virtual int32_t GetStatInt(const char* name) = 0;
  virtual void SetStatInt(const char* name, int32_t value) = 0;
  virtual void StoreStatsAndAchievements(IGalaxyListener* listener) = 0;
  virtual void ResetStatsAndAchievements(IGalaxyListener* listener) = 0;
  virtual void GetAchievement(const char* name, bool& unlocked, uint32_t& unlockTime) = 0;
  virtual void SetAchievement(const char* name) = 0;
  virtual void ClearAchievement(const char* name) = 0;

protected:
  ~IStats() = default;
};

class IUtils {
public:
  virtual int32_t GetOverlayState() = 0;
  virtual void ShowOverlayWithWebPage(const char* url) = 0;

protected:
  ~IUtils() = default;
};

class IApps {
public:
  virtual const char* GetCurrentGameLanguage(uint64_t productId) = 0;

protected:
  ~IApps() = default;
};

/// The failure of the library's last call.
class IError {
public:
  virtual const char* GetName() const = 0;
  virtual const char* GetMsg() const = 0;

protected:
  ~IError() = default;
};

struct InitOptions {
  const char* clientID = nullptr;
  const char* clientSecret = nullptr;
  const char* configFilePath = nullptr;
};

}  // namespace galaxy::api

/// What a binding of the library fills; the player binds nothing.
struct TGalaxyBinding {
  TDynamicLibraryHandle library = nullptr;
  void (*init)(const galaxy::api::InitOptions& options) = nullptr;
  void (*shutdown)() = nullptr;
  void (*processData)() = nullptr;
  galaxy::api::IListenerRegistrar* (*listenerRegistrar)() = nullptr;
  galaxy::api::IUser* (*user)() = nullptr;
  galaxy::api::IStats* (*stats)() = nullptr;
  galaxy::api::IUtils* (*utils)() = nullptr;
  galaxy::api::IApps* (*apps)() = nullptr;
  /// Null when the last call succeeded.
  const galaxy::api::IError* (*getError)() = nullptr;
};
