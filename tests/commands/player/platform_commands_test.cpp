// The cursor, window, screenshot and system commands, the game-client commands and the haptic
// commands over fakes of the game, the store clients and the controllers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/editor_channel.h"
#include "base/editor_messages.h"
#include "base/language.h"
#include "base/log.h"
#include "commands/player/haptic_host.h"
#include "commands/player/platform_host.h"
#include "commands/player/window_commands.h"
#include "lua/lua_run.h"
#include "tests/commands/player/player_fixture.h"
#include "tests/platform/store/fake_store_clients.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

using playertest::PlayerFixture;
using storetest::FakeStoreClients;

/// The calls that change or read a value, without the looks at errors and the stores.
std::vector<std::string> ValueCalls(const std::vector<std::string>& calls) {
  // Keeps the order of the calls, so a test can compare the whole list at once. With a start
  // position of 0, rfind can only match at the very beginning, which makes it a prefix test: a
  // call that starts with "Store" is dropped, while "GetStat kills" stays.
  std::vector<std::string> kept;
  for (const std::string& call : calls)
    if (call != "GetError" && call.rfind("Store", 0) != 0) kept.push_back(call);
  return kept;
}

/// An editor's end of the channel: the log lines it receives as "LOGM".
class EditorLogLines final : public TEditorChannel {
public:
  // The object installs itself in the global channel for as long as it lives. The destructor sets
  // the channel to null instead of restoring an earlier one, so two of these must not overlap.
  EditorLogLines() { gEditorChannel.Install(this); }
  ~EditorLogLines() override { gEditorChannel.Install(nullptr); }
  bool IsConnected() const override { return true; }
  void Send(int32_t, const std::string&) override {}
  void SendData(int32_t tag, const void* data, size_t count) override {
    // The bytes come with a length and need not end in a zero, so the string is built from pointer
    // and count. Data under other tags is dropped.
    if (tag == kTagLog) lines.emplace_back(static_cast<const char*>(data), count);
  }
  int32_t ReceiveMessage(std::string&) override { return -1; }
  void ReportSendError() override {}
  std::vector<std::string> lines;
};

// Stands in for the platform behind the window, screenshot and browser commands. Actions are added
// to calls as text in the order they arrive, while the getters give fixed answers and leave no
// entry. A test can therefore compare calls exactly, and clears it between steps.
class FakePlatformHost final : public TPlatformCommandHost {
public:
  TPoint GetCursorPosition() override { return TPoint(200, 400); }
  TSize GetGameResolution() override { return TSize(1280, 720); }
  void CaptureScreenshot() override { calls.push_back("capture"); }
  void ReleaseScreenshot() override { calls.push_back("release"); }
  bool SaveScreenshot(const TString& path) override {
    calls.push_back("save " + ToUTF8(path));
    // Setting saves to false makes the write fail after it has been recorded, which lets a test
    // reach the command's failure path with a valid path.
    return saves;
  }
  TString GetDataDirectory() override { return L"/data/"; }
  // Records the path and then reports that the game did not load, so replaceGame can be tested
  // without a game being swapped.
  bool ReplaceGame(const TString& path) override {
    calls.push_back("replace " + ToUTF8(path));
    return false;
  }
  bool OpenURL(const std::string& url) override {
    calls.push_back("open " + url);
    return true;
  }
  std::vector<std::string> calls;
  bool saves = true;
};

// Writes the kind and then all three values, so unused ones show as well: a polar direction of
// 20000 reads "1(20000,0,0)".
std::string Text(const THapticDirection& d) {
  return std::to_string(d.kind) + "(" + std::to_string(d.values[0]) + "," + std::to_string(d.values[1]) + "," +
         std::to_string(d.values[2]) + ")";
}
// The order is attack length, attack level, fade length, fade level, as in "1000/-1/1000/-1".
std::string Text(const THapticEnvelope& e) {
  return std::to_string(e.attackLength) + "/" + std::to_string(e.attackLevel) + "/" + std::to_string(e.fadeLength) +
         "/" + std::to_string(e.fadeLevel);
}

