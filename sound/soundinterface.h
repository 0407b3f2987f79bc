// TSoundInterface: the player's sound settings, the rules that do not depend on the back end,
// and the operations the back end implements. Reached through the master control.
#pragma once

#include <vector>

#include "base/clock.h"
#include "base/filename.h"
#include "data/signalslot.h"

class TQelObjRef;
class TQuenvaline;
class wxArrayString;

/// The volume levels, 0..100; the Lua constants of the same names.
enum TVolumeCategory : int {
#define QV_VALUE(name, value) name = value,
#include "sound/volume_categories.def"
#undef QV_VALUE
};

/// What a sound is played as: decides its default bus and the level that governs it.
enum TSoundCategory : int {
  SoundCategoryMusic = 0,
  SoundCategorySound = 1,
  SoundCategorySpeech = 2,
  SoundCategoryWalk = 3,
};

/// Message codes the sound interface answers besides the texts' ones in signalslot.h.
enum TSoundSignal : int32_t {
  SoundSignalGetMuted = 4097,
  SoundSignalSetMuted = 4098,
  SoundSignalGetMusicVolume = 4100,
  SoundSignalGetSpeechVolume = 4101,
  SoundSignalGetMovieVolume = 4102,
  SoundSignalGetGlobalVolume = 4103,
  SoundSignalUpdate = 4112,
};

/// The file part of a path: what comes before a container member's '#'.
TString CutBeforeMember(const TString& path);

/// Volumes are in dB relative to full level (0 full, -100 silence), balance -100..100, times
/// in ms. Paths may name a container member after a '#'. All calls come from the main thread.
class TSoundInterface : public TSignalSlot {
public:
  TSoundInterface();
  virtual ~TSoundInterface();
  TSoundInterface(const TSoundInterface&) = delete;
  TSoundInterface& operator=(const TSoundInterface&) = delete;

  void HandleSignal(const TSignalMessage& message, TSignalMessage& answer) override;

  void SetSoundOff(bool off) { soundOff_ = off; }
  bool IsSoundOff() const { return soundOff_; }
  bool IsMuted() const { return muted_; }

  /// The new sound's id, or -1 when nothing new started (sound off, the same music again, a
  /// file that cannot be loaded).
  int Play(const wxFileName& path, const TQelObjRef& object, int volumeDb, int balance, bool loop,
           TSoundCategory category, int fadeMs, int offsetMs);
  /// Levels of 0..100 are stored; any other value leaves its level as it was.
  void SetVolumes(int music, int sound, int speech, int movie, int global);
  int GetMusicVolume() const { return musicVolume_; }
  int GetSoundVolume() const { return soundVolume_; }
  int GetSpeechVolume() const { return speechVolume_; }
  int GetMovieVolume() const { return movieVolume_; }
  int GetGlobalVolume() const { return globalVolume_; }
  /// Stops (or fades out over a second) the current music and forgets its path.
  void StopMusic(bool fade);
  int GetMusicId() const { return musicId_; }
  const wxFileName& GetMusicPath() const { return musicPath_; }

  virtual void SetMuted(bool muted) = 0;
  virtual void ResumeCategory(TSoundCategory category) = 0;
  virtual void PauseCategory(TSoundCategory category) = 0;
  virtual void ResumeSound(int id) = 0;
  virtual void PauseSound(int id) = 0;
  virtual void ResumeAll() = 0;
  virtual void PauseAll() = 0;
  virtual void StopAll() = 0;
  virtual void StopSoundByPath(const wxFileName& path) = 0;
  virtual bool StopSound(int id) = 0;
  virtual bool TogglePause(int id) = 0;
  virtual int GetSoundId(const wxFileName& path) = 0;
  virtual TString GetSoundPath(int id) = 0;
  virtual bool SetSoundPropertiesByPath(const wxFileName& path, int volumeDb, int balance, int unused, bool loop,
                                        int offsetMs) = 0;
  virtual bool SetSoundProperties(int id, int volumeDb, int balance, int unused, bool loop, int offsetMs) = 0;
  virtual bool IsPlayingByPath(const wxFileName& path) = 0;
  virtual bool IsPlaying(int id) = 0;
  virtual bool IsPaused(int id) = 0;
  /// Percent 0..100, -1 when no such sound.
  virtual int GetVolumeOf(int id) = 0;
  virtual int GetBalanceOf(int id) = 0;
  virtual int GetPositionOf(int id) = 0;
  virtual int GetLengthOf(int id) = 0;
  virtual float GetLevelOf(int id) = 0;
  virtual bool GetLoopOf(int id) = 0;
  virtual void StartBus(const TQelObjRef& bus, int fadeCurve, int fadeMs) = 0;
  virtual void StopBus(const TQelObjRef& bus, int fadeCurve, int fadeMs) = 0;
  virtual void SetSceneBuses(const std::vector<TQelObjRef>& buses) = 0;
  virtual void UpdateEngine() = 0;
  virtual void SetGame(TQuenvaline* game) = 0;
  virtual void RebindMixers() = 0;
  /// A fade to targetDb; bake keeps the reached level as the sound's own.
  virtual void FadeTo(int id, int ms, int targetDb, bool bake) = 0;
  virtual void FadeAllSounds(int ms, int targetPercent) = 0;
  virtual void ListLoadedSounds(wxArrayString& lines) = 0;
  virtual void Update() = 0;
  virtual bool IsDeviceOpen() = 0;
  /// keep: a stopped item stays to be restarted with the same id.
  virtual int PlayFile(const wxFileName& path, const TQelObjRef& object, int volumeDb, int balance, bool loop,
                       bool keep, int fadeMs, TSoundCategory category, int offsetMs) = 0;
  /// Gets SetVolumes's arguments as given, out-of-range markers included.
  virtual void ApplyVolumes(int music, int sound, int speech, int movie, int global) = 0;

protected:
  bool soundOff_ = false;
  bool muted_ = false;
  TStopWatch frameClock_;
  int musicId_ = -1;
  wxFileName musicPath_;
  int soundVolume_ = 100;
  int musicVolume_ = 100;
  int speechVolume_ = 100;
  int movieVolume_ = 100;
  int globalVolume_ = 100;
};
