// The syntaxes and documentation of the haptic commands.
#include "commands/command_docs.h"
#include "commands/player/player_command_docs.h"

namespace {

// Describes the haptic script commands as constant data: texts first, then single arguments, then
// the table that puts them together. The create commands have many arguments in common, so each of
// these is defined once and named in several entries, and a change to one shows in all of them.
// The order inside an entry's argument list is the order a script has to use, and the example
// calls rely on it. HapticCommandDocs gives access to the finished table.
constexpr wchar_t kEffectIdText[] =
    L"Unique id of the effect or -1 if effect was not supported on connected controller.";
// The direction name decides how many of the dir arguments count: one for polar, two for
// spherical, three for cartesian. That is why kDirection stands directly before kDir0, kDir1 and
// kDir2 in the entries.
constexpr wchar_t kDirectionText[] =
    L"Type of the direction.\npossible directions: none, polar, cartesian, spherical.\nnone = do not use any "
    L"direction.\npolar = uses the first dir parameter.\ncartesian = uses the first three dir parameters. The Z axis "
    L"represents the height of the effect if supported, otherwise it's unused.\nspherical = uses the first two dir "
    L"parameters.\n";
// The periodic effect's text tells the fourth dir parameter apart and has no spherical line.
constexpr wchar_t kPeriodicDirectionText[] =
    L"Type of the direction.\npossible directions: none, polar, cartesian, spherical.\nnone = do not use any "
    L"direction.\npolar = uses the first dir parameter.\ncartesian = uses the first three dir parameters. Dir four "
    L"parameter is the height of the effect if supported, otherwise it's unused";
// Used by both startHapticEffect and createHapticEffectConstant. Read against the argument list,
// it gives length 1000, delay -1, level 0x6000, attack 1000 and -1, fade 1000 and -1, then polar
// with dir0 20000. dir1 and dir2 are left out, being optional. A change in the argument order has
// to be made here too.
constexpr wchar_t kConstantExample[] =
    L"local effectID = createHapticEffectConstant('constant', 1000, -1, 0x6000, 1000, -1, 1000, -1, 'polar', 20000)\n"
    L"startHapticEffect(effectID)";

// The arguments the effect commands share, in the order the calls take them.
constexpr TCommandDocArgument kConstantType{cvString, true, L"effectType",
                                            L"Type of the effect.\npossible effects: constant.\n"};
constexpr TCommandDocArgument kPeriodicType{
    cvString, true, L"effectType",
    L"Type of the effect.\npossible effects: sine, leftright, triangle, sawtoothup, sawtoothdown.\n"};
// The effectType constants share type, name and position and differ in the effect names they list,
// so each create entry must use its own.
constexpr TCommandDocArgument kConditionType{
    cvString, true, L"effectType", L"Type of the effect.\npossible effects: spring, damper, inertia, friction.\n"};
constexpr TCommandDocArgument kRampType{cvString, true, L"effectType",
                                        L"Type of the effect.\npossible effects: ramp.\n"};
constexpr TCommandDocArgument kLeftRightType{cvString, true, L"effectType",
                                             L"Type of the effect.\npossible effects: leftright.\n"};
// Shared by the five create commands. startHapticRumble spells out its own length instead, because
// its text also gives the unit and the meaning of -1.
constexpr TCommandDocArgument kLength{cvInt, true, L"length", L"Duration of the effect.\n"};
constexpr TCommandDocArgument kDelay{cvInt, true, L"delay", L"Delay before starting the effect.\n"};
constexpr TCommandDocArgument kLevel{cvInt, true, L"level", L"Strength of the constant effect.\n"};
// Period, magnitude, offset and phase belong to the periodic effect alone. In its example they are
// 500, 0x5000, -1 and -1, following length 5000 and delay -1.
constexpr TCommandDocArgument kPeriod{cvInt, true, L"peroid", L"Period of the wave.\n"};
constexpr TCommandDocArgument kMagnitude{cvInt, true, L"magnitude",
                                         L"Peak value; if negative, equivalent to 180 degrees extra phase shift.\n"};
constexpr TCommandDocArgument kOffset{cvInt, true, L"offset", L"Mean value of the wave.\n"};
// In hundredths of a degree a quarter of a wave is 9000 and a whole one 36000.
constexpr TCommandDocArgument kPhase{cvInt, true, L"phase", L"Positive phase shift given by hundredth of a degree.\n"};
// The saturation, coefficient, dead zone and centre arguments are used by the condition effect
// only, with right before left in each pair. Its example passes 0xFFFF twice, 0x2000 twice, then
// -1 for deadband and 0x1000 for center.
constexpr TCommandDocArgument kRightSat{cvInt, true, L"right_sat",
                                        L"Level when joystick is to the positive side; max 0xFFFF.\n"};
constexpr TCommandDocArgument kLeftSat{cvInt, true, L"left_sat",
                                       L"Level when joystick is to the negative side; max 0xFFFF.\n"};
constexpr TCommandDocArgument kRightCoeff{cvInt, true, L"right_coeff",
                                          L"How fast to increase the force towards the positive side.\n"};
constexpr TCommandDocArgument kLeftCoeff{cvInt, true, L"left_coeff",
                                         L"How fast to increase the force towards the negative side.\n"};
// 0xFFFF is 65535, the distance from -32768 to 32767, which is why it covers the whole axis when
// the centre is 0.
constexpr TCommandDocArgument kDeadband{cvInt, true, L"deadband",
                                        L"Size of the dead zone; max 0xFFFF: whole axis-range when 0-centered.\n"};
constexpr TCommandDocArgument kCenter{cvInt, true, L"center", L"Position of the dead zone.\n"};
// start and end replace the single level of the constant effect. The ramp example goes from 0x1000
// to 0x6000, that is from 4096 up to 24576.
constexpr TCommandDocArgument kStart{cvInt, true, L"start", L"Beginning strength level.\n"};
constexpr TCommandDocArgument kEnd{cvInt, true, L"end", L"Ending strength level.\n"};
// The left/right effect takes just its type, a length and the two motor strengths, large before
// small. It has no delay, attack, fade or direction.
constexpr TCommandDocArgument kLargeMagnitude{cvInt, true, L"large_magnitude",
                                              L"Control of the large controller motor.\n"};
constexpr TCommandDocArgument kSmallMagnitude{cvInt, true, L"small_magnitude",
                                              L"Control of the small controller motor.\n"};
// The attack and fade arguments go together as a block of four in the constant, periodic and ramp
// entries, each length before its level. The condition and left/right entries do without them.
constexpr TCommandDocArgument kAttackLength{cvInt, true, L"attack_length", L"Duration of the attack.\n"};
constexpr TCommandDocArgument kAttackLevel{cvInt, true, L"attack_level", L"Level at the start of the attack.\n"};
constexpr TCommandDocArgument kFadeLength{cvInt, true, L"fade_length", L"Duration of the fade.\n"};
constexpr TCommandDocArgument kFadeLevel{cvInt, true, L"fade_level", L"Level at the end of the fade.\n"};
// The dir arguments are marked optional, which works because they end the lists they appear in.
// The examples with 'none' stop at the direction.
constexpr TCommandDocArgument kDir0{cvInt, false, L"dir0", L"0 to not use dir0 param."};
constexpr TCommandDocArgument kDir1{cvInt, false, L"dir1", L"0 to not use dir1 param."};
constexpr TCommandDocArgument kDir2{cvInt, false, L"dir2", L"0 to not use dir2 param."};
constexpr TCommandDocArgument kDirection{cvString, true, L"effectDirection", kDirectionText};
// Same name and type as kDirection; just the text differs, so the periodic entry has to use this
// one.
constexpr TCommandDocArgument kPeriodicDirection{cvString, true, L"effectDirection", kPeriodicDirectionText};
// The id goes on to startHapticEffect and stopHapticEffect. By these texts -1 means an unsupported
// effect here but all effects in stopHapticEffect, so the two meanings must be kept apart.
constexpr TCommandDocText kEffectId{L"effectID", kEffectIdText};

// An entry names just the members it needs: stopHapticRumble takes nothing and so has no
// arguments. The shared constants are copied into the entries as these are built, while the
// literal arguments belong to one command.
const TCommandDoc kHapticCommandDocs[] = {
    {.name = L"startHapticRumble",
     .version = L"4.3",
     .description = L"Start an basic haptic rumble effect.",
     .arguments = {{cvInt, true, L"strength", L"Strength of the rumble to play (0 to 100)"},
                   {cvInt, true, L"smallstrength", L"Strength of the high freq rumble to play (0 to 100)"},
                   {cvInt, true, L"length", L"Length of the rumble to play in milliseconds\n-1 for infinite"}},
     .returnValues = {{L"status", L"True if rumble was executed, false otherwise."}},
     .examples = {{L"", L"local rumble = startHapticRumble(50, 5000)\n"}}},
    {.name = L"stopHapticRumble",
     .version = L"4.3",
     .description = L"Stop the simple haptic rumble effect.",
     .returnValues = {{L"status", L"True if rumble was stopped, false otherwise."}},
     .examples = {{L"", L"local rumble = stopHapticRumble()\n"}}},
    {.name = L"startHapticEffect",
     .version = L"4.3",
     .description = L"Start the specified haptic effect.",
     .arguments = {{cvInt, true, L"effectID", L"ID of the effect which should be started"}},
     .returnValues = {{L"status", L"True if effect was started successfully, false otherwise."}},
     .examples = {{L"", kConstantExample}}},
    {.name = L"stopHapticEffect",
     .version = L"4.3",
     .description = L"Stop the specified haptic effect.",
     .arguments = {{cvInt, true, L"effectID", L"ID of the effect which should be stopped\n-1 to stop all effects"}},
     .returnValues = {{L"status", L"True if effect was stopped successfully, false otherwise."}},
     .examples = {{L"", L"stopHapticEffect(effectID)"}}},
    {.name = L"createHapticEffectConstant",
     .version = L"4.3",
     .description = L"Create an new haptic constant effect.",
     .arguments = {kConstantType, kLength, kDelay, kLevel, kAttackLength, kAttackLevel, kFadeLength, kFadeLevel,
                   kDirection, kDir0, kDir1, kDir2},
     .returnValues = {kEffectId},
     .examples = {{L"", kConstantExample}}},
    {.name = L"createHapticEffectPeriodic",
     .version = L"4.3",
     .description = L"Create an new haptic periodic effect.",
     .arguments = {kPeriodicType, kLength, kDelay, kPeriod, kMagnitude, kOffset, kPhase, kAttackLength, kAttackLevel,
                   kFadeLength, kFadeLevel, kPeriodicDirection, kDir0, kDir1, kDir2},
     .returnValues = {kEffectId},
     .examples = {{L"",
                   L"local effectID = createHapticEffectPeriodic('sawtoothup', 5000, -1, 500, 0x5000, -1, -1, "
                   L"1000, -1, 1000, -1, 'none')\nstartHapticEffect(effectID)"}}},
    {.name = L"createHapticEffectCondition",
     .version = L"4.3",
     .description = L"Create an new haptic condition effect.",
     .arguments = {kConditionType, kLength, kDelay, kRightSat, kLeftSat, kRightCoeff, kLeftCoeff, kDeadband, kCenter},
     .returnValues = {kEffectId},
     .examples = {{L"",
                   L"local effectID = createHapticEffectCondition('spring', 5000, -1, 0xFFFF, 0xFFFF, 0x2000, "
                   L"0x2000, -1, 0x1000)\nstartHapticEffect(effectID)"}}},
    {.name = L"createHapticEffectRamp",
     .version = L"4.3",
     .description = L"Create an new haptic ramp effect.",
     .arguments = {kRampType, kLength, kDelay, kStart, kEnd, kAttackLength, kAttackLevel, kFadeLength, kFadeLevel,
                   kDirection, kDir0, kDir1, kDir2},
     .returnValues = {kEffectId},
     .examples = {{L"",
                   L"local effectID = createHapticEffectRamp('ramp', 5000, -1, 0x1000, 0x6000, 1000, -1, 1000, "
                   L"-1, 'none')\nstartHapticEffect(effectID)"}}},
    {.name = L"createHapticEffectLeftRight",
     .version = L"4.3",
     .description = L"Create an new haptic Left/Right effect.",
     .arguments = {kLeftRightType, kLength, kLargeMagnitude, kSmallMagnitude},
     .returnValues = {kEffectId},
     .examples = {{L"",
                   L"local effectID = createHapticEffectLeftRight('leftright', 5000, 0x3000, 0xFFFF)\n"
                   L"startHapticEffect(effectID)"}}},
};

}  // namespace

// The table is private to this file and is reached through this span, which copies nothing and
// takes its length from the array.
std::span<const TCommandDoc> HapticCommandDocs() { return kHapticCommandDocs; }
