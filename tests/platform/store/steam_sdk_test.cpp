// The Steam wrapper over the fake client: its start step by step, the results of every
// operation unconnected, connected and failing, cloud savegames and the controller's frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/store/fake_store_clients.h"
#include "tests/platform/store/store_fixture.h"

namespace {

using storetest::FakeSteamClient;
using storetest::StoreFixture;

// Runs a TSteamSDK over a scripted FakeSteamClient and compares results, log and the exact list of
// client calls. Bind only attaches the fake; Init then takes the client, pipe, user and interfaces
// in turn, and a required one that is absent leaves the wrapper unconnected. Failures are scripted
// by name in failing and missing before the call they concern. Tests of single operations clear
// calls after Init, so that the start does not show in their lists.
const std::vector<std::string> kVersionCalls = {
    "STEAMUSERSTATS_INTERFACE_VERSION011 5 3", "STEAMREMOTESTORAGE_INTERFACE_VERSION014 5 3", "SteamFriends015 5 3",
    "SteamUser019 5 3",                        "SteamController005 5 3",
};

class SteamSDK : public StoreFixture {
protected:
  // Must outlive the wrapper, whose destructor calls shutdownApi on it; members are destroyed in
  // reverse order.
  FakeSteamClient fake;
  TSteamSDK steam;
};

TEST_F(SteamSDK, UnboundItAnswersAsUnconnectedAndLogsNothing) {
  EXPECT_FALSE(steam.Init());
  EXPECT_FALSE(steam.IsInitialized());
  EXPECT_EQ(steam.GetStat(L"kills"), -1);
  EXPECT_FALSE(steam.SetStat(L"kills", 1));
  EXPECT_FALSE(steam.ShowOverlayWebPage(L"https://example.com/"));
  steam.DeleteCloudSavegame(L"/save/savegame01.dat");
  steam.RunFrame();
  EXPECT_EQ(steam.GetController(), nullptr);
  EXPECT_EQ(steam.GetApps(), nullptr);
  EXPECT_EQ(steam.GetUser(), nullptr);
  EXPECT_TRUE(log.Bytes().empty()) << log.Bytes();
}

TEST_F(SteamSDK, InitStepsLogTheirFailureAtTheirLevelAndKeepNothing) {
  // Each row scripts one state of the client. The number of calls pins the step at which the start
  // stopped, even where nothing is logged.
  struct Case {
    const char* name;
    std::function<void(FakeSteamClient&)> script;
    bool connects;
    int level;  // of the line, -1 for none
    const char* line;
    size_t calls;  // how far the start got
  } cases[] = {
      {"initApi fails", [](FakeSteamClient& f) { f.failing.insert("initApi"); }, false, kLogWarning,
       "Failed to initialize Steam API.", 1},
      {"no client", [](FakeSteamClient& f) { f.clientPresent = false; }, false, kLogInfo, "Steam client not active.", 2},
      {"no pipe", [](FakeSteamClient& f) { f.pipe = -1; }, false, kLogInfo, "Steam: No connection possible", 4},
      {"no user", [](FakeSteamClient& f) { f.user = -1; }, false, kLogInfo, "Steam: No connection possible", 4},
      {"no statistics", [](FakeSteamClient& f) { f.missing.insert("STEAMUSERSTATS_INTERFACE_VERSION011"); }, false, -1,
       "", 5},
      {"no remote storage", [](FakeSteamClient& f) { f.missing.insert("STEAMREMOTESTORAGE_INTERFACE_VERSION014"); },
       false, -1, "", 6},
      {"no friends", [](FakeSteamClient& f) { f.missing.insert("SteamFriends015"); }, false, -1, "", 7},
      {"no user interface", [](FakeSteamClient& f) { f.missing.insert("SteamUser019"); }, false, -1, "", 8},
      {"no controller", [](FakeSteamClient& f) { f.missing.insert("SteamController005"); }, false, -1, "", 9},
      {"not logged on", [](FakeSteamClient& f) { f.loggedOn = false; }, true, kLogError,
       "Steam: RequestCurrentStats failed", 14},
      {"stats not requested", [](FakeSteamClient& f) { f.failing.insert("RequestCurrentStats"); }, true, kLogError,
       "Steam: RequestCurrentStats failed", 15},
      {"everything there", [](FakeSteamClient&) {}, true, -1, "", 15},
  };
  for (const Case& c : cases) {
    // At the line's own level it is written, one below it is not.
    for (int level : {c.level, c.level - 1}) {
      // A silent row has level -1 and would get a second round at -2, so it runs once only.
      if (c.level < 0 && level < c.level) continue;
      SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level));
      FakeSteamClient client;
      c.script(client);
      TSteamSDK wrapper;
      client.Bind(wrapper);
      const size_t logged = log.Bytes().size();
      // Silent rows run at kLogMax, so that a line of any level would show up.
      SetLogLevel(c.level < 0 ? kLogMax : level);
      EXPECT_EQ(wrapper.Init(), c.connects);
      SetLogLevel(kLogMax);
      EXPECT_EQ(wrapper.IsInitialized(), c.connects);
      // The four calls up to getUser and five interfaces make the 9 of "no controller". The last
      // two connecting rows show that failing to get statistics is logged but does not undo the
      // start: without a logon RequestCurrentStats is not called, hence 14 instead of 15.
      EXPECT_EQ(client.calls.size(), c.calls);
      const std::string written = log.Bytes().substr(logged);
      if (c.level >= 0 && level == c.level) {
        EXPECT_NE(written.find(c.line), std::string::npos) << written;
      } else {
        EXPECT_EQ(written, "");
      }
      if (!c.connects) {
        // A half-taken start leaves nothing behind.
        EXPECT_EQ(wrapper.GetController(), nullptr);
        EXPECT_EQ(wrapper.GetUser(), nullptr);
        EXPECT_EQ(wrapper.GetStat(L"kills"), -1);
        EXPECT_FALSE(wrapper.ShowOverlayWebPage(L"u"));
      }
    }
  }
}

