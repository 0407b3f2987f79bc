// The running list and its index: starting, stopping, removing, saving and restoring actions.
#include "actions/running_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "base/profile_sections.h"

#include "tests/actions/action_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using actiontest::ActionFixture;

// Drives the list of running actions over a recording game control and checks it against the
// database records that go with it. The tests build action data with Action(), start it with
// AddAction, StartAction or StartActionNow, and move time on with Frame(ms) or RunActions.
// Stopping only marks an action; DeleteActions then takes the finished ones off the list together
// with their records. The list, the database and the recorded calls belong to the fixture, which
// gtest makes anew for each test.
class RunningActions : public ActionFixture, public ::testing::Test {};

TEST_F(RunningActions, StartingTwiceGivesOneActionAndOneRecord) {
  const TQelObjRef data = Action("Walk", {{acMakePause, 100}});
  TGAction* first = actions.AddAction(data);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(actions.AddAction(data), first);
  EXPECT_EQ(db.GetTableObjectCount(eActiveActions), 1);
  EXPECT_EQ(first->GetName().ToWide(), L"Walk");
  // The record's link back to its action data is what a load goes by; the savegame test below cuts
  // this link to get a record that cannot be restored.
  EXPECT_TRUE(first->GetLink(fActionSavedObject) == data);
  // An empty reference starts nothing and gives null, so a caller that uses the result has to
  // check it.
  EXPECT_EQ(actions.AddAction(TQelObjRef()), nullptr);
}

TEST_F(RunningActions, RemovalInTheMiddleKeepsTheIndexRight) {
  const TQelObjRef a = Action("A", {{acMakePause, 100}});
  const TQelObjRef b = Action("B", {{acMakePause, 100}});
  const TQelObjRef c = Action("C", {{acMakePause, 100}});
  for (const TQelObjRef& data : {a, b, c}) actions.AddAction(data);
  // B lies between A and C, so its removal moves C from index 2 to 1. An index still holding the
  // old position would miss C, which is why C is looked up below by data, by name and by record
  // id.
  actions.StopAction(b, true);
  actions.DeleteActions();
  EXPECT_FALSE(actions.IsActionRunning(b));
  EXPECT_TRUE(actions.IsActionRunning(c));
  const TQelObjRef active = actions.GetRunningActiveAction(c);
  ASSERT_FALSE(active.IsNull());
  EXPECT_EQ(active.GetName().ToWide(), L"C");
  EXPECT_TRUE(actions.FindActiveActionByName(L"C") == active);
  EXPECT_TRUE(actions.FindActiveActionById(active.GetKey().objectId) == active);
  EXPECT_EQ(db.GetTableObjectCount(eActiveActions), 2);  // the removed one's record went with it
  TQelObjList all;
  actions.CollectActiveActions(all);
  ASSERT_EQ(all.Count(), 2);
  EXPECT_EQ(TQelObjRef(all.Get(1)).GetName().ToWide(), L"C");
}

TEST_F(RunningActions, StopFindsTheFirstUnfinishedAndReportsTheRest) {
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogInfo);
  SetActionTrace(true);
  const TQelObjRef data = Action("Door", {{acMakePause, 100}});
  TGAction* action = actions.AddAction(data);
  actions.StopAction(*action, false);
  // A stop sets both flags at once but leaves the action in place, so the pointer may still be
  // read until DeleteActions runs.
  EXPECT_TRUE(action->finished && action->suspended);
  actions.StopAction(data, true);  // already finished: not running any more
  EXPECT_NE(log.Bytes().find("Action was not stopped because it is not running: \"Door\""), std::string::npos);
}

TEST_F(RunningActions, AnExecutingActionIsRemovedOnlyAfterItsStep) {
  TGAction* action = actions.AddAction(Action("Busy", {{acMakePause, 100}}));
  // The flag stands for being inside the action's own step, where a removal would free the object
  // that step still uses. Finished alone is therefore not enough for DeleteActions.
  action->executing = true;
  action->finished = true;
  actions.DeleteActions();
  EXPECT_EQ(actions.GetActiveActions().size(), 1u);
  action->executing = false;
  actions.DeleteActions();
  EXPECT_TRUE(actions.GetActiveActions().empty());
}