// Turns each request to the controllers into one line of text, so a test can see how the Lua
// arguments were sorted into the argument structures. The texts hold a selection of the fields:
// the periodic line, for example, starts its numbers with the period and leaves out the length and
// the delay. An argument that is missing from the text is not checked by these tests.
class FakeHaptics final : public THapticHost {
public:
  bool StartRumble(int length, float large, float small) override {
    // std::to_string writes a float with six decimals, so a strength of 0.5 appears as "0.500000"
    // in the expected text.
    calls.push_back("rumble " + std::to_string(length) + " " + std::to_string(large) + " " + std::to_string(small));
    return true;
  }
  bool StopRumble() override { return Call("stop rumble"); }
  bool StartEffect(int id) override { return Call("start " + std::to_string(id)); }
  bool StopEffect(int id) override { return Call("stop " + std::to_string(id)); }
  bool StopAllEffects() override { return Call("stop all"); }
  int CreateConstantEffect(const THapticConstantArgs& a) override {
    return Created("constant " + std::to_string(a.kind) + " " + Text(a.direction) + " " + std::to_string(a.length) + " " +
                   std::to_string(a.delay) + " " + std::to_string(a.level) + " " + Text(a.envelope));
  }
  int CreatePeriodicEffect(const THapticPeriodicArgs& a) override {
    return Created("periodic " + std::to_string(a.kind) + " " + Text(a.direction) + " " + std::to_string(a.period) + " " +
                   std::to_string(a.magnitude) + " " + std::to_string(a.phase) + " " + Text(a.envelope));
  }
  int CreateConditionEffect(const THapticConditionArgs& a) override {
    return Created("condition " + std::to_string(a.kind) + " " + std::to_string(a.rightSaturation) + " " +
                   std::to_string(a.deadband) + " " + std::to_string(a.center));
  }
  int CreateRampEffect(const THapticRampArgs& a) override {
    return Created("ramp " + std::to_string(a.kind) + " " + Text(a.direction) + " " + std::to_string(a.start) + " " +
                   std::to_string(a.end));
  }
  int CreateLeftRightEffect(const THapticLeftRightArgs& a) override {
    return Created("leftright " + std::to_string(a.kind) + " " + std::to_string(a.length) + " " +
                   std::to_string(a.largeMagnitude) + " " + std::to_string(a.smallMagnitude));
  }
  std::vector<std::string> calls;

private:
  bool Call(const std::string& call) {
    calls.push_back(call);
    return true;
  }
  // Every created effect gets the id 5. A test that sees "5" come back from Lua knows that the
  // host's id was passed through.
  int Created(const std::string& call) {
    calls.push_back(call);
    return 5;
  }
};

class PlatformCommands : public testing::Test {
protected:
  // The fixture has already handed the address of commandHosts to the Lua state, so filling in the
  // pointers here, or changing them in the middle of a test, takes effect on the next command.
  PlatformCommands() {
    player.commandHosts.platform = &host;
    player.commandHosts.haptics = &haptics;
  }
  // Searches everything captured since the test began, so a message from an earlier step matches
  // too. Where several calls log the same text, one of them is enough to make this true.
  bool Logged(const std::string& text) const { return log.Bytes().find(text) != std::string::npos; }

  // The two fakes are declared before player and are therefore destroyed after it. The pointers in
  // commandHosts stay valid while the player's destructor shuts the commands down.
  FakePlatformHost host;
  FakeHaptics haptics;
  PlayerFixture player;
  testsupport::TLogCapture log;
  luatest::ScopedLogLevel level{kLogMax};
};

