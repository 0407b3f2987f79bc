// The back end's rules on the null device: routing to mixers, reuse of kept sounds, offsets,
// fades, scene buses, levels, mute, a second game, the listing and files that do not play.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "base/stringarray.h"
#include "sound/engine/audiomixer.h"
#include "tests/sound/backend/backend_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_paths.h"

namespace {

using soundengine::AudioMixer;

class SoundBackend : public backendtest::Backend {};

// An object that is a mixer wins, and a speaker uses its own bus before the game's speech bus.
// Without an object the category decides, though a plain sound goes to the game's default sound
// bus first. A bus without a mixer falls back to the mixer of the category, here effects, and not
// to that default bus. The mixers of the categories are told by their names, such as eMusicVolume.
TEST_F(SoundBackend, MixerForRoutesByObjectAndCategory) {
  TQelObjRef game = db.GetGameObjectRef();
  const TQelObjRef music = Mixer(game, "eMusicVolume"), effects = Mixer(game, "eSoundVolume");
  const TQelObjRef speech = Mixer(game, "eSpeechVolume"), voices = Mixer(speech, "Voices");
  const TQelObjRef ambience = Mixer(game, "Ambience");
  const TQelObjRef plainBus = Bus(game, fGameAudioMixLinks, "Not a mixer", 0);
  game.SetLink(fGameDefaultSoundBus, ambience, false);
  game.SetLink(fGameDefaultSpeechBus, voices, false);
  const TQelObjRef hero = db.CreateObject(eCharacters, game, fGameCharacterLinks, false);
  TQelObjRef gardener = db.CreateObject(eCharacters, game, fGameCharacterLinks, false);
  gardener.SetLink(fCharacterAudioBus, ambience, false);
  EXPECT_EQ(Sound().MixerFor(TQelObjRef(), SoundCategoryMusic), nullptr) << "no game yet";
  Sound().SetGame(&db);
  // With -1 for no mixer, a missing one can be compared like an id and is not dereferenced.
  auto id = [&](AudioMixer* mixer) { return mixer ? mixer->objectId : -1; };
  const struct {
    const char* name;
    TQelObjRef object;
    int category;
    TQelObjRef expected;  // null for no mixer
  } cases[] = {
      {"music without a bus", TQelObjRef(), SoundCategoryMusic, music},
      {"sound to the game's sound bus", TQelObjRef(), SoundCategorySound, ambience},
      {"walk without a bus", TQelObjRef(), SoundCategoryWalk, effects},
      {"speech without a speaker", TQelObjRef(), SoundCategorySpeech, speech},
      {"an unknown category", TQelObjRef(), 7, TQelObjRef()},
      {"a speaker without a bus: the game's speech bus", hero, SoundCategorySpeech, voices},
      {"a speaker's own bus", gardener, SoundCategorySpeech, ambience},
      {"a mixer object itself", voices, SoundCategorySound, voices},
      {"a bus that no mixer stands for", plainBus, SoundCategorySound, effects},
  };
  for (const auto& c : cases)
    EXPECT_EQ(id(Sound().MixerFor(c.object, c.category)), c.expected.IsNull() ? -1 : c.expected.GetKey().objectId)
        << c.name;
}

// A kept item outlives both its end and a StopSound, and a later PlayFile of the same path takes
// it up again under its old id. Only a new item uses up an id, so the third call gets first + 1.
TEST_F(SoundBackend, AKeptSoundIsReusedWithItsIdAndPlaysAgainFromTheStart) {
  const std::string steps = Tone("steps.wav", 0.05);
  const int first = Sound().PlayFile(wxFileName(FromUTF8(steps)), TQelObjRef(), 0, 0, false, true, 0,
                                     SoundCategoryWalk, 0);
  ASSERT_GE(first, 0);
  SleepMs(300);  // it plays out; a kept item is not removed
  EXPECT_TRUE(Sound().StopSound(first));
  EXPECT_FALSE(Sound().IsPlaying(first)) << "lookups skip a stopped item";
  ASSERT_NE(Item(first), nullptr);
  EXPECT_TRUE(Item(first)->stopped);
  // One rule for paths: reuse ignores case as the lookups do.
  TString upper = FromUTF8(steps);
  // The last nine characters are the file name. Where file names are case-sensitive no such file
  // exists, so the old id can only come from the item already loaded.
  upper.replace(upper.size() - 9, 9, L"STEPS.WAV");
  EXPECT_EQ(Sound().PlayFile(wxFileName(upper), TQelObjRef(), 0, 0, false, true, 0, SoundCategoryWalk, 0), first);
  EXPECT_TRUE(Sound().IsPlaying(first)) << "rewound, it plays once more";
  const int next = Sound().PlayFile(wxFileName(FromUTF8(Tone("other.wav", 0.05))), TQelObjRef(), 0, 0, false, false,
                                    0, SoundCategorySound, 0);
  EXPECT_EQ(next, first + 1) << "reuse leaves the counter";
}

TEST_F(SoundBackend, AnOffsetSeeksBeforeTheSoundStarts) {
  const std::string long_ = Tone("long.wav", 3);
  const int id = Sound().PlayFile(wxFileName(FromUTF8(long_)), TQelObjRef(), 0, 0, false, false, 0,
                                  SoundCategorySound, 1500);
  ASSERT_GE(id, 0);
  // Eight blocks of 1024 frames (186 ms) are decoded ahead of what is heard.
  EXPECT_GE(Sound().GetPositionOf(id), 1500);
  // 1500 ms plus the 186 ms decoded ahead make 1686, so the bound leaves only a little for the
  // time that passes before this call.
  EXPECT_LE(Sound().GetPositionOf(id), 1700);
  EXPECT_EQ(Sound().GetLengthOf(id), 3000);
}

// The volume is in percent: -6 dB is 100 * 10^(-6/20) = 50.1 and -50 dB is 0.316. A baked fade
// moves its target into the volume and returns fadeFactor to 1; an unbaked one leaves the volume
// at the starting level. A target of -100 dB removes the item, baked or not.
TEST_F(SoundBackend, FadesWithAndWithoutBake) {
  const wxFileName path(FromUTF8(Tone("fade.wav", 3)));
  const struct {
    const char* name;
    int startDb, targetDb;
    bool bake;
    bool stays;
    float volume;  // percent, when it stays
  } cases[] = {
      {"baked to -6 dB", 0, -6, true, true, 50.1f},
      {"baked up from -20 dB", -20, -6, true, true, 50.1f},
      {"baked from a sound too quiet for a whole percent", -60, -50, true, true, 0.316f},
      {"to -100 dB, removed", 0, -100, false, false, 0},
      {"baked to -100 dB, removed", -6, -100, true, false, 0},
      {"unbaked to -6 dB keeps its own level", -6, -6, false, true, 50.1f},
  };
  for (const auto& c : cases) {
    const int id = Sound().PlayFile(path, TQelObjRef(), c.startDb, 0, true, false, 0, SoundCategorySound, 0);
    ASSERT_GE(id, 0) << c.name;
    Sound().FadeTo(id, 0, c.targetDb, c.bake);  // a fade of 0 ms ends at the next update
    Sound().Update();
    TFFMPEGSoundItem* item = Item(id);
    ASSERT_EQ(item != nullptr, c.stays) << c.name;
    if (!item) continue;
    EXPECT_NEAR(item->volume, c.volume, c.volume * 0.01f) << c.name;
    EXPECT_FALSE(item->fading) << c.name;
    // At -60 dB the volume is 0.1 percent, which would be 0 if rounded to a whole percent, and a
    // factor got by dividing by that would not be finite.
    EXPECT_TRUE(std::isfinite(item->fadeFactor)) << c.name;
    if (c.bake) {
      EXPECT_EQ(item->fadeFactor, 1.0f) << c.name;
    }
    // The tone loops, so it would go on playing into the next case.
    Sound().StopSound(id);
  }
}

TEST_F(SoundBackend, AFadeRunsFromTheLevelTheSoundHas) {
  const int id = Sound().PlayFile(wxFileName(FromUTF8(Tone("music.wav", 3))), TQelObjRef(), -6, 0, true, false, 0,
                                  SoundCategoryMusic, 0);
  Sound().Update();  // the frame clock starts here
  // Hardly any of the 60 s has passed at the next update, so the factor shows where the fade
  // begins. The sound's -6 dB already sits in its volume; a factor that also began at 0.5 would
  // bring it down to 0.25 at once.
  Sound().FadeTo(id, 60000, -100, false);
  Sound().Update();
  ASSERT_NE(Item(id), nullptr);
  EXPECT_NEAR(Item(id)->fadeFactor, 1.0f, 0.05f) << "no jump to the square of its level (0.5)";
  Sound().FadeAllSounds(60000, 0);
  EXPECT_EQ(Item(id)->fadeDuration, 60000) << "music is left to its own fade";
}

TEST_F(SoundBackend, SceneBusesKeepThePlayingOnesAndFadeTheRest) {
  const TQelObjRef game = db.GetGameObjectRef();
  const std::string settings = "[{'type':'sound','src':'" + Tone("bus.wav", 5) + "'}]";
  const TQelObjRef a = Bus(game, fGameAudioMixLinks, "a", 0, settings.c_str());
  const TQelObjRef b = Bus(game, fGameAudioMixLinks, "b", 0, settings.c_str());
  const TQelObjRef c = Bus(game, fGameAudioMixLinks, "c", 0, settings.c_str());
  Sound().SetGame(&db);
  // Writes each voice as name, sign and fade time in list order, with a minus for fading out. The
  // audio thread works on the same list, so it is read under the lock.
  auto fades = [&] {
    std::string text;
    TBusVoices& voices = GetBusVoices();
    TRankedLocker lock(voices.mutex);
    for (const auto& voice : voices.voices)
      text += voice->busObject.GetName().CStr() + std::string(voice->fadingOut ? "-" : "+") +
              std::to_string(voice->fadeDuration) + " ";
    return text;
  };
  Sound().SetSceneBuses({a, b});
  EXPECT_EQ(fades(), "a+400 b+400 ");
  // The bus a leaves the set and fades out, b stays as it is and c joins at the end. Voices that
  // fade out remain listed, which is why StartBus for a changes nothing further down: its time
  // stays 400 and does not become 100.
  Sound().SetSceneBuses({b, c});
  EXPECT_EQ(fades(), "a-400 b+400 c+400 ");
  Sound().SetSceneBuses({b, c});
  EXPECT_EQ(fades(), "a-400 b+400 c+400 ") << "the buses already playing change nothing";
  Sound().SetSceneBuses({});
  EXPECT_EQ(fades(), "a-400 b-400 c-400 ");
  Sound().StartBus(a, 0, 100);
  EXPECT_EQ(fades(), "a-400 b-400 c-400 ") << "a voice runs for it already";

  Sound().SetSoundOff(true);
  // This bus has no voice yet, so its absence from the list shows that neither SetSceneBuses nor
  // StartBus starts one while sound is off.
  const TQelObjRef d = Bus(game, fGameAudioMixLinks, "d", 0, settings.c_str());
  Sound().SetSceneBuses({a, b, c, d});
  Sound().StartBus(d, 0, 100);
  EXPECT_EQ(fades(), "a-400 b-400 c-400 ") << "with sound off no bus starts";
  Sound().SetSoundOff(false);
}

// Unchanged (-1) at first keeps the full level the device started with.
TEST_F(SoundBackend, TheGlobalLevelActsOnTheListenerWithinItsRange) {
  // The rows depend on their order, since -1 keeps the level of the row before. Other values are
  // limited to 0 to 100: 200 becomes 100 and -5 becomes 0, which the -1 after it then keeps.
  const struct {
    int global;
    float listener;
  } cases[] = {{-1, 100}, {50, 50}, {-1, 50}, {100, 100}, {200, 100}, {-5, 0}, {-1, 0}, {30, 30}};
  for (const auto& c : cases) {
    Sound().ApplyVolumes(-1, -1, -1, -1, c.global);
    EXPECT_EQ(Sound().GetListenerLevel(), c.listener) << c.global;
    // Without a device there is no gain to ask OpenAL for, but the stored level has been checked
    // all the same.
    if (!Sound().IsDeviceOpen()) continue;
    ALfloat gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, c.listener * 0.01f) << c.global;
  }
  Sound().SetMuted(true);
  // A level set while muted is still stored; the mute does not hide it from GetListenerLevel.
  Sound().ApplyVolumes(-1, -1, -1, -1, 80);
  EXPECT_EQ(Sound().GetListenerLevel(), 80);
  Sound().SetMuted(false);
}

