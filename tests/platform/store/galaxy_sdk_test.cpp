// The Galaxy wrapper over the fake library: its start and sign-in, the listeners' log lines,
// the results of every operation unavailable, ready and failing, and its errors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/store/fake_store_clients.h"
#include "tests/platform/store/store_fixture.h"

namespace {

using storetest::FakeGalaxyClient;
using storetest::StoreFixture;

// Drives a TGalaxySDK over a scripted FakeGalaxyClient and checks results, log text and the exact
// order of library calls kept in calls. A test binds the fake, calls Init, then fires the listener
// events itself, since statistics count as there only after StatsArrive(true). Errors are scripted
// by call name in errors and absent interfaces in missing, both before the step they are to break.
// The log goes on growing through a test, so checks that repeat a line look only past a remembered
// position.
class GalaxySDK : public StoreFixture {
protected:
  /// Bound, initialised, signed in and with the statistics there.
  void Ready() {
    // The order is needed: Init refuses an unbound wrapper, and the events reach the wrapper only
    // through the listeners Init registers. Clearing calls last leaves a test with its own calls
    // only. A failing ASSERT_TRUE leaves just this helper, so the calling test would still run on.
    fake.Bind(galaxy);
    ASSERT_TRUE(galaxy.Init(L"client", L"hushhush"));
    fake.AuthSucceeds();
    fake.StatsArrive(true);
    fake.calls.clear();
  }

  // Declared before the wrapper so that it is destroyed after it: the wrapper's destructor still
  // calls Unregister and Shutdown on the fake.
  FakeGalaxyClient fake;
  TGalaxySDK galaxy;
};

TEST_F(GalaxySDK, UnavailableItAnswersNothingAndLogsNothing) {
  EXPECT_FALSE(galaxy.IsAvailable());
  EXPECT_FALSE(galaxy.IsReady(false));
  EXPECT_FALSE(galaxy.IsReady(true));
  EXPECT_FALSE(galaxy.Init(L"client", L"hushhush"));
  galaxy.ProcessData();
  EXPECT_EQ(galaxy.GetApps(), nullptr);
  // -1 stands for no value, which keeps it apart from a statistic of 0; the other operations
  // answer false.
  EXPECT_EQ(galaxy.GetStat(L"kills"), -1);
  EXPECT_FALSE(galaxy.SetStat(L"kills", 1));
  EXPECT_FALSE(galaxy.ResetStats());
  EXPECT_FALSE(galaxy.ShowOverlayWebPage(L"https://example.com/"));
  EXPECT_FALSE(galaxy.Log());
  EXPECT_TRUE(log.Bytes().empty()) << log.Bytes();
}

TEST_F(GalaxySDK, InitRegistersTheThreeListenersAndSignsInOnce) {
  fake.Bind(galaxy);
  EXPECT_TRUE(galaxy.IsReady(true));  // no statistics asked for yet
  ASSERT_TRUE(galaxy.Init(L"client", L"hushhush"));
  // A look at the error follows each interface fetched, but the three Register calls share one,
  // and SignedIn has none before the sign-in starts.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"Init client hushhush .", "GetError", "User", "GetError", "Stats",
                                                   "GetError", "Utils", "GetError", "ListenerRegistrar", "GetError",
                                                   "Register 12", "Register 7", "Register 41", "GetError",
                                                   "SignedIn", "SignInGalaxy 0 null", "GetError"}));
  // Init begins the wait for statistics, so IsReady(true) turns false here and stays so until they
  // arrive. IsReady(false) leaves them out of account.
  EXPECT_FALSE(galaxy.IsReady(true));
  EXPECT_TRUE(galaxy.IsReady(false));
  fake.calls.clear();
  // A second Init after a successful one is refused before it touches the library, so no listener
  // is registered twice.
  EXPECT_FALSE(galaxy.Init(L"client", L"hushhush"));
  EXPECT_TRUE(fake.calls.empty());

  FakeGalaxyClient signedIn;
  signedIn.signedIn = true;
  TGalaxySDK other;
  signedIn.Bind(other);
  ASSERT_TRUE(other.Init(L"client", L"hushhush"));
  // With a user signed in already the start ends at the question; no SignInGalaxy follows.
  EXPECT_EQ(signedIn.calls.back(), "SignedIn");
  // An error starting the sign-in is reported; its outcome is the listener's to tell.
  FakeGalaxyClient refused;
  refused.errors["SignInGalaxy"] = "sign-in refused";
  TGalaxySDK third;
  refused.Bind(third);
  EXPECT_TRUE(third.Init(L"client", L"hushhush"));
  EXPECT_TRUE(Logged("Galaxy client: (FakeError) sign-in refused"));
}

