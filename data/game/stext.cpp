// Running a text page by page: page tags, page times, waiting for speech, lip-sync keys.
#include "data/game/stext.h"

#include <limits>

#include "base/log.h"
#include "data/game/game_fields.h"
#include "data/game/game_settings.h"
#include "data/game/game_tables.h"
#include "data/gamefileaccess.h"
#include "data/game/text_language.h"
#include "data/game/valuetags.h"
#include "data/linkdatabase.h"

namespace {

/// The game files of the database the text runs in; null without them.
TGameFileAccess* GameFilesOf(const TQelObjRef& record) {
  TLinkDatabase* database = record.GetDatabase();
  return database ? database->GetGameFiles() : nullptr;
}

bool GameFileExists(TGameFileAccess* files, const TString& path) {
  return files && !path.empty() && files->IsPathInContainer(path);
}

bool LoadGameFile(TGameFileAccess* files, const TString& path, std::string& out) {
  return files && files->LoadFile(path, out);
}

}  // namespace

TSText::TSText(const TQelObjRef& record, const TQelObjRef& text, TSignalSlot* sound, bool timed)
    : TQelObjRef(record), timed_(timed), text_(text), sound_(sound) {}

TSignalMessage TSText::Ask(const TSignalMessage& message) const {
  TSignalMessage answer;
  if (sound_) sound_->HandleSignal(message, answer);
  return answer;
}

bool TSText::IsSoundOff() {
  if (!sound_) return false;
  const TSignalMessage answer = Ask(SignalIsSoundOff());
  // An answer that carries another code counts as sound on.
  return answer.code == kSignalIsSoundOff && answer.value1 != 0;
}

bool TSText::IsOutputOpen() {
  if (!sound_) return false;
  const TSignalMessage answer = Ask(SignalIsOutputOpen());
  return answer.code == kSignalIsOutputOpen && answer.value1 != 0;
}

void TSText::Show(const TQelObjRef& text) {
  text_ = text;
  TLinkDatabase* database = GetDatabase();
  const TQuenvalineObject* game = database ? database->FindObject(TObjectKey(1, eGame)) : nullptr;
  Start(game ? game->GetInt(fGameTextOutput) : eTextAndSpeechOutput, 0, TQelObjRef());
}

// Reset comes first because it needs the old speechFile_ to stop speech that still runs. The text
// then goes whole into the record as remaining text, and Prepare cuts off the first page.
// Speech-only mode skips that and leaves both texts empty.
void TSText::Start(int32_t outputMode, int32_t balance, const TQelObjRef& owner) {
  Reset();
  if (IsNull()) return;
  SetBool(fTextActive, true, smChanged);
  TString text;
  GetTextAndSpeechFile(text_, text, speechFile_);
  const bool soundOff = IsSoundOff();
  if (outputMode == eOnlySpeechOutput && !soundOff) {
    SetString(fTextRemainingText, TString(), smChanged);
    SetString(fTextCurrentText, TString(), smChanged);
    // There is no time limit here: once Update sees that the speech has ended it calls Prepare,
    // which finds no text and resets.
    SetBool(fTextWaitForAudio, true, smChanged);
    SetInt(fTextTimeToWait, -1, smChanged);
  } else {
    if (outputMode == eOnlyTextOutput || soundOff) {
      // Without a path neither speech nor lip-sync keys are loaded, and a pa tag falls back on a
      // time in Prepare. The flag keeps WarnNoSpeech quiet about it.
      speechFile_.clear();
      speechSuppressed_ = true;
    }
    const bool expanded = ReplaceValueTags(text, text_.GetDatabase());
    SetString(fTextRemainingText, text, smChanged);
    // LogInvalidTag reads the text from the record, so it has to be stored first.
    if (!expanded) LogInvalidTag();
    Prepare();
  }
  LoadLipSync();
  if (sound_ && GameFileExists(GameFilesOf(*this), speechFile_)) {
    TQuenvalineObject* speaker = owner.IsNull() ? nullptr : owner.Get();
    speechSoundId_ = Ask(SignalPlay(speechFile_, 100, balance, false, kSoundKindSpeech, speaker)).value1;
  }
}

