// The editor's "CONS" messages reaching the text console through the debugger.
#include "devtools/debugger/remote_console.h"
#include "devtools/debugger/script_debugger.h"

#include "base/clock.h"
#include "tests/devtools/editor_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each call down as one line of text in the order it came, so a test compares whole
// sequences, including that nothing came.
class TConsoleProbe : public TRemoteConsole {
public:
  bool HandleInput(int kind, const TString& text, int keyCode, int modifiers) override {
    seen.push_back("key " + std::to_string(kind) + " '" + ToUTF8(text) + "' " + std::to_string(keyCode) + " " +
                   std::to_string(modifiers));
    return true;
  }
  void SetDiag(bool on) override { seen.push_back(on ? "diag on" : "diag off"); }
  void SetActive(bool show) override { seen.push_back(show ? "shown" : "hidden"); }
  std::vector<std::string> seen;
};

TEST(ConsoleRemoteTest, EachCommandWordReachesTheConsole) {
  const std::string longText(1 << 20, 'x');
  // The word before the first semicolon picks the call and must match in case: "down" reaches
  // nothing. Text that is no number counts as 0, and the mask keeps its low 16 bits: 70000 - 65536
  // = 4464, and -1 becomes 65535. For Diag and Console, only "1" among these payloads means on.
  const struct {
    std::string payload;
    std::vector<std::string> seen;
  } cases[] = {
      {"Down;13;0", {"key 1 '' 13 0"}},
      {"Down;1073741898;192", {"key 1 '' 1073741898 192"}},
      {"Down;abc;70000", {"key 1 '' 0 4464"}},  // the mask cut to 16 bits
      {"Down;-5;-1", {"key 1 '' -5 65535"}},
      {"Down", {"key 1 '' 0 0"}},
      {"Char;set condition door_open true", {"key 1 'set condition door_open true' 0 0"}},
      {"Char;" + longText, {"key 1 '" + longText + "' 0 0"}},
      {"Char", {"key 1 '' 0 0"}},
      {"Diag;1", {"diag on"}},
      {"Diag;0", {"diag off"}},
      {"Diag;yes", {"diag off"}},
      {"Console;1", {"shown"}},
      {"Console;0", {"hidden"}},
      {"Console", {"hidden"}},
      {"down;13;0", {}},
      {"Reboot;1", {}},
      {"", {}},
      {";;;", {}},
  };
  for (const auto& c : cases) {
    // A new debugger and probe for each payload, so seen holds the calls of that payload alone.
    TScriptDebugger debugger;
    TConsoleProbe console;
    debugger.SetRemoteConsole(&console);
    debugger.HandleConsoleCommand(c.payload);
    EXPECT_EQ(console.seen, c.seen) << c.payload.substr(0, 40);
  }
  TScriptDebugger without;
  without.HandleConsoleCommand("Down;13;0");  // no console: nothing to reach, no crash
}

TEST(ConsoleRemoteTest, TheEditorsConsoleKeepsScriptErrorsFromStopping) {
  testsupport::EditorEnd editor;
  TScriptDebugger debugger;
  ASSERT_TRUE(debugger.Connect("127.0.0.1", editor.Port()));
  editor.Accept();
  TConsoleProbe console;
  debugger.SetRemoteConsole(&console);
  ASSERT_TRUE(debugger.StopsAtErrors());
  editor.Write(testsupport::Frame("CONS", "Console;1") + testsupport::Frame("CONS", "Char;SET"));
  // The frames may arrive over several polls, so it polls until both calls came or two seconds are
  // over; on a timeout the comparison below fails.
  for (TStopWatch watch; console.seen.size() < 2 && watch.Time() < 2000; SleepMs(1)) debugger.PollInput();
  EXPECT_EQ(console.seen, (std::vector<std::string>{"shown", "key 1 'SET' 0 0"}));
  EXPECT_FALSE(debugger.StopsAtErrors());
  editor.Write(testsupport::Frame("CONS", "Console;0"));
  for (TStopWatch watch; console.seen.size() < 3 && watch.Time() < 2000; SleepMs(1)) debugger.PollInput();
  // Hiding the console gives back the stop at errors that showing it had switched off.
  EXPECT_TRUE(debugger.StopsAtErrors());
}

}  // namespace