TEST_F(GalaxySDK, AFailedInitKeepsNothingAndMayBeTriedAgain) {
  // Each row breaks one step of Init through script. A null line means that no particular log text
  // is looked for.
  struct Case {
    const char* name;
    std::function<void(FakeGalaxyClient&)> script;
    const char* line;
  } cases[] = {
      {"init error", [](FakeGalaxyClient& f) { f.errors["Init"] = "bad client id"; }, "Galaxy client: (FakeError) bad client"},
      {"no user", [](FakeGalaxyClient& f) { f.missing.insert("User"); }, nullptr},
      {"no stats", [](FakeGalaxyClient& f) { f.missing.insert("Stats"); }, nullptr},
      {"no utils", [](FakeGalaxyClient& f) { f.missing.insert("Utils"); }, nullptr},
      {"no registrar", [](FakeGalaxyClient& f) { f.missing.insert("ListenerRegistrar"); }, nullptr},
      {"user error", [](FakeGalaxyClient& f) { f.errors["User"] = "user gone"; }, "(FakeError) user gone"},
      {"stats error", [](FakeGalaxyClient& f) { f.errors["Stats"] = "stats gone"; }, "(FakeError) stats gone"},
      {"utils error", [](FakeGalaxyClient& f) { f.errors["Utils"] = "utils gone"; }, "(FakeError) utils gone"},
      {"registrar error", [](FakeGalaxyClient& f) { f.errors["ListenerRegistrar"] = "no registrar"; },
       "(FakeError) no registrar"},
      {"register error", [](FakeGalaxyClient& f) { f.errors["Register"] = "not registered"; },
       "(FakeError) not registered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGalaxyClient client;
    c.script(client);
    // Held by pointer so that the wrapper can be destroyed inside the round while the client stays
    // alive to be looked at.
    auto wrapper = std::make_unique<TGalaxySDK>();
    client.Bind(*wrapper);
    EXPECT_FALSE(wrapper->Init(L"client", L"s3cr3t"));
    // This matters most for the register error, which is noticed only after the three Register
    // calls: Init has to take the listeners back before it returns false.
    EXPECT_TRUE(client.listeners.empty());
    EXPECT_EQ(wrapper->GetStat(L"kills"), -1);
    EXPECT_FALSE(wrapper->ShowOverlayWebPage(L"u"));
    if (c.line) {
      EXPECT_TRUE(Logged(c.line)) << log.Bytes();
    }
    // With the script emptied, the same wrapper must start. A failed Init may therefore not leave
    // the mark that makes a second Init refuse after success.
    client.errors.clear();
    client.missing.clear();
    EXPECT_TRUE(wrapper->Init(L"client", L"s3cr3t"));
    EXPECT_EQ(client.listeners.size(), 3u);
    wrapper.reset();
    EXPECT_TRUE(client.listeners.empty());
  }
  // Looked for after the loop, so one check covers the log of all the failures and of the starts
  // that followed them.
  EXPECT_FALSE(Logged("s3cr3t")) << log.Bytes();
}

TEST_F(GalaxySDK, SignInOutcomesAreLoggedAtTheirLevels) {
  struct Case {
    std::function<void(FakeGalaxyClient&)> fire;
    int level;
    const char* line;
  } cases[] = {
      {[](FakeGalaxyClient& f) { f.AuthFails(0); }, kLogWarning, "Galaxy Client: Auth (Undefined error)"},
      {[](FakeGalaxyClient& f) { f.AuthFails(1); }, kLogWarning,
       "Galaxy Client: Auth (Galaxy Service is not installed properly or fails to start)"},
      {[](FakeGalaxyClient& f) { f.AuthFails(2); }, kLogWarning,
       "Galaxy Client: Auth (Galaxy Service is not signed in properly)"},
      {[](FakeGalaxyClient& f) { f.AuthFails(3); }, kLogWarning,
       "Galaxy Client: Auth (Unable to communicate with backend services)"},
      {[](FakeGalaxyClient& f) { f.AuthFails(5); }, kLogWarning,
       "Galaxy Client: Auth (Username or password is invalid)"},
      {[](FakeGalaxyClient& f) { f.AuthLost(); }, kLogWarning, "Galaxy Client: Auth (Lost)"},
      {[](FakeGalaxyClient& f) { f.AuthSucceeds(); }, kLogInfo, "Galaxy client: Auth successfully"},
      {[](FakeGalaxyClient& f) { f.StatsArrive(true); }, kLogInfo, "Galaxy client: Achievements and Stats retrieved"},
      {[](FakeGalaxyClient& f) { f.StatsArrive(false); }, kLogWarning,
       "Galaxy client: Achievements and Stats not retrieved"},
      {[](FakeGalaxyClient& f) { f.OverlayChanges(3); }, kLogInfo, "GalaxyOverlay state: 3"},
  };
  fake.Bind(galaxy);
  ASSERT_TRUE(galaxy.Init(L"client", L"hushhush"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each event is fired twice, first one level below its own, where the line must be missing,
    // then at its own, where it must appear.
    for (int level : {c.level - 1, c.level}) {
      // The search starts here because earlier rounds have already written to the same log.
      const size_t before = log.Bytes().size();
      SetLogLevel(level);
      c.fire(fake);
      SetLogLevel(kLogMax);
      EXPECT_EQ(log.Bytes().find(c.line, before) != std::string::npos, level == c.level);
    }
  }
  // Reasons the library may add later are not logged.
  const size_t before = log.Bytes().size();
  // 4 is the gap between the known reasons 3 and 5, the others lie outside them. The log is at
  // kLogMax, so an unchanged size means that nothing was written at any level.
  for (int reason : {-1, 4, 6, 1000}) fake.AuthFails(reason);
  EXPECT_EQ(log.Bytes().size(), before);
}

TEST_F(GalaxySDK, StatisticsAreAskedForOnSignInAndCountOnlyOnceArrived) {
  fake.stats["kills"] = 9;
  fake.Bind(galaxy);
  ASSERT_TRUE(galaxy.Init(L"client", L"hushhush"));
  // The fake already holds 9, but the wrapper must not pass it on before the arrival is reported.
  EXPECT_EQ(galaxy.GetStat(L"kills"), -1);
  fake.calls.clear();
  fake.AuthSucceeds();
  // The request is made by the sign-in listener, not by Init, and is the only call the event
  // causes.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"RequestUserStatsAndAchievements null"}));
  EXPECT_EQ(galaxy.GetStat(L"kills"), -1);
  fake.StatsArrive(true);
  EXPECT_TRUE(galaxy.IsReady(true));
  EXPECT_EQ(galaxy.GetStat(L"kills"), 9);
  // A later failed retrieval takes readiness away again: the fake still has 9, yet the answer goes
  // back to -1.
  fake.StatsArrive(false);
  EXPECT_FALSE(galaxy.IsReady(true));
  EXPECT_EQ(galaxy.GetStat(L"kills"), -1);
}

// One row of the table: an operation, its two possible results and the calls it makes. The first
// word of a call is also the key under which an error is scripted for it.
struct Operation {
  const char* name;
  std::function<int(TGalaxySDK&)> run;
  int ready;                       // the result when every call succeeds
  int failed;                      // when one fails
  std::vector<std::string> calls;  // made when ready, errors checked after each
};

// Boolean results are cast to int so that all rows share one signature. The expected 9 and the
// achievement "won" have to match what the test puts into each client. Rows that change something
// have a second call that stores the change.
std::vector<Operation> Operations() {
  return {
      {"GetStat", [](TGalaxySDK& g) { return g.GetStat(L"kills"); }, 9, -1, {"GetStatInt kills"}},
      {"SetStat", [](TGalaxySDK& g) { return int(g.SetStat(L"kills", 3)); }, 1, 0,
       {"SetStatInt kills 3", "StoreStatsAndAchievements null"}},
      {"ResetStats", [](TGalaxySDK& g) { return int(g.ResetStats()); }, 1, 0,
       {"ResetStatsAndAchievements null", "StoreStatsAndAchievements null"}},
      {"GetAchievement", [](TGalaxySDK& g) { return int(g.GetAchievement(L"won")); }, 1, 0, {"GetAchievement won"}},
      {"SetAchievement", [](TGalaxySDK& g) { return int(g.SetAchievement(L"won")); }, 1, 0,
       {"SetAchievement won", "StoreStatsAndAchievements null"}},
      {"ClearAchievement", [](TGalaxySDK& g) { return int(g.ClearAchievement(L"won")); }, 1, 0,
       {"ClearAchievement won", "StoreStatsAndAchievements null"}},
      {"ShowOverlayWebPage", [](TGalaxySDK& g) { return int(g.ShowOverlayWebPage(L"https://example.com/")); }, 1, 0,
       {"GetOverlayState", "ShowOverlayWithWebPage https://example.com/"}},
  };
}

// Cuts "SetStatInt kills 3" to "SetStatInt". A call without a space comes back whole, since find
// then gives npos.
std::string CallName(const std::string& call) { return call.substr(0, call.find(' ')); }

TEST_F(GalaxySDK, OperationResultsReadyAndWithAnErrorAfterEachCall) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    TGalaxySDK unavailable;
    // The std::string makes this a comparison of text; two const char pointers would be compared
    // by address.
    EXPECT_EQ(op.run(unavailable), op.name == std::string("GetStat") ? -1 : 0);
    // With an error after none of its calls, then after each in turn.
    for (size_t failing = 0; failing <= op.calls.size(); ++failing) {
      FakeGalaxyClient client;
      client.stats["kills"] = 9;
      client.achieved.insert("won");
      TGalaxySDK wrapper;
      client.Bind(wrapper);
      ASSERT_TRUE(wrapper.Init(L"client", L"hushhush"));
      client.AuthSucceeds();
      client.StatsArrive(true);
      client.calls.clear();
      // Operation and step make the text unique, so a line left in the log by an earlier round
      // cannot satisfy the check below.
      const std::string message = "broken " + std::string(op.name) + " " + std::to_string(failing);
      // failing counts from 1, and 0 means no error. SetStat thus runs three times: without error,
      // with one after SetStatInt, and with one after StoreStatsAndAchievements.
      if (failing > 0) client.errors[CallName(op.calls[failing - 1])] = message;
      EXPECT_EQ(op.run(wrapper), failing ? op.failed : op.ready) << "error after call " << failing;
      // Each call is followed by a look at the error; none is made after the one that failed.
      std::vector<std::string> expected;
      // For SetStat with failing 1 this gives SetStatInt and GetError only; with failing 0 or 2 it
      // gives both calls, each with its GetError.
      for (size_t i = 0; i < op.calls.size() && (failing == 0 || i < failing); ++i)
        expected.insert(expected.end(), {op.calls[i], "GetError"});
      EXPECT_EQ(client.calls, expected);
      EXPECT_EQ(Logged("Galaxy client: (FakeError) " + message), failing > 0);
    }
  }
}

