// The item list's operations: mute, pause and resume, stop, the queries and the listing.
#include "sound/backend/soundbase.h"

#include "base/stringarray.h"
#include "sound/backend/busvoices.h"

namespace {

// Applies requests made by id, path or category to the items in items_. A typical method takes
// itemMutex_, looks an item up and passes it to StopItem, ResumeItem or PauseItem; the lookup
// takes the mutex again, which works because it is recursive. The outer lock matters, since a
// found pointer is good only while no one can erase the item. Where bus voices are involved too,
// the item mutex is taken before the bus mutex, or the two are held one after the other.
const wchar_t* TrueFalse(bool value) { return value ? L"True" : L"False"; }

}  // namespace

bool SameSoundPath(const TString& a, const TString& b) { return a.CmpNoCase(b) == 0; }

TSoundBase::TSoundBase() = default;

TSoundBase::~TSoundBase() = default;

// A kept item that was stopped is not found, so its id gives nothing until PlayFile starts the
// item again.
TSoundItem* TSoundBase::FindById(int id) {
  TRankedLocker lock(itemMutex_);
  for (const std::unique_ptr<TSoundItem>& item : items_)
    if (item->id == id && !item->finished && !item->stopped) return item.get();
  return nullptr;
}

// When one file plays several times the oldest item wins, as new items are added at the end.
TSoundItem* TSoundBase::FindByPath(const wxFileName& path) {
  const TString cut = CutBeforeMember(path);
  TRankedLocker lock(itemMutex_);
  for (const std::unique_ptr<TSoundItem>& item : items_)
    if (!item->finished && !item->stopped && SameSoundPath(item->path, cut)) return item.get();
  return nullptr;
}

// Holds the mutex across lookup and read, so the item cannot vanish in between. The result none
// tells a missing item apart only if read cannot give the same value: GetBalanceOf's 0 is also a
// centred sound.
template <class TResult, class TRead>
TResult TSoundBase::ReadById(int id, TResult none, TRead read) {
  TRankedLocker lock(itemMutex_);
  TSoundItem* item = FindById(id);
  return item ? read(*item) : none;
}

TSoundItemList::iterator TSoundBase::Locate(const TSoundItem* item) {
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if (it->get() == item) return it;
  return items_.end();
}

void TSoundBase::StopItem(TSoundItem* item) {
  if (!item) return;
  item->Stop();
  // A kept item stays in the list with its voice, which lets PlayFile restart it under the same id
  // without acquiring the file again. Any other item is destroyed below, so the caller must not
  // use its pointer afterwards.
  if (item->keep) {
    item->stopped = true;
    return;
  }
  auto it = Locate(item);
  if (it != items_.end()) items_.erase(it);
}

void TSoundBase::ResumeItem(TSoundItem& item) {
  item.paused = false;
  // A stopped item only loses its pause mark; starting it again is left to PlayFile.
  if (item.stopped) return;
  // Silenced before Play, so that a muted sound is not heard as it resumes.
  if (muted_) item.Mute();
  item.Play();
}

void TSoundBase::PauseItem(TSoundItem& item) {
  item.paused = true;
  item.Pause();
}

void TSoundBase::SetMuted(bool muted) {
  // StartItem and NewBusVoice read this flag, so sounds started later are muted as well.
  muted_ = muted;
  TRankedLocker lock(itemMutex_);
  for (const std::unique_ptr<TSoundItem>& item : items_) {
    item->muted = muted;
    if (muted) item->Mute();
    else item->ApplyGain();
  }
  // Bus voices carry no level of their own: full level or silence.
  TBusVoices& bus = GetBusVoices();
  // Taken while the item mutex is still held, which is the permitted order of the two.
  TRankedLocker busLock(bus.mutex);
  for (const std::unique_ptr<soundengine::AudioVoice>& voice : bus.voices) voice->SetVolume(muted ? 0.0f : 1.0f);
}

void TSoundBase::ResumeCategory(TSoundCategory category) {
  TRankedLocker lock(itemMutex_);
  for (const std::unique_ptr<TSoundItem>& item : items_)
    if (item->paused && item->category == category) ResumeItem(*item);
}

void TSoundBase::PauseCategory(TSoundCategory category) {
  TRankedLocker lock(itemMutex_);
  for (const std::unique_ptr<TSoundItem>& item : items_)
    if (!item->paused && item->category == category) PauseItem(*item);
}

void TSoundBase::ResumeSound(int id) {
  TRankedLocker lock(itemMutex_);
  if (TSoundItem* item = FindById(id)) ResumeItem(*item);
}

void TSoundBase::PauseSound(int id) {
  TRankedLocker lock(itemMutex_);
  if (TSoundItem* item = FindById(id)) PauseItem(*item);
}

void TSoundBase::ResumeAll() {
  {
    // The bus mutex is given back at the end of this block; taking the item mutex while holding it
    // would break the lock order.
    TBusVoices& bus = GetBusVoices();
    TRankedLocker lock(bus.mutex);
    for (const std::unique_ptr<soundengine::AudioVoice>& voice : bus.voices) voice->Play();
  }
  TRankedLocker lock(itemMutex_);
  for (const std::unique_ptr<TSoundItem>& item : items_)
    if (item->paused) ResumeItem(*item);
}

void TSoundBase::PauseAll() {
  {
    // As in ResumeAll, the two mutexes are held one after the other, not together.
    TBusVoices& bus = GetBusVoices();
    TRankedLocker lock(bus.mutex);
    for (const std::unique_ptr<soundengine::AudioVoice>& voice : bus.voices) voice->Pause();
  }
  TRankedLocker lock(itemMutex_);
  for (const std::unique_ptr<TSoundItem>& item : items_)
    if (!item->paused) PauseItem(*item);
}