void TSText::LoadLipSync() {
  TGameFileAccess* files = GameFilesOf(*this);
  if (!files || speechFile_.empty()) return;
  std::string data;
  if (!files->IsPackedGame()) {
    // The keys of "hello.ogg" are in "hello.ogg.tsv"; a speech file without keys is no error.
    const TString keysFile = speechFile_.GetFullPath() + L".tsv";
    if (GameFileExists(files, keysFile) && LoadGameFile(files, keysFile, data)) ParseLipSync(data, lipSync_);
    return;
  }
  // In a packed game the keys sit behind the sound data in the same entry, and a flag marks the
  // entries that have them. Negative flags count as none.
  const int64_t flags = files->GetContainerEntryFlags(speechFile_);
  if (flags < 0 || !(flags & kEntryHasTrailingText) || !LoadGameFile(files, speechFile_, data)) return;
  // Sound data may hold zero bytes itself, so the last one is taken as the divider; the keys must
  // not contain one.
  const size_t nul = data.rfind('\0');
  if (nul != std::string::npos) ParseLipSync(std::string_view(data).substr(nul + 1), lipSync_);
}

void TSText::Reset() {
  if (GameFileExists(GameFilesOf(*this), speechFile_)) {
    // The stop signal names the file, so it is sent before the path is cleared.
    if (sound_) Ask(SignalStop(speechFile_));
    speechFile_.clear();
  }
  speechSuppressed_ = false;
  SetString(fTextRemainingText, TString(), smChanged);
  SetString(fTextCurrentText, TString(), smChanged);
  SetInt(fTextTimeToWait, 0, smChanged);
  SetBool(fTextWaitForAudio, false, smChanged);
  SetBool(fTextActive, false, smChanged);
}

void TSText::Update(int32_t milliseconds) {
  if (!paused_) elapsed_ += milliseconds;
  const int32_t wait = GetInt(fTextTimeToWait);
  // A wait of -1 has no time limit: such a page ends through NextPage or with its speech. One call
  // turns at most one page, and Prepare sets the clock back to zero, so time left over is dropped.
  if (wait >= 0 && elapsed_ >= wait) {
    Prepare();
    return;
  }
  if (GetBool(fTextWaitForAudio) && sound_) {
    const TSignalMessage answer = Ask(SignalIsPlaying(speechFile_));
    // The code is compared too, so that a zero in some other answer does not end the page.
    if (answer.code == kSignalIsPlaying && answer.value1 == 0) Prepare();
  }
}

int32_t TSText::Scaled(int32_t time) const {
  TLinkDatabase* database = GetDatabase();
  const TQuenvalineObject* game = database ? database->FindObject(TObjectKey(1, eGame)) : nullptr;
  const int32_t speed = game ? game->GetInt(fGameTextSpeed) : 100;
  // Speed 200 turns 1000 ms into 500, speed 50 into 2000. A speed below 1 is ignored, which also
  // avoids a division by zero.
  if (speed == 100 || speed < 1) return time;
  return static_cast<int32_t>(static_cast<double>(time) * 100.0 / speed);
}

// Writes time on success alone, so the caller's value survives a bad tag. At speed 100, "2" and
// "2s" give 2000 and "500ms" gives 500.
bool TSText::ParseTime(const TString& content, int32_t& time) const {
  TString digits = content;
  int64_t unit = 1000;
  // This ending has to be tested before "s": "500ms" ends in that letter as well, and the "m" left
  // over would make it invalid.
  if (digits.size() >= 2 && digits.compare(digits.size() - 2, 2, L"ms") == 0) {
    digits.resize(digits.size() - 2);
    unit = 1;
  } else if (!digits.empty() && digits.back() == L's') {
    digits.pop_back();
  }
  // No digits at all ("s", "ms") is as invalid as a stray character; too large a time too.
  if (digits.empty()) return false;
  int64_t value = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + (c - L'0');
    // Checked at each digit, so that a long row of digits cannot overflow the 64-bit value.
    if (value > std::numeric_limits<int32_t>::max()) return false;
  }
  // 3000000 passes the check above, but as seconds it is 3000000000 ms, too much for 32 bits.
  if (value * unit > std::numeric_limits<int32_t>::max()) return false;
  time = Scaled(static_cast<int32_t>(value * unit));
  return true;
}

