// The undo and redo history: steps, groups and the ends of the queue.
#include "commands/command_registry.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/commands/test_commands.h"
#include "tests/lua/lua_fixture.h"

namespace {

using commandstest::CmdRecorded;
using commandstest::Journal;

// A script of queue operations: "push A1" pushes command A with group marker 1; "undo",
// "redo" and "end" (EndGroup) need no argument; a result that is false shows as "!undo".
struct QueueCase {
  const char* name;
  const char* steps;
  std::vector<std::string> journal;
  // The position of the last command still in effect, or -1 once everything is undone: after "push
  // A push B undo push C" it is 1, on C.
  int currentIndex;
  int count;
  const char* logged;
};

// Returns only the operations that failed; what the commands themselves do goes to the shared
// Journal. A word that is none of the three operations counts as a push and takes the next word as
// its command.
std::vector<std::string> RunSteps(TCommandQueue& queue, const std::string& steps) {
  std::vector<std::string> failed;
  std::istringstream in(steps);
  for (std::string step; in >> step;) {
    if (step == "undo") {
      if (!queue.Undo()) failed.push_back("!undo");
    } else if (step == "redo") {
      if (!queue.Redo()) failed.push_back("!redo");
    } else if (step == "end") {
      queue.EndGroup();
    } else {
      std::string command;
      in >> command;
      auto* pushed = new CmdRecorded(command.substr(0, 1));
      // The marker is a single digit: "A1" gives command A and 1, a bare "B" gives 0. In the cases
      // below 1 opens a group and 2 closes it.
      pushed->groupMarker = command.size() > 1 ? command[1] - '0' : 0;
      queue.Push(pushed);
    }
  }
  return failed;
}

TEST(CommandQueue, UndoRedoAndGroupsWalkTheHistory) {
  const QueueCase cases[] = {
      {"a push cuts off what redo would do", "push A push B undo push C redo",
       {"Undo B", "Discard B", "!redo"}, 1, 2, "No command to redo in queue."},
      {"a group undoes and redoes as one step", "push A1 push B push C2 undo redo",
       {"Undo C", "Undo B", "Undo A", "Perform A", "Perform B", "Perform C"}, 2, 3, nullptr},
      {"a group of one is no group", "push A push B1 end undo", {"Undo B"}, 0, 2, nullptr},
      {"ending a group marks its last command", "push A1 push B end undo", {"Undo B", "Undo A"}, -1, 2, nullptr},
      {"nothing to undo", "undo", {"!undo"}, -1, 0, "No command to undo in queue."},
      {"an end without a start stops at the first command", "push A push B2 undo", {"Undo B", "Undo A"}, -1, 2,
       nullptr},
  };
  for (const QueueCase& c : cases) {
    luatest::ScopedLogLevel level(kLogInfo);
    testsupport::TLogCapture log;
    // The journal outlives each case, so it is emptied before the queue exists. The checks run
    // before the queue is destroyed, so nothing from its destruction can mix in.
    Journal().clear();
    TCommandQueue queue;
    // RunSteps has finished before the first failure is added, so failures stand last in the
    // journal, whatever step they came from.
    for (const std::string& failure : RunSteps(queue, c.steps)) Journal().push_back(failure);
    EXPECT_EQ(Journal(), c.journal) << c.name;
    EXPECT_EQ(queue.CurrentIndex(), c.currentIndex) << c.name;
    EXPECT_EQ(queue.Count(), c.count) << c.name;
    if (c.logged) {
      EXPECT_TRUE(luatest::Logged(log, c.logged)) << c.name;
    }
  }
}

TEST(CommandQueue, PositionsOutsideTheQueueAndItsEnd) {
  Journal().clear();
  TCommandQueue queue;
  RunSteps(queue, "push A1 push B");
  EXPECT_EQ(queue.FindOpenGroup(), queue.At(0));
  {
    testsupport::TLogCapture log;
    EXPECT_EQ(queue.GetCommandString(5), L"NA");
    EXPECT_TRUE(luatest::Logged(log, "Command-queue index out of bounds"));
  }
  // With two commands, 2 is one past the end. Erasing A moves the current index from 1 to 0, so it
  // stays on B, and the open group goes with its first command.
  EXPECT_FALSE(queue.Erase(2));
  EXPECT_TRUE(queue.Erase(0));
  EXPECT_EQ(queue.CurrentIndex(), 0);
  EXPECT_EQ(queue.FindOpenGroup(), nullptr);
  queue.Clear();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Discard A", "Discard B"}));
  EXPECT_EQ(queue.CurrentIndex(), -1);
}

}  // namespace
