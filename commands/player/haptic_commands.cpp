// The haptic commands check and convert a script's values for the game controllers.
#include "commands/player/haptic_commands.h"

#include <initializer_list>

#include "base/log.h"
#include "commands/player/player_command_hosts.h"

namespace {

// Turns the arguments of a script call into rumble strengths, effect ids and effect records, and
// passes them to the THapticHost that the calling Lua state was handed. Execute reads the
// command's fields, if it has any, and goes on to Perform only when its checks pass; Perform looks
// up the host, calls it and pushes one result. An omitted number is no error, since the field
// keeps its default from the header. A null host is none either: Perform then pushes false or -1
// and still returns true.
struct TNamedCode {
  const wchar_t* name;
  int code;
};

constexpr TNamedCode kConstantTypes[] = {{L"constant", 0}};
// "leftright" stands here and in kLeftRightTypes with the same code 2; the command that was called
// decides whether CreatePeriodicEffect or CreateLeftRightEffect receives it.
constexpr TNamedCode kPeriodicTypes[] = {
    {L"sine", 1}, {L"leftright", 2}, {L"triangle", 3}, {L"sawtoothup", 4}, {L"sawtoothdown", 5}};
constexpr TNamedCode kConditionTypes[] = {{L"spring", 7}, {L"damper", 8}, {L"inertia", 9}, {L"friction", 10}};
constexpr TNamedCode kRampTypes[] = {{L"ramp", 6}};
constexpr TNamedCode kLeftRightTypes[] = {{L"leftright", 2}};
// These codes are the kinds listed at THapticDirection, so a change has to be made in both places.
constexpr TNamedCode kDirections[] = {{L"none", 0}, {L"polar", 1}, {L"cartesian", 2}, {L"spherical", 3}};
constexpr uint32_t kMaxStrength = 100;

// Leaves out untouched when the argument is absent. The callers ignore the returned false and rely
// on the default already in the field.
bool ReadInt(const TCommandArguments& arguments, int position, int32_t& out) {
  TCommandValue* value = nullptr;
  if (!arguments.GetArgument(position, &value)) return false;
  out = value->GetInt();
  return true;
}

// The code of the argument's name; an unknown one logs and fails.
template <size_t N>
bool ReadName(const TCommandArguments& arguments, int position, const TNamedCode (&names)[N], int& code) {
  TCommandValue* value = nullptr;
  // An absent argument takes the path of an unknown name, with a warning and a failure, so names
  // cannot be omitted as numbers can.
  const TString text = arguments.GetArgument(position, &value) ? value->GetString() : TString();
  for (const TNamedCode& entry : names)
    if (text == entry.name) {
      code = entry.code;
      return true;
    }
  if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"Unsupported property '%s'.", text.c_str());
  return false;
}

// The effect type at 0, then the ints in order, then the direction and its values when asked.
template <size_t N>
bool ReadEffect(const TCommandArguments& arguments, const TNamedCode (&types)[N], int& kind,
                std::initializer_list<int*> ints, THapticDirection* direction) {
  // The type comes first, so an unknown one stops the command before a number is read.
  if (!ReadName(arguments, 0, types, kind)) return false;
  int position = 1;
  // The position moves on even when a number is absent, which keeps the later fields on their own
  // arguments. For the constant effect the type is 0, the seven numbers are 1 to 7, the direction
  // name is 8 and its values are 9 to 11.
  for (int* value : ints) ReadInt(arguments, position++, *value);
  if (!direction) return true;
  // A caller that passes a direction makes its name mandatory; a script without one has to say
  // "none". The three values after it may be left out and then stay 0.
  if (!ReadName(arguments, position++, kDirections, direction->kind)) return false;
  for (int& value : direction->values) ReadInt(arguments, position++, value);
  return true;
}

// One comparison covers both ends: the cast turns a negative number into a huge unsigned one, so
// -1 becomes 4294967295 and fails, while 0 and 100 pass.
bool InRange(int32_t strength) { return static_cast<uint32_t>(strength) <= kMaxStrength; }

}  // namespace

