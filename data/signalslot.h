// The message record and handler interface through which the data side talks to the sound
// interface; the sound interface derives from the handler.
#pragma once

#include <cstdint>

#include "base/tstring.h"

class TQuenvalineObject;

/// A caller fills the code and what the code needs; the rest stays empty, -1 or null. An
/// answer starts with code 0.
struct TSignalMessage {
  int32_t code = 0;
  TString text;  // not used by the sound messages
  TString path;
  int32_t value1 = -1;
  int32_t value2 = -1;
  int32_t value3 = -1;
  int32_t value4 = -1;
  TQuenvalineObject* object = nullptr;
};

/// Sound message codes and the kind of a speech sound.
enum : int32_t {
  kSignalIsPlaying = 4096,  // path; answer 4096, value1 not 0 while it plays
  kSignalIsSoundOff = 4099,  // answer 4099, value1 the sound-off flag
  kSignalPlay = 4104,  // path, volume, balance, loop, kind, speaker; answer 4096, value1 the id
  kSignalStop = 4111,  // path; no answer
  kSignalIsOutputOpen = 4114,  // answer 4114, value1 not 0 when the device is open
  kSoundKindSpeech = 2,
};

/// A message of code that carries at most a path.
inline TSignalMessage SignalOf(int32_t code, const TString& path = TString()) {
  TSignalMessage message;
  message.code = code;
  message.path = path;
  return message;
}
// The message of each code above, every field it carries named.
inline TSignalMessage SignalIsPlaying(const TString& path) { return SignalOf(kSignalIsPlaying, path); }
inline TSignalMessage SignalIsSoundOff() { return SignalOf(kSignalIsSoundOff); }
/// Volume 0..100, balance -100..100; the speaker may be null.
inline TSignalMessage SignalPlay(const TString& path, int32_t volume, int32_t balance, bool loop, int32_t kind,
                                 TQuenvalineObject* speaker) {
  TSignalMessage message = SignalOf(kSignalPlay, path);
  message.value1 = volume;
  message.value2 = balance;
  message.value3 = loop ? 1 : 0;
  message.value4 = kind;
  message.object = speaker;
  return message;
}
inline TSignalMessage SignalStop(const TString& path) { return SignalOf(kSignalStop, path); }
inline TSignalMessage SignalIsOutputOpen() { return SignalOf(kSignalIsOutputOpen); }

class TSignalSlot {
public:
  virtual void HandleSignal(const TSignalMessage& message, TSignalMessage& answer) = 0;

protected:
  ~TSignalSlot() = default;
};
