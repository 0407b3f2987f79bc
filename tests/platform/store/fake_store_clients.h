// Fake Steam and Galaxy client libraries for tests: a test binds one into a wrapper's entry
// points, scripts what it answers and reads back every call it received, in order.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/game_client_sdk.h"

namespace storetest {

/// The fake the entry points reach: the one bound last that still lives (fakes are bound in
/// the order they are made and go in the reverse one).
template <class TFake>
class CurrentFake {
public:
  // Slot holds the address of the object itself, so a copy would carry the link to the previous
  // fake without being the one bound.
  CurrentFake(const CurrentFake&) = delete;
  CurrentFake& operator=(const CurrentFake&) = delete;

protected:
  CurrentFake() = default;
  // Takes the fake off the top: with A bound and then B, the end of B makes A current again and
  // the end of A leaves null. A fake that is not current changes nothing. If A went first, B would
  // later bring back a pointer to a dead object, hence the reverse order.
  ~CurrentFake() {
    if (Slot() == this) Slot() = previous_;
  }
  // The cast holds because TFake derives from CurrentFake<TFake>. The result is null while no fake
  // is bound, and the entry points use it unchecked.
  static TFake* Current() { return static_cast<TFake*>(Slot()); }
  void MakeCurrent() {
    // Binding the current fake again must do nothing: it would otherwise become its own
    // predecessor, and its destructor would leave Slot pointing to itself.
    if (Slot() == this) return;
    previous_ = Slot();
    Slot() = this;
  }

private:
  // Each TFake has its own static, so a Steam fake and a Galaxy fake can be bound at the same time
  // without displacing each other.
  static CurrentFake*& Slot() {
    static CurrentFake* current = nullptr;
    return current;
  }
  CurrentFake* previous_ = nullptr;
};

/// Every Steam interface in one object.
class FakeSteamClient final : public CurrentFake<FakeSteamClient>,
                              public ISteamClient,
                              public ISteamUserStats,
                              public ISteamRemoteStorage,
                              public ISteamFriends,
                              public ISteamUser,
                              public ISteamController,
                              public ISteamUtils,
                              public ISteamApps {
public:
  // The lambdas capture nothing and look up the fake when they are called. A wrapper bound earlier
  // therefore talks to whichever fake is current by then, not to the one that bound it.
  void Bind(TSteamSDK& steam) {
    MakeCurrent();
    steam.binding.initApi = [] { return Current()->Answer("initApi"); };
    steam.binding.shutdownApi = [] { Current()->calls.push_back("shutdownApi"); };
    steam.binding.getClient = []() -> ISteamClient* {
      FakeSteamClient* fake = Current();
      // Recorded before the presence is looked at, so a failed attempt shows in the calls too.
      fake->calls.push_back("getClient");
      return fake->clientPresent ? fake : nullptr;
    };
    steam.binding.getPipe = [] { return Current()->Number("getPipe", Current()->pipe); };
    steam.binding.getUser = [] { return Current()->Number("getUser", Current()->user); };
  }

  // The script.
  std::set<std::string> failing;  ///< call names that answer false
  std::set<std::string> missing;  ///< interface versions answered with null
  bool clientPresent = true;
  // The two differ, so swapped arguments would show in the recorded interface requests.
  int32_t pipe = 3, user = 5;
  bool loggedOn = true;
  // SetStat writes here at once, whether or not StoreStats follows; a name that is not here makes
  // GetStat fail.
  std::map<std::string, int32_t> stats;
  // Filled by the test alone: SetAchievement and ClearAchievement are recorded but do not change
  // it.
  std::set<std::string> achieved;
  const char* language = "german";
  uint64_t steamId = 76561197960287930ull;
  std::vector<uint64_t> controllers;
  // One list for both digital and analog actions, whatever the pad, set or action asked for.
  std::vector<int> origins;
  uint64_t actionSet = 0;
  // A name that is not listed gives the handle 0.
  std::map<std::string, uint64_t> handles;
  /// What was called, with its arguments.
  std::vector<std::string> calls;

  ISteamUserStats* GetISteamUserStats(int32_t u, int32_t p, const char* v) override { return Give(u, p, v, this); }
  ISteamRemoteStorage* GetISteamRemoteStorage(int32_t u, int32_t p, const char* v) override {
    return Give(u, p, v, this);
  }
  ISteamFriends* GetISteamFriends(int32_t u, int32_t p, const char* v) override { return Give(u, p, v, this); }
  ISteamUser* GetISteamUser(int32_t u, int32_t p, const char* v) override { return Give(u, p, v, this); }
  ISteamController* GetISteamController(int32_t u, int32_t p, const char* v) override { return Give(u, p, v, this); }
  // This request has no user, so -2 is recorded in its place: with the default pipe the call reads
  // as the version followed by "-2 3".
  ISteamUtils* GetISteamUtils(int32_t p, const char* v) override { return Give(-2, p, v, this); }
  ISteamApps* GetISteamApps(int32_t u, int32_t p, const char* v) override { return Give(u, p, v, this); }

  bool GetStat(const char* name, int32_t* value) override {
    const auto found = stats.find(name);
    // Answer comes first so that the call is recorded even for an unknown statistic. On false the
    // caller's value is left untouched.
    if (!Answer("GetStat", name) || found == stats.end()) return false;
    *value = found->second;
    return true;
  }
  bool SetStat(const char* name, int32_t value) override {
    // A scripted failure returns before the value is stored, so the statistic keeps its old value.
    if (!Answer("SetStat", std::string(name) + " " + std::to_string(value))) return false;
    stats[name] = value;
    return true;
  }
  bool StoreStats() override { return Answer("StoreStats"); }
  // The flag is recorded as 1 or 0, as in "ResetAllStats 1". The scripted statistics and
  // achievements stay.
  bool ResetAllStats(bool achievementsToo) override { return Answer("ResetAllStats", std::to_string(achievementsToo)); }
  bool GetAchievement(const char* name, bool* got) override {
    // The return value says whether the call worked, the output whether the achievement is there;
    // an achievement not yet earned is true with false in the output.
    if (!Answer("GetAchievement", name)) return false;
    *got = achieved.count(name) > 0;
    return true;
  }
  bool SetAchievement(const char* name) override { return Answer("SetAchievement", name); }
  bool ClearAchievement(const char* name) override { return Answer("ClearAchievement", name); }
  bool RequestCurrentStats() override { return Answer("RequestCurrentStats"); }
  bool FileDelete(const char* name) override { return Answer("FileDelete", name); }
  void ActivateGameOverlayToWebPage(const char* url) override { calls.push_back(std::string("ActivateGameOverlayToWebPage ") + url); }
  bool BLoggedOn() override {
    calls.push_back("BLoggedOn");
    return loggedOn;
  }
  // Like the language and the controller list, this is answered without being recorded.
  uint64_t GetSteamID() override { return steamId; }
  const char* GetCurrentGameLanguage() override { return language; }

  bool Init() override { return Answer("Controller.Init"); }
  void RunFrame() override { calls.push_back("Controller.RunFrame"); }
  int GetConnectedControllers(uint64_t* out, int max) override {
    // Copies no more than the caller has room for and returns the number copied, not the number
    // scripted.
    const int count = std::min<int>(max, static_cast<int>(controllers.size()));
    std::copy_n(controllers.begin(), count, out);
    return count;
  }
  const char* GetStringForActionOrigin(int origin) override { return Keep("origin " + std::to_string(origin)); }
  const char* GetGlyphForActionOrigin(int origin) override { return Keep("/glyphs/" + std::to_string(origin) + ".png"); }
  int GetDigitalActionOrigins(uint64_t pad, uint64_t set, uint64_t action, int* out, int max) override {
    Record("GetDigitalActionOrigins", pad, set, action);
    return Fill(out, max);
  }
  int GetAnalogActionOrigins(uint64_t pad, uint64_t set, uint64_t action, int* out, int max) override {
    Record("GetAnalogActionOrigins", pad, set, action);
    return Fill(out, max);
  }
  uint64_t GetCurrentActionSet(uint64_t pad) override {
    Record("GetCurrentActionSet", pad);
    return actionSet;
  }
  uint64_t GetDigitalActionHandle(const char* name) override { return handles[name]; }
  uint64_t GetAnalogActionHandle(const char* name) override { return handles[name]; }
  uint64_t GetActionSetHandle(const char* name) override { return handles[name]; }
  void ActivateActionSet(uint64_t pad, uint64_t set) override { Record("ActivateActionSet", pad, set); }
  // Matches the function below for indices 0 to 3: index 3 gives controller 103, and 103 % 4 is 3
  // again.
  int GetGamepadIndexForController(uint64_t pad) override { return static_cast<int>(pad % 4); }
  uint64_t GetControllerForGamepadIndex(int index) override { return 100 + static_cast<uint64_t>(index); }
  // The action and motion data are constants, the same for every controller and handle, and these
  // calls are not recorded.
  TAnalogData GetAnalogActionData(uint64_t, uint64_t) override { return {0.5f, -0.25f, true, 3}; }
  TDigitalData GetDigitalActionData(uint64_t, uint64_t) override { return {true, false}; }
  TMotionData GetMotionData(uint64_t) override { return {{1, 2, 3}, {4, 5, 6}}; }
  // Handle 0 stands for no controller and is the one refused.
  bool ShowBindingPanel(uint64_t pad) override { return pad != 0; }

private:
  // Records first and then decides, so failed calls are listed too. Failure goes by the name
  // without its arguments: "SetStat" in the failing set fails that call for every statistic.
  bool Answer(const std::string& name, const std::string& arguments = "") {
    calls.push_back(arguments.empty() ? name : name + " " + arguments);
    return failing.count(name) == 0;
  }
  int32_t Number(const char* name, int32_t value) {
    calls.push_back(name);
    return value;
  }
  // Records the version, user and pipe, such as "5 3" after the version. T is the fake itself; the
  // override that returns the pointer converts it to the interface asked for, and null stays null.
  template <class T> T* Give(int32_t u, int32_t p, const char* version, T* self) {
    calls.push_back(std::string(version) + " " + std::to_string(u) + " " + std::to_string(p));
    return missing.count(version) ? nullptr : self;
  }
  // Holds the text so that the returned pointer stays valid, but only until the next call: the
  // origin names and glyph paths share this one string.
  const char* Keep(std::string text) {
    kept_ = std::move(text);
    return kept_.c_str();
  }
  // Writes at most max origins and returns how many it wrote; with none scripted it writes nothing
  // and returns 0.
  int Fill(int* out, int max) {
    const int count = std::min<int>(max, static_cast<int>(origins.size()));
    std::copy_n(origins.begin(), count, out);
    return count;
  }
  // Appends each value after a space, so a pad of 1 and a set of 7 give "ActivateActionSet 1 7".
  template <class... T> void Record(const std::string& name, T... values) {
    std::string call = name;
    ((call += " " + std::to_string(values)), ...);
    calls.push_back(call);
  }
  std::string kept_;
};

/// Every Galaxy interface in one object. Each call clears the pending error, then raises the
/// one the script names for it.
class FakeGalaxyClient final : public CurrentFake<FakeGalaxyClient>,
                               public galaxy::api::IListenerRegistrar,
                               public galaxy::api::IUser,
                               public galaxy::api::IStats,
                               public galaxy::api::IUtils,
                               public galaxy::api::IApps,
                               public galaxy::api::IError {
public:
  // As with Steam, the entry points find the current fake at the time of the call. Those that hand
  // out an interface all return the same object, converted to the type they declare.
  void Bind(TGalaxySDK& galaxy) {
    MakeCurrent();
    TGalaxyBinding& b = galaxy.binding;
    b.init = [](const galaxy::api::InitOptions& o) {
      Current()->Call("Init", std::string(o.clientID) + " " + o.clientSecret + " " + o.configFilePath);
    };
    b.shutdown = [] { Current()->Call("Shutdown"); };
    // Only recorded: no listener is told anything here. Events arrive when the test calls
    // AuthSucceeds, StatsArrive and the like.
    b.processData = [] { Current()->Call("ProcessData"); };
    b.listenerRegistrar = []() -> galaxy::api::IListenerRegistrar* { return Current()->Give("ListenerRegistrar"); };
    b.user = []() -> galaxy::api::IUser* { return Current()->Give("User"); };
    b.stats = []() -> galaxy::api::IStats* { return Current()->Give("Stats"); };
    b.utils = []() -> galaxy::api::IUtils* { return Current()->Give("Utils"); };
    b.apps = []() -> galaxy::api::IApps* { return Current()->Give("Apps"); };
    // Does not go through Call, which would replace the pending error before it could be read.
    // Reading leaves the error in place until the next recorded call. The fake is its own error
    // object, and null means the last call raised none.
    b.getError = []() -> const galaxy::api::IError* {
      FakeGalaxyClient* fake = Current();
      fake->calls.push_back("GetError");
      return fake->pending_.empty() ? nullptr : fake;
    };
  }

  // The script.
  std::map<std::string, std::string> errors;  ///< call name: the message of the error it raises
  // The names are those passed to Give, such as "User" or "Stats".
  std::set<std::string> missing;              ///< entry points that return null
  // Independent of the events: AuthSucceeds and AuthLost do not change it, so a test that needs
  // both sets it as well.
  bool signedIn = false;
  int32_t overlayState = galaxy::api::kOverlayInitialized;
  std::map<std::string, int32_t> stats;
  std::set<std::string> achieved;
  const char* language = "french";
  std::vector<std::string> calls;
  /// The listeners registered now, with their types.
  std::vector<std::pair<int32_t, galaxy::api::IGalaxyListener*>> listeners;

  // What the library tells its listeners.
  void AuthSucceeds() { Each<galaxy::api::IAuthListener>(galaxy::api::kListenerAuth, [](auto& l) { l.OnAuthSuccess(); }); }
  // Reaches only the listeners registered for authentication at this moment, and leaves no pending
  // error.
  void AuthFails(int32_t reason) {
    Each<galaxy::api::IAuthListener>(galaxy::api::kListenerAuth, [&](auto& l) { l.OnAuthFailure(reason); });
  }
  void AuthLost() { Each<galaxy::api::IAuthListener>(galaxy::api::kListenerAuth, [](auto& l) { l.OnAuthLost(); }); }
  void StatsArrive(bool ok) {
    Each<galaxy::api::IUserStatsAndAchievementsRetrieveListener>(
        galaxy::api::kListenerUserStatsAndAchievementsRetrieve, [&](auto& l) {
          if (ok) l.OnUserStatsAndAchievementsRetrieveSuccess();
          else l.OnUserStatsAndAchievementsRetrieveFailure();
        });
  }
  // Tells the listeners but leaves overlayState alone, so GetOverlayState keeps its scripted
  // answer unless the test changes that too.
  void OverlayChanges(int32_t state) {
    Each<galaxy::api::IOverlayInitializationStateChangeListener>(
        galaxy::api::kListenerOverlayInitializationStateChange, [&](auto& l) { l.OnOverlayStateChanged(state); });
  }

  // The listener is added even when the script raises an error for this call, and registering it
  // twice lists it twice.
  void Register(galaxy::api::ListenerType type, galaxy::api::IGalaxyListener* listener) override {
    Call("Register", std::to_string(type));
    listeners.emplace_back(type, listener);
  }
  void Unregister(galaxy::api::ListenerType type, galaxy::api::IGalaxyListener* listener) override {
    Call("Unregister", std::to_string(type));
    // Removes every entry with this type and listener. The same listener under another type stays,
    // and a pair that is not listed is no error.
    std::erase(listeners, std::pair<int32_t, galaxy::api::IGalaxyListener*>(type, listener));
  }
  bool SignedIn() override {
    Call("SignedIn");
    return signedIn;
  }
  void SignInGalaxy(bool requireOnline, galaxy::api::IAuthListener* listener) override {
    // The listener is only noted as given or null. It is neither registered nor called, so only
    // registered listeners hear of the result.
    Call("SignInGalaxy", std::to_string(requireOnline) + (listener ? " listener" : " null"));
  }
  void RequestUserStatsAndAchievements(galaxy::api::IUserStatsAndAchievementsRetrieveListener* listener) override {
    Call("RequestUserStatsAndAchievements", listener ? "listener" : "null");
  }
  // An unknown name gives 0, and a scripted error does not change the returned number. Only
  // getError tells a failed call from a real 0.
  int32_t GetStatInt(const char* name) override {
    Call("GetStatInt", name);
    const auto found = stats.find(name);
    return found == stats.end() ? 0 : found->second;
  }
  void SetStatInt(const char* name, int32_t value) override {
    Call("SetStatInt", std::string(name) + " " + std::to_string(value));
    // Call has just set the pending error for this very call, so a scripted failure leaves the old
    // value.
    if (pending_.empty()) stats[name] = value;
  }
  void StoreStatsAndAchievements(galaxy::api::IGalaxyListener* listener) override {
    Call("StoreStatsAndAchievements", listener ? "listener" : "null");
  }
  void ResetStatsAndAchievements(galaxy::api::IGalaxyListener* listener) override {
    Call("ResetStatsAndAchievements", listener ? "listener" : "null");
  }
  void GetAchievement(const char* name, bool& unlocked, uint32_t& unlockTime) override {
    Call("GetAchievement", name);
    // Both outputs are written even when the script raises an error, and the time is the same
    // constant for locked achievements.
    unlocked = achieved.count(name) > 0;
    unlockTime = 1234;
  }
  void SetAchievement(const char* name) override { Call("SetAchievement", name); }
  void ClearAchievement(const char* name) override { Call("ClearAchievement", name); }
  int32_t GetOverlayState() override {
    Call("GetOverlayState");
    return overlayState;
  }
  void ShowOverlayWithWebPage(const char* url) override { Call("ShowOverlayWithWebPage", url); }
  const char* GetCurrentGameLanguage(uint64_t productId) override {
    Call("GetCurrentGameLanguage", std::to_string(productId));
    return language;
  }
  const char* GetName() const override { return "FakeError"; }
  const char* GetMsg() const override { return pending_.c_str(); }

private:
  // Replaces the pending error on each call. With an error scripted for "SetStatInt", that call
  // leaves its message pending, and a following "SignedIn" without one clears it. An empty message
  // counts as no error.
  void Call(const std::string& name, const std::string& arguments = "") {
    calls.push_back(arguments.empty() ? name : name + " " + arguments);
    const auto error = errors.find(name);
    pending_ = error == errors.end() ? std::string() : error->second;
  }
  // Being a call like the others, handing out an interface also clears or raises the pending
  // error, even when it returns null.
  FakeGalaxyClient* Give(const std::string& name) {
    Call(name);
    return missing.count(name) ? nullptr : this;
  }
  // The type number selects the listeners and the cast then assumes the matching class, so a
  // listener has to be registered under the type of the interface it implements. As the list is
  // copied, one that is unregistered by an earlier callback in the same round is still called and
  // must still be alive.
  template <class TListener, class TCall> void Each(int32_t type, TCall call) {
    // A callback may change the list: it is copied first.
    const auto registered = listeners;
    for (const auto& [kind, listener] : registered)
      if (kind == type) call(*dynamic_cast<TListener*>(listener));
  }
  // The message of the last call's error, empty for none. GetMsg returns a pointer into it, which
  // holds only until the next recorded call.
  std::string pending_;
};

/// A holder of the store clients over the fakes, for a test to hand where the game hands its own.
class FakeStoreClients {
public:
  FakeStoreClients() = default;
  FakeStoreClients(const FakeStoreClients&) = delete;
  FakeStoreClients& operator=(const FakeStoreClients&) = delete;