void TSText::WarnNoSpeech() const {
  if (speechSuppressed_ || gLogLevel < 1) return;
  const TString owner = text_.GetParent().GetNamePath(3);
  const int32_t id = text_.IsNull() ? -1 : text_.GetKey().objectId;
  if (speechFile_.GetFullName().empty())
    LogMessage(1, L"text of '%s' (id: %d) has a <pa> pause tag but no speech file.", owner.c_str(), id);
  else
    LogMessage(1, L"Speech file '%s' for text of '%s' (id: %d) does not exist.", speechFile_.GetFullPath().c_str(),
               owner.c_str(), id);
}

// What stands before the next tag becomes the current page; the tag decides how that page ends and
// is then dropped. A call with nothing left empties the current text too and resets, so a text
// ends one call after its last page.
void TSText::Prepare() {
  TString remaining = GetString(fTextRemainingText);
  TString current = GetString(fTextCurrentText);
  int32_t wait = GetInt(fTextTimeToWait);
  const size_t tag = remaining.find(L"<p");
  SetBool(fTextWaitForAudio, false, smChanged);
  if (tag == TString::npos) {
    current = remaining;
    remaining.clear();
    wait = -1;
    if (timed_) {
      if (IsOutputOpen() && GameFileExists(GameFilesOf(*this), speechFile_)) {
        // An empty page must not wait for audio, or the test at the end would not reset the text.
        if (!current.empty()) SetBool(fTextWaitForAudio, true, smChanged);
      } else {
        wait = Scaled(GetTextDisplayTime(current.size()));
      }
    }
  } else {
    current = remaining.substr(0, tag);
    const size_t close = remaining.find(L'>', tag + 2);
    if (close == TString::npos) {
      LogInvalidTag();
      // Showing the same page again would never end the text: the broken tag goes instead.
      remaining.erase(0, tag + 2);
    } else {
      const TString content = remaining.substr(tag + 2, close - tag - 2);
      // The tag's position is the length of the page: five characters give 650 ms.
      const int32_t pageTime = GetTextDisplayTime(static_cast<int64_t>(tag));
      if (content.empty()) {
        wait = -1;
      } else if (content == L"t") {
        wait = Scaled(pageTime);
      } else if (content[0] == L'a' && GameFileExists(GameFilesOf(*this), speechFile_)) {
        wait = -1;
        SetBool(fTextWaitForAudio, true, smChanged);
      } else if (content[0] == L'a') {
        WarnNoSpeech();
        if (content.size() == 1) wait = pageTime;
        else if (!ParseTime(content.substr(1), wait)) LogInvalidTag();
      } else if (!ParseTime(content, wait)) {
        LogInvalidTag();
      }
      remaining.erase(0, close + 1);
    }
  }
  elapsed_ = 0;
  SetString(fTextRemainingText, remaining, smChanged);
  SetString(fTextCurrentText, current, smChanged);
  SetInt(fTextTimeToWait, wait, smChanged);
  // A tag that waits for speech can leave both texts empty; the text then stays active until the
  // speech ends.
  if (current.empty() && remaining.empty() && !GetBool(fTextWaitForAudio)) Reset();
}

void TSText::LogInvalidTag() {
  if (gLogLevel >= 1) LogMessage(1, L"Invalid tag in text: '%s'", GetString(fTextRemainingText).c_str());
}