bool CmdStartHapticRumble::Execute() {
  ReadInt(arguments, 0, strength);
  // An omitted strength is still -1 here and is refused too. The return comes before Perform, so
  // the host is not called and no result is pushed.
  if (!InRange(strength)) {
    if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"Strength is out of range.");
    return false;
  }
  ReadInt(arguments, 1, smallStrength);
  if (!InRange(smallStrength)) {
    if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"Small strength is out of range.");
    return false;
  }
  // The length has no range check, because -1 is a valid value that rumbles until stopped;
  // omitted, it stays 0.
  ReadInt(arguments, 2, length);
  return Perform();
}

bool CmdStartHapticRumble::Perform() {
  THapticHost* host = PlayerCommandHosts(arguments).haptics;
  // Scales the script's 0 to 100 to the host's 0.0 to 1.0, so 50 arrives as about 0.5. The host
  // takes the length first, though the script gives it last.
  result.SetBool(host && host->StartRumble(length, static_cast<float>(strength) * 0.01f,
                                         static_cast<float>(smallStrength) * 0.01f));
  PushResult();
  return true;
}

bool CmdStopHapticRumble::Execute() { return Perform(); }

bool CmdStopHapticRumble::Perform() {
  THapticHost* host = PlayerCommandHosts(arguments).haptics;
  result.SetBool(host && host->StopRumble());
  PushResult();
  return true;
}

bool CmdStartHapticEffect::Execute() {
  ReadInt(arguments, 0, effectId);
  return Perform();
}

bool CmdStartHapticEffect::Perform() {
  THapticHost* host = PlayerCommandHosts(arguments).haptics;
  // -1 is what a creator gives on failure, so starting such an id yields false without asking the
  // host.
  result.SetBool(effectId != -1 && host && host->StartEffect(effectId));
  PushResult();
  return true;
}

bool CmdStopHapticEffect::Execute() {
  ReadInt(arguments, 0, effectId);
  return Perform();
}

bool CmdStopHapticEffect::Perform() {
  THapticHost* host = PlayerCommandHosts(arguments).haptics;
  // Here -1 means every effect: a call without an id stops them all, and so does one that passes
  // on the -1 of a failed creation.
  result.SetBool(host && (effectId == -1 ? host->StopAllEffects() : host->StopEffect(effectId)));
  PushResult();
  return true;
}

bool CmdCreateHapticEffectConstant::Execute() {
  THapticConstantArgs& e = effect;
  THapticEnvelope& v = e.envelope;
  // The list order is the script's argument order, so moving an entry changes the command's
  // syntax. The pointers lead into the command's own effect, which Perform then hands over; &&
  // keeps Perform from running after a bad name.
  return ReadEffect(arguments, kConstantTypes, e.kind,
                    {&e.length, &e.delay, &e.level, &v.attackLength, &v.attackLevel, &v.fadeLength, &v.fadeLevel},
                    &e.direction) &&
         Perform();
}

bool CmdCreateHapticEffectConstant::Perform() {
  THapticHost* host = PlayerCommandHosts(arguments).haptics;
  result.SetInt(host ? host->CreateConstantEffect(effect) : -1);
  PushResult();
  return true;
}

bool CmdCreateHapticEffectPeriodic::Execute() {
  THapticPeriodicArgs& e = effect;
  THapticEnvelope& v = e.envelope;
  // Ten numbers at 1 to 10 put the direction name at 11 and its values at 12 to 14.
  return ReadEffect(arguments, kPeriodicTypes, e.kind,
                    {&e.length, &e.delay, &e.period, &e.magnitude, &e.offset, &e.phase, &v.attackLength,
                     &v.attackLevel, &v.fadeLength, &v.fadeLevel},
                    &e.direction) &&
         Perform();
}

