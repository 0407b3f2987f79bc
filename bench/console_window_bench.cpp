// The console window over Mesa's software OpenGL ES: one frame's update and draw with a page of
// three 1,000-row lists (goal: under 2 ms), and the object list's filter over 10,000 names per
// keystroke against a plain case-folded substring loop over the same names (goal: within 2x).
#include "bench/console_bench_window.h"
#include "data/game/game_database.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "devtools/console/window/searchable_provider.h"
#include "gui/align_sizer.h"
#include "gui/base_container.h"
#include "gui/widgets/data_provider.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/switchable.h"
#include "gui/widgets/text_box.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cctype>
#include <memory>
#include <string>

namespace {

// Measures two costs of the console window: drawing a frame with three long lists, and filtering
// 10,000 object names by a search text. The frame bench puts its own page into the window and
// finishes the OpenGL work in each iteration. The filter bench and its plain loop share one set of
// names and one search text, so their times can be compared.
void WindowFrame(benchmark::State& state) {
  ConsoleBenchHost host;
  WithConsoleWindow(host, [&state](TConsoleGUI& window, TRenderer& renderer) {
    auto* page = new Container("");
    auto* row = new AlignSizer(AlignSizer::kHorizontal);
    page->SetSizer(row);
    for (int list = 0; list < 3; ++list) {
      auto* rows = new StringVecDataProvider;
      for (int i = 0; i < 1000; ++i) rows->AddItem("row " + std::to_string(i) + " of list " + std::to_string(list));
      row->Add(new ListBox(rows), -1, 1);
    }
    window.GetPageHost()->SetComponent(page);
    // Laid out once, after the page is in place, so the loop times drawing and not the first
    // layout.
    window.GetPageHost()->Layout();
    // An empty update that is switched on: it replaces any the window had, so no other page's
    // content work enters the frame.
    window.pageUpdate = [] {};
    window.pageUpdateEnabled = true;
    for (auto _ : state) {
      renderer.BeginFrame(true, 0);
      renderer.SetScreenProjection();
      window.Draw();
      renderer.EndFrame(false, false);
      // Waits until OpenGL has carried out the commands; otherwise the time would cover little
      // more than handing them over.
      glFinish();
    }
  });
}
BENCHMARK(WindowFrame)->Unit(benchmark::kMillisecond);

struct Names {
  Names() {
    for (int i = 0; i < 10000; ++i) {
      TQelObjRef object = db.CreateObject(eObjects, TQelObjRef(), -1, false);
      // Gives names such as "Object 42 in the Hall", which differ in the number alone.
      object.SetName(TCharString(("Object " + std::to_string(i) + " in the Hall").c_str()));
      list.PushBack(object, false);
    }
  }
  TQuenvalineGame db;
  TQelObjList list;
};

Names& SharedNames() {
  static Names names;
  return names;
}

void FilterPerKeystroke(benchmark::State& state) {
  Names& names = SharedNames();
  SearchableQelObjProvider provider;
  TextBox search;
  // Set before the loop, so building the text box and its text is not part of a keystroke.
  search.SetText("hall 7");
  for (auto _ : state) {
    provider.SetObjects(names.list, &search);
    benchmark::DoNotOptimize(provider.objects.data());
  }
}
BENCHMARK(FilterPerKeystroke)->Unit(benchmark::kMicrosecond);

void PlainFoldedLoop(benchmark::State& state) {
  Names& names = SharedNames();
  const std::string search = "hall 7";
  for (auto _ : state) {
    int found = 0;
    for (TQuenvalineObject* object : names.list) {
      // A copy, because the folding below changes the text in place; making it counts as part of
      // the plain loop's cost.
      std::string name = TQelObjRef(object).GetName().CStr();
      // The cast to unsigned char is needed because tolower is undefined for negative values other
      // than EOF, which a plain char can hold.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // A folded name ends in "hall" with the number before it, so "hall 7" does not occur in one
      // piece: the names are searched to their end and found stays 0.
      found += name.find(search) != std::string::npos ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(PlainFoldedLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
