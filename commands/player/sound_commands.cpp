// The volume and sound commands on the game control's sound interface. Without one (sound
// switched off at build or start) every query answers "no such sound".
#include "commands/player/sound_commands.h"

#include <climits>
#include <cmath>

#include "actions/action_game_control.h"
#include "actions/action_services.h"
#include "actions/running_actions.h"
#include "base/log.h"
#include "commands/player/player_command_hosts.h"
#include "lua/lua_confinement.h"
#include "lua/lua_state.h"
#include "sound/soundinterface.h"

namespace {

// Answers the volume and sound commands of scripts through the game control's sound interface.
// Each Lua function runs one command: Execute reads and checks the arguments into members, and
// Perform asks the interface and pushes the result. Perform relies on those checks, since it uses
// the category and the property as array indexes without testing them again. The interface is
// fetched anew by Sound for each use and may be null, for which each command has its own answer.
// Stopping and pausing share CmdAskSound and differ only in the member function they hand to it.
constexpr int32_t kCategoryCount = 5;
// Serves both ways: the answer when no sound was started or found, and the id that stands for a
// missing argument.
constexpr int32_t kNoSound = -1;

// Null in two cases: no running actions are attached to the command, or the game control has no
// sound interface. Callers test the result before use.
TSoundInterface* Sound(const TCommandArguments& arguments) {
  TRunningActions* actions = PlayerCommandHosts(arguments).actions;
  return actions ? actions->GetServices().control.GetSound() : nullptr;
}

enum TPropertyResult { kIntResult, kBoolResult };

// getSoundProperty's names, in the order they are tried, and their readers.
struct TSoundProperty {
  const wchar_t* name;
  TPropertyResult kind;
  // A plain function pointer, which the lambdas of the table convert to because they capture
  // nothing. Yes-or-no answers travel as 0 or 1 and kind tells how to push them.
  int (*read)(TSoundInterface& sound, int id);
  int absent;  // the answer without a sound interface
};

// The place in this table is what CmdGetSoundProperty stores in its property member.
const TSoundProperty kProperties[] = {
    {L"volume", kIntResult, [](TSoundInterface& s, int id) { return s.GetVolumeOf(id); }, -1},
    {L"balance", kIntResult, [](TSoundInterface& s, int id) { return s.GetBalanceOf(id); }, 0},
    {L"offset", kIntResult, [](TSoundInterface& s, int id) { return s.GetPositionOf(id); }, -1},
    {L"duration", kIntResult, [](TSoundInterface& s, int id) { return s.GetLengthOf(id); }, -1},
    {L"loop", kBoolResult, [](TSoundInterface& s, int id) { return int(s.GetLoopOf(id)); }, 0},
    {L"playing", kBoolResult, [](TSoundInterface& s, int id) { return int(s.IsPlaying(id)); }, 0},
    {L"paused", kBoolResult, [](TSoundInterface& s, int id) { return int(s.IsPaused(id)); }, 0},
};

// A missing argument leaves out untouched, so the value the caller put there beforehand acts as
// the default.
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
bool AskSound(TSoundInterface* sound, int32_t id, bool (TSoundInterface::*call)(int)) {
  // The id and the pointer are tested first, so the member call is made only on a real interface.
  return id != kNoSound && sound && (sound->*call)(id);
}

// Compared unsigned, as the volumes and categories are: a negative number is out of range too.
bool ReadCategory(const TCommandArguments& arguments, int32_t& category) {
  // When the argument is missing, the value already in category is the one checked.
  ReadInt(arguments, 0, category);
  // As unsigned, -1 becomes 4294967295 and fails the same single test as 5 does. Passing it is
  // what makes the later array accesses valid.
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

// Like ReadInt, this writes only when the flag was given, so a default set before the call
// survives.
void ReadFlag(const TCommandArguments& arguments, const wchar_t* name, int32_t& out) {
  if (const TCommandValue* value = arguments.FindFlag(name)) out = value->GetInt();
}

void ReadLoopFlag(const TCommandArguments& arguments, bool& loop) {
  if (const TCommandValue* value = arguments.FindFlag(L"lop")) loop = value->GetBool();
}

}  // namespace

int32_t VolumePercentToDb(int32_t percent) {
  // Zero has no finite logarithm and a negative number has none at all, so both are caught before
  // the conversion to an integer.
  if (percent <= 0) return INT32_MIN;
  // The cast cuts toward zero: 25 gives -12.04 and so -12, while 90 gives about -0.9 and so 0, the
  // same as full volume.
  return static_cast<int32_t>(20.0 * std::log10(static_cast<double>(percent) * 0.01));
}

bool CmdGetVolume::Execute() { return ReadCategory(arguments, category) && Perform(); }

bool CmdGetVolume::Perform() {
  // The answer when there is no sound interface.
  int32_t volume = 0;
  if (TSoundInterface* sound = Sound(arguments)) {
    // The order is that of the category numbers, 0 for music up to 4 for global, and must match
    // the type list in the documentation.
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
  // Both ends are allowed: 0 and 100 pass, -1 and 101 are refused before any volume is touched.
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
  // Only the chosen slot gets a value: category 2 with volume 50 sends -1, -1, 50, -1, -1. These
  // are percentages, unlike the dB levels for single sounds.
  volumes[category] = volume;
  if (TSoundInterface* sound = Sound(arguments))
    sound->SetVolumes(volumes[0], volumes[1], volumes[2], volumes[3], volumes[4]);
  return true;
}

bool CmdStartSound::Execute() {
  // Starts from the defaults, so flags of an earlier run of the same command object cannot carry
  // over.
  flags = TSoundFlags();
  if (!ReadSoundPath(arguments, path, L"startSound without sounditem")) return false;
  ReadFlag(arguments, L"vol", flags.volume);
  ReadFlag(arguments, L"bal", flags.balance);
  ReadLoopFlag(arguments, flags.loop);
  ReadFlag(arguments, L"ofs", flags.offset);
  return Perform();
}

bool CmdStartSound::Perform() {
  // A path the game may not read plays nothing, as a missing file.
  const bool permitted = LuaMayOpenMedia(GetLuaState(), "startSound", ToUTF8(path.GetFullPath()));
  // A refused path takes the same way as a missing interface: the script gets -1 instead of an
  // error.
  TSoundInterface* sound = permitted ? Sound(arguments) : nullptr;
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
  // question_ is the member function chosen by the derived class's constructor; its yes or no is
  // the command's whole result.
  result.SetBool(AskSound(Sound(arguments), soundId, question_));
  PushResult();
  return true;
}

CmdStopSound::CmdStopSound() : CmdAskSound(&TSoundInterface::StopSound) {}

bool CmdGetSoundId::Execute() { return ReadSoundPath(arguments, path, L"getSoundId without sounditem") && Perform(); }

bool CmdGetSoundId::Perform() {
  TSoundInterface* sound = Sound(arguments);
  result.SetInt(sound ? sound->GetSoundId(path) : kNoSound);
  PushResult();
  return true;
}

bool CmdGetSoundProperty::Execute() {
  soundId = ReadSoundId(arguments);
  TCommandValue* value = nullptr;
  const TString name = arguments.GetArgument(1, &value) ? value->GetString() : TString();
  // The member itself is the loop counter, so on a match it already holds the index that Perform
  // needs: "offset" stops at 2. An unknown name runs off the end and returns without calling
  // Perform.
  for (property = 0; property < static_cast<int32_t>(std::size(kProperties)); ++property)
    if (name == kProperties[property].name) return Perform();
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"Unsupported property '%s'.", name.c_str());
  return false;
}

bool CmdGetSoundProperty::Perform() {
  const TSoundProperty& entry = kProperties[property];
  TSoundInterface* sound = Sound(arguments);
  if (soundId == kNoSound) {
    result.SetInt(kNoSound);
  } else {
    // Only the missing interface is answered from the table; for an id that the interface does not
    // know, the answer is the interface's own.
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
  // Without the flag the sound's present loop state is read and sent back, so a call that only
  // changes the volume does not end a loop.
  if (arguments.FindFlag(L"lop")) {
    ReadLoopFlag(arguments, flags.loop);
  } else {
    flags.loop = AskSound(Sound(arguments), soundId, &TSoundInterface::GetLoopOf);
  }
  ReadFlag(arguments, L"ofs", flags.offset);
  return Perform();
}

bool CmdSetSoundProperty::Perform() {
  TSoundInterface* sound = Sound(arguments);
  // The tests run left to right, so the interface is called only with an id and a valid pointer;
  // otherwise the script gets false.
  const bool set = soundId != kNoSound && sound &&
                   sound->SetSoundProperties(soundId, VolumePercentToDb(flags.volume), flags.balance, 1, flags.loop,
                                             flags.offset);
  result.SetBool(set);
  PushResult();
  return true;
}

CmdToggleSoundPause::CmdToggleSoundPause() : CmdAskSound(&TSoundInterface::TogglePause) {}

int LuaGetVolume(lua_State* L) { return RunLuaCommand<CmdGetVolume>(L, "getVolume"); }
int LuaSetVolume(lua_State* L) { return RunLuaCommand<CmdSetVolume>(L, "setVolume"); }
int LuaStartSound(lua_State* L) { return RunLuaCommand<CmdStartSound>(L, "startSound"); }
int LuaStopSound(lua_State* L) { return RunLuaCommand<CmdStopSound>(L, "stopSound"); }
int LuaGetSoundId(lua_State* L) { return RunLuaCommand<CmdGetSoundId>(L, "getSoundId"); }
int LuaGetSoundProperty(lua_State* L) { return RunLuaCommand<CmdGetSoundProperty>(L, "getSoundProperty"); }
int LuaSetSoundProperty(lua_State* L) { return RunLuaCommand<CmdSetSoundProperty>(L, "setSoundProperty"); }
int LuaToggleSoundPause(lua_State* L) { return RunLuaCommand<CmdToggleSoundPause>(L, "toggleSoundPause"); }