TEST_F(SoundBackend, CategoryLevelsDriveTheirMixers) {
  const TQelObjRef game = db.GetGameObjectRef();
  Mixer(game, "eMusicVolume");
  Mixer(game, "eSoundVolume");
  Mixer(Mixer(game, "Voices"), "eSpeechVolume");
  Sound().SetGame(&db);
  Sound().SetVolumes(50, 0, 100, -1, -1);
  Sound().Update();
  ASSERT_NE(Sound().GetSpeechMixer(), nullptr) << "found below another mixer";
  // A mixer's volume is ten times the natural logarithm of the level: 50 percent gives 10 * ln 0.5
  // = -6.93, 100 gives 0, and 0 gives minus infinity with a gain of exactly 0.
  EXPECT_NEAR(Sound().GetMusicMixer()->volume, 10 * std::log(0.5), 1e-4);
  EXPECT_TRUE(std::isinf(Sound().GetSoundMixer()->volume) && Sound().GetSoundMixer()->volume < 0);
  EXPECT_EQ(Sound().GetSoundMixer()->gain, 0.0f) << "0 is silence";
  EXPECT_EQ(Sound().GetSpeechMixer()->volume, 0.0f);
}

TEST_F(SoundBackend, ASecondGameReplacesTheMixersOfTheFirst) {
  const TQelObjRef game = db.GetGameObjectRef();
  Mixer(game, "eMusicVolume");
  Mixer(game, "eSoundVolume");
  Sound().SetGame(&db);
  const int id = Sound().PlayFile(wxFileName(FromUTF8(Tone("a.wav", 3))), TQelObjRef(), 0, 0, true, false, 0,
                                  SoundCategorySound, 0);
  ASSERT_NE(Item(id)->mixer, nullptr);
  // Setting a game replaces the mixers even when the database is the same. The item and its voice
  // each refer to a mixer, so both have to be moved to the new one, and both are checked.
  Sound().SetGame(&db);
  EXPECT_EQ(Item(id)->mixer, Sound().GetSoundMixer()) << "moved to the new mixer";
  EXPECT_EQ(Item(id)->voice->GetMixer(), Sound().GetSoundMixer());
  Sound().Update();  // a mixer of the first game would be read here after it was freed
  Sound().SetGame(nullptr);
  // Without a game the item stays loaded but has no mixer to point to.
  EXPECT_EQ(Item(id)->mixer, nullptr);
}