  /// Binds Steam and connects it.
  bool ConnectSteam() {
    // The entry points have to be in place before Init, which goes through them. A test that
    // scripts a failure sets it on the fake before this call.
    steam.Bind(sdk.GetSteam());
    return sdk.GetSteam().Init();
  }
  /// Binds Galaxy only: available, not initialised.
  void BindGalaxy() { galaxy.Bind(sdk.GetGalaxy()); }
  /// Binds Galaxy, initialises it, signs in and lets the statistics arrive.
  bool ReadyGalaxy() {
    BindGalaxy();
    // On failure nothing is signed in, and the recorded calls are kept for the test to look at.
    if (!sdk.GetGalaxy().Init(L"client", L"secret")) return false;
    // The events only reach listeners that are registered by now, so they come after Init, sign-in
    // first and then the statistics.
    galaxy.AuthSucceeds();
    galaxy.StatsArrive(true);
    // Drops the calls of the start-up, so the test finds its own from the beginning of the list,
    // after any that IsReady makes below.
    galaxy.calls.clear();
    return sdk.GetGalaxy().IsReady(true);
  }

  // The fakes outlive the wrappers, whose destructors still call them.
  FakeSteamClient steam;
  FakeGalaxyClient galaxy;
  // Has to stay the last member: members are destroyed in reverse order of declaration, so the
  // wrappers go first.
  TGameClientSDK sdk;
};

}  // namespace storetest
