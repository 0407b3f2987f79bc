// Reading and writing "config.ini": key = value lines, comments and unknown lines kept on write.
#include "app/startup/config_ini.h"

#include "app/startup/standard_paths.h"
#include "app/startup/start_settings.h"
#include "base/fileops.h"
#include "base/log.h"
#include "base/path.h"
#include "base/textfile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Reads "config.ini" into the places that TConfigIniTargets points to, and rewrites the file when
// the volumes are saved. On reading, ReadConfigIni passes the lines to ReadLine, which cuts out
// key and value, and ApplyEntry converts the value and stores it unless the target is null.
// MakeConfigIniTargets decides which targets are null from the marks the command line left. On
// writing, WriteConfigIniIn copies the other lines as raw bytes, appends the volumes and swaps the
// result in with a rename.
constexpr size_t kMaxConfigLineBytes = 64 * 1024;

// The carriage return counts as blank, so one left at the end of a line does not become part of
// the value.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }

void Warn(const wchar_t* message) {
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"%s", message);
}

const TWordValue kYesNo[] = {{L"Yes", 1}, {L"No", 0}};
const TWordValue kEnabledDisabled[] = {{L"Enabled", 1}, {L"Disabled", 0}};
const TWordValue kDevices[] = {{L"DX9", kDeviceDX9}, {L"DX11", kDeviceDX11},
                               {L"OGL", kDeviceOpenGL}, {L"Metal", kDeviceMetal}};

// Both ends of the range count: 0 and 100 are stored, 101 leaves the target as it was. A null
// message means that a bad value is dropped silently, as the volumes do.
void SetPercent(int64_t* target, const TString& value, const wchar_t* invalidMessage) {
  if (!target) return;
  int64_t number;
  if (ParseDecimalText(value, &number) && number >= 0 && number <= 100) *target = number;
  else if (invalidMessage) Warn(invalidMessage);
}

// A whole number from 0 (off) up to a bound no setting of this kind needs to pass.
void SetCount(int64_t* target, const TString& value, const wchar_t* invalidMessage) {
  // Unlike in SetPercent, the message must not be null here, as it is logged without a check.
  int64_t number;
  if (!target) return;
  if (ParseDecimalText(value, &number) && number >= 0 && number <= 1000000) *target = number;
  else Warn(invalidMessage);
}

template <size_t N>
void SetFlag(bool* target, const TString& value, const TWordValue (&words)[N]) {
  // A word that is not in the table leaves the flag as it was, without a warning.
  int flag;
  if (target && MatchWord(value, words, &flag)) *target = flag != 0;
}

void SetText(TString* target, const TString& value) {
  if (target) *target = value;
}

// The File value may be quoted to hold blanks: the text between the first two double quotes.
TString QuotedOr(const TString& line, const TString& value) {
  // Searches the whole line because the value was already cut at its first blank: for File = "my
  // game" the value is just "my with its opening quote, while this returns my game. Without a
  // closing quote the rest of the line is taken.
  size_t open = line.find(L'"');
  if (open == TString::npos) return value;
  size_t close = line.find(L'"', open + 1);
  return line.substr(open + 1, close == TString::npos ? TString::npos : close - open - 1);
}

// Applies one entry; false for an unknown key.
bool ApplyEntry(const TString& key, const TString& value, const TString& line,
                const TConfigIniTargets& t) {
  // Keys match in any letter case. A known key gives true even if its value is invalid or its
  // target null, so a bad value does not make ReadConfigIni return false.
  auto is = [&key](const wchar_t* name) { return key.CmpNoCase(name) == 0; };
  if (is(L"Language")) SetText(t.language, value);
  else if (is(L"File")) SetText(t.gameFile, QuotedOr(line, value));
  else if (is(L"Password")) SetText(t.password, value);
  else if (is(L"MusicVolume")) SetPercent(t.musicVolume, value, nullptr);
  else if (is(L"SoundVolume")) SetPercent(t.soundVolume, value, nullptr);
  else if (is(L"SpeechVolume")) SetPercent(t.speechVolume, value, nullptr);
  else if (is(L"MovieVolume")) SetPercent(t.movieVolume, value, nullptr);
  else if (is(L"GlobalVolume")) SetPercent(t.globalVolume, value, nullptr);
  else if (is(L"Brightness"))
    SetPercent(t.brightness, value, L"Invalid value for parameter Brightness in config file.");
  else if (is(L"Fullscreen")) SetFlag(t.fullScreen, value, kYesNo);
  else if (is(L"Resizeable")) SetFlag(t.resizeable, value, kYesNo);
  else if (is(L"Intro")) SetFlag(t.intro, value, kYesNo);
  else if (is(L"UseTextureForWidescreen")) SetFlag(t.textureForWidescreen, value, kYesNo);
  else if (is(L"UseTextureCompression")) SetFlag(t.textureCompression, value, kEnabledDisabled);
  else if (is(L"LockCursor")) SetFlag(t.lockCursor, value, kEnabledDisabled);
  else if (is(L"ScriptTimeLimit"))
    SetCount(t.scriptTimeLimit, value, L"Invalid value for parameter ScriptTimeLimit in config file.");
  else if (is(L"ScriptMemoryLimit"))
    SetCount(t.scriptMemoryLimit, value, L"Invalid value for parameter ScriptMemoryLimit in config file.");
  else if (is(L"Device")) {
    if (t.device) MatchWord(value, kDevices, t.device);
  } else if (is(L"LogLevel")) {
    // The null test comes first, so a level given on the command line also suppresses the warning
    // about a bad one in the file.
    if (t.logLevel && !ParseLogLevelWord(value, t.logLevel))
      Warn(L"Invalid value for parameter LogLevel in config file.");
  } else if (is(L"Resolution")) {
    if (!t.resolutionMode) return true;
    TSize size;
    if (ParseResolutionWord(value, t.resolutionMode)) return true;
    if (ParseSizeText(value, &size)) {
      *t.resolutionMode = kResolutionSize;
      if (t.windowSize) *t.windowSize = size;
    } else {
      Warn(L"Invalid value for parameter Resolution in config file.");
    }
  } else {
    return false;
  }
  return true;
}

