// TSoundBase: the list of sound items with the mutex the audio thread shares, and the
// operations that need only that list.
#pragma once

#include <functional>
#include <list>
#include <memory>

#include "sound/backend/lockorder.h"
#include "sound/backend/sounditem.h"
#include "sound/soundinterface.h"

/// Oldest first; the list owns its items.
using TSoundItemList = std::list<std::unique_ptr<TSoundItem>>;

class TSoundBase : public TSoundInterface {
public:
  TSoundBase();
  ~TSoundBase() override;

  void SetMuted(bool muted) override;
  void ResumeCategory(TSoundCategory category) override;
  void PauseCategory(TSoundCategory category) override;
  void ResumeSound(int id) override;
  void PauseSound(int id) override;
  void ResumeAll() override;
  void PauseAll() override;
  void StopAll() override;
  void StopSoundByPath(const wxFileName& path) override;
  bool StopSound(int id) override;
  bool TogglePause(int id) override;
  int GetSoundId(const wxFileName& path) override;
  TString GetSoundPath(int id) override;
  bool SetSoundPropertiesByPath(const wxFileName& path, int volumeDb, int balance, int unused, bool loop,
                                int offsetMs) override;
  bool SetSoundProperties(int id, int volumeDb, int balance, int unused, bool loop, int offsetMs) override;
  bool IsPlayingByPath(const wxFileName& path) override;
  bool IsPlaying(int id) override;
  bool IsPaused(int id) override;
  int GetVolumeOf(int id) override;
  int GetBalanceOf(int id) override;
  int GetPositionOf(int id) override;
  int GetLengthOf(int id) override;
  float GetLevelOf(int id) override;
  bool GetLoopOf(int id) override;
  void FadeAllSounds(int ms, int targetPercent) override;
  void ListLoadedSounds(wxArrayString& lines) override;

  /// item: null gives false.
  virtual bool SetItemProperties(TSoundItem* item, int volumeDb, int balance, int unused, bool loop,
                                 int offsetMs) = 0;

  /// Main thread only, for reading.
  const TSoundItemList& GetLoadedSounds() const { return items_; }
  /// Each item not finished, oldest first, under the item mutex the audio thread takes too.
  void VisitLoadedSounds(const std::function<void(TSoundItem&)>& visit);

protected:
  /// The first item neither finished nor stopped with that id, or null.
  TSoundItem* FindById(int id);
  /// Paths compare ignoring case, the part after a '#' cut off.
  TSoundItem* FindByPath(const wxFileName& path);
  /// Stops the item; a kept one stays, stopped, others leave the list.
  void StopItem(TSoundItem* item);
  void ResumeItem(TSoundItem& item);
  void PauseItem(TSoundItem& item);
  /// The item's position in the list; end() when it is not there.
  TSoundItemList::iterator Locate(const TSoundItem* item);

  TSoundItemList items_;
  TRankedMutex itemMutex_{kItemLock};

private:
  /// What read gives for the item found by id, under the item mutex; none when there is none.
  template <class TResult, class TRead>
  TResult ReadById(int id, TResult none, TRead read);
};

/// The one rule for telling two sound paths apart.
bool SameSoundPath(const TString& a, const TString& b);
