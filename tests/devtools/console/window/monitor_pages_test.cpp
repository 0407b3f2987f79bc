// The pages that re-read running state each frame: running actions with their parts and the
// running part marked, loaded sounds and the bus trees that play (read while another thread
// ends voices), and the Frame Capture page's empty list.
#include "tests/devtools/console/window/console_window_fixture.h"

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "devtools/console/window/console_providers.h"
#include "devtools/console/window/sound_rows.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"
#include "sound/backend/busvoices.h"
#include "sound/backend/soundffmpeg.h"
#include "sound/engine/mixbus.h"
#include "sound/engine/randombus.h"
#include "tests/sound/sound_fixture.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives no sound interface until a test sets sound; the object stays owned by the fixture.
class SoundHost : public FakeWindowHost {
public:
  TSoundInterface* GetSoundInterface() override { return sound; }
  TSoundInterface* sound = nullptr;
};

std::unique_ptr<soundengine::AudioBus> Mix(const char* name) {
  auto bus = std::make_unique<soundengine::MixBus>();
  bus->name = name;
  return bus;
}

class MonitorPagesTest : public ConsoleWindowTest {
protected:
  // The last argument 0 keeps a value already set in the environment. Otherwise OpenAL Soft gets
  // its null driver, so the tests need no sound device; it is set once, before the first test
  // runs.
  static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 0); }
  void SetUp() override {
    ConsoleWindowTest::SetUp();
    game.NewGame();
    soundHost.game = &game;
    window = std::make_unique<TConsoleGUI>(soundHost, FromUTF8(kResources), FromUTF8("/nonexistent/"));
    Tab();
    DrawFrame();
  }
  void TearDown() override {
    ConsoleWindowTest::TearDown();
    sound.reset();
    // The bus voices are shared by the whole process, so those a test pushed would still be listed
    // in the next one.
    DeleteAllBusVoices();
  }
  Container* Page() { return static_cast<Container*>(window->GetPageHost()->GetShown()); }
  ListBox* List(size_t index) {
    return static_cast<ListBox*>(static_cast<ScrollPane*>(Page()->GetChildren().at(index))->GetChild());
  }
  // Fits the Actions page, where list 0 holds the running actions and list 1 the parts of the
  // selected one. The tests of the sound and capture lists cast to another provider type.
  QelObjProvider& Rows(size_t index) { return *static_cast<QelObjProvider*>(List(index)->GetProvider()); }
  std::vector<std::string> Names(size_t index) {
    std::vector<std::string> names;
    for (const TQelObjRef& object : Rows(index).objects) names.emplace_back(object.GetName().CStr());
    return names;
  }
  TQelObjRef Make(int32_t table, const std::string& name, const TQelObjRef& parent = TQelObjRef(), int32_t field = -1) {
    TQelObjRef object = game.CreateObject(table, parent, field, false);
    object.SetName(TCharString(name.c_str()));
    return object;
  }
  /// An action with parts named name.0, name.1, ... and a running record of it at partIndex.
  TQelObjRef Run(const std::string& name, int parts, int32_t partIndex) {
    TQelObjRef action = Make(eActions, name);
    for (int i = 0; i < parts; ++i) Make(eActionParts, name + "." + std::to_string(i), action, fActionActionParts);
    TQelObjRef running = Make(eActiveActions, "running " + name);
    // The record points at its action by key and holds the part's index as a plain number, which
    // is not checked against parts. Run("walk", 4, 2) makes six objects: walk, walk.0 to walk.3
    // and "running walk", which is the one handed back.
    running.Get()->SetLink(fActionSavedObject, action.GetKey(), false);
    running.SetInt(fActionActionPartIndex, partIndex, false);
    return running;
  }

  TQuenvalineGame game;
  SoundHost soundHost;
  std::unique_ptr<TSoundFFMPEG> sound;
};

TEST_F(MonitorPagesTest, NoRunningActionGivesTwoEmptyLists) {
  window->ShowActionsPage();
  DrawFrame();
  EXPECT_EQ(Rows(0).GetCount(), 0);
  EXPECT_EQ(Rows(1).GetCount(), 0);
  EXPECT_EQ(List(0)->GetSelection(), -1);
}

TEST_F(MonitorPagesTest, TheSelectedRowsPartsFollowTheRunningPartFromFrameToFrame) {
  TQelObjRef walk = Run("walk", 4, 2);
  window->ShowActionsPage();
  // No frame is drawn in between: showing the page alone must fill both lists and select row 0.
  EXPECT_EQ(List(0)->GetSelection(), 0);
  EXPECT_EQ(Names(0), (std::vector<std::string>{"running walk"}));
  EXPECT_EQ(Names(1), (std::vector<std::string>{"walk.0", "walk.1", "walk.2", "walk.3"}));
  EXPECT_EQ(Rows(1).currentRow, 2);
  walk.SetInt(fActionActionPartIndex, 3, false);
  DrawFrame();
  EXPECT_EQ(Rows(1).currentRow, 3);

  // A second action starts: row 1 is selected and shows it; when the first ends, row 1 lies past
  // the rows and the part list keeps its last content.
  Run("talk", 2, 0);
  DrawFrame();
  List(0)->Select(1);
  DrawFrame();
  EXPECT_EQ(Names(1), (std::vector<std::string>{"talk.0", "talk.1"}));
  EXPECT_EQ(Rows(1).currentRow, 0);
  // RemoveObject takes the raw pointer, so it is fetched before the reference is let go.
  TQuenvalineObject* ended = walk.Get();
  walk = TQelObjRef();
  ASSERT_TRUE(game.RemoveObject(ended, 0, 1));
  DrawFrame();
  EXPECT_EQ(Names(0), (std::vector<std::string>{"running talk"}));
  EXPECT_EQ(Names(1), (std::vector<std::string>{"talk.0", "talk.1"}));

  // A record without its action gives no parts.
  Make(eActiveActions, "orphan");
  // The new record makes row 1 exist again. It has no link to an action, so the parts of "talk"
  // that were still shown must now go.
  List(0)->Select(1);
  DrawFrame();
  EXPECT_EQ(Rows(1).GetCount(), 0);
}