// Muting brings the voices to 0 without losing the level each sound was started with: afterwards
// the first returns to 0.501, its -6 dB, and the one started while muted comes up at 1.
TEST_F(SoundBackend, MuteReachesEveryItemAndBusVoiceAtOnce) {
  const std::string tone = Tone("a.wav", 3);
  const TQelObjRef bus = Bus(db.GetGameObjectRef(), fGameAudioMixLinks, "bus", 0,
                             ("[{'type':'sound','src':'" + tone + "'}]").c_str());
  const int before = Sound().PlayFile(wxFileName(FromUTF8(tone)), TQelObjRef(), -6, 0, true, false, 0,
                                      SoundCategorySound, 0);
  Sound().SetMuted(true);
  const int during = Sound().PlayFile(wxFileName(FromUTF8(tone)), TQelObjRef(), 0, 0, true, false, 0,
                                      SoundCategorySound, 0);
  Sound().StartBus(bus, 0, 0);
  Sound().Update();
  // The checked at(0) throws when no bus voice was started, so the test fails instead of reading
  // past the list.
  auto busVolume = [] {
    TBusVoices& voices = GetBusVoices();
    TRankedLocker lock(voices.mutex);
    return voices.voices.at(0)->volume;
  };
  EXPECT_EQ(Item(before)->voice->volume, 0.0f);
  EXPECT_EQ(Item(during)->voice->volume, 0.0f) << "started while muted";
  EXPECT_EQ(busVolume(), 0.0f);
  Sound().SetMuted(false);
  EXPECT_NEAR(Item(before)->voice->volume, 0.501f, 0.001f);
  EXPECT_EQ(Item(during)->voice->volume, 1.0f);
  EXPECT_EQ(busVolume(), 1.0f);
}

