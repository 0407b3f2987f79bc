// A sound back end that plays nothing and answers every query with "none": test fakes derive
// from it and override only what they record or answer otherwise.
#pragma once

#include "sound/soundinterface.h"

// Only the back end's calls are answered here. Play, HandleSignal and the stored volumes keep the
// code of TSoundInterface, which runs on top of these answers.
class TQuietSound : public TSoundInterface {
public:
  void SetMuted(bool) override {}
  void ResumeCategory(TSoundCategory) override {}
  void PauseCategory(TSoundCategory) override {}
  void ResumeSound(int) override {}
  void PauseSound(int) override {}
  void ResumeAll() override {}
  void PauseAll() override {}
  void StopAll() override {}
  void StopSoundByPath(const wxFileName&) override {}
  bool StopSound(int) override { return false; }
  bool TogglePause(int) override { return false; }
  int GetSoundId(const wxFileName&) override { return -1; }
  TString GetSoundPath(int) override { return TString(); }
  bool SetSoundPropertiesByPath(const wxFileName&, int, int, int, bool, int) override { return false; }
  bool SetSoundProperties(int, int, int, int, bool, int) override { return false; }
  bool IsPlayingByPath(const wxFileName&) override { return false; }
  bool IsPlaying(int) override { return false; }
  bool IsPaused(int) override { return false; }
  // -1 lies outside the volume levels, so a caller can tell "no such sound" from a sound at volume
  // 0. Balance and level answer with a plain 0 instead.
  int GetVolumeOf(int) override { return -1; }
  int GetBalanceOf(int) override { return 0; }
  int GetPositionOf(int) override { return -1; }
  int GetLengthOf(int) override { return -1; }
  float GetLevelOf(int) override { return 0.0f; }
  bool GetLoopOf(int) override { return false; }
  void StartBus(const TQelObjRef&, int, int) override {}
  void StopBus(const TQelObjRef&, int, int) override {}
  void SetSceneBuses(const std::vector<TQelObjRef>&) override {}
  void UpdateEngine() override {}
  void SetGame(TQuenvaline*) override {}
  void RebindMixers() override {}
  void FadeTo(int, int, int, bool) override {}
  void FadeAllSounds(int, int) override {}
  void ListLoadedSounds(wxArrayString&) override {}
  void Update() override {}
  // The one query answered with yes: code under test sees a working output and doesn't take its
  // path for a missing device.
  bool IsDeviceOpen() override { return true; }
  int PlayFile(const wxFileName&, const TQelObjRef&, int, int, bool, bool, int, TSoundCategory, int) override {
    // -1 means that nothing was started, and Play hands it on. For music the base class still
    // remembers the path, so asking again for the same file makes no second PlayFile call.
    return -1;
  }
  void ApplyVolumes(int, int, int, int, int) override {}
};
