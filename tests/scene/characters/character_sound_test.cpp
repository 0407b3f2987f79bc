// A running character's walking sound: played while it walks, panned by its place on the
// screen, quieter when drawn smaller, stopped when it stands.
#include "tests/scene/characters/character_fixture.h"

#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "tests/sound/quiet_sound.h"

#include <cmath>

namespace chartest {
namespace {

// Only what the walking sound reaches of the sound back end is recorded.
class WalkSoundBackEnd : public TQuietSound {
public:
  int PlayFile(const wxFileName& path, const TQelObjRef&, int volumeDb, int balance, bool loop, bool, int,
               TSoundCategory category, int) override {
    calls.push_back("play " + std::string(path.begin(), path.end()) + " " + std::to_string(volumeDb) + " " +
                    std::to_string(balance) + (loop ? " loop" : "") + " category " + std::to_string(category));
    return 1;
  }
  bool SetSoundPropertiesByPath(const wxFileName&, int volumeDb, int balance, int, bool, int) override {
    calls.push_back("set " + std::to_string(volumeDb) + " " + std::to_string(balance));
    return true;
  }
  void StopSoundByPath(const wxFileName& path) override { calls.push_back("stop " + std::string(path.begin(), path.end())); }
  int GetPositionOf(int id) override { return id == 7 ? position : -1; }
  void RebindMixers() override { calls.push_back("rebind"); }

  std::vector<std::string> calls;
  int position = 0;
};

class WalkingSound : public CharacterFixture {
protected:
  WalkingSound() { sceneControl.sound = &sound; }
  WalkSoundBackEnd sound;
};

TEST_F(WalkingSound, PansAcrossTheScreenAndFollowsTheSize) {
  Place({0, 50}, 0);
  struct Case {
    int x;
    float size;
    int pan;
    int volume;
  };
  // The screen is 320 wide and not scrolled.
  for (const Case& c : {Case{0, 100, -100, 0}, Case{160, 100, 0, 0}, Case{320, 100, 100, 0}, Case{-10, 100, -100, 0},
                        Case{400, 50, 100, -6}, Case{80, 10, -50, -20}, Case{80, 0, -50, -100}}) {
    data.SetPoint(fCharacterPosition, TPoint(c.x, 50), smChanged);
    data.SetFloat(fCharacterSize, c.size, smAlways);
    EXPECT_EQ(hero->GetWalkingSoundPan(), c.pan) << c.x;
    EXPECT_EQ(hero->GetWalkingSoundVolume(), c.volume) << c.size;
  }
}

TEST_F(WalkingSound, PlaysOnceWhileWalkingFollowsThePlaceAndStopsOnArrival) {
  data.SetPath(fCharacterWalkingSound, wxFileName(L"steps.ogg"), smAlways);
  Place({160, 50}, 0);
  data.SetPoint(fCharacterDestination, TPoint(168, 50), true);
  EXPECT_TRUE(sound.calls.empty());  // it starts with the next frame's update; the pan follows a frame behind
  Frame(40);
  Frame(40);
  Frame(40);
  EXPECT_EQ(sound.calls, (std::vector<std::string>{"play steps.ogg 0 0 loop category 3", "set 0 0", "set 0 2",
                                                   "stop steps.ogg"}));
  EXPECT_FALSE(hero->IsWalkingSoundPlaying());
}

TEST_F(WalkingSound, ANewAudioBusReroutesThePlayingSounds) {
  Place({50, 50}, 0);
  data.SetLink(fCharacterAudioBus, Create(game, eAudioBusses, fGameAudioMixLinks, "Voices"), true);
  EXPECT_EQ(sound.calls, std::vector<std::string>{"rebind"});
}

TEST_F(WalkingSound, TalkingFramesFollowTheSpeechOneKeyAnUpdate) {
  AddAnimation(fOutfitTalkAnimations, "talk0", 0, 8);
  Place({50, 50}, 0);
  const std::vector<TLipSyncKey> keys{{0.0f, 2}, {0.1f, 4}, {0.2f, 0}, {0.5f, 5}};
  hero->StartTalking(keys, 7);
  EXPECT_EQ(Shown(), "talk0");
  animations.talkingFrames.clear();
  // The speech jumps to 0.6 s: the keys still advance one an update.
  for (int position : {50, 600, 600, 600}) {
    sound.position = position;
    Frame();
  }
  EXPECT_EQ(animations.talkingFrames, (std::vector<int32_t>{3, 5, 1, 6}));
  sound.position = -1;  // the speech ended: the frame stays
  Frame();
  EXPECT_EQ(animations.talkingFrames.back(), 6);
  hero->StopTalking();
  animations.talkingFrames.clear();
  Frame();
  EXPECT_TRUE(animations.talkingFrames.empty());
}

}  // namespace
}  // namespace chartest
