// The console window's live pages, one frame's update and relayout each (goal: under 1 ms): the
// Actions page over 1,000 running actions, the Sounds page over a bus voice of 200 buses and
// the Lua Handlers page over 500 handler rows, their content unchanged from frame to frame.
#include "bench/console_bench_window.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "gui/widgets/switchable.h"
#include "sound/backend/busvoices.h"
#include "sound/engine/mixbus.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class BenchHost : public ConsoleBenchHost {
public:
  TQuenvaline* GetGameDb() override { return &game; }
  std::vector<std::string> GetLuaHandlerRows() override { return handlers; }

  TQuenvalineGame game;
  std::vector<std::string> handlers;
};

/// Frames of the page the builder makes: its update and the relayout.
void PageFrames(benchmark::State& state, void (TConsoleGUI::*show)(), BenchHost& host) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  WithConsoleWindow(host, [&state, show](TConsoleGUI& window, TRenderer&) {
    (window.*show)();
    window.Draw();
    for (auto _ : state) {
      window.pageUpdate();
      window.GetPageHost()->Layout();
    }
  });
}

void ActionsPage(benchmark::State& state) {
  BenchHost host;
  host.game.NewGame();
  TQuenvalineGame& game = host.game;
  for (int i = 0; i < 1000; ++i) {
    TQelObjRef action = game.CreateObject(eActions, TQelObjRef(), -1, false);
    action.SetName(TCharString(("action " + std::to_string(i)).c_str()));
    for (int part = 0; part < 5; ++part) game.CreateObject(eActionParts, action, fActionActionParts, false);
    TQelObjRef running = game.CreateObject(eActiveActions, TQelObjRef(), -1, false);
    running.Get()->SetLink(fActionSavedObject, action.GetKey(), false);
    running.SetInt(fActionActionPartIndex, i % 5, false);
  }
  PageFrames(state, &TConsoleGUI::ShowActionsPage, host);
}
BENCHMARK(ActionsPage)->Unit(benchmark::kMicrosecond);

void SoundsPage(benchmark::State& state) {
  BenchHost host;
  auto root = std::make_unique<soundengine::MixBus>();
  root->name = "master";
  for (int i = 0; i < 19; ++i) {
    auto group = std::make_unique<soundengine::MixBus>();
    group->name = "group " + std::to_string(i);
    for (int j = 0; j < 9; ++j) {
      auto leaf = std::make_unique<soundengine::MixBus>();
      leaf->name = "bus " + std::to_string(j);
      group->AddChild(std::move(leaf));
    }
    root->AddChild(std::move(group));
  }
  {
    TBusVoices& voices = GetBusVoices();
    TRankedLocker lock(voices.mutex);
    voices.voices.push_back(std::make_unique<soundengine::AudioVoice>(std::move(root)));
  }
  PageFrames(state, &TConsoleGUI::ShowSoundsPage, host);
  DeleteAllBusVoices();
}
BENCHMARK(SoundsPage)->Unit(benchmark::kMicrosecond);

void HandlersPage(benchmark::State& state) {
  BenchHost host;
  for (int i = 0; i < 500; ++i) host.handlers.push_back("handler number " + std::to_string(i));
  PageFrames(state, &TConsoleGUI::ShowLuaHandlersPage, host);
}
BENCHMARK(HandlersPage)->Unit(benchmark::kMicrosecond);

}  // namespace