TEST_F(RunningActions, AnActionStartedByAPartRunsInTheSameFrame) {
  TQelObjRef counter = Value("Counter", 0);
  const TQelObjRef called = Action("Called", {{acSetValue, 1, 1, 0, counter}});
  actions.AddAction(Action("Caller", {{acCallExitAction, 0, 0, 0, called}}));
  // One call has to reach both actions: the caller adds Called to the list while the list is being
  // run, and the counter is already 1 without a second frame.
  actions.RunActions(10, false);
  EXPECT_EQ(counter.GetInt(fValueInt), 1);
}

TEST_F(RunningActions, EachActionsStepIsAProfilerSectionNamedAfterIt) {
  struct TSectionLog : TProfileSections {
    void BeginThreadSection(int category, const char* name, int id) override {
      entries.push_back("begin " + std::to_string(category) + " " + std::to_string(id) + " " + name);
    }
    void EndThreadSection(int category, int id) override {
      entries.push_back("end " + std::to_string(category) + " " + std::to_string(id));
    }
    std::vector<std::string> entries;
  } sections;
  const TQelObjRef called = Action("Called", {{acMakePause, 100}});
  actions.AddAction(Action("Caller", {{acCallExitAction, 0, 0, 0, called}}));
  // The sections object is a local of this test, so it is installed just for the run and taken out
  // before it goes out of scope.
  gProfileSections.Install(&sections);
  actions.RunActions(10, false);
  gProfileSections.Install(nullptr);
  // Caller's section closes before Called's opens: the called action gets its own step from the
  // list and is not run nested in the step that started it.
  EXPECT_EQ(sections.entries,
            (std::vector<std::string>{"begin 4 -1 Caller", "end 4 -1", "begin 4 -1 Called", "end 4 -1"}));
}

// A click's action waits for the next frame; a scene's start action runs at once, up to the
// part that waits.
TEST_F(RunningActions, AScenesStartActionRunsAtOnceUpToItsPause) {
  TQelObjRef counter = Value("Counter", 0);
  const TQelObjRef clicked = Action("Clicked", {{acSetValue, 1, 1, 0, counter}});
  // StartAction only puts the action on the list, so the counter is still 0 until a frame runs.
  actions.StartAction(clicked);
  EXPECT_EQ(counter.GetInt(fValueInt), 0);
  const TQelObjRef start = Action("Start", {{acSetValue, 1, 1, 0, counter}, {acMakePause, 100}});
  actions.StartActionNow(start);
  // The value part adds 1 each time it runs. A result of 1 and not 2 shows that Clicked, though on
  // the list, was not run along with Start.
  EXPECT_EQ(counter.GetInt(fValueInt), 1);
  EXPECT_TRUE(actions.IsActionRunning(start));
}

TEST_F(RunningActions, MenuSuspendsAllButSceneChangers) {
  TGAction* plain = actions.AddAction(Action("Plain", {{acMakePause, 100}}));
  TGAction* changer = actions.AddAction(Action("Changer", {{acMakePause, 100}}));
  // Set by hand here; an acChangeScene part sets it when it runs.
  changer->changingScene = true;
  actions.StopActionsForMenu();
  EXPECT_TRUE(plain->suspended);
  EXPECT_FALSE(changer->suspended);
  actions.ContinueActionsAfterMenu();
  EXPECT_FALSE(plain->suspended);
}

// A savegame keeps the part an action waits on and a suspended pause's time; a record whose
// action was lost is dropped with a warning and the others load.
TEST_F(RunningActions, SaveAndLoadKeepThePartAndThePause) {
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogInfo);
  SetActionTrace(true);
  TGAction* action = actions.AddAction(Action("Wait", {{acSetValue}, {acMakePause, 100}}));
  // This frame passes the first part and starts the pause with its timer at 0, its own 10 ms not
  // counted. The next frame adds 30, so the saved time is 30 and not 40.
  Frame(10);
  Frame(30);
  action->suspended = true;
  actions.PrepareActionsForSave();
  EXPECT_EQ(action->GetInt(fActionPauseTime), 30);
  TGAction* lost = actions.AddAction(Action("Lost", {}));
  // Without the link the record still has the name Lost, but nothing leads from it to action data,
  // so the load has to drop it.
  lost->Get()->SetLink(fActionSavedObject, TObjectKey(), false);
  // As after loading a savegame: the records are there, no running action holds them.
  for (TGAction* running : actions.GetActiveActions()) running->Release();
  // The release above comes first, so that clearing the list leaves the records in the database
  // for the load to read.
  actions.ClearActions();
  actions.LoadActionsFromSavegame();
  ASSERT_EQ(actions.GetActiveActions().size(), 1u);
  TGAction* loaded = actions.GetActiveActions()[0];
  EXPECT_EQ(loaded->pauseTimer, 30);
  EXPECT_EQ(loaded->GetInt(fActionActionPartIndex), 1);
  EXPECT_NE(log.Bytes().find("Failed to load action: \"Lost\""), std::string::npos);
  Frame(80);  // 30 + 80 passes the 100 ms
  EXPECT_TRUE(actions.GetActiveActions().empty());
}

