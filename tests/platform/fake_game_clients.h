// Scripted store clients: each call is recorded as text and answered from what the test set;
// installed in the holder for the fixture's life.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/game_clients.h"

namespace platformtest {

// Answers come from the public members, which a test fills before the call, or are fixed. Calls
// made through Record leave their name and arguments in calls, separated by spaces; the other
// methods leave no trace there.
class FakeSteamController final : public TSteamController {
public:
  int GetConnectedControllers(uint64_t* handles, int max) override {
    // Never writes more than max entries: with three controllers and a max of 2, two handles are
    // written and 2 is returned.
    const int count = std::min<int>(max, static_cast<int>(controllers.size()));
    for (int i = 0; i < count; ++i) handles[i] = controllers[static_cast<size_t>(i)];
    return count;
  }
  std::string GetStringForActionOrigin(int origin) override { return "origin " + std::to_string(origin); }
  std::string GetGlyphForActionOrigin(int origin) override { return "/glyphs/" + std::to_string(origin) + ".png"; }
  // Digital and analog queries answer from the same origins list; only the recorded name tells
  // them apart.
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
  // Looking up an unknown name yields 0 and also adds it to the map. All three kinds of handle
  // share that map, so one name has the same handle in each.
  uint64_t GetDigitalActionHandle(const std::string& name) override { return handles[name]; }
  uint64_t GetAnalogActionHandle(const std::string& name) override { return handles[name]; }
  uint64_t GetActionSetHandle(const std::string& name) override { return handles[name]; }
  void ActivateActionSet(uint64_t pad, uint64_t set) override { Record("ActivateActionSet", pad, set); }
  int GetGamepadIndexForController(uint64_t pad) override { return static_cast<int>(pad % 4); }
  // Matches GetGamepadIndexForController for indices 0 to 3: index 2 gives 102, and 102 % 4 is 2
  // again.
  uint64_t GetControllerForGamepadIndex(int index) override { return 100 + static_cast<uint64_t>(index); }
  TAnalogData GetAnalogActionData(uint64_t, uint64_t) override { return {0.5f, -0.25f, true, 3}; }
  TDigitalData GetDigitalActionData(uint64_t, uint64_t) override { return {true, false}; }
  // Six different numbers, so that a swapped axis or vector shows in the result.
  TMotionData GetMotionData(uint64_t) override { return {{1, 2, 3}, {4, 5, 6}}; }
  bool ShowBindingPanel(uint64_t pad) override { return pad != 0; }

