// The back-end-independent rules of the sound interface: music switching, levels and signals.
#include "sound/soundinterface.h"

#include "data/qelobjref.h"

// Decides which music plays, keeps the volume levels and answers signals, leaving the actual
// playback to the back end's virtual methods. Play compares the new music with the stored path,
// fades out the old sound and remembers the new path and id, which StopMusic later relies on.
// Paths are compared without their container member, so "a.zip#one" and "a.zip#two" count as the
// same music. HandleSignal maps message codes onto these same operations and puts the results in
// the answer.
TString CutBeforeMember(const TString& path) {
  size_t hash = path.find(L'#');
  return hash == TString::npos ? path : TString(path.substr(0, hash));
}

namespace {

void StoreLevel(int& level, int value) {
  // The cast turns negative values into huge ones, so one comparison rejects both -1 and 101.
  if (static_cast<unsigned>(value) <= 100) level = value;
}

}  // namespace

TSoundInterface::TSoundInterface() = default;

TSoundInterface::~TSoundInterface() = default;

int TSoundInterface::Play(const wxFileName& path, const TQelObjRef& object, int volumeDb, int balance, bool loop,
                          TSoundCategory category, int fadeMs, int offsetMs) {
  if (soundOff_) return -1;
  switch (category) {
    case SoundCategorySpeech:
      return PlayFile(path, object, volumeDb, balance, loop, false, 0, category, offsetMs);
    case SoundCategoryMusic:
      if (CutBeforeMember(path) == CutBeforeMember(musicPath_)) return -1;
      // The old music must be faded before musicId_ is overwritten below, or its id would be lost.
      // Music loops whatever the loop argument says, and it is the only category that uses fadeMs.
      if (musicId_ != -1) FadeTo(musicId_, fadeMs, -100, false);
      musicPath_ = path;
      musicId_ = PlayFile(musicPath_, object, volumeDb, balance, true, false, fadeMs, category, offsetMs);
      return musicId_;
    case SoundCategoryWalk:
      return PlayFile(path, object, volumeDb, balance, loop, true, 0, category, offsetMs);
    default:
      return PlayFile(path, object, volumeDb, balance, loop, false, 0, category, offsetMs);
  }
}

void TSoundInterface::SetVolumes(int music, int sound, int speech, int movie, int global) {
  StoreLevel(musicVolume_, music);
  StoreLevel(soundVolume_, sound);
  StoreLevel(speechVolume_, speech);
  StoreLevel(movieVolume_, movie);
  StoreLevel(globalVolume_, global);
  // The back end gets the raw arguments: with music 50 and sound -1, only the music level changes
  // here, yet ApplyVolumes still sees the -1.
  ApplyVolumes(music, sound, speech, movie, global);
}

void TSoundInterface::StopMusic(bool fade) {
  if (!musicPath_.IsSet()) return;
  if (fade) FadeTo(GetSoundId(musicPath_), 1000, -100, false);
  else StopSoundByPath(musicPath_);
  // Clearing the path lets the same music be started again, since Play refuses a path that matches
  // the stored one.
  musicPath_.clear();
}

void TSoundInterface::HandleSignal(const TSignalMessage& message, TSignalMessage& answer) {
  // Code 0 stands for no reply; setting the mute, stopping a sound and unknown codes leave it so.
  answer.code = 0;
  auto reply = [&](int32_t code, int32_t value) {
    answer.code = code;
    answer.value1 = value;
  };
  switch (message.code) {
    case kSignalIsPlaying: reply(kSignalIsPlaying, IsPlayingByPath(message.path)); break;
    case SoundSignalGetMuted: reply(SoundSignalGetMuted, muted_); break;
    case SoundSignalSetMuted: SetMuted(message.value1 != 0); break;
    case kSignalIsSoundOff: reply(kSignalIsSoundOff, soundOff_); break;
    case SoundSignalGetMusicVolume: reply(SoundSignalGetMusicVolume, musicVolume_); break;
    case SoundSignalGetSpeechVolume: reply(SoundSignalGetSpeechVolume, speechVolume_); break;
    case SoundSignalGetMovieVolume: reply(SoundSignalGetMovieVolume, movieVolume_); break;
    case SoundSignalGetGlobalVolume: reply(SoundSignalGetGlobalVolume, globalVolume_); break;
    case kSignalPlay: {
      TQelObjRef speaker(message.object);
      // The answer carries the code kSignalIsPlaying, but its value is the new sound's id, or -1
      // when nothing started.
      reply(kSignalIsPlaying, Play(message.path, speaker, message.value1, message.value2, message.value3 != 0,
                                       static_cast<TSoundCategory>(message.value4), 0, 0));
      break;
    }
    case kSignalStop: StopSoundByPath(message.path); break;
    case SoundSignalUpdate:
      Update();
      reply(kSignalIsOutputOpen, IsDeviceOpen());
      break;
    case kSignalIsOutputOpen: reply(kSignalIsOutputOpen, IsDeviceOpen()); break;
    default: break;
  }
}
