// The volume and sound commands on the game control's sound interface. Without one (sound
// switched off at build or start) every query answers "no such sound".
#include "commands/player/sound_commands.h"

#include <climits>
#include <cmath>

#include "actions/action_game_control.h"
#include "actions/action_services.h"
#include "base/log.h"
#include "commands/player/player_commands.h"
#include "sound/soundinterface.h"

namespace {

constexpr int32_t kCategoryCount = 5;
constexpr int32_t kNoSound = -1;

TSoundInterface* Sound() {
  TActionGameControl* control = RunningActionServices().control;
  return control ? control->GetSound() : nullptr;
}

enum TPropertyResult { kIntResult, kBoolResult };

// getSoundProperty's names, in the order they are tried, and their readers.
struct TSoundProperty {
  const wchar_t* name;
  TPropertyResult kind;
  int (*read)(TSoundInterface& sound, int id);
  int absent;  // the answer without a sound interface
};

const TSoundProperty kProperties[] = {
    {L"volume", kIntResult, [](TSoundInterface& s, int id) { return s.GetVolumeOf(id); }, -1},
    {L"balance", kIntResult, [](TSoundInterface& s, int id) { return s.GetBalanceOf(id); }, 0},
    {L"offset", kIntResult, [](TSoundInterface& s, int id) { return s.GetPositionOf(id); }, -1},
    {L"duration", kIntResult, [](TSoundInterface& s, int id) { return s.GetLengthOf(id); }, -1},
    {L"loop", kBoolResult, [](TSoundInterface& s, int id) { return int(s.GetLoopOf(id)); }, 0},
    {L"playing", kBoolResult, [](TSoundInterface& s, int id) { return int(s.IsPlaying(id)); }, 0},
    {L"paused", kBoolResult, [](TSoundInterface& s, int id) { return int(s.IsPaused(id)); }, 0},
};

bool ReadInt(const TCommandArguments& arguments, int position, int32_t& out) {
  TCommandValue* value = nullptr;
  if (!arguments.GetArgument(position, &value)) return false;
  out = value->GetInt();
  return true;
}

int32_t ReadSoundId(const TCommandArguments& arguments) {
  int32_t id = kNoSound;
  ReadInt(arguments, 0, id);
  return id;
}

// False for the none id and without a sound interface.
bool AskSound(int32_t id, bool (TSoundInterface::*call)(int)) {
  TSoundInterface* sound = Sound();
  return id != kNoSound && sound && (sound->*call)(id);
}

// Compared unsigned, as the volumes and categories are: a negative number is out of range too.
bool ReadCategory(const TCommandArguments& arguments, int32_t& category) {
  ReadInt(arguments, 0, category);
  if (static_cast<uint32_t>(category) < kCategoryCount) return true;
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"Invalid sound type %d.", category);
  return false;
}

// The path without its "qelpath:" prefix, the separators normalised; false when not given.
bool ReadSoundPath(const TCommandArguments& arguments, wxFileName& path, const wchar_t* missing) {
  TCommandValue* value = nullptr;
  if (arguments.GetArgument(0, &value)) {
    path = wxFileName(value->GetPath());
    return true;
  }
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"%s", missing);
  return false;
}

void ReadFlag(const TCommandArguments& arguments, const wchar_t* name, int32_t& out) {
  if (const TCommandValue* value = arguments.FindFlag(name)) out = value->GetInt();
}

void ReadLoopFlag(const TCommandArguments& arguments, bool& loop) {
  if (const TCommandValue* value = arguments.FindFlag(L"lop")) loop = value->GetBool();
}

void DefineSoundFlags(TCommandSyntax& syntax, const wchar_t* const (&descriptions)[4]) {
  syntax.AddFlag(L"vol", L"volume", cvInt, false);
  syntax.DocumentFlag(L"vol", descriptions[0], L"", L"");
  syntax.AddFlag(L"bal", L"balance", cvInt, false);
  syntax.DocumentFlag(L"bal", descriptions[1], L"", L"");
  syntax.AddFlag(L"lop", L"loop", cvBool, false);
  syntax.DocumentFlag(L"lop", descriptions[2], L"", L"");
  syntax.AddFlag(L"ofs", L"offset", cvInt, false);
  syntax.DocumentFlag(L"ofs", descriptions[3], L"", L"");
}

void DefineSoundIdArgument(TCommandSyntax& syntax, const wchar_t* description) {
  syntax.AddArgument(cvInt, true);
  syntax.DocumentArgument(L"soundID", description);
}