// IsPaused and IsPlaying are asked separately, since a paused item must answer yes to one and no
// to the other. The bus voice is not looked up by a sound id; its state is read from the shared
// list.
TEST_F(SoundBackend, PauseAllHoldsItemsAndBusVoicesAndResumeAllGoesOn) {
  const std::string tone = Tone("a.wav", 3);
  const TQelObjRef bus = Bus(db.GetGameObjectRef(), fGameAudioMixLinks, "bus", 0,
                             ("[{'type':'sound','src':'" + tone + "'}]").c_str());
  const int id = Sound().PlayFile(wxFileName(FromUTF8(tone)), TQelObjRef(), 0, 0, true, false, 0,
                                  SoundCategorySound, 0);
  Sound().StartBus(bus, 0, 0);
  auto busState = [] {
    TBusVoices& voices = GetBusVoices();
    TRankedLocker lock(voices.mutex);
    return voices.voices.at(0)->state;
  };
  Sound().PauseAll();
  EXPECT_TRUE(Sound().IsPaused(id));
  EXPECT_FALSE(Sound().IsPlaying(id));
  EXPECT_EQ(busState(), soundengine::AudioVoice::kPaused);
  Sound().ResumeAll();
  EXPECT_FALSE(Sound().IsPaused(id));
  EXPECT_TRUE(Sound().IsPlaying(id));
  EXPECT_EQ(busState(), soundengine::AudioVoice::kPlaying);
}