// A position is scaled by viewport size over game size, moved by the viewport's offset, and then
// divided by the pixel ratio. In the first case 640 * 2560 / 1280 = 1280, and 1280 / 2 = 640. In
// the fourth, x is 3 * 10 / 4 = 7.5, plus 10, divided by 2, which is cut down to 8, not rounded up
// to 9. A game width or height of 0 would divide by zero, so no warp is reported.
TEST(CursorWarp, GamePositionsScaleIntoTheViewportThenByThePixelRatio) {
  struct Case {
    TPoint position;
    TSize game;
    TRect viewport;
    float ratio;
    bool warps;
    TPoint window;
  } cases[] = {
      {{640, 360}, {1280, 720}, {0, 0, 2560, 1440}, 2.0f, true, {640, 360}},
      {{100, 50}, {1280, 720}, {0, 0, 1280, 720}, 1.0f, true, {100, 50}},
      // Letterboxed: the bars' offset is added before the division.
      {{100, 50}, {1280, 720}, {0, 152, 1280, 720}, 1.0f, true, {100, 202}},
      {{3, 3}, {4, 4}, {10, 0, 10, 10}, 2.0f, true, {8, 3}},
      {{100, 50}, {0, 720}, {0, 0, 1280, 720}, 1.0f, false, {}},
      {{100, 50}, {1280, 0}, {0, 0, 1280, 720}, 1.0f, false, {}},
  };
  for (const Case& c : cases) {
    TPoint window;
    EXPECT_EQ(GameToWindowPoint(c.position, c.game, c.viewport, c.ratio, window), c.warps);
    // The output point is compared only when a warp is expected; for the refused sizes its content
    // is left open.
    if (c.warps) {
      EXPECT_EQ(window, c.window) << c.position.x << "," << c.position.y;
    }
  }
}

TEST_F(PlatformCommands, GetPropertyAnswersItsSevenKeys) {
  // The expected texts come from the language of the machine that runs the test, so the result
  // does not depend on its locale. Language 1 has to be answered as "unknown" for both the name
  // and the code.
  const int language = GetPreferredLanguage();
  const std::string name = language == 1 ? "unknown" : ToUTF8(GetLanguageName(language));
  const std::string code = language == 1 ? "unknown" : ToUTF8(GetLanguageCode(language));
  EXPECT_EQ(player.Eval("return getProperty('platform')"), "ios");
  EXPECT_EQ(player.Eval("return getProperty('system_language')"), name);
  EXPECT_EQ(player.Eval("return getProperty('system_language_code')"), code);
  // The four fields are joined without a separator, so "0000" means that x, y, width and height
  // are all 0.
  EXPECT_EQ(player.Eval("local r = getProperty('display_resolution') return r.x .. r.y .. r.width .. r.height"), "0000");
  EXPECT_EQ(player.Eval("return tostring(getProperty('steam_initialized')) .. tostring(getProperty('galaxy_initialized')) "
                        ".. tostring(getProperty('galaxy_ready'))"),
            "falsefalsefalse");
  // Handing over the store clients is not enough: all three answers remain false until Steam is
  // connected and Galaxy is bound.
  FakeStoreClients clients;
  player.commandHosts.stores = &clients.sdk;
  const std::string states = "return tostring(getProperty('steam_initialized')) .. "
                             "tostring(getProperty('galaxy_initialized')) .. tostring(getProperty('galaxy_ready'))";
  EXPECT_EQ(player.Eval(states), "falsefalsefalse");
  ASSERT_TRUE(clients.ConnectSteam());
  clients.BindGalaxy();
  // Until statistics are asked for, Galaxy counts as ready.
  EXPECT_EQ(player.Eval(states), "truetruetrue");
  // Init makes the statistics outstanding, so galaxy_ready drops back to false while
  // galaxy_initialized stays true. It returns to true once StatsArrive reports them.
  ASSERT_TRUE(clients.sdk.GetGalaxy().Init(L"client", L"secret"));
  EXPECT_EQ(player.Eval(states), "truetruefalse");
  clients.galaxy.StatsArrive(true);
  EXPECT_EQ(player.Eval(states), "truetruetrue");
  // Keys are compared with their case, so 'Platform' is not 'platform'. An unknown key fails the
  // whole command instead of giving nil, and Eval returns that error as text.
  EXPECT_NE(player.Eval("return getProperty('Platform')").find("Failed to execute command getProperty"), std::string::npos);
  EXPECT_TRUE(Logged("Unsupported property 'Platform'."));
}