TEST_F(GalaxySDK, ARepeatedErrorIsLoggedOnceAndStillFails) {
  Ready();
  fake.errors["GetStatInt"] = "same";
  EXPECT_EQ(galaxy.GetStat(L"kills"), -1);
  EXPECT_EQ(galaxy.GetStat(L"kills"), -1);
  fake.errors["GetStatInt"] = "other";
  EXPECT_EQ(galaxy.GetStat(L"kills"), -1);
  fake.errors["GetStatInt"] = "same";
  EXPECT_EQ(galaxy.GetStat(L"kills"), -1);
  std::vector<std::string> lines;
  // Cuts off whatever the log puts before the message, so that only the text is compared.
  for (const std::string& line : log.Lines())
    if (line.find("Galaxy client: (FakeError)") != std::string::npos) lines.push_back(line.substr(line.find("Galaxy")));
  // Four failures make three lines. Only a repeat of the latest message is held back, so "same" is
  // written again once "other" has come between.
  EXPECT_EQ(lines, (std::vector<std::string>{"Galaxy client: (FakeError) same", "Galaxy client: (FakeError) other",
                                             "Galaxy client: (FakeError) same"}));
  // An error does not stick to the wrapper: once the library stops reporting it, values come
  // through again.
  fake.errors.clear();
  fake.stats["kills"] = 2;
  EXPECT_EQ(galaxy.GetStat(L"kills"), 2);
}