TEST_F(MonitorPagesTest, UnchangedRowsKeepTheirCaches) {
  for (int i = 0; i < 3; ++i) Run("a" + std::to_string(i), 2, 1);
  window->ShowActionsPage();
  DrawFrame();
  ASSERT_FALSE(List(0)->rowCaches.empty());
  const int builds = List(0)->rowCaches.front()->GetBuildCount();
  const int partBuilds = List(1)->rowCaches.front()->GetBuildCount();
  for (int i = 0; i < 5; ++i) DrawFrame();
  EXPECT_EQ(List(0)->rowCaches.front()->GetBuildCount(), builds);
  EXPECT_EQ(List(1)->rowCaches.front()->GetBuildCount(), partBuilds);
}

TEST_F(MonitorPagesTest, ABusVoiceListsItsBusAtDepthZeroAndWhatItPlaysBelow) {
  auto random = std::make_unique<soundengine::RandomBus>();
  random->name = "steps";
  random->delay = 0;
  random->AddChild(Mix("step one"));
  random->AddChild(Mix("step two"));
  // The pointer stays good through the moves below: the bus goes to root, root to a voice, and the
  // voice stays in the shared list until TearDown.
  soundengine::RandomBus* steps = random.get();
  auto root = Mix("ambience");
  root->AddChild(std::move(random));
  root->AddChild(Mix("wind"));
  {
    TBusVoices& voices = GetBusVoices();
    TRankedLocker lock(voices.mutex);
    voices.voices.push_back(std::make_unique<soundengine::AudioVoice>(std::move(root)));
  }
  std::vector<SoundRowFigures> sounds;
  std::vector<BusRowFigures> buses;
  ReadSoundRows(nullptr, sounds, buses);
  EXPECT_TRUE(sounds.empty());
  std::vector<std::pair<std::string, int>> rows;
  for (const BusRowFigures& bus : buses) rows.emplace_back(bus.name, bus.depth);
  // The bus "steps" has two children but plays none yet, so neither is listed.
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"ambience", 0}, {"steps", 1}, {"wind", 1}}));

  // Once the random bus plays a copy of a child, that copy is listed below it.
  std::vector<float> block(512);
  steps->Render(block.data(), static_cast<int>(block.size()));
  ASSERT_NE(steps->Playing(), nullptr);
  ReadSoundRows(nullptr, sounds, buses);
  // Four rows: ambience at depth 0, steps 1, the copy 2, wind 1. Both vectors are used a second
  // time, so ReadSoundRows must replace their content; appending would give 7. Either child may be
  // picked, hence the check of the prefix "step " alone.
  ASSERT_EQ(buses.size(), 4u);
  EXPECT_EQ(buses[2].depth, 2);
  EXPECT_EQ(buses[2].name.rfind("step ", 0), 0u);
}

TEST_F(MonitorPagesTest, TheSoundsPageListsALoadedSoundAndItsBus) {
  testsupport::TempDir dir;
  soundtest::MakeFixture(dir, "tone.wav", "sox -n -r 44100 -c 1 -b 16 {out} synth 5 sine 440 vol 0.5");
  sound = std::make_unique<TSoundFFMPEG>();
  soundHost.sound = sound.get();
  ASSERT_GE(sound->Play(wxFileName(FromUTF8(dir.File("tone.wav"))), TQelObjRef(), 0, 0, true, SoundCategorySound, 0, 0), 0);
  window->ShowSoundsPage();
  DrawFrame();
  auto& rows = *static_cast<SoundDataProvider*>(List(0)->GetProvider());
  ASSERT_EQ(rows.GetSoundCount(), 1u);
  ASSERT_GE(rows.GetCount(), 2);
  const std::string text = rows.GetText(0);
  EXPECT_NE(text.find("tone.wav 100.00"), std::string::npos) << text;
  EXPECT_NE(text.find(" loop"), std::string::npos) << text;
}

TEST_F(MonitorPagesTest, ThePageDrawsOnWhileAnotherThreadEndsVoices) {
  window->ShowSoundsPage();
  std::atomic<bool> stop = false;
  std::thread ender([&stop] {
    while (!stop) {
      TBusVoices& voices = GetBusVoices();
      TRankedLocker lock(voices.mutex);
      // The list grows to five voices and is then emptied, over and over, so frames can meet it at
      // any length from 0 to 5. The lock is taken anew for each step, which lets the drawing
      // thread in between.
      if (voices.voices.size() > 4)
        voices.voices.clear();
      else
        voices.voices.push_back(std::make_unique<soundengine::AudioVoice>(Mix("short")));
    }
  });
  for (int i = 0; i < 60; ++i) DrawFrame();
  stop = true;
  // The thread refers to stop on this stack, and a std::thread destroyed while joinable ends the
  // program, so the join must come before the test returns.
  ender.join();
  DrawFrame();
}

TEST_F(MonitorPagesTest, TheFrameCaptureListStaysEmpty) {
  window->ShowFrameCapturePage();
  auto& rows = *static_cast<StringVecDataProvider*>(List(0)->GetProvider());
  // Starting with a row shows that a frame empties the list, not just that nothing fills it.
  rows.AddItem("left over");
  DrawFrame();
  EXPECT_EQ(rows.GetCount(), 0);
}

}  // namespace