// The path is taken relative to the data directory, so 'shots/shot.PNG' is saved as
// "/data/shots/shot.PNG". The extension is compared without regard to case. An empty path, an
// absolute one and one that climbs with '..' fail before the host is asked, as does a path given
// together with the clear flag.
TEST_F(PlatformCommands, ScreenshotsStayInTheDataDirectoryAndArePng) {
  struct Case {
    const char* call;
    const char* outcome;  // "" for success
    const char* logged;
  } cases[] = {
      {"createScreenshot('shots/shot.PNG')", "", "save /data/shots/shot.PNG"},
      {"createScreenshot('png')", "", "save /data/png"},
      {"createScreenshot('shot.jpg')", "Failed", "Screenshot can only be saved to a file with .png file extension."},
      {"createScreenshot('')", "Failed", "'' is not a valid path."},
      {"createScreenshot('/tmp/x.png')", "Failed", "'/tmp/x.png' is not a valid path."},
      {"createScreenshot('a/../../x.png')", "Failed", "'a/../../x.png' is not a valid path."},
      {"createScreenshot('..')", "Failed", "'..' is not a valid path."},
      {"createScreenshot('a.png', {flags=1, clear=true})", "Failed",
       "When the flag 'clear' is specified the 'saveTo' Parameter is not allowed."},
  };
  for (const Case& c : cases) {
    // select('#', ...) counts the results of the call. A successful screenshot returns nothing, so
    // the count is "0"; a failed one raises an error, and Eval gives its text.
    const std::string result = player.Eval(std::string("return select('#', ") + c.call + ")");
    if (*c.outcome) {
      EXPECT_NE(result.find("Failed to execute command createScreenshot"), std::string::npos) << c.call;
    } else {
      EXPECT_EQ(result, "0") << c.call;
    }
    // The logged column serves both outcomes: for a success it is the host's last call, for a
    // failure a line in the log. Either match is accepted.
    const bool saved = !host.calls.empty() && host.calls.back() == c.logged;
    EXPECT_TRUE(saved || Logged(c.logged)) << c.call << " did not give " << c.logged;
  }
  // The saves of the table above would otherwise stand before the two calls compared here. Without
  // a path the command captures, and with only the clear option it releases.
  host.calls.clear();
  EXPECT_EQ(player.Eval("return select('#', createScreenshot())"), "0");
  EXPECT_EQ(player.Eval("return select('#', createScreenshot({flags=1, clear=true}))"), "0");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"capture", "release"}));
  // A capture or write that fails fails the call.
  host.saves = false;
  // The path itself is valid, so the error can only come from the false that SaveScreenshot
  // returns.
  EXPECT_NE(player.Eval("createScreenshot('x.png')").find("Failed to execute command"), std::string::npos);
}

TEST_F(PlatformCommands, WindowCommandsWithoutAWindowStillAnswer) {
  // The answer is the fake host's fixed point, passed on to Lua as a table with x and y.
  EXPECT_EQ(player.Eval("local p = getCursorPos() return p.x .. ',' .. p.y"), "200,400");
  EXPECT_EQ(player.Eval("return getWindowBrightness()"), "100");
  EXPECT_EQ(player.Eval("return tostring(getWindowMode())"), "false");
  // Without a window the setters do nothing and raise no error. They return no value, hence the
  // count of "0".
  for (const char* call : {"setWindowTitle('')", "setCursorPos({x=1, y=2})", "setWindowSize({x=640,y=480})",
                           "toggleWindowMode()"})
    EXPECT_EQ(player.Eval(std::string("return select('#', ") + call + ")"), "0") << call;
  // Both values lie just beyond an end of the range, 201 above and -1 below. They raise an error
  // even though there is no window to set.
  for (const char* call : {"setWindowBrightness(201)", "setWindowBrightness(-1)"}) {
    EXPECT_NE(player.Eval(call).find("Failed to execute command setWindowBrightness"), std::string::npos) << call;
  }
  EXPECT_TRUE(Logged("Window brightness is out of range."));
}

