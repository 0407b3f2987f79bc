// The syntaxes and documentation of the haptic commands.
#include "commands/player/haptic_commands.h"
#include "commands/player/player_commands.h"

#include <initializer_list>

namespace {

constexpr wchar_t kEffectIdText[] = L"Unique id of the effect or -1 if effect was not supported on connected controller.";
constexpr wchar_t kDirectionHead[] =
    L"Type of the direction.\npossible directions: none, polar, cartesian, spherical.\nnone = do not use any "
    L"direction.\npolar = uses the first dir parameter.\n";
constexpr wchar_t kDirectionTail[] =
    L"cartesian = uses the first three dir parameters. The Z axis represents the height of the effect if supported, "
    L"otherwise it's unused.\nspherical = uses the first two dir parameters.\n";
constexpr wchar_t kPeriodicDirectionTail[] =
    L"cartesian = uses the first three dir parameters. Dir four parameter is the height of the effect if supported, "
    L"otherwise it's unused";
constexpr wchar_t kConstantExample[] =
    L"local effectID = createHapticEffectConstant('constant', 1000, -1, 0x6000, 1000, -1, 1000, -1, 'polar', "
    L"20000)\nstartHapticEffect(effectID)";

struct TArgumentDoc {
  const wchar_t* name;
  const wchar_t* description;
};

constexpr TArgumentDoc kArgumentDocs[] = {
    {L"length", L"Duration of the effect.\n"},
    {L"delay", L"Delay before starting the effect.\n"},
    {L"level", L"Strength of the constant effect.\n"},
    {L"peroid", L"Period of the wave.\n"},
    {L"magnitude", L"Peak value; if negative, equivalent to 180 degrees extra phase shift.\n"},
    {L"offset", L"Mean value of the wave.\n"},
    {L"phase", L"Positive phase shift given by hundredth of a degree.\n"},
    {L"right_sat", L"Level when joystick is to the positive side; max 0xFFFF.\n"},
    {L"left_sat", L"Level when joystick is to the negative side; max 0xFFFF.\n"},
    {L"right_coeff", L"How fast to increase the force towards the positive side.\n"},
    {L"left_coeff", L"How fast to increase the force towards the negative side.\n"},
    {L"deadband", L"Size of the dead zone; max 0xFFFF: whole axis-range when 0-centered.\n"},
    {L"center", L"Position of the dead zone.\n"},
    {L"start", L"Beginning strength level.\n"},
    {L"end", L"Ending strength level.\n"},
    {L"large_magnitude", L"Control of the large controller motor.\n"},
    {L"small_magnitude", L"Control of the small controller motor.\n"},
    {L"attack_length", L"Duration of the attack.\n"},
    {L"attack_level", L"Level at the start of the attack.\n"},
    {L"fade_length", L"Duration of the fade.\n"},
    {L"fade_level", L"Level at the end of the fade.\n"},
};

const wchar_t* DescriptionOf(const TString& name) {
  for (const TArgumentDoc& doc : kArgumentDocs)
    if (name == doc.name) return doc.description;
  return L"";
}

void Start(TCommandSyntax& syntax, const wchar_t* description) {
  syntax.SetVersion(L"4.3");
  syntax.description = description;
}

void IntArgument(TCommandSyntax& syntax, const wchar_t* name, const wchar_t* description) {
  syntax.AddArgument(cvInt, true);
  syntax.DocumentArgument(name, description);
}

// effectType, the int arguments, then the direction and dir0 .. dir2 when given a text for it.
void DefineCreate(TCommandSyntax& syntax, const wchar_t* description, const wchar_t* types,
                  std::initializer_list<const wchar_t*> ints, const TString& direction, const TString& example,
                  const wchar_t* name) {
  Start(syntax, description);
  syntax.AddArgument(cvString, true);
  syntax.DocumentArgument(L"effectType", TString(L"Type of the effect.\npossible effects: ") + types + L".\n");
  for (const wchar_t* argument : ints) IntArgument(syntax, argument, DescriptionOf(argument));
  if (!direction.empty()) {
    syntax.AddArgument(cvString, true);
    syntax.DocumentArgument(L"effectDirection", direction);
    for (const wchar_t* dir : {L"dir0", L"dir1", L"dir2"}) {
      syntax.AddArgument(cvInt, false);
      syntax.DocumentArgument(dir, TString(L"0 to not use ") + dir + L" param.");
    }
  }
  syntax.AddReturnValue(L"effectID", kEffectIdText);
  syntax.AddExample(L"", example);
  syntax.SetName(name, kPlayerCommandGroup);
}

void DefineStatus(TCommandSyntax& syntax, const wchar_t* status, const wchar_t* example, const wchar_t* name) {
  syntax.AddReturnValue(L"status", status);
  syntax.AddExample(L"", example);
  syntax.SetName(name, kPlayerCommandGroup);
}

}  // namespace

void DefineStartHapticRumbleSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"Start an basic haptic rumble effect.");
  IntArgument(syntax, L"strength", L"Strength of the rumble to play (0 to 100)");
  IntArgument(syntax, L"smallstrength", L"Strength of the high freq rumble to play (0 to 100)");
  IntArgument(syntax, L"length", L"Length of the rumble to play in milliseconds\n-1 for infinite");
  DefineStatus(syntax, L"True if rumble was executed, false otherwise.",
               L"local rumble = startHapticRumble(50, 5000)\n", L"startHapticRumble");
}

void DefineStopHapticRumbleSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"Stop the simple haptic rumble effect.");
  DefineStatus(syntax, L"True if rumble was stopped, false otherwise.", L"local rumble = stopHapticRumble()\n",
               L"stopHapticRumble");
}

void DefineStartHapticEffectSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"Start the specified haptic effect.");
  IntArgument(syntax, L"effectID", L"ID of the effect which should be started");
  DefineStatus(syntax, L"True if effect was started successfully, false otherwise.", kConstantExample,
               L"startHapticEffect");
}

void DefineStopHapticEffectSyntax(TCommandSyntax& syntax) {
  Start(syntax, L"Stop the specified haptic effect.");
  IntArgument(syntax, L"effectID", L"ID of the effect which should be stopped\n-1 to stop all effects");
  DefineStatus(syntax, L"True if effect was stopped successfully, false otherwise.",
               L"stopHapticEffect(effectID)", L"stopHapticEffect");
}

void DefineCreateHapticEffectConstantSyntax(TCommandSyntax& syntax) {
  DefineCreate(syntax, L"Create an new haptic constant effect.", L"constant",
               {L"length", L"delay", L"level", L"attack_length", L"attack_level", L"fade_length", L"fade_level"},
               TString(kDirectionHead) + kDirectionTail, kConstantExample, L"createHapticEffectConstant");
}

void DefineCreateHapticEffectPeriodicSyntax(TCommandSyntax& syntax) {
  DefineCreate(syntax, L"Create an new haptic periodic effect.", L"sine, leftright, triangle, sawtoothup, sawtoothdown",
               {L"length", L"delay", L"peroid", L"magnitude", L"offset", L"phase", L"attack_length", L"attack_level",
                L"fade_length", L"fade_level"},
               TString(kDirectionHead) + kPeriodicDirectionTail,
               L"local effectID = createHapticEffectPeriodic('sawtoothup', 5000, -1, 500, 0x5000, -1, -1, 1000, -1, "
               L"1000, -1, 'none')\nstartHapticEffect(effectID)",
               L"createHapticEffectPeriodic");
}

void DefineCreateHapticEffectConditionSyntax(TCommandSyntax& syntax) {
  DefineCreate(syntax, L"Create an new haptic condition effect.", L"spring, damper, inertia, friction",
               {L"length", L"delay", L"right_sat", L"left_sat", L"right_coeff", L"left_coeff", L"deadband", L"center"},
               TString(),
               L"local effectID = createHapticEffectCondition('spring', 5000, -1, 0xFFFF, 0xFFFF, 0x2000, 0x2000, -1, "
               L"0x1000)\nstartHapticEffect(effectID)",
               L"createHapticEffectCondition");
}

void DefineCreateHapticEffectRampSyntax(TCommandSyntax& syntax) {
  DefineCreate(syntax, L"Create an new haptic ramp effect.", L"ramp",
               {L"length", L"delay", L"start", L"end", L"attack_length", L"attack_level", L"fade_length", L"fade_level"},
               TString(kDirectionHead) + kDirectionTail,
               L"local effectID = createHapticEffectRamp('ramp', 5000, -1, 0x1000, 0x6000, 1000, -1, 1000, -1, "
               L"'none')\nstartHapticEffect(effectID)",
               L"createHapticEffectRamp");
}

void DefineCreateHapticEffectLeftRightSyntax(TCommandSyntax& syntax) {
  DefineCreate(syntax, L"Create an new haptic Left/Right effect.", L"leftright",
               {L"length", L"large_magnitude", L"small_magnitude"}, TString(),
               L"local effectID = createHapticEffectLeftRight('leftright', 5000, 0x3000, 0xFFFF)\nstartHapticEffect("
               L"effectID)",
               L"createHapticEffectLeftRight");
}
