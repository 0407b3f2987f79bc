// The sound commands against a recording sound interface: levels in dB, flags, the category
// volumes and the property queries.
#include <gtest/gtest.h>

#include <climits>

#include "commands/player/sound_commands.h"
#include "tests/commands/player/player_fixture.h"

namespace {

using playertest::PlayerFixture;

TEST(SoundCommands, VolumesInPercentBecomeLevelsInDecibels) {
  const std::pair<int32_t, int32_t> cases[] = {{100, 0}, {50, -6}, {10, -20}, {1, -40}, {0, INT32_MIN},
                                               {-5, INT32_MIN}, {INT32_MIN, INT32_MIN}};
  for (const auto& [percent, db] : cases) EXPECT_EQ(VolumePercentToDb(percent), db) << percent;
}

TEST(SoundCommands, StartSoundTakesItsFlagsByLongAndShortName) {
  PlayerFixture player;
  struct Case {
    const char* call;
    const char* played;
  };
  const Case cases[] = {
      {"startSound('qelpath:sounds/a.ogg')", "PlayFile sounds/a.ogg 0 0 0 1 0"},
      {"startSound('qelpath:sounds/a.ogg', {flags=1, volume=50, balance=-10, loop=true, offset=1500})",
       "PlayFile sounds/a.ogg -6 -10 1 1 1500"},
      {"startSound('sounds/a.ogg', {flags=1, vol=10, bal=40, lop=true, ofs=20})",
       "PlayFile sounds/a.ogg -20 40 1 1 20"},
      {"startSound('sounds/a.ogg', {flags=1, volume=0})",
       "PlayFile sounds/a.ogg -2147483648 0 0 1 0"},
  };
  for (const Case& c : cases) {
    player.control.sound.calls.clear();
    EXPECT_EQ(player.Eval("return " + std::string(c.call)), "7") << c.call;
    EXPECT_EQ(player.control.sound.calls, std::vector<std::string>{c.played}) << c.call;
  }
}

TEST(SoundCommands, SetVolumeTouchesOneCategoryAndGetVolumeReadsIt) {
  PlayerFixture player;
  EXPECT_EQ(player.Eval("setVolume(eSpeechVolume, 30) return getVolume(eSpeechVolume)"), "30");
  EXPECT_EQ(player.control.sound.calls, std::vector<std::string>{"ApplyVolumes -1 -1 30 -1 -1"});
  EXPECT_EQ(player.Eval("return getVolume(eMusicVolume) .. getVolume(eGlobalVolume)"), "100100");
  EXPECT_EQ(player.Eval("return select('#', setVolume(eMusicVolume, 0))"), "0");
  EXPECT_EQ(player.Eval("setVolume(eMusicVolume, 100) return getVolume(eMusicVolume)"), "100");
}

TEST(SoundCommands, SetSoundPropertyResetsTheVolumeAndKeepsTheLoop) {
  PlayerFixture player;
  player.control.sound.loops[7] = true;
  EXPECT_EQ(player.Eval("return setSoundProperty(7, {flags=1, balance=20})"), "true");
  EXPECT_EQ(player.Eval("return setSoundProperty(7, {flags=1, volume=50, loop=false, offset=1500})"), "true");
  EXPECT_EQ(player.Eval("return setSoundProperty(8, {flags=1, lop=true})"), "false");
  EXPECT_EQ(player.Eval("return setSoundProperty(-1)"), "false");
  EXPECT_EQ(player.control.sound.calls,
            (std::vector<std::string>{"SetSoundProperties 7 0 20 1 1 0", "SetSoundProperties 7 -6 0 1 0 1500",
                                      "SetSoundProperties 8 0 0 1 1 0"}));
}

TEST(SoundCommands, PropertiesAnswerByKindAndTheNoneIdIsTheIntMinusOne) {
  PlayerFixture player;
  const std::pair<const char*, const char*> cases[] = {
      {"getSoundProperty(-1, 'playing')", "-1"}, {"getSoundProperty(-1, 'balance')", "-1"},
      {"getSoundProperty(7, 'playing')", "true"}, {"getSoundProperty(8, 'playing')", "false"},
      {"getSoundProperty(7, 'balance')", "40"},  {"getSoundProperty(7, 'volume')", "-1"},
      {"getSoundProperty(7, 'loop')", "false"},  {"getSoundProperty(7, 'paused')", "false"},
      {"stopSound(7)", "true"},                  {"stopSound(-1)", "false"},
      {"toggleSoundPause(7)", "true"},           {"toggleSoundPause(-1)", "false"},
      {"getSoundId('qelpath:a/b.ogg')", "7"},
  };
  for (const auto& [call, answer] : cases) EXPECT_EQ(player.Eval(std::string("return ") + call), answer) << call;
  EXPECT_EQ(player.control.sound.calls,
            (std::vector<std::string>{"StopSound 7", "TogglePause 7", "GetSoundId a/b.ogg"}));
}

TEST(SoundCommands, BadValuesFailWithTheirMessage) {
  PlayerFixture player;
  const std::pair<const char*, const char*> cases[] = {
      {"getVolume(5)", "Invalid sound type 5."},
      {"getVolume(-1)", "Invalid sound type -1."},
      {"setVolume(7, 200)", "Invalid sound type 7."},
      {"setVolume(eMusicVolume, 101)", "Invalid volume 101. Volume must be between 0 and 100."},
      {"setVolume(eMusicVolume, -1)", "Invalid volume -1. Volume must be between 0 and 100."},
      {"getSoundProperty(7, 'Volume')", "Unsupported property 'Volume'."},
  };
  for (const auto& [call, message] : cases) {
    testsupport::TLogCapture log;
    const std::string result = player.Eval(call);
    EXPECT_NE(result.find("Failed to execute command"), std::string::npos) << call << ": " << result;
    EXPECT_TRUE(luatest::Logged(log, message)) << call << ": " << log.Bytes();
  }
  // The syntax makes the path mandatory: only a command run without a parse meets it unset.
  testsupport::TLogCapture log;
  CmdStartSound start;
  EXPECT_FALSE(start.Execute());
  EXPECT_TRUE(luatest::Logged(log, "startSound without sounditem")) << log.Bytes();
  EXPECT_EQ(player.Eval("return 'the script goes on'"), "the script goes on");
  EXPECT_TRUE(player.control.sound.calls.empty());
}

}  // namespace