TEST_F(RunningActions, ListingNamesThePartsAndPositions) {
  std::vector<TString> lines;
  actions.ListRunningActions(lines);
  EXPECT_EQ(lines, std::vector<TString>{L"No actions running"});
  const TQelObjRef data = Action("Listed", {{acSetValue}, {acMakePause, 100}});
  TQelObjList parts;
  data.GetLinkList(fActionActionParts, kStoredOrder, parts);
  TQelObjRef(parts.Get(1)).SetName("Pause");
  actions.AddAction(data);
  // One frame takes the action past the value part, so the listing finds it at the pause, which
  // was given its name above.
  Frame(10);
  lines.clear();
  actions.ListRunningActions(lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], L"Running Actions:");
  // The id is given by the database, so the line is checked by its beginning and the position on
  // its own. Positions count from 1: part index 1 of two parts prints as 2/2.
  EXPECT_EQ(lines[2].rfind(L"Current action part: \"Pause\" (id: ", 0), 0u);
  EXPECT_NE(lines[2].find(L"nr: 2/2)"), TString::npos);
}

// The cutscene runs to its end at once (a long pause passed, a called action run through) and
// the game control applies the end state in order; without a cutscene only the link is cleared.
TEST_F(RunningActions, SkippingACutscene) {
  TQelObjRef counter = Value("Counter", 0);
  currentCharacter = db.CreateObject(eCharacters, TQelObjRef(), -1, false);
  currentCharacter.SetName("Hero");
  currentScene = db.CreateObject(eScenes, TQelObjRef(), -1, false);
  currentScene.SetName("Hall");
  // Inner adds 10 and Cut adds 1, so a counter of 11 proves that both ran to their end, past
  // pauses of 5000 ms that the two frames of 10 ms could not have passed.
  const TQelObjRef inner = Action("Inner", {{acMakePause, 5000}, {acSetValue, 1, 10, 0, counter}});
  TGAction* action = actions.AddAction(Action("Cut", {{acBeginEndCutscene, 0},
                                              {acCallExitAction, 0, 0, 1, inner},
                                              {acMakePause, 5000},
                                              {acSetValue, 1, 1, 0, counter},
                                              {acBeginEndCutscene, 1}}));
  game.SetBool(fGameExecuteCalledActionImmediately, false, smAlways);
  Frame(10);
  Frame(10);
  // The begin part stored the action in this link, and the skip works from it. The first skip
  // clears the link, so the second one finds no cutscene and calls nothing.
  ASSERT_TRUE(game.GetLink(fGameCutsceneAction) == *action);
  actions.SkipCutscene();
  EXPECT_EQ(counter.GetInt(fValueInt), 11);
  EXPECT_TRUE(action->finished);
  EXPECT_TRUE(game.GetLink(fGameCutsceneAction).IsNull());
  // No part of Cut names a character or scene, so the end state is applied to the current ones,
  // Hero and Hall.
  EXPECT_EQ(calls, (std::vector<std::string>{"finish walks", "apply scroll", "cancel interaction",
                                             "change to Hero on Hall", "stored point -1,-1"}));
  calls.clear();
  actions.SkipCutscene();
  EXPECT_TRUE(calls.empty());
}

// Each row is an event and the kind it gives. Events can share a kind, as 8 and 9 both give 2, so
// a kind does not lead back to one event.
TEST(MouseEvents, InteractionKinds) {
  const int32_t expected[][2] = {{1, 0}, {2, 3}, {3, 1}, {4, 1}, {5, 4}, {6, 0}, {7, 0}, {8, 2},
                                 {9, 2}, {10, 7}, {11, 7}, {12, 8}, {13, 9}, {14, 0}};
  for (const auto& [event, kind] : expected) EXPECT_EQ(MouseEventToInteractionKind(event), kind) << event;
}

}  // namespace
