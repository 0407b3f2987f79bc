/*
 * Checks the logic that TSoundInterface itself holds, with the back end it drives replaced by a
 * mock. A test calls Play, StopMusic, SetVolumes or HandleSignal on the mock object, the base
 * class applies its rules, and the expectations catch the back-end calls that come out. The base
 * keeps state between calls (music path and id, volumes, sound off), so the order of calls within
 * a test matters. Most expectations sit on a strict mock, where a back-end call that nobody
 * announced fails the test.
 */
#include "sound/soundinterface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/stringarray.h"
#include "data/qelobjref.h"

namespace {

using testing::_;
using testing::Return;

// Play, StopMusic, SetVolumes and HandleSignal are left unmocked on purpose, since they are what
// is tested. A pure virtual method added to TSoundInterface needs an override here and in
// TQuietSound, or neither can be instantiated.
class MockBackEnd : public TSoundInterface {
public:
  MOCK_METHOD(void, SetMuted, (bool), (override));
  MOCK_METHOD(void, ResumeCategory, (TSoundCategory), (override));
  MOCK_METHOD(void, PauseCategory, (TSoundCategory), (override));
  MOCK_METHOD(void, ResumeSound, (int), (override));
  MOCK_METHOD(void, PauseSound, (int), (override));
  MOCK_METHOD(void, ResumeAll, (), (override));
  MOCK_METHOD(void, PauseAll, (), (override));
  MOCK_METHOD(void, StopAll, (), (override));
  MOCK_METHOD(void, StopSoundByPath, (const wxFileName&), (override));
  MOCK_METHOD(bool, StopSound, (int), (override));
  MOCK_METHOD(bool, TogglePause, (int), (override));
  MOCK_METHOD(int, GetSoundId, (const wxFileName&), (override));
  MOCK_METHOD(TString, GetSoundPath, (int), (override));
  MOCK_METHOD(bool, SetSoundPropertiesByPath, (const wxFileName&, int, int, int, bool, int), (override));
  MOCK_METHOD(bool, SetSoundProperties, (int, int, int, int, bool, int), (override));
  MOCK_METHOD(bool, IsPlayingByPath, (const wxFileName&), (override));
  MOCK_METHOD(bool, IsPlaying, (int), (override));
  MOCK_METHOD(bool, IsPaused, (int), (override));
  MOCK_METHOD(int, GetVolumeOf, (int), (override));
  MOCK_METHOD(int, GetBalanceOf, (int), (override));
  MOCK_METHOD(int, GetPositionOf, (int), (override));
  MOCK_METHOD(int, GetLengthOf, (int), (override));
  MOCK_METHOD(float, GetLevelOf, (int), (override));
  MOCK_METHOD(bool, GetLoopOf, (int), (override));
  MOCK_METHOD(void, StartBus, (const TQelObjRef&, int, int), (override));
  MOCK_METHOD(void, StopBus, (const TQelObjRef&, int, int), (override));
  MOCK_METHOD(void, SetSceneBuses, (const std::vector<TQelObjRef>&), (override));
  MOCK_METHOD(void, UpdateEngine, (), (override));
  MOCK_METHOD(void, SetGame, (TQuenvaline*), (override));
  MOCK_METHOD(void, RebindMixers, (), (override));
  MOCK_METHOD(void, FadeTo, (int, int, int, bool), (override));
  MOCK_METHOD(void, FadeAllSounds, (int, int), (override));
  MOCK_METHOD(void, ListLoadedSounds, (wxArrayString&), (override));
  MOCK_METHOD(void, Update, (), (override));
  MOCK_METHOD(bool, IsDeviceOpen, (), (override));
  MOCK_METHOD(int, PlayFile,
              (const wxFileName&, const TQelObjRef&, int, int, bool, bool, int, TSoundCategory, int), (override));
  MOCK_METHOD(void, ApplyVolumes, (int, int, int, int, int), (override));
};

using StrictBackEnd = testing::StrictMock<MockBackEnd>;

// Fixes the arguments a test doesn't vary to distinct values (-6, 20, 250), so that a mix-up on
// the way to PlayFile shows.
int PlayAs(TSoundInterface& sound, const wchar_t* path, TSoundCategory category, bool loop = false, int fadeMs = 500) {
  return sound.Play(wxFileName(path), TQelObjRef(), -6, 20, loop, category, fadeMs, 250);
}

// No expectation is set, so the getters must answer from the object's own fields: a call to the
// back end would fail the strict mock.
TEST(SoundInterface, StartsWithFullLevelsAndNoMusic) {
  StrictBackEnd sound;
  EXPECT_FALSE(sound.IsSoundOff());
  EXPECT_FALSE(sound.IsMuted());
  EXPECT_EQ(sound.GetMusicId(), -1);
  EXPECT_FALSE(sound.GetMusicPath().IsSet());
  for (int level : {sound.GetMusicVolume(), sound.GetSoundVolume(), sound.GetSpeechVolume(), sound.GetMovieVolume(),
                    sound.GetGlobalVolume()})
    EXPECT_EQ(level, 100);
}

// Each category reaches the back end with its own keep, fade and loop rules.
TEST(SoundInterface, PlayPassesEachCategoryItsRules) {
  // loop is what the caller asks for; expectedLoop, keep and fadeMs are what PlayFile must
  // receive.
  struct Case {
    const char* name;
    TSoundCategory category;
    bool loop;
    bool expectedLoop;
    bool keep;
    int fadeMs;
  };
  // PlayAs asks for a fade of 500 ms in every case. Only music keeps it; the others reach the back
  // end with 0. Music is also asked not to loop and loops all the same.
  const Case cases[] = {
      {"speech starts at full level at once", SoundCategorySpeech, false, false, false, 0},
      {"sound", SoundCategorySound, true, true, false, 0},
      {"walk sounds are kept", SoundCategoryWalk, true, true, true, 0},
      {"other categories play as given", static_cast<TSoundCategory>(9), false, false, false, 0},
      {"music always loops and fades in", SoundCategoryMusic, false, true, false, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so that the remembered music doesn't carry over; its
    // expectations are checked when it goes out of scope.
    StrictBackEnd sound;
    EXPECT_CALL(sound, PlayFile(wxFileName(L"a.ogg#s#-01#00001#"), _, -6, 20, c.expectedLoop, c.keep, c.fadeMs,
                                c.category, 250))
        .WillOnce(Return(12));
    EXPECT_EQ(PlayAs(sound, L"a.ogg#s#-01#00001#", c.category, c.loop), 12);
  }
}

TEST(SoundInterface, SoundOffStartsNothing) {
  // With no PlayFile expected, the strict mock proves that -1 comes from the switch and not from a
  // back end that failed.
  StrictBackEnd sound;
  sound.SetSoundOff(true);
  for (TSoundCategory category : {SoundCategoryMusic, SoundCategorySound, SoundCategorySpeech, SoundCategoryWalk})
    EXPECT_EQ(PlayAs(sound, L"a.ogg", category), -1);
}

TEST(SoundInterface, MusicSwitchesOnlyToAnotherFile) {
  StrictBackEnd sound;
  testing::InSequence order;
  EXPECT_EQ(PlayAs(sound, L"", SoundCategoryMusic), -1);  // no music yet, and none asked for

  EXPECT_CALL(sound, PlayFile(wxFileName(L"hall.ogg#m#1"), _, _, _, true, false, 500, SoundCategoryMusic, 250))
      .WillOnce(Return(3));
  EXPECT_EQ(PlayAs(sound, L"hall.ogg#m#1", SoundCategoryMusic), 3);
  // Differing only from the member suffix on counts as the same music.
  EXPECT_EQ(PlayAs(sound, L"hall.ogg#m#2", SoundCategoryMusic), -1);
  // The refused request leaves the remembered path alone: it is still #m#1, not #m#2.
  EXPECT_EQ(sound.GetMusicPath(), wxFileName(L"hall.ogg#m#1"));

  // The old music, id 3, is faded out over the new music's fade time of 800 ms, and the sequence
  // demands that this comes before the new file starts.
  EXPECT_CALL(sound, FadeTo(3, 800, -100, false));
  EXPECT_CALL(sound, PlayFile(wxFileName(L"cave.ogg"), _, _, _, true, false, 800, SoundCategoryMusic, 250))
      .WillOnce(Return(-1));
  EXPECT_EQ(PlayAs(sound, L"cave.ogg", SoundCategoryMusic, false, 800), -1);
  // The failed start replaces id 3 by -1, but cave.ogg stays the remembered path. That is why the
  // next request for it returns -1 without reaching the back end.
  EXPECT_EQ(sound.GetMusicId(), -1);
  // The failed file is not retried; another one plays without fading the failed id.
  EXPECT_EQ(PlayAs(sound, L"cave.ogg", SoundCategoryMusic), -1);
  EXPECT_CALL(sound, PlayFile(wxFileName(L"hall.ogg"), _, _, _, true, false, 500, SoundCategoryMusic, 250))
      .WillOnce(Return(5));
  EXPECT_EQ(PlayAs(sound, L"hall.ogg", SoundCategoryMusic), 5);
}

TEST(SoundInterface, StopMusicFadesOrStopsAndForgetsThePath) {
  for (bool fade : {true, false}) {
    SCOPED_TRACE(fade);
    StrictBackEnd sound;
    EXPECT_CALL(sound, PlayFile(_, _, _, _, _, _, _, _, _)).WillRepeatedly(Return(4));
    PlayAs(sound, L"hall.ogg", SoundCategoryMusic);
    if (fade) {
      // A fading stop asks the back end for the id by path, then fades it to -100 over 1000 ms.
      // The hard stop below needs no id.
      EXPECT_CALL(sound, GetSoundId(wxFileName(L"hall.ogg"))).WillOnce(Return(4));
      EXPECT_CALL(sound, FadeTo(4, 1000, -100, false));
    } else {
      EXPECT_CALL(sound, StopSoundByPath(wxFileName(L"hall.ogg")));
    }
    sound.StopMusic(fade);
    EXPECT_FALSE(sound.GetMusicPath().IsSet());
    // Only the path is forgotten. The id stays 4 even after a hard stop, so the next music fades 4
    // first, as expected further down.
    EXPECT_EQ(sound.GetMusicId(), 4);
    // The expectations above are used up by the first stop, so another lookup, fade or stop here
    // would fail.
    sound.StopMusic(fade);  // nothing left to stop
    // The same music may start again.
    EXPECT_CALL(sound, FadeTo(4, 500, -100, false));
    // With hall.ogg still remembered this would return -1; the cleared path makes it count as new
    // music.
    EXPECT_EQ(PlayAs(sound, L"hall.ogg", SoundCategoryMusic), 4);
  }
}

TEST(SoundInterface, SetVolumesStoresOnlyLevelsInRange) {
  StrictBackEnd sound;
  // The back end gets all five values as given, even -1 and 200. The base class drops those two
  // from its own copies, which stay at 100, and takes both ends of the range, 0 and 100.
  EXPECT_CALL(sound, ApplyVolumes(50, -1, 200, 100, 0));
  sound.SetVolumes(50, -1, 200, 100, 0);
  EXPECT_EQ(sound.GetMusicVolume(), 50);
  EXPECT_EQ(sound.GetSoundVolume(), 100);
  EXPECT_EQ(sound.GetSpeechVolume(), 100);
  EXPECT_EQ(sound.GetMovieVolume(), 100);
  EXPECT_EQ(sound.GetGlobalVolume(), 0);
}

TEST(SoundInterface, SignalsAnswerFromSettingsAndBackEnd) {
  // A nice mock lets the queries in the table go unannounced and answers those without an ON_CALL
  // with false or 0.
  testing::NiceMock<MockBackEnd> sound;
  EXPECT_CALL(sound, ApplyVolumes(_, _, _, _, _));
  // Five different levels, so that a signal answering with the wrong volume is noticed.
  sound.SetVolumes(10, 20, 30, 40, 50);
  sound.SetSoundOff(true);
  ON_CALL(sound, IsPlayingByPath(wxFileName(L"talk.ogg"))).WillByDefault(Return(true));
  ON_CALL(sound, IsDeviceOpen()).WillByDefault(Return(true));
  struct Case {
    // An answered query echoes its code and puts the result in value1; a code without an answer
    // gives code 0 and value -1. The table probes 4095 and 4115, just outside the answered 4096 to
    // 4114, and the gaps 4105 and 4113 between them.
    int32_t code;
    int32_t answerCode;
    int32_t answerValue;
  };
  const Case cases[] = {
      {kSignalIsPlaying, 4096, 1},       {SoundSignalGetMuted, 4097, 0},        {kSignalIsSoundOff, 4099, 1},
      {SoundSignalGetMusicVolume, 4100, 10}, {SoundSignalGetSpeechVolume, 4101, 30}, {SoundSignalGetMovieVolume, 4102, 40},
      {SoundSignalGetGlobalVolume, 4103, 50}, {kSignalIsOutputOpen, 4114, 1},    {4105, 0, -1},
      {4113, 0, -1},                          {4095, 0, -1},                          {4115, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TSignalMessage message, answer;
    message.code = c.code;
    message.path = L"talk.ogg";
    // A value no case expects, so that an answer left untouched can't pass for the 0 of an unknown
    // code.
    answer.code = 77;
    sound.HandleSignal(message, answer);
    EXPECT_EQ(answer.code, c.answerCode);
    EXPECT_EQ(answer.value1, c.answerValue);
  }
}

TEST(SoundInterface, SignalsThatAct) {
  StrictBackEnd sound;
  TSignalMessage message = SignalPlay(L"talk.ogg", 100, -30, true, SoundCategorySpeech, nullptr);
  TSignalMessage answer;
  EXPECT_CALL(sound, PlayFile(wxFileName(L"talk.ogg"), _, 100, -30, true, false, 0, SoundCategorySpeech, 0))
      .WillOnce(Return(9));
  sound.HandleSignal(message, answer);
  // A play signal is answered with the code of the playing query, and value1 carries the new
  // sound's id.
  EXPECT_EQ(answer.code, kSignalIsPlaying);
  EXPECT_EQ(answer.value1, 9);

  message = TSignalMessage();
  message.code = SoundSignalSetMuted;
  // Any value but 0 means muted: 2 must arrive as true.
  message.value1 = 2;
  EXPECT_CALL(sound, SetMuted(true));
  sound.HandleSignal(message, answer);
  // The answer object is reused and still held kSignalIsPlaying, so the 0 shows that the signal
  // reset it.
  EXPECT_EQ(answer.code, 0);

  message = SignalStop(L"talk.ogg");
  EXPECT_CALL(sound, StopSoundByPath(wxFileName(L"talk.ogg")));
  sound.HandleSignal(message, answer);

  message.code = SoundSignalUpdate;
  {
    testing::InSequence order;
    // The device is asked after the update, so the answer tells its state as the update left it.
    EXPECT_CALL(sound, Update());
    EXPECT_CALL(sound, IsDeviceOpen()).WillOnce(Return(false));
  }
  sound.HandleSignal(message, answer);
  EXPECT_EQ(answer.code, kSignalIsOutputOpen);
  EXPECT_EQ(answer.value1, 0);
}

}  // namespace
