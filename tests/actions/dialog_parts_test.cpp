// The parts that open and close dialogs, in normal and skip mode.
#include <gtest/gtest.h>

#include "base/log.h"
#include "tests/actions/part_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using actiontest::PartFixture;
using actiontest::TPartSpec;
using Strings = std::vector<std::string>;

// Records the two hook calls in order and opens nothing, so the tests see what the parts ask for,
// not a dialog's state.
class DialogWorld : public PartFixture {
public:
  DialogWorld() : chat(Make(eDialogs, "Chat")), quarrel(Make(eDialogs, "Quarrel")) {}
  void StartDialog(const TQelObjRef& dialog) override { Record("start " + Name(dialog)); }
  void CloseDialog() override { Record("close"); }

  TQelObjRef chat, quarrel;
};

TEST(DialogPartTable, StartAndStopInNormalAndSkipMode) {
  struct Case {
    const char* name;
    std::function<std::vector<TPartSpec>(DialogWorld&)> parts;
    Strings calls;
  };
  const Case cases[] = {
      {"start", [](DialogWorld& t) { return std::vector<TPartSpec>{{acStartDialog, 0, 0, 0, t.chat}}; }, {"start Chat"}},
      {"stop", [](DialogWorld&) { return std::vector<TPartSpec>{{acStopDialog}}; }, {"close"}},
      {"start after a stop in the same step is ignored",
       [](DialogWorld& t) {
         // The stop blocks later starts of the same step, so Quarrel leaves no record. The start
         // before the stop has already been handed on and stays.
         return std::vector<TPartSpec>{{acStartDialog, 0, 0, 0, t.chat}, {acStopDialog}, {acStartDialog, 0, 0, 0, t.quarrel}};
       },
       {"start Chat", "close"}},
      {"an empty link is handed on for the game control to ignore",
       [](DialogWorld&) { return std::vector<TPartSpec>{{acStartDialog}}; }, {"start none"}},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      DialogWorld t;
      SCOPED_TRACE(std::string(c.name) + (skip ? " (skip)" : ""));
      t.RunParts(c.parts(t), skip);
      EXPECT_EQ(t.calls, c.calls);
    }
  }
}

TEST(DialogPartTable, AStopHoldsOnlyForItsOwnStep) {
  DialogWorld t;
  // The first action waits a frame after its stop; its start runs in the next step.
  const TQelObjRef first = t.Action("First", {{acStopDialog}, {acMakePause, 1}, {acStartDialog, 0, 0, 0, t.chat}});
  const TQelObjRef second = t.Action("Second", {{acStartDialog, 0, 0, 0, t.quarrel}});
  // First is added first, so its stop comes before Second's start within the same frame. Quarrel
  // still starts: the stop blocks its own action's step, not the whole frame. After the pause
  // First runs a new step, and its own start of Chat goes through.
  t.actions.AddAction(first);
  t.actions.AddAction(second);
  t.Frame(10);
  EXPECT_EQ(t.calls, (Strings{"close", "start Quarrel"}));
  // Gives up after five frames, so an action that hangs cannot keep the test looping.
  for (int frame = 0; frame < 5 && !t.actions.GetActiveActions().empty(); ++frame) t.Frame(10);
  EXPECT_EQ(t.calls, (Strings{"close", "start Quarrel", "start Chat"}));
}

TEST(DialogPartTable, AnythingButADialogIsRefusedAndTheActionGoesOn) {
  for (const bool skip : {false, true}) {
    DialogWorld t;
    testsupport::TLogCapture log;
    actiontest::ScopedLogLevel level(kLogWarning);
    const TQelObjRef after = t.Value("After", 0);
    // The link is set, but to a value that is named Chat: the part must look at the object's kind,
    // not at its name.
    const TQelObjRef data = t.Action("Parts", {{acStartDialog, 0, 0, 0, t.Value("Chat", 1)}, {acSetValue, 0, 1, 0, after}});
    TGAction* action = t.actions.AddAction(data);
    if (skip) ExecuteActionParts(t.actions, *action, 10, true, t.record);
    else t.Frame(10);
    const std::string expected = "'Start dialog' action part of action 'Parts' (data id: " +
                                 std::to_string(data.GetKey().objectId) + ") names no dialog.\n";
    EXPECT_NE(log.Bytes().find(expected), std::string::npos) << log.Bytes();
    EXPECT_TRUE(t.calls.empty());
    // The refused part must not end the action: the part after it runs in the same step.
    EXPECT_EQ(after.GetInt(fValueInt), 1);
  }
}

}  // namespace