TEST_F(SteamSDK, InitAsksForTheSevenInterfacesInOrder) {
  fake.Bind(steam);
  ASSERT_TRUE(steam.Init());
  std::vector<std::string> expected = {"initApi", "getClient", "getPipe", "getUser"};
  // The five interfaces here are the required ones. The controller is initialised and run once
  // before the remaining two are asked for.
  expected.insert(expected.end(), kVersionCalls.begin(), kVersionCalls.end());
  expected.insert(expected.end(), {"Controller.Init", "Controller.RunFrame", "SteamUtils008 -2 3",
                                   "STEAMAPPS_INTERFACE_VERSION008 5 3", "BLoggedOn", "RequestCurrentStats"});
  EXPECT_EQ(fake.calls, expected);
  EXPECT_NE(steam.GetController(), nullptr);
  EXPECT_NE(steam.GetApps(), nullptr);
  EXPECT_NE(steam.GetUser(), nullptr);
}

TEST_F(SteamSDK, AppsMayBeMissingWithoutFailingTheStart) {
  // Unlike the five required interfaces this one is optional, so a caller of GetApps has to expect
  // null even when connected.
  fake.missing.insert("STEAMAPPS_INTERFACE_VERSION008");
  fake.Bind(steam);
  EXPECT_TRUE(steam.Init());
  EXPECT_EQ(steam.GetApps(), nullptr);
}