TEST_F(GalaxySDK, TheOverlayShowsPagesOnlyOnceInitialised) {
  Ready();
  // Going on to 5 and 6 shows that the state has to equal 4, not merely reach it.
  for (int state = 0; state <= 6; ++state) {
    fake.overlayState = state;
    EXPECT_EQ(galaxy.ShowOverlayWebPage(L"https://example.com/"), state == 4) << state;
  }
}

TEST_F(GalaxySDK, EachFrameProcessesDataAfterLookingAtTheError) {
  fake.Bind(galaxy);
  galaxy.ProcessData();
  // Binding is enough for this, without Init. As the look comes first, an error raised by
  // ProcessData can only be seen by a later look.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"GetError", "ProcessData"}));
  // An error the library keeps reporting frame after frame is written once.
  fake.errors["ProcessData"] = "offline";
  for (int frame = 0; frame < 5; ++frame) galaxy.ProcessData();
  size_t count = 0;
  for (const std::string& line : log.Lines()) count += line.find("Galaxy client: (FakeError) offline") != std::string::npos;
  EXPECT_EQ(count, 1u);
}

TEST_F(GalaxySDK, DestructionTakesEveryListenerBackBeforeShuttingDown) {
  {
    TGalaxySDK wrapper;
    fake.Bind(wrapper);
    ASSERT_TRUE(wrapper.Init(L"client", L"hushhush"));
    fake.calls.clear();
  }
  // The listeners go in the order they were registered, and Shutdown comes last, while none of
  // them is known to the library any more.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"Unregister 12", "Unregister 7", "Unregister 41", "Shutdown"}));
  EXPECT_TRUE(fake.listeners.empty());
  // What the library would still send reaches no deleted listener.
  fake.AuthSucceeds();
  fake.StatsArrive(true);
  fake.OverlayChanges(4);
  // No sign-in event was fired before the destruction, so such a line could only come from a
  // listener still being reached.
  EXPECT_FALSE(Logged("Auth successfully"));
}