// The address must be a web address. A file or script scheme, a bare path, a leading dash and an
// empty string are refused with false and a log line, not with a Lua error, so a game's script
// carries on.
TEST_F(PlatformCommands, BrowserOpensWebPagesOnly) {
  for (const char* address : {"file:///etc/passwd", "/home/player/launcher.desktop", "javascript:alert(1)", "-x", ""}) {
    EXPECT_EQ(player.Eval(std::string("return startDefaultBrowser('") + address + "')"), "false") << address;
    EXPECT_TRUE(Logged(std::string("startDefaultBrowser: refused '") + address + "'")) << address;
  }
  // The refusal comes before the host is called, so none of these addresses reaches OpenURL.
  EXPECT_TRUE(host.calls.empty());
  // The scheme is recognised in capitals as well.
  EXPECT_EQ(player.Eval("return startDefaultBrowser('HTTP://example.com/')"), "true");
}

TEST_F(PlatformCommands, BrowserTakesAStoreOverlayBeforeTheSystem) {
  // With no store clients handed over, the page goes straight to the system.
  EXPECT_EQ(player.Eval("return startDefaultBrowser('https://example.com/')"), "true");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"open https://example.com/"}));
  FakeStoreClients clients;
  player.commandHosts.stores = &clients.sdk;
  ASSERT_TRUE(clients.ConnectSteam());
  // Connecting makes calls of its own, which would spoil the exact comparison below.
  clients.steam.calls.clear();
  host.calls.clear();
  EXPECT_EQ(player.Eval("return startDefaultBrowser('https://example.com/')"), "true");
  // Only one of the two opens the page: once Steam's overlay has taken it, the system must not be
  // asked too.
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(clients.steam.calls, (std::vector<std::string>{"ActivateGameOverlayToWebPage https://example.com/"}));
  // An available Galaxy decides: its overlay not yet initialised sends the page to the system.
  ASSERT_TRUE(clients.ReadyGalaxy());
  clients.galaxy.overlayState = 2;
  EXPECT_EQ(player.Eval("return startDefaultBrowser('https://example.com/')"), "true");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"open https://example.com/"}));
  // In state 4 Galaxy's overlay takes the page, so the system's list stays empty while the command
  // still answers true.
  clients.galaxy.overlayState = 4;
  host.calls.clear();
  EXPECT_EQ(player.Eval("return startDefaultBrowser('https://example.com/')"), "true");
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(PlatformCommands, ReplaceGameFailsWhenTheGameCannotLoad) {
  // The path passes through two rounds of escaping: four backslashes in C++ are two in the Lua
  // source and one in the Lua string. The command then drops the "qelpath:" prefix and turns the
  // backslash into a slash, so the host gets "games/other.qel".
  EXPECT_NE(player.Eval("replaceGame('qelpath:games\\\\other.qel')").find("Failed to execute command replaceGame"),
            std::string::npos);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"replace games/other.qel"}));
}