constexpr wchar_t kTypeText[] =
    L" eMusicVolume (0), eSoundVolume (1), eSpeechVolume (2), eMovieVolume (3) or eGlobalVolume (4).";

}  // namespace

int32_t VolumePercentToDb(int32_t percent) {
  if (percent <= 0) return INT32_MIN;
  return static_cast<int32_t>(20.0 * std::log10(static_cast<double>(percent) * 0.01));
}

bool CmdGetVolume::Execute() { return ReadCategory(arguments, category) && Perform(); }

bool CmdGetVolume::Perform() {
  int32_t volume = 0;
  if (TSoundInterface* sound = Sound()) {
    const int32_t volumes[kCategoryCount] = {sound->GetMusicVolume(), sound->GetSoundVolume(),
                                             sound->GetSpeechVolume(), sound->GetMovieVolume(),
                                             sound->GetGlobalVolume()};
    volume = volumes[category];
  }
  result.SetInt(volume);
  PushResult();
  return true;
}

bool CmdSetVolume::Execute() {
  if (!ReadCategory(arguments, category)) return false;
  ReadInt(arguments, 1, volume);
  if (static_cast<uint32_t>(volume) > 100) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"Invalid volume %d. Volume must be between 0 and 100.", volume);
    return false;
  }
  return Perform();
}

bool CmdSetVolume::Perform() {
  // -1 leaves a category's volume as it is.
  int32_t volumes[kCategoryCount] = {-1, -1, -1, -1, -1};
  volumes[category] = volume;
  if (TSoundInterface* sound = Sound()) sound->SetVolumes(volumes[0], volumes[1], volumes[2], volumes[3], volumes[4]);
  return true;
}

bool CmdStartSound::Execute() {
  flags = TSoundFlags();
  if (!ReadSoundPath(arguments, path, L"startSound without sounditem")) return false;
  ReadFlag(arguments, L"vol", flags.volume);
  ReadFlag(arguments, L"bal", flags.balance);
  ReadLoopFlag(arguments, flags.loop);
  ReadFlag(arguments, L"ofs", flags.offset);
  return Perform();
}

bool CmdStartSound::Perform() {
  TSoundInterface* sound = Sound();
  const int32_t id = sound ? sound->Play(path, TQelObjRef(), VolumePercentToDb(flags.volume), flags.balance,
                                         flags.loop, SoundCategorySound, 0, flags.offset)
                           : kNoSound;
  result.SetInt(id);
  PushResult();
  return true;
}

bool CmdAskSound::Execute() {
  soundId = ReadSoundId(arguments);
  return Perform();
}

bool CmdAskSound::Perform() {
  result.SetBool(AskSound(soundId, question_));
  PushResult();
  return true;
}

CmdStopSound::CmdStopSound() : CmdAskSound(&TSoundInterface::StopSound) {}

bool CmdGetSoundId::Execute() { return ReadSoundPath(arguments, path, L"getSoundId without sounditem") && Perform(); }

bool CmdGetSoundId::Perform() {
  TSoundInterface* sound = Sound();
  result.SetInt(sound ? sound->GetSoundId(path) : kNoSound);
  PushResult();
  return true;
}

bool CmdGetSoundProperty::Execute() {
  soundId = ReadSoundId(arguments);
  TCommandValue* value = nullptr;
  const TString name = arguments.GetArgument(1, &value) ? value->GetString() : TString();
  for (property = 0; property < static_cast<int32_t>(std::size(kProperties)); ++property)
    if (name == kProperties[property].name) return Perform();
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"Unsupported property '%s'.", name.c_str());
  return false;
}

bool CmdGetSoundProperty::Perform() {
  const TSoundProperty& entry = kProperties[property];
  TSoundInterface* sound = Sound();
  if (soundId == kNoSound) {
    result.SetInt(kNoSound);
  } else {
    const int answer = sound ? entry.read(*sound, soundId) : entry.absent;
    if (entry.kind == kBoolResult)
      result.SetBool(answer != 0);
    else
      result.SetInt(answer);
  }
  PushResult();
  return true;
}

bool CmdSetSoundProperty::Execute() {
  flags = TSoundFlags();
  soundId = ReadSoundId(arguments);
  ReadFlag(arguments, L"vol", flags.volume);
  ReadFlag(arguments, L"bal", flags.balance);
  if (arguments.FindFlag(L"lop")) {
    ReadLoopFlag(arguments, flags.loop);
  } else {
    flags.loop = AskSound(soundId, &TSoundInterface::GetLoopOf);
  }
  ReadFlag(arguments, L"ofs", flags.offset);
  return Perform();
}