// False for a line without "=" or with an unknown key; empty lines and comments are fine.
bool ReadLine(const TString& line, const TConfigIniTargets& targets) {
  // Comment signs count only in the first column; after a value, the blank before them is what
  // ends the value.
  if (line.empty() || line[0] == L'\'' || line[0] == L'#') return true;
  size_t equals = line.find(L'=');
  if (equals == TString::npos) return false;
  // In "Fullscreen = Yes" the "=" is at index 11, the key ends at 10 and the value runs from 13 to
  // 16. A line that begins with a blank yields an empty key, which is unknown.
  size_t keyEnd = 0;
  while (keyEnd < equals && !IsBlank(line[keyEnd])) ++keyEnd;
  size_t valueStart = equals + 1;
  while (valueStart < line.size() && IsBlank(line[valueStart])) ++valueStart;
  size_t valueEnd = valueStart;
  while (valueEnd < line.size() && !IsBlank(line[valueEnd])) ++valueEnd;
  return ApplyEntry(line.substr(0, keyEnd), line.substr(valueStart, valueEnd - valueStart), line,
                    targets);
}

// On the line's bytes: the rewrite decodes nothing it does not change.
bool IsVolumeLine(const std::string& line) {
  // The keys are in lower case because only the line's side is converted. They must match the
  // names WriteConfigIniIn appends: a volume missing here would gain another line with each save.
  // Just the start of the line is compared, so "MusicVolume=80" and "musicvolume = 80" both match.
  for (const char* key : {"musicvolume", "soundvolume", "speechvolume", "movievolume", "globalvolume"}) {
    const size_t n = std::strlen(key);
    if (line.size() >= n && std::equal(key, key + n, line.begin(), [](char k, char c) {
          // The cast is needed because std::tolower is undefined for negative values, which bytes
          // of non-ASCII text can have where char is signed.
          return k == std::tolower(static_cast<unsigned char>(c));
        }))
      return true;
  }
  return false;
}

// The lines of an existing file; an empty file has none. False when it can't be read.
bool ReadAllLines(const TString& path, TTextFile& file) {
  // A failed open alone does not tell an empty file from an unreadable one, so the length is
  // checked separately. WriteConfigIniIn may have just created an empty file itself.
  if (file.Open(path)) return true;
  wxFile raw;
  return raw.Open(path, L"rb") && raw.Length() == 0;
}

}  // namespace

bool ReadConfigIni(const TString& path, const TConfigIniTargets& targets) {
  TTextFile file;
  if (!file.Open(path)) {
    if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"No config.ini in %s", path.c_str());
    return false;
  }
  if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"Loading from %s", path.c_str());
  bool wellFormed = true;
  // Lines are applied in order, so for a repeated key the last valid value wins. A bad line clears
  // wellFormed but does not stop the reading; on false, settings may already have changed.
  for (int i = 0; i < file.GetLineCount(); ++i) {
    // No setting is that long; decoding such a line would take four times its size again.
    if (file.GetRawLine(i).size() > kMaxConfigLineBytes) {
      if (gLogLevel >= kLogWarning)
        LogMessage(kLogWarning, L"Line %d of config file is longer than %d bytes; it is ignored.", i + 1,
                   static_cast<int>(kMaxConfigLineBytes));
      wellFormed = false;
      continue;
    }
    if (!ReadLine(file.GetLine(i), targets)) wellFormed = false;
  }
  return wellFormed;
}