// Each operation unconnected, connected, and with the client's call failing.
TEST_F(SteamSDK, OperationResults) {
  // Results are cast to int to share one signature. An achievement not won and a failed query both
  // give 0, so the caller cannot tell them apart.
  struct Case {
    const char* name;
    std::function<int(TSteamSDK&)> run;
    int unconnected, connected;
    const char* failingCall;
    int failing;
    // Text is expected as UTF-8: the "ä" of the web page row arrives as the two bytes c3 a4.
    std::vector<std::string> calls;  // when connected
  } cases[] = {
      {"GetStat", [](TSteamSDK& s) { return s.GetStat(L"kills"); }, -1, 7, "GetStat", -1, {"GetStat kills"}},
      {"SetStat", [](TSteamSDK& s) { return int(s.SetStat(L"kills", 9)); }, 0, 1, "SetStat", 0,
       {"SetStat kills 9", "StoreStats"}},
      {"SetStat store fails", [](TSteamSDK& s) { return int(s.SetStat(L"kills", 9)); }, 0, 1, "StoreStats", 0,
       {"SetStat kills 9", "StoreStats"}},
      {"ResetStats", [](TSteamSDK& s) { return int(s.ResetStats(true)); }, 0, 1, "ResetAllStats", 0,
       {"ResetAllStats 1", "StoreStats"}},
      {"ResetStats store fails", [](TSteamSDK& s) { return int(s.ResetStats(false)); }, 0, 1, "StoreStats", 0,
       {"ResetAllStats 0", "StoreStats"}},
      {"GetAchievement", [](TSteamSDK& s) { return int(s.GetAchievement(L"won")); }, 0, 1, "GetAchievement", 0,
       {"GetAchievement won"}},
      {"GetAchievement not achieved", [](TSteamSDK& s) { return int(s.GetAchievement(L"lost")); }, 0, 0,
       "GetAchievement", 0, {"GetAchievement lost"}},
      {"SetAchievement", [](TSteamSDK& s) { return int(s.SetAchievement(L"won")); }, 0, 1, "SetAchievement", 0,
       {"SetAchievement won", "StoreStats"}},
      {"ClearAchievement", [](TSteamSDK& s) { return int(s.ClearAchievement(L"won")); }, 0, 1, "ClearAchievement", 0,
       {"ClearAchievement won", "StoreStats"}},
      {"ClearAchievement store fails", [](TSteamSDK& s) { return int(s.ClearAchievement(L"won")); }, 0, 1,
       "StoreStats", 0, {"ClearAchievement won", "StoreStats"}},
      {"ShowOverlayWebPage", [](TSteamSDK& s) { return int(s.ShowOverlayWebPage(L"https://example.com/ä")); }, 0, 1,
       "", 1, {"ActivateGameOverlayToWebPage https://example.com/\xc3\xa4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSteamSDK unconnected;
    EXPECT_EQ(c.run(unconnected), c.unconnected);
    for (bool failing : {false, true}) {
      FakeSteamClient client;
      // The rows rely on these values: GetStat expects 7, and "won" is achieved while "lost" is
      // not.
      client.stats["kills"] = 7;
      client.achieved.insert("won");
      TSteamSDK wrapper;
      client.Bind(wrapper);
      ASSERT_TRUE(wrapper.Init());
      client.calls.clear();
      if (failing) client.failing.insert(c.failingCall);
      EXPECT_EQ(c.run(wrapper), failing ? c.failing : c.connected);
      // A change that fails is not stored.
      std::vector<std::string> expected = c.calls;
      // SetStat with its own call failing leaves only "SetStat kills 9". When StoreStats is what
      // fails, both calls were made and the list stays whole, as do lists of one call.
      if (failing && expected.size() == 2 && std::string(c.failingCall) != "StoreStats") expected.pop_back();
      EXPECT_EQ(client.calls, expected);
    }
  }
  // Covers the failing rounds too: these operations report failure by their result alone.
  EXPECT_TRUE(log.Bytes().empty()) << log.Bytes();
}

TEST_F(SteamSDK, CloudSavegamesAreDeletedByTheirFileNameOnly) {
  // Made before Bind, so it must pass without effect.
  steam.DeleteCloudSavegame(L"/home/user/saves/savegame01.dat");
  fake.Bind(steam);
  ASSERT_TRUE(steam.Init());
  fake.calls.clear();
  steam.DeleteCloudSavegame(L"/home/user/saves/savegame01.dat");
  steam.DeleteCloudSavegame(L"C:\\Users\\me\\bookmark02.dat");
  // The directory is cut off at a slash as well as at a backslash.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"FileDelete savegame01.dat", "FileDelete bookmark02.dat"}));
  EXPECT_TRUE(log.Bytes().empty());
  fake.failing.insert("FileDelete");
  // The failure is a warning, so it stays hidden at this level and appears in the second attempt
  // at kLogWarning.
  SetLogLevel(kLogError);
  steam.DeleteCloudSavegame(L"/saves/savegame03.dat");
  EXPECT_TRUE(log.Bytes().empty());
  SetLogLevel(kLogWarning);
  steam.DeleteCloudSavegame(L"/saves/savegame03.dat");
  EXPECT_NE(log.Bytes().find("Delete savegame from steam cloud failed"), std::string::npos);
}

TEST_F(SteamSDK, FramesRunTheControllerOnlyWhileConnected) {
  fake.Bind(steam);
  // Bound but not yet started: the controller is left alone until Init has succeeded.
  steam.RunFrame();
  EXPECT_TRUE(fake.calls.empty());
  ASSERT_TRUE(steam.Init());
  fake.calls.clear();
  steam.RunFrame();
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"Controller.RunFrame"}));
}

TEST_F(SteamSDK, DestructionShutsTheBoundLibraryDown) {
  {
    TSteamSDK wrapper;
    fake.Bind(wrapper);
  }
  // Shutdown follows from the binding alone; Init was never called here.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"shutdownApi"}));
}

TEST_F(SteamSDK, NamesOf64KiBPassWhole) {
  const std::string name(64 * 1024, 'n');
  fake.stats[name] = 4;
  fake.Bind(steam);
  ASSERT_TRUE(steam.Init());
  fake.calls.clear();
  const TString wide = FromUTF8(name);
  EXPECT_EQ(steam.GetStat(wide), 4);
  EXPECT_TRUE(steam.SetAchievement(wide));
  steam.DeleteCloudSavegame(L"/saves/" + wide);
  // GetStat, SetAchievement, its StoreStats and FileDelete, which puts the deleted name at index
  // 3.
  ASSERT_EQ(fake.calls.size(), 4u);
  EXPECT_EQ(fake.calls[0], "GetStat " + name);
  EXPECT_EQ(fake.calls[3], "FileDelete " + name);
}

}  // namespace