bool CmdSetSoundProperty::Perform() {
  TSoundInterface* sound = Sound();
  const bool set = soundId != kNoSound && sound &&
                   sound->SetSoundProperties(soundId, VolumePercentToDb(flags.volume), flags.balance, 1, flags.loop,
                                             flags.offset);
  result.SetBool(set);
  PushResult();
  return true;
}

CmdToggleSoundPause::CmdToggleSoundPause() : CmdAskSound(&TSoundInterface::TogglePause) {}

void DefineGetVolumeSyntax(TCommandSyntax& syntax) {
  syntax.description = L"Returns the general volume for background music, sound or speech output.";
  syntax.AddArgument(cvInt, true);
  syntax.DocumentArgument(L"type", TString(L"The type of volume to return:") + kTypeText);
  syntax.AddReturnValue(L"volume", L"The queried volume.");
  syntax.AddExample(L"", L"-- is music volume over 50%?\nif getVolume(eMusicVolume) > 50 then\n-- do some action\nend");
  syntax.AddExample(
      L"", L"-- is speech volume more than or equal to 80%?\nif getVolume(eSpeechVolume) >= 80 then\n-- do some action\nend");
  syntax.AddExample(
      L"", L"-- is global (master) volume not equal to 50%?\nif getVolume(eGlobalVolume) ~= 50 then\n-- do some action\nend");
  syntax.SetName(L"getVolume", kPlayerCommandGroup);
}

void DefineSetVolumeSyntax(TCommandSyntax& syntax) {
  syntax.description = L"Sets the general volume for background music, sound or speech output.";
  syntax.AddArgument(cvInt, true);
  syntax.DocumentArgument(L"type", TString(L"The type of volume to set:") + kTypeText);
  syntax.AddArgument(cvInt, true);
  syntax.DocumentArgument(L"volume", L"New value for volume. Must be between 0 and 100.");
  syntax.AddExample(L"set speech volume to 50%", L"setVolume(eSpeechVolume, 50)");
  syntax.SetName(L"setVolume", kPlayerCommandGroup);
}

void DefineStartSoundSyntax(TCommandSyntax& syntax) {
  syntax.SetVersion(L"4.0");
  syntax.description = L"Plays a sound file.";
  syntax.AddArgument(cvPath, true);
  syntax.DocumentArgument(L"sounditem", L"Relative filename of sound which should be started.");
  DefineSoundFlags(syntax, {L"Sound volume (0 ... mute, 100 ... full volume), default value is 100.",
                            L"Sound balance (-100 ... left, 0 ... center, +100 right), default value is 0.",
                            L"If true then loop sound, otherwise play it only once (default).",
                            L"Set the sound to a specific offset (seek) in milliseconds. Default value is 0."});
  syntax.AddReturnValue(L"soundID", L"Unique id referencing the started sound or -1 if the sound could not be started.");
  syntax.AddExample(L"play audio file, store sound id (for later use) and update sound balance of currently started "
                    L"sound",
                    L"local soundId = startSound('qelpath:sounds/example.ogg')\nsetSoundProperty(soundId, {flags=1, "
                    L"balance=40})");
  syntax.AddExample(L"play audio file and set volume, balance and offset",
                    L"startSound('qelpath:sounds/example.ogg', {flags=1, volume=70, balance=-10, offset=1000})");
  syntax.SetName(L"startSound", kPlayerCommandGroup);
}

void DefineStopSoundSyntax(TCommandSyntax& syntax) {
  syntax.SetVersion(L"4.0");
  syntax.description = L"Stops the specified sound.";
  DefineSoundIdArgument(syntax, L"ID of the sound which should be stopped");
  syntax.AddReturnValue(L"status", L"True if sound was stopped successfully, false otherwise.");
  syntax.AddExample(L"", L"local soundID = getSoundId('qelpath:sounds/example.ogg')\nstopSound(soundID)");
  syntax.SetName(L"stopSound", kPlayerCommandGroup);
}