  std::vector<uint64_t> controllers;
  std::vector<int> origins;
  uint64_t actionSet = 0;
  std::map<std::string, uint64_t> handles;
  std::vector<std::string> calls;

private:
  int Fill(int* out, int max) {
    const int count = std::min<int>(max, static_cast<int>(origins.size()));
    for (int i = 0; i < count; ++i) out[i] = origins[static_cast<size_t>(i)];
    return count;
  }
  // The values go through std::to_string, so they must be numbers. They are appended left to
  // right: Record("ActivateActionSet", 101, 7) stores "ActivateActionSet 101 7".
  template <class... T> void Record(const std::string& name, T... values) {
    std::string call = name;
    ((call += " " + std::to_string(values)), ...);
    calls.push_back(call);
  }
};

/// What a client answers: by call name, true unless the test set false; stats from the map.
class FakeClientAnswers {
public:
  // The call is recorded before the answer is chosen, so refused calls appear in the list too.
  bool Answer(const std::string& call) {
    calls.push_back(call);
    // The key is the text before the first space, so "SetStat kills 5" looks up "SetStat". A call
    // without arguments has no space, and substr then takes the whole text.
    const auto found = failing.find(call.substr(0, call.find(' ')));
    // The presence of the key decides; the bool stored with it is not read.
    return found == failing.end();
  }
  // A stat the test did not set answers -1. SetStat in the clients only records its call and does
  // not write to this map, so a later GetStat still gives the test's value.
  int Stat(const std::string& name) {
    calls.push_back("GetStat " + name);
    const auto found = stats.find(name);
    return found == stats.end() ? -1 : found->second;
  }
  std::vector<std::string> calls;
  std::map<std::string, bool> failing;  // call names that answer false
  std::map<std::string, int> stats;
};

// Client calls are listed in the inherited calls and controller calls in controller.calls, so the
// order between the two lists is not kept.
class FakeSteam final : public TSteamSDK, public FakeClientAnswers {
public:
  bool IsInitialized() override { return initialized; }
  // The pointer refers to a member and is valid only as long as this object.
  TSteamController* GetController() override { return withController ? &controller : nullptr; }
  // The output is overwritten even when the answer is false. The language starts empty, so the
  // call fails until a test sets one.
  bool GetCurrentGameLanguage(std::string& out) override {
    out = language;
    return !language.empty();
  }
  bool GetSteamID(uint64_t& id) override {
    id = userId;
    // Zero stands for no user.
    return userId != 0;
  }
  int GetStat(const std::string& name) override { return Stat(name); }
  bool SetStat(const std::string& name, int value) override { return Answer("SetStat " + name + " " + std::to_string(value)); }
  // to_string turns the bool into a digit, so the record reads "ResetAllStats 1" or "ResetAllStats
  // 0".
  bool ResetAllStats(bool achievements) override { return Answer("ResetAllStats " + std::to_string(achievements)); }
  bool GetAchievement(const std::string& name) override { return Answer("GetAchievement " + name); }
  bool SetAchievement(const std::string& name) override { return Answer("SetAchievement " + name); }
  bool ClearAchievement(const std::string& name) override { return Answer("ClearAchievement " + name); }
  bool OpenWebPageInOverlay(const std::string& url) override { return Answer("OpenWebPageInOverlay " + url); }

  bool initialized = true;
  bool withController = true;
  std::string language;
  uint64_t userId = 0;
  FakeSteamController controller;
};

// The available and ready flags are plain test settings that Init does not change.
class FakeGalaxy final : public TGalaxySDK, public FakeClientAnswers {
public:
  bool IsAvailable() override { return available; }
  bool IsReady() override { return ready; }
  bool Init(const std::string& id, const std::string& secret) override {
    // Once Init has succeeded, further calls fail without being recorded. After a failed Init the
    // flag is still false, so a retry is recorded and answered anew.
    if (initialised) return false;
    initialised = Answer("Init " + id + " " + secret);
    return initialised;
  }
  bool GetCurrentGameLanguage(std::string& out) override {
    out = language;
    return !language.empty();
  }
  int GetStat(const std::string& name) override { return Stat(name); }
  bool SetStat(const std::string& name, int value) override { return Answer("SetStat " + name + " " + std::to_string(value)); }
  bool ResetStatsAndAchievements() override { return Answer("ResetStatsAndAchievements"); }
  bool GetAchievement(const std::string& name) override { return Answer("GetAchievement " + name); }
  bool SetAchievement(const std::string& name) override { return Answer("SetAchievement " + name); }
  bool ClearAchievement(const std::string& name) override { return Answer("ClearAchievement " + name); }
  bool OpenWebPageInOverlay(const std::string& url) override { return Answer("OpenWebPageInOverlay " + url); }

  bool available = true;
  bool ready = true;
  bool initialised = false;
  std::string language;
};

/// Installs the clients given (null leaves that one absent) and empties the holder again.
class ScopedGameClients {
public:
  // The holder receives the bare pointers, so the clients must outlive this object; declare them
  // before it.
  ScopedGameClients(TSteamSDK* steam, TGalaxySDK* galaxy) { GetGameClientSDK() = {steam, galaxy}; }
  // Empties the holder instead of restoring earlier clients, so after a nested use the outer
  // clients are gone as well.
  ~ScopedGameClients() { GetGameClientSDK() = {}; }
  // A copy would empty the holder when it was destroyed, while the first object was still in use.
  ScopedGameClients(const ScopedGameClients&) = delete;
  ScopedGameClients& operator=(const ScopedGameClients&) = delete;
};

}  // namespace platformtest
