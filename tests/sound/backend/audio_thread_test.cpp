// The main thread starting, fading, pausing and stopping sounds while the audio thread fills
// their buffers: the locks in their order, and nothing left once the back end is gone.
#include <gtest/gtest.h>

#include "tests/sound/backend/backend_fixture.h"

namespace {

class AudioThread : public backendtest::Backend {};

TEST_F(AudioThread, TenThousandChangesBesideTheAudioThread) {
  // Only the growth of the counter from here on matters, so violations counted earlier do not fail
  // this test.
  const int violationsBefore = SoundLockOrderViolations();
  constexpr int kSlots = 16;
  constexpr int kChanges = 10000;
  const TQelObjRef bus = Bus(db.GetGameObjectRef(), fGameAudioMixLinks, "bus", 0,
                             ("[{'type':'sound','src':'" + Tone("bus.wav", 0.3) + "','looping':true}]").c_str());
  const wxFileName paths[2] = {wxFileName(FromUTF8(Tone("a.wav", 0.2))), wxFileName(FromUTF8(Tone("b.wav", 1)))};
  Sound().SetGame(&db);
  int ids[kSlots];
  for (int& id : ids) id = -1;
  for (int change = 0; change < kChanges; ++change) {
    const int slot = change % kSlots;
    int& id = ids[slot];
    // Sixteen changes in a row do the same thing to the sixteen slots, then the next action
    // follows: change 37 is slot 5 with 37 / 16 = 2, a pause. After 80 changes each slot has been
    // started, faded, paused, resumed and stopped, and the cycle begins again.
    switch ((change / kSlots) % 5) {
      case 0:
        id = Sound().PlayFile(paths[slot % 2], TQelObjRef(), -slot, slot * 10 - 80, slot % 3 == 0, slot % 4 == 0,
                              slot % 5 == 0 ? 50 : 0, static_cast<TSoundCategory>(slot % 4), 0);
        break;
      case 1: Sound().FadeTo(id, slot * 20, -100 + slot * 6, slot % 2 == 0); break;
      case 2: Sound().PauseSound(id); break;
      case 3: Sound().ResumeSound(id); break;
      default: Sound().StopSound(id); break;
    }
    if (slot == 0) {
      Sound().Update();
      if (change % 400 == 0) Sound().StartBus(bus, 0, 20);
      if (change % 400 == 200) Sound().StopBus(bus, 0, 20);
      if (change % 1000 == 0) Sound().SetMuted(change % 2000 == 0);
      Sound().UpdateEngine();
      UpdateEndlessVoices();
    }
  }
  EXPECT_EQ(SoundLockOrderViolations(), violationsBefore);
  // The back end has to be gone before the counts, since they state what its end leaves behind.
  // The list of bus voices lives outside it and is read under its own lock.
  sound.reset();
  EXPECT_EQ(RetiredVoiceCount(), 0);
  TBusVoices& voices = GetBusVoices();
  TRankedLocker lock(voices.mutex);
  EXPECT_TRUE(voices.voices.empty()) << "the audio thread deletes the bus voices it leaves";
}

#ifdef QUENVALINE_LOCK_ORDER_CHECK
TEST_F(AudioThread, TheCheckFindsALockTakenOutOfOrder) {
  const int before = SoundLockOrderViolations();
  TRankedMutex item(kItemLock), bus(kBusVoiceLock);
  {
    // Taking the item lock while the bus voice lock is held is the wrong order and counts once.
    TRankedLocker first(bus);
    TRankedLocker second(item);
  }
  EXPECT_EQ(SoundLockOrderViolations(), before + 1);
  {
    // The item lock comes before the bus voice lock, and a lock that is already held may be taken
    // again without counting.
    TRankedLocker first(item);
    TRankedLocker again(item);
    TRankedLocker second(bus);
  }
  EXPECT_EQ(SoundLockOrderViolations(), before + 1) << "in order, and again while held";
}
#endif

}  // namespace