TEST_F(GalaxySDK, AppsAreAskedForTheBaseGame) {
  fake.Bind(galaxy);
  galaxy::api::IApps* apps = galaxy.GetApps();
  ASSERT_NE(apps, nullptr);
  EXPECT_STREQ(apps->GetCurrentGameLanguage(0), "french");
  // The second call returns null, so the wrapper asks the library each time and does not keep the
  // earlier pointer.
  fake.missing.insert("Apps");
  EXPECT_EQ(galaxy.GetApps(), nullptr);
}

TEST_F(GalaxySDK, NamesOf64KiBPassWhole) {
  const std::string name(64 * 1024, 'n');
  Ready();
  fake.stats[name] = 4;
  fake.errors["SetAchievement"] = std::string(64 * 1024, 'e');
  const TString wide = FromUTF8(name);
  EXPECT_EQ(galaxy.GetStat(wide), 4);
  EXPECT_FALSE(galaxy.SetAchievement(wide));
  // Two operations with a GetError each, hence the names at 0 and 2. The scripted error stops
  // SetAchievement before its store call.
  ASSERT_EQ(fake.calls.size(), 4u);
  EXPECT_EQ(fake.calls[0], "GetStatInt " + name);
  EXPECT_EQ(fake.calls[2], "SetAchievement " + name);
  EXPECT_TRUE(Logged("Galaxy client: (FakeError) eeee"));
}

}  // namespace