bool WriteConfigIniIn(const TString& dir, const TConfigVolumes& volumes, TRenameFunction rename) {
  if (!rename) rename = RenameFile;
  const TString ini = dir + L"config.ini";
  const TString tmp = dir + L"config.tmp";
  const TString old = dir + L"config.tmp2";
  // A write of an earlier version that stopped between its two renames left the complete old
  // file as config.tmp2.
  if (!FileExists(ini) && FileExists(old)) rename(old, ini);
  // Comes after the recovery above, since a new empty file would hide the old copy. A directory
  // that can't be made is only logged here; creating the file in it then fails and ends the call.
  if (!FileExists(ini)) {
    if (!DirExists(dir) && !MakeDirectories(dir) && gLogLevel >= kLogError)
      LogMessage(kLogError, L"cannot create directory (%s) for logfile", dir.c_str());
    TTextFile empty;
    if (!empty.Create(ini) || empty.Close() != 0) return false;
  }
  TTextFile source;
  // Going on without the old lines would replace the player's settings with a file holding nothing
  // but volumes.
  if (!ReadAllLines(ini, source)) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"couldn't read %s", ini.c_str());
    return false;
  }

  TTextFile out;
  if (!out.Create(tmp)) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"couldn't write %s", tmp.c_str());
    return false;
  }
  for (int i = 0; i < source.GetLineCount(); ++i)
    if (!IsVolumeLine(source.GetRawLine(i))) out.AddRawLine(source.GetRawLine(i));
  // The volumes are not limited here; a value outside 0 to 100 would be written, and ignored by
  // SetPercent at the next start.
  out.AddLine(TString::Format(L"MusicVolume = %d", static_cast<int>(volumes.music)));
  out.AddLine(TString::Format(L"SoundVolume = %d", static_cast<int>(volumes.sound)));
  out.AddLine(TString::Format(L"SpeechVolume = %d", static_cast<int>(volumes.speech)));
  out.AddLine(TString::Format(L"MovieVolume = %d", static_cast<int>(volumes.movie)));
  out.AddLine(TString::Format(L"GlobalVolume = %d", static_cast<int>(volumes.global)));
  bool written = out.Write();
  // Sync stands left of && so that it runs even after a failed write. It belongs before the
  // rename, so that the new contents are flushed before they take over the name.
  written = out.Sync() && written;
  // A short write (a full disk) must not replace the old file.
  if (out.Close() != 0 || !written) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"couldn't write %s", tmp.c_str());
    RemoveFile(tmp);
    return false;
  }
  // Some systems, Windows among them, can refuse to replace a file that is still open.
  source.Close();

  // One rename replaces the old file: a kill between two renames once left no config.ini, and
  // the next start read no settings.
  if (!rename(tmp, ini)) {
    RemoveFile(tmp);
    return false;
  }
  // The leftover copy is deleted only once the new file is in place.
  if (FileExists(old)) RemoveFile(old);
  return true;
}

bool WriteConfigIni(const TStandardPaths& paths, const TConfigVolumes& volumes) {
  return WriteConfigIniIn(paths.GetConfigDir(), volumes);
}

// The targets point into s, windowSize and password, so these must outlive the result. Marks set
// in s.given after this call have no effect on it. With "-w", for example, fullScreen is null, and
// "Fullscreen = Yes" is recognised but changes nothing.
TConfigIniTargets MakeConfigIniTargets(TStartSettings& s, TSize& windowSize, TString* password,
                                       bool withGameFile) {
  TConfigIniTargets t;
  auto unlessGiven = [](bool given, auto* target) { return given ? nullptr : target; };
  t.gameFile = withGameFile ? unlessGiven(s.given.gameFile, &s.gameFile) : nullptr;
  t.fullScreen = unlessGiven(s.given.fullScreen, &s.fullScreen);
  t.resizeable = unlessGiven(s.given.resizeable, &s.resizeable);
  t.intro = &s.intro;
  // Mode and size hang on the same mark, so a mode from the command line is never paired with a
  // size from the file.
  t.resolutionMode = unlessGiven(s.given.resolution, &s.resolutionMode);
  t.windowSize = unlessGiven(s.given.resolution, &windowSize);
  t.textureForWidescreen = unlessGiven(s.given.textureForWidescreen, &s.textureForWidescreen);
  t.logLevel = unlessGiven(s.given.logLevel, &s.logLevel);
  t.language = unlessGiven(s.given.language, &s.language);
  t.musicVolume = &s.musicVolume;
  t.soundVolume = &s.soundVolume;
  t.speechVolume = &s.speechVolume;
  t.movieVolume = &s.movieVolume;
  t.globalVolume = &s.globalVolume;
  t.brightness = &s.brightness;
  t.textureCompression = &s.textureCompression;
  t.device = &s.device;
  t.lockCursor = &s.lockCursor;
  t.scriptTimeLimit = &s.scriptTimeLimitSeconds;
  t.scriptMemoryLimit = &s.scriptMemoryLimitMb;
  t.password = password;
  return t;
}