bool CmdCreateHapticEffectPeriodic::Perform() {
  THapticHost* host = PlayerCommandHosts(arguments).haptics;
  result.SetInt(host ? host->CreatePeriodicEffect(effect) : -1);
  PushResult();
  return true;
}

bool CmdCreateHapticEffectCondition::Execute() {
  THapticConditionArgs& e = effect;
  // No direction is read for this family: the null pointer ends ReadEffect after the eight numbers
  // at 1 to 8.
  return ReadEffect(arguments, kConditionTypes, e.kind,
                    {&e.length, &e.delay, &e.rightSaturation, &e.leftSaturation, &e.rightCoefficient,
                     &e.leftCoefficient, &e.deadband, &e.center},
                    nullptr) &&
         Perform();
}

bool CmdCreateHapticEffectCondition::Perform() {
  THapticHost* host = PlayerCommandHosts(arguments).haptics;
  result.SetInt(host ? host->CreateConditionEffect(effect) : -1);
  PushResult();
  return true;
}

bool CmdCreateHapticEffectRamp::Execute() {
  THapticRampArgs& e = effect;
  THapticEnvelope& v = e.envelope;
  // Start and end take positions 3 and 4, the envelope 5 to 8, the direction name 9 and its values
  // 10 to 12.
  return ReadEffect(arguments, kRampTypes, e.kind,
                    {&e.length, &e.delay, &e.start, &e.end, &v.attackLength, &v.attackLevel, &v.fadeLength,
                     &v.fadeLevel},
                    &e.direction) &&
         Perform();
}

bool CmdCreateHapticEffectRamp::Perform() {
  THapticHost* host = PlayerCommandHosts(arguments).haptics;
  result.SetInt(host ? host->CreateRampEffect(effect) : -1);
  PushResult();
  return true;
}

bool CmdCreateHapticEffectLeftRight::Execute() {
  THapticLeftRightArgs& e = effect;
  return ReadEffect(arguments, kLeftRightTypes, e.kind, {&e.length, &e.largeMagnitude, &e.smallMagnitude}, nullptr) &&
         Perform();
}

bool CmdCreateHapticEffectLeftRight::Perform() {
  THapticHost* host = PlayerCommandHosts(arguments).haptics;
  result.SetInt(host ? host->CreateLeftRightEffect(effect) : -1);
  PushResult();
  return true;
}

// The name given to RunLuaCommand is the one kPlayerCommands binds the function under; keep the
// two the same when renaming a command.
int LuaStartHapticRumble(lua_State* L) { return RunLuaCommand<CmdStartHapticRumble>(L, "startHapticRumble"); }
int LuaStopHapticRumble(lua_State* L) { return RunLuaCommand<CmdStopHapticRumble>(L, "stopHapticRumble"); }
int LuaStartHapticEffect(lua_State* L) { return RunLuaCommand<CmdStartHapticEffect>(L, "startHapticEffect"); }
int LuaStopHapticEffect(lua_State* L) { return RunLuaCommand<CmdStopHapticEffect>(L, "stopHapticEffect"); }
int LuaCreateHapticEffectConstant(lua_State* L) {
  return RunLuaCommand<CmdCreateHapticEffectConstant>(L, "createHapticEffectConstant");
}
int LuaCreateHapticEffectPeriodic(lua_State* L) {
  return RunLuaCommand<CmdCreateHapticEffectPeriodic>(L, "createHapticEffectPeriodic");
}
int LuaCreateHapticEffectCondition(lua_State* L) {
  return RunLuaCommand<CmdCreateHapticEffectCondition>(L, "createHapticEffectCondition");
}
int LuaCreateHapticEffectRamp(lua_State* L) { return RunLuaCommand<CmdCreateHapticEffectRamp>(L, "createHapticEffectRamp"); }
int LuaCreateHapticEffectLeftRight(lua_State* L) {
  return RunLuaCommand<CmdCreateHapticEffectLeftRight>(L, "createHapticEffectLeftRight");
}