void TSoundBase::StopAll() {
  TRankedLocker lock(itemMutex_);
  // Kept items go too, so a later PlayFile has to acquire their files again.
  for (const std::unique_ptr<TSoundItem>& item : items_) item->Stop();
  items_.clear();
}

void TSoundBase::StopSoundByPath(const wxFileName& path) {
  TRankedLocker lock(itemMutex_);
  // Stops one item, the oldest match; without a match StopItem gets null and returns.
  StopItem(FindByPath(path));
}

bool TSoundBase::StopSound(int id) {
  TRankedLocker lock(itemMutex_);
  TSoundItem* item = FindById(id);
  StopItem(item);
  return item != nullptr;
}

bool TSoundBase::TogglePause(int id) {
  TRankedLocker lock(itemMutex_);
  TSoundItem* item = FindById(id);
  if (!item) return false;
  if (item->paused) ResumeItem(*item);
  else PauseItem(*item);
  return true;
}

int TSoundBase::GetSoundId(const wxFileName& path) {
  TRankedLocker lock(itemMutex_);
  TSoundItem* item = FindByPath(path);
  // A sound whose voice is not playing counts as absent here, while GetSoundPath also accepts a
  // paused one.
  return item && item->IsVoicePlaying() ? item->id : -1;
}

TString TSoundBase::GetSoundPath(int id) {
  TRankedLocker lock(itemMutex_);
  TSoundItem* item = FindById(id);
  return item && (item->IsVoicePlaying() || item->paused) ? item->path : TString();
}

bool TSoundBase::SetSoundPropertiesByPath(const wxFileName& path, int volumeDb, int balance, int unused, bool loop,
                                          int offsetMs) {
  TRankedLocker lock(itemMutex_);
  return SetItemProperties(FindByPath(path), volumeDb, balance, unused, loop, offsetMs);
}

bool TSoundBase::SetSoundProperties(int id, int volumeDb, int balance, int unused, bool loop, int offsetMs) {
  TRankedLocker lock(itemMutex_);
  return SetItemProperties(FindById(id), volumeDb, balance, unused, loop, offsetMs);
}

bool TSoundBase::IsPlayingByPath(const wxFileName& path) {
  TRankedLocker lock(itemMutex_);
  TSoundItem* item = FindByPath(path);
  return item && !item->paused && !item->stopped && item->IsVoicePlaying();
}

bool TSoundBase::IsPlaying(int id) {
  TRankedLocker lock(itemMutex_);
  TSoundItem* item = FindById(id);
  return item && !item->paused && item->IsVoicePlaying();
}

bool TSoundBase::IsPaused(int id) {
  return ReadById(id, false, [](TSoundItem& item) { return item.paused; });
}

int TSoundBase::GetVolumeOf(int id) {
  return ReadById(id, -1, [](TSoundItem& item) { return item.GetVolume(); });
}

int TSoundBase::GetBalanceOf(int id) {
  return ReadById(id, 0, [](TSoundItem& item) { return item.GetBalance(); });
}

int TSoundBase::GetPositionOf(int id) {
  return ReadById(id, -1, [](TSoundItem& item) { return item.GetPosition(); });
}

int TSoundBase::GetLengthOf(int id) {
  return ReadById(id, -1, [](TSoundItem& item) { return item.GetLength(); });
}

float TSoundBase::GetLevelOf(int id) {
  return ReadById(id, 0.0f, [](TSoundItem& item) { return item.GetLevel(); });
}

bool TSoundBase::GetLoopOf(int id) {
  return ReadById(id, false, [](TSoundItem& item) { return item.GetLoop(); });
}

void TSoundBase::FadeAllSounds(int ms, int targetPercent) {
  // Fade fields belong to the main thread: no lock.
  for (const std::unique_ptr<TSoundItem>& item : items_) {
    if (item->category == SoundCategoryMusic || item->fading) continue;
    // Starts from the factor in force, and 25 percent means an end factor of 0.25. With 0 percent,
    // Update stops the item and removes it when the fade is over.
    item->StartFade(ms, item->GetFadeFactor(), static_cast<float>(targetPercent) * 0.01f, false);
  }
}

// The visitor runs inside the loop and under the mutex: it must not remove the item it is given,
// and a slow one holds up the audio thread.
void TSoundBase::VisitLoadedSounds(const std::function<void(TSoundItem&)>& visit) {
  TRankedLocker lock(itemMutex_);
  for (const std::unique_ptr<TSoundItem>& item : items_)
    if (!item->finished) visit(*item);
}

void TSoundBase::ListLoadedSounds(wxArrayString& lines) {
  TRankedLocker lock(itemMutex_);
  // A list with nothing but finished items is not empty, so it gives the heading alone.
  if (items_.empty()) {
    lines.Add(L"No Loaded Sounds");
    return;
  }
  lines.Add(L"Loaded Sounds:");
  for (const std::unique_ptr<TSoundItem>& item : items_) {
    if (item->finished) continue;
    lines.Add(L"Sound File: " + item->path);
    lines.Add(TString::Format(L"Volume: %ld, Balance: %ld, Paused: %s, Stopped: %s", static_cast<long>(item->GetVolume()),
                              static_cast<long>(item->GetBalance()), TrueFalse(item->paused), TrueFalse(item->stopped)));
    lines.Add(TString(L"Streamed: ") + TrueFalse(!item->keep));
    lines.Add(TString());
  }
}
