// The pages that re-read running state every frame: the Actions page with the running actions
// and the parts of the selected one, its running part marked; the Sounds page with the loaded
// sounds and the bus trees that play; and the Frame Capture page, whose list stays empty.
#include "devtools/console/window/console_window.h"

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvaline.h"
#include "devtools/console/window/console_pages.h"
#include "devtools/console/window/console_providers.h"
#include "devtools/console/window/searchable_provider.h"
#include "devtools/console/window/sound_rows.h"
#include "gui/align_sizer.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"
#include "sound/backend/busvoices.h"
#include "sound/backend/soundbase.h"
#include "sound/engine/audiovoice.h"

namespace {

bool SameObjects(const std::vector<TQelObjRef>& shown, const TQelObjList& now) {
  if (shown.size() != static_cast<size_t>(now.Count())) return false;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i].Get() != now.Get(static_cast<int32_t>(i))) return false;
  return true;
}

// Rows replaced only when they changed, so that the list keeps its text caches.
void ShowObjects(QelObjProvider& provider, const TQelObjList& objects) {
  if (!SameObjects(provider.objects, objects)) ReplaceRows(provider, objects);
}

SoundRowFigures SoundFigures(TSoundItem& item) {
  SoundRowFigures row;
  row.name = ToUTF8(item.path);
  row.fadeFactor = item.GetFadeFactor();
  row.looping = item.GetLoop();
  row.fading = item.fading;
  row.fadeTarget = item.fadeTo;
  row.fadeElapsedMs = item.fadeElapsed;
  row.fadeDurationMs = item.fadeDuration;
  if (auto* played = dynamic_cast<TFFMPEGSoundItem*>(&item)) {
    row.volume = played->volume;
    if (played->voice) {
      row.positionMs = static_cast<float>(soundengine::GetSourcePositionMs(*played->voice));
      row.lengthMs = static_cast<float>(soundengine::GetSourceLengthMs(*played->voice));
      row.atEnd = played->voice->streamEnded;
      row.voiceState = played->voice->state;
    }
  }
  return row;
}

}  // namespace

void ReadSoundRows(TSoundInterface* sound, std::vector<SoundRowFigures>& sounds, std::vector<BusRowFigures>& buses) {
  sounds.clear();
  buses.clear();
  // Copied under the locks the audio thread takes: the rows are drawn later, when an item or
  // bus may be gone.
  if (auto* base = dynamic_cast<TSoundBase*>(sound))
    base->VisitLoadedSounds([&](TSoundItem& item) {
      sounds.push_back(SoundFigures(item));
      auto* played = dynamic_cast<TFFMPEGSoundItem*>(&item);
      if (played && played->voice && played->voice->rootBus) AppendBusTree(buses, *played->voice->rootBus, 0);
    });
  TBusVoices& voices = GetBusVoices();
  TRankedLocker lock(voices.mutex);
  for (const std::unique_ptr<soundengine::AudioVoice>& voice : voices.voices)
    if (voice && voice->rootBus) AppendBusTree(buses, *voice->rootBus, 0);
}

void TConsoleGUI::ShowActionsPage() {
  Container* page = BeginPage(7, AlignSizer::kHorizontal);
  auto* root = static_cast<AlignSizer*>(page->GetSizer());
  auto* running = new SearchableQelObjProvider;
  auto* parts = new QelObjProvider;
  ListBox* runningList = nullptr;
  ListBox* partList = nullptr;
  root->Add(MakeObjectList(running, &runningList), -1, 0);
  root->Add(MakeObjectList(parts, &partList), -1, 0);
  TConsoleWindowHost& host = host_;
  auto read = [&host](TQelObjList& out) {
    out.Clear();
    if (TQuenvaline* database = host.GetGameDb()) database->GetTableObjects(eActiveActions, out, false);
  };
  running->selectionListeners.push_back([parts](TQelObjRef action) {
    if (action.IsNull()) return;
    TQelObjList list;
    action.GetLink(fActionSavedObject).GetLinkList(fActionActionParts, kByObjectOrder, list);
    ShowObjects(*parts, list);
    parts->currentRow = action.GetInt(fActionActionPartIndex);
  });
  TQelObjList actions;
  read(actions);
  ReplaceRows(*running, actions);
  if (!running->objects.empty()) runningList->ToggleSelection(0, true);
  ShowPage(page, [read, running, runningList] {
    TQelObjList now;
    read(now);
    ShowObjects(*running, now);
    // The selection is a row: the parts follow whichever action now holds it.
    const TQelObjRef selected = SelectedObject(*runningList, *running);
    for (const std::function<void(TQelObjRef)>& listener : running->selectionListeners) listener(selected);
  });
}

void TConsoleGUI::ShowSoundsPage() {
  Container* page = BeginPage(8, AlignSizer::kVertical);
  auto* rows = new SoundDataProvider;
  static_cast<AlignSizer*>(page->GetSizer())->Add(new ScrollPane(new ListBox(rows)), -1, 0);
  TConsoleWindowHost& host = host_;
  ShowPage(page, [&host, rows, shown = std::vector<std::string>()]() mutable {
    std::vector<SoundRowFigures> sounds;
    std::vector<BusRowFigures> buses;
    ReadSoundRows(host.GetSoundInterface(), sounds, buses);
    // Unchanged rows keep the list's text caches.
    std::vector<std::string> now;
    now.reserve(sounds.size() + buses.size());
    for (const SoundRowFigures& sound : sounds) now.push_back(SoundRowText(sound) + static_cast<char>('0' + sound.voiceState));
    for (const BusRowFigures& bus : buses) now.push_back(BusRowText(bus));
    if (now == shown) return;
    shown = std::move(now);
    rows->SetRows(sounds, buses);
  });
}

void TConsoleGUI::ShowFrameCapturePage() {
  Container* page = BeginPage(14, AlignSizer::kVertical);
  auto* rows = new StringVecDataProvider;
  static_cast<AlignSizer*>(page->GetSizer())->Add(new ScrollPane(new ListBox(rows)), -1, 0);
  ShowPage(page, [rows] {
    if (!rows->items.empty()) rows->SetItems({});
  });
}