// Shapely's Polygon.contains, which leaves the outline outside as the command does.
TEST_F(PlatformCommands, PointInPolygonAgreesWithShapely) {
  testsupport::TempDir dir;
  const std::string script = dir.File("cases.lua");
  // The seed is fixed, so each run builds the same polygons for a given Python. Corners are sorted
  // by angle around a centre; shapes that are still invalid or have no area are skipped. Each
  // polygon gets 10000 points: with 3 corners, 9994 random ones, the 3 corners and the 3 edge
  // midpoints. Corners and midpoints aim at the outline, where two algorithms are most likely to
  // differ; a midpoint is rounded down to whole numbers and may fall just beside it.
  const std::string generator = R"(
import random, sys
from shapely.geometry import Point, Polygon
random.seed(76)
out = open(sys.argv[1], 'w')
out.write('cases = {\n')
for _ in range(20):
    count = random.randint(3, 12)
    angles = sorted(random.uniform(0, 6.283) for _ in range(count))
    import math
    cx, cy = random.randint(-50, 50), random.randint(-50, 50)
    points = []
    for a in angles:
        r = random.randint(5, 60)
        points.append((cx + round(r * math.cos(a)), cy + round(r * math.sin(a))))
    shape = Polygon(points)
    if not shape.is_valid or shape.area == 0:
        continue
    tests = [(random.randint(-120, 120), random.randint(-120, 120)) for _ in range(10000 - 2 * len(points))]
    tests += points
    tests += [((a[0] + b[0]) // 2, (a[1] + b[1]) // 2) for a, b in zip(points, points[1:] + points[:1])]
    poly = ','.join('{x=%d,y=%d}' % p for p in points)
    pts = ','.join('{x=%d,y=%d,%s}' % (x, y, 'true' if shape.contains(Point(x, y)) else 'false') for x, y in tests)
    out.write('{polygon={%s}, points={%s}},\n' % (poly, pts))
out.write('}\n')
)";
  testsupport::WriteFileBytes(dir.File("make.py"), generator);
  // The interpreter needs Shapely installed. If the script fails, the test stops here instead of
  // going on without cases.
  ASSERT_EQ(testsupport::RunCommand(std::string(testsupport::DebianPython()) + " " + dir.File("make.py") + " " + script)
                .exitCode,
            0);
  // Each point carries Shapely's answer as its first positional entry, so p[1] is the expected
  // value next to p.x and p.y. At least 15 of the 20 polygons must have survived the skipping, or
  // the comparison would prove little. On a mismatch the text names the count and the first wrong
  // point.
  EXPECT_EQ(player.Eval("dofile('" + script + "') local polygons, wrong, first = 0, 0, nil "
                        "for _, c in ipairs(cases) do polygons = polygons + 1 "
                        "for _, p in ipairs(c.points) do "
                        "if isPointInsidePolygon(p, c.polygon) ~= p[1] then wrong = wrong + 1 first = first or p.x .. ',' .. p.y end "
                        "end end return polygons >= 15 and wrong == 0 and 'ok' or (polygons .. ' polygons, ' .. wrong .. ' wrong, first ' .. tostring(first))"),
            "ok");
  // Two corners enclose no area, so even a point on the line between them is outside.
  EXPECT_EQ(player.Eval("return tostring(isPointInsidePolygon({x=1,y=1}, {{x=0,y=0},{x=5,y=5}}))"), "false");
}

TEST_F(PlatformCommands, GameClientsAnswerAsNoneWithoutAClient) {
  // Without a client nothing raises an error: the stat reads as 0 and the other five calls answer
  // false.
  EXPECT_EQ(player.Eval("return tostring(initGameClient('id', 'secret')) .. getGameClientStat('kills') .. "
                        "tostring(setGameClientStat('kills', 3)) .. tostring(resetGameClientStats()) .. "
                        "tostring(getGameClientAchievement('won')) .. tostring(setGameClientAchievement('won'))"),
            "false0falsefalsefalsefalse");
}

TEST_F(PlatformCommands, GameClientReadsTakeGalaxyAndWritesNeedEveryClient) {
  FakeStoreClients clients;
  player.commandHosts.stores = &clients.sdk;
  ASSERT_TRUE(clients.ConnectSteam());
  ASSERT_TRUE(clients.ReadyGalaxy());
  clients.steam.calls.clear();
  // The two stores hold different numbers, so the answer shows which one was used: 9 is Galaxy's.
  // Steam is asked as well, as the "GetStat kills" in its list shows.
  clients.steam.stats["kills"] = 7;
  clients.galaxy.stats["kills"] = 9;
  EXPECT_EQ(player.Eval("return getGameClientStat('kills')"), "9");
  // One failing store makes the whole write false, but the other is still written. That is why
  // both lists below hold the write of 3 twice, once for this attempt and once for the next.
  clients.steam.failing.insert("SetStat");
  EXPECT_EQ(player.Eval("return setGameClientStat('kills', 3)"), "false");
  clients.steam.failing.clear();
  EXPECT_EQ(player.Eval("return setGameClientStat('kills', 3)"), "true");
  EXPECT_EQ(player.Eval("return resetGameClientStats()"), "true");
  // The clear option turns the same command into a removal, recorded as ClearAchievement; without
  // it the achievement is set.
  EXPECT_EQ(player.Eval("return setGameClientAchievement('won', {flags=1, clear=true})"), "true");
  EXPECT_EQ(player.Eval("return setGameClientAchievement('won')"), "true");
  EXPECT_EQ(ValueCalls(clients.steam.calls),
            (std::vector<std::string>{"GetStat kills", "SetStat kills 3", "SetStat kills 3", "ResetAllStats 0",
                                      "ClearAchievement won", "SetAchievement won"}));
  EXPECT_EQ(ValueCalls(clients.galaxy.calls),
            (std::vector<std::string>{"GetStatInt kills", "SetStatInt kills 3", "SetStatInt kills 3",
                                      "ResetStatsAndAchievements null", "ClearAchievement won", "SetAchievement won"}));
  // A Galaxy error fails the write and reads as -1.
  clients.galaxy.errors["GetStatInt"] = "stats offline";
  // A read that fails in Galaxy does not fall back to Steam's number, so a script gets -1 although
  // Steam could have answered.
  EXPECT_EQ(player.Eval("return getGameClientStat('kills')"), "-1");
  EXPECT_TRUE(Logged("Galaxy client: (FakeError) stats offline"));
  // Without its init function Galaxy no longer counts as available, so the read now takes Steam's
  // value, the 3 written above. Initialising a client answers false for the same reason.
  clients.sdk.GetGalaxy().binding.init = nullptr;
  EXPECT_EQ(player.Eval("return getGameClientStat('kills') .. tostring(initGameClient('a', 'b'))"), "3false");
}

TEST_F(PlatformCommands, GalaxyInitialisesOnceAndItsSecretIsNotLogged) {
  FakeStoreClients clients;
  player.commandHosts.stores = &clients.sdk;
  clients.BindGalaxy();
  clients.galaxy.errors["Init"] = "client not known";
  EXPECT_EQ(player.Eval("return initGameClient('client', 'hushhush')"), "false");
  clients.galaxy.errors.clear();
  EXPECT_EQ(player.Eval("return initGameClient('client', 'hushhush')"), "true");
  EXPECT_EQ(player.Eval("return initGameClient('client', 'hushhush')"), "false");
  // Three calls were made but two reached the client: the one that failed and the one that
  // succeeded. A failed attempt may be repeated, while after a success the command answers false
  // without calling Init again.
  EXPECT_EQ(std::count(clients.galaxy.calls.begin(), clients.galaxy.calls.end(), "Init client hushhush ."), 2);
  // Installed only now, so the editor's lines come from the two calls that follow.
  EditorLogLines editor;
  // A surplus argument and an error raised in the same chunk are two cases in which a call's
  // arguments could be written out. The secret must not show up in either.
  player.Eval("initGameClient('client', 'hushhush', 'extra')");
  EXPECT_FALSE(RunLuaCode("initGameClient('client', 'hushhush') error('on purpose')"));
  EXPECT_TRUE(Logged("Galaxy client: (FakeError) client not known"));
  // Shows that string arguments really were reported, so the search for the secret below has
  // something to look through.
  EXPECT_TRUE(Logged("String content"));
  EXPECT_EQ(log.Bytes().find("hushhush"), std::string::npos) << log.Bytes();
  // With no lines the loop below would pass without checking anything.
  ASSERT_FALSE(editor.lines.empty());
  for (const std::string& line : editor.lines) EXPECT_EQ(line.find("hushhush"), std::string::npos) << line;
}

// The table pairs Lua calls with the text the fake writes. Rumble strengths are percentages and
// become fractions, so 50 arrives as 0.5, and the length moves from last place to first. Names
// become numbers, such as 'spring' 7 and 'polar' 1, and direction values that are not given are 0:
// 'spherical' with 9 and 8 arrives as 3(9,8,0). Hexadecimal arguments show as decimals, 0x6000 as
// 24576.
TEST_F(PlatformCommands, HapticArgumentsReachTheControllers) {
  struct Case {
    const char* call;
    const char* result;
    const char* created;
  } cases[] = {
      {"startHapticRumble(100, 0, 500)", "true", "rumble 500 1.000000 0.000000"},
      {"startHapticRumble(50, 50, -1)", "true", "rumble -1 0.500000 0.500000"},
      {"createHapticEffectConstant('constant', 1000, -1, 0x6000, 1000, -1, 1000, -1, 'polar', 20000)", "5",
       "constant 0 1(20000,0,0) 1000 -1 24576 1000/-1/1000/-1"},
      {"createHapticEffectPeriodic('leftright', 5000, -1, 500, 0x5000, -1, -1, 1000, -1, 1000, -1, 'cartesian', 1, 2, 3)",
       "5", "periodic 2 2(1,2,3) 500 20480 -1 1000/-1/1000/-1"},
      {"createHapticEffectCondition('spring', 5000, -1, 0xFFFF, 0xFFFF, 0x2000, 0x2000, -1, 0x1000)", "5",
       "condition 7 65535 -1 4096"},
      {"createHapticEffectRamp('ramp', 5000, -1, 0x1000, 0x6000, 1000, -1, 1000, -1, 'spherical', 9, 8)", "5",
       "ramp 6 3(9,8,0) 4096 24576"},
      {"createHapticEffectLeftRight('leftright', 5000, 0x3000, 0xFFFF)", "5", "leftright 2 5000 12288 65535"},
      {"stopHapticEffect(-1)", "true", "stop all"},
      {"stopHapticEffect(5)", "true", "stop 5"},
      {"startHapticEffect(5)", "true", "start 5"},
      {"stopHapticRumble()", "true", "stop rumble"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(player.Eval(std::string("return ") + c.call), c.result) << c.call;
    // Only the latest call is compared. The check for an empty list is needed because back() on an
    // empty vector is undefined; a command that never reached the fake then shows up as an empty
    // text.
    EXPECT_EQ(haptics.calls.empty() ? "" : haptics.calls.back(), c.created) << c.call;
  }
  haptics.calls.clear();
  // For stopping, -1 means all effects, but there is no such meaning for starting: the command
  // answers false and the controllers are not called.
  EXPECT_EQ(player.Eval("return startHapticEffect(-1)"), "false");
  EXPECT_TRUE(haptics.calls.empty());
}

// Strengths run from 0 to 100, so 101 and -1 are refused, and the small motor has a message of its
// own. An effect name must suit the command that creates it: 'sine' is refused for a ramp and for
// a left-right effect.
TEST_F(PlatformCommands, HapticNamesAndStrengthsAreChecked) {
  struct Case {
    const char* call;
    const char* logged;
  } cases[] = {
      {"startHapticRumble(101, 0, 500)", "Strength is out of range."},
      {"startHapticRumble(-1, 0, 500)", "Strength is out of range."},
      {"startHapticRumble(10, 101, 500)", "Small strength is out of range."},
      {"createHapticEffectRamp('sine', 1, 1, 1, 1, 1, 1, 1, 1, 'none')", "Unsupported property 'sine'."},
      {"createHapticEffectConstant('constant', 1, 1, 1, 1, 1, 1, 1, 'up')", "Unsupported property 'up'."},
      {"createHapticEffectLeftRight('sine', 1, 1, 1)", "Unsupported property 'sine'."},
  };
  for (const Case& c : cases) {
    EXPECT_NE(player.Eval(c.call).find("Failed to execute command"), std::string::npos) << c.call;
    EXPECT_TRUE(Logged(c.logged)) << c.call;
  }
  // All the checks come before the host is called, so a refused effect leaves nothing behind on
  // the controllers.
  EXPECT_TRUE(haptics.calls.empty());
  // With no haptic host the commands still answer: false for the actions and -1 in place of an
  // effect id.
  player.commandHosts.haptics = nullptr;
  EXPECT_EQ(player.Eval("return tostring(startHapticRumble(10, 10, 10)) .. "
                        "createHapticEffectLeftRight('leftright', 5000, 1, 1) .. tostring(stopHapticEffect(-1))"),
            "false-1false");
}

}  // namespace