TEST_F(SoundBackend, TheLoadedSoundsListing) {
  wxArrayString empty;
  Sound().ListLoadedSounds(empty);
  EXPECT_EQ(empty, wxArrayString{L"No Loaded Sounds"});
  const std::string walk = Tone("walk.wav", 3), talk = Tone("talk.wav", 3);
  const int kept = Sound().PlayFile(wxFileName(FromUTF8(walk)), TQelObjRef(), 0, 100, true, true, 0,
                                    SoundCategoryWalk, 0);
  const int paused = Sound().PlayFile(wxFileName(FromUTF8(talk)), TQelObjRef(), -6, -45, false, false, 0,
                                      SoundCategorySpeech, 0);
  // It was started as a kept sound, so it stays in the listing after the stop.
  Sound().StopSound(kept);
  Sound().PauseSound(paused);
  wxArrayString lines;
  Sound().ListLoadedSounds(lines);
  std::string text;
  for (const TString& line : lines) text += ToUTF8(line) + "\n";
  // The temporary directory is replaced by a fixed word so that the text can match the golden
  // file. The loop ends because the replacement does not contain the directory it searches for.
  for (size_t at; (at = text.find(dir.File(""))) != std::string::npos;) text.replace(at, dir.File("").size(), "<dir>/");
  std::ifstream golden(testsupport::SourceDir() + "/tests/sound/backend/golden/loaded_sounds.txt");
  EXPECT_EQ(text, std::string(std::istreambuf_iterator<char>(golden), {}));
}

TEST_F(SoundBackend, FilesThatDoNotPlay) {
  const std::string text = dir.File("notes.txt"), truncated = dir.File("truncated.wav");
  testsupport::WriteFileBytes(text, "just some words, no sound at all");
  const std::string whole = testsupport::ReadFileBytes(Tone("whole.wav", 0.5));
  // Thirty bytes end inside the header, before any samples.
  testsupport::WriteFileBytes(truncated, whole.substr(0, 30));
  {
    testsupport::TLogCapture log;
    EXPECT_EQ(Sound().PlayFile(wxFileName(FromUTF8(dir.File("missing.wav"))), TQelObjRef(), 0, 0, false, false, 0,
                               SoundCategorySound, 0),
              -1);
    EXPECT_NE(log.Bytes().find("Failed to open soundfile '" + dir.File("missing.wav") +
                               "'. Audio format is probably not supported or file is corrupt."),
              std::string::npos)
        << log.Bytes();
  }
  // A missing file is refused with -1, but one that exists and cannot be decoded still gets an id.
  // It never counts as playing and has to go away by itself.
  for (const std::string& path : {text, truncated}) {
    const int id = Sound().PlayFile(wxFileName(FromUTF8(path)), TQelObjRef(), 0, 0, false, false, 0,
                                    SoundCategorySound, 0);
    ASSERT_GE(id, 0) << path << ": the file loads, so the item plays silence";
    EXPECT_FALSE(Sound().IsPlaying(id)) << path;
    // The item is removed during some later update, so the loop polls for about 50 * 10 ms at most
    // and leaves as soon as the item is gone.
    for (int i = 0; i < 50 && Item(id); ++i) {
      SleepMs(10);
      Sound().Update();
    }
    EXPECT_EQ(Item(id), nullptr) << path << ": finished and removed";
  }
}

}  // namespace
