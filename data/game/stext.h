// The data side of one running text: pages, their times, speech and lip-sync keys.
#pragma once

#include <cstdint>
#include <vector>

#include "base/filename.h"
#include "data/lipsync.h"
#include "data/signalslot.h"
#include "data/qelobjref.h"

/// The handle is the text's record in eActiveTexts, which holds the page state so that a
/// savegame keeps it; the running text of the scene derives from it.
class TSText : public TQelObjRef {
public:
  /// A timed text without page tags ends by itself instead of waiting for a click.
  TSText(const TQelObjRef& record, const TQelObjRef& text, TSignalSlot* sound, bool timed);
  virtual ~TSText() = default;

  /// Starts the given text with the game's output mode, centred, without a speaker.
  virtual void Show(const TQelObjRef& text);
  /// Output mode 1 speech only, 2 text only, else both; balance is the speech's stereo place.
  virtual void Start(int32_t outputMode, int32_t balance, const TQelObjRef& owner);
  /// Stops the speech and ends the text.
  virtual void Reset();
  /// Ends the current page and shows the next; ends the text when nothing is left.
  virtual void Prepare();

  void NextPage() { Prepare(); }
  void Update(int32_t milliseconds);
  TQelObjRef GetTextObject() const { return text_; }
  void LogInvalidTag();

  const wxFileName& GetSpeechFile() const { return speechFile_; }
  bool IsSpeechSuppressed() const { return speechSuppressed_; }
  const std::vector<TLipSyncKey>& GetLipSyncKeys() const { return lipSync_; }
  int32_t GetSpeechSoundId() const { return speechSoundId_; }
  int32_t GetElapsed() const { return elapsed_; }
  void SetElapsed(int32_t elapsed) { elapsed_ = elapsed; }
  void SetPaused(bool paused) { paused_ = paused; }
  bool IsPaused() const { return paused_; }

private:
  /// The sound's answer to message; an empty one without sound.
  TSignalMessage Ask(const TSignalMessage& message) const;
  bool IsSoundOff();
  bool IsOutputOpen();
  void LoadLipSync();
  /// Scales a page time by the game's text speed.
  int32_t Scaled(int32_t time) const;
  /// A page time from a tag's content: digits, then "ms", "s" or nothing.
  bool ParseTime(const TString& content, int32_t& time) const;
  void WarnNoSpeech() const;

  wxFileName speechFile_;
  bool speechSuppressed_ = false;
  bool timed_;
  int32_t elapsed_ = 0;
  bool paused_ = false;
  TQelObjRef text_;
  std::vector<TLipSyncKey> lipSync_;
  int32_t speechSoundId_ = -1;
  TSignalSlot* sound_;
};