void DefineGetSoundIdSyntax(TCommandSyntax& syntax) {
  syntax.SetVersion(L"4.0");
  syntax.description = L"Gets the sound ID of the specified sound if it is currently active.";
  syntax.AddArgument(cvPath, true);
  syntax.DocumentArgument(L"sounditem", L"Relative filename of sound.");
  syntax.AddReturnValue(L"soundID", L"Unique id referencing the requested sound or -1 if the sound is not active.");
  syntax.AddExample(L"", L"-- store sound id of a currently active sound in a local variable\nlocal soundID = "
                         L"getSoundId('qelpath:sounds/example.ogg')");
  syntax.SetName(L"getSoundId", kPlayerCommandGroup);
}

void DefineGetSoundPropertySyntax(TCommandSyntax& syntax) {
  syntax.SetVersion(L"4.0");
  syntax.description = L"Return the requested sound property";
  DefineSoundIdArgument(syntax, L"ID of sound to get property from.");
  syntax.AddArgument(cvString, true);
  syntax.DocumentArgument(
      L"property",
      L"Property to retrieve.Currently supported properties: \"volume\" (0 mute ... 100 full volume, -1 if volume "
      L"could not be retrieved), \"balance\" (-100 ... left, 0 ... center, +100 ... right, 0 if balance could not be "
      L"retrieved), \"offset\" (current position from beginning of the sound in milliseconds, -1 if offset could not "
      L"be retrieved), \"duration\" (total duration of sound in milliseconds, -1 if duration could not be "
      L"retrieved), \"loop\" (true if sound is looped, false it is only played once, false if loop property could "
      L"not be retrieved), \"playing\" (true if sound is currently playing, false otherwise).\"paused\" (true if "
      L"sound is currently paused, false if sound is playing or not active at all).");
  syntax.AddReturnValue(L"property", L"requested property value.");
  syntax.AddExample(L"store the current playtime of a sound",
                    L"local soundID = getSoundId('qelpath:sounds/example.ogg')\nlocal soundOffset = "
                    L"getSoundProperty(soundID, \"offset\")");
  syntax.SetName(L"getSoundProperty", kPlayerCommandGroup);
}

void DefineSetSoundPropertySyntax(TCommandSyntax& syntax) {
  syntax.SetVersion(L"4.0");
  syntax.description = L"Sets properties of the specified sound.";
  DefineSoundIdArgument(syntax, L"ID specifying sound where properties will be set.");
  DefineSoundFlags(syntax, {L"Set sound volume (0 ... mute, 100 ... full volume).",
                            L"Set sound balance (-100 ... left, 0 ... center, +100 right).",
                            L"If true then loop sound, otherwise play it only once.",
                            L"Set the sound to a specific offset (seek) in milliseconds."});
  syntax.AddReturnValue(L"status", L"True if properties were set successfully, false if setting properties failed.");
  syntax.AddExample(L"", L"local soundID = getSoundId('qelpath:sounds/example.ogg')\n\nsetSoundProperty(soundID, "
                         L"{flags=1, volume=80, balance=20}");
  syntax.SetName(L"setSoundProperty", kPlayerCommandGroup);
}

void DefineToggleSoundPauseSyntax(TCommandSyntax& syntax) {
  syntax.SetVersion(L"4.0");
  syntax.description = L"Pause/resume the specified sound.";
  DefineSoundIdArgument(syntax, L"ID of sound which should be paused/resumed.");
  syntax.AddReturnValue(L"status", L"True if sound was successfully paused/resumed, false otherwise.");
  syntax.AddExample(L"", L"local soundID = getSoundId('qelpath:sounds/example.ogg')\ntoggleSoundPause(soundID)");
  syntax.SetName(L"toggleSoundPause", kPlayerCommandGroup);
}

int LuaGetVolume(lua_State* L) { return RunLuaCommand<CmdGetVolume>(L, "getVolume"); }
int LuaSetVolume(lua_State* L) { return RunLuaCommand<CmdSetVolume>(L, "setVolume"); }
int LuaStartSound(lua_State* L) { return RunLuaCommand<CmdStartSound>(L, "startSound"); }
int LuaStopSound(lua_State* L) { return RunLuaCommand<CmdStopSound>(L, "stopSound"); }
int LuaGetSoundId(lua_State* L) { return RunLuaCommand<CmdGetSoundId>(L, "getSoundId"); }
int LuaGetSoundProperty(lua_State* L) { return RunLuaCommand<CmdGetSoundProperty>(L, "getSoundProperty"); }
int LuaSetSoundProperty(lua_State* L) { return RunLuaCommand<CmdSetSoundProperty>(L, "setSoundProperty"); }
int LuaToggleSoundPause(lua_State* L) { return RunLuaCommand<CmdToggleSoundPause>(L, "toggleSoundPause"); }
