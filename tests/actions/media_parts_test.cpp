// The animation, sound, movie, savegame and program parts, in normal and skip mode.
#include <gtest/gtest.h>

#include <set>

#include "base/log.h"
#include "tests/actions/part_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/sound/quiet_sound.h"

namespace {

using actiontest::PartFixture;
using actiontest::TPartSpec;
using Strings = std::vector<std::string>;

// It is also called with wxFileName arguments, so paths can be recorded and compared as plain
// text.
std::string Utf8(const TString& text) { return std::string(text.begin(), text.end()); }

/// Plays nothing; records what it was asked, and answers from the sounds a test says play.
class RecordingSound : public TQuietSound {
public:
  // The unnamed parameters do not reach the record, so no test can check them. The result is
  // nextId, which a test sets to -1 for a sound that fails to start. The sound is not added to
  // playing; a test that wants it to go on does that itself.
  int PlayFile(const wxFileName& path, const TQelObjRef&, int volumeDb, int balance, bool loop, bool, int fadeMs,
               TSoundCategory category, int) override {
    calls.push_back("play " + Utf8(path) + " " + std::to_string(volumeDb) + " " + std::to_string(balance) +
                    (loop ? " loop" : "") + " kind " + std::to_string(category) + " fade " + std::to_string(fadeMs));
    return nextId;
  }
  bool SetSoundPropertiesByPath(const wxFileName& path, int volumeDb, int balance, int, bool loop, int) override {
    calls.push_back("set " + Utf8(path) + " " + std::to_string(volumeDb) + " " + std::to_string(balance) +
                    (loop ? " loop" : ""));
    return true;
  }
  // The # marks a call made with an id, so the record shows whether a part addressed the sound by
  // id or by path.
  bool SetSoundProperties(int id, int volumeDb, int balance, int, bool loop, int) override {
    calls.push_back("set #" + std::to_string(id) + " " + std::to_string(volumeDb) + " " + std::to_string(balance) +
                    (loop ? " loop" : ""));
    return true;
  }
  void StopSoundByPath(const wxFileName& path) override { calls.push_back("stop " + Utf8(path)); }
  // Looks up the text of the path, so a test must insert exactly the spelling that the part
  // carries.
  bool IsPlayingByPath(const wxFileName& path) override { return playing.count(Utf8(path)) != 0; }
  // The id 4 for a sound that plays differs from the 9 that PlayFile returns by default, so a
  // record or a saved value shows where its id came from. A sound that does not play gives -1.
  int GetSoundId(const wxFileName& path) override { return IsPlayingByPath(path) ? 4 : -1; }
  // One answer for all sounds, whatever the id; likewise the balance below is always -30, a number
  // that can be recognized in a recorded call.
  bool GetLoopOf(int) override { return looping; }
  int GetBalanceOf(int) override { return -30; }
  // The record has the time before the volume, while the part has them the other way round: a part
  // with -20 and 500 gives "fade #4 500 -20".
  void FadeTo(int id, int ms, int targetDb, bool) override {
    calls.push_back("fade #" + std::to_string(id) + " " + std::to_string(ms) + " " + std::to_string(targetDb));
  }
  // The part's third number arrives first: a part with 0, 300 and 2 gives "start bus Voices 2
  // 300". StopBus keeps the same order.
  void StartBus(const TQelObjRef& bus, int a, int b) override {
    calls.push_back("start bus " + std::string(bus.GetName().CStr()) + " " + std::to_string(a) + " " + std::to_string(b));
  }
  void StopBus(const TQelObjRef& bus, int a, int b) override {
    calls.push_back("stop bus " + std::string(bus.GetName().CStr()) + " " + std::to_string(a) + " " + std::to_string(b));
  }

  Strings calls;
  std::set<std::string> playing;
  bool looping = false;
  int nextId = 9;
};

/// Animations and characters that a test says run, a movie player, savegames and a sound.
class MediaWorld : public PartFixture {
public:
  MediaWorld() {
    currentScene = Make(eScenes, "Hall");
    // Some sound cases depend on this path: hall.ogg counts as the music of the current scene and
    // is therefore kept looping.
    currentScene.SetPath(fSceneBackgroundMusic, wxFileName(L"hall.ogg"), smAlways);
    door = Make(eAnimations, "Door");
    hero = Make(eCharacters, "Hero");
    // Music gets 90 and the rest 50, so a volume part that hits the wrong channel shows up in the
    // table of volumes.
    sound.SetVolumes(90, 50, 50, 50, 50);
  }

  // The call is recorded even when the start fails. After a successful start the name stays in
  // running until the test removes it, which is how a test decides when the animation ends.
  bool StartActionAnimation(const TQelObjRef& animation, bool reverse) override {
    Record("start " + Name(animation) + (reverse ? " reversed" : ""));
    if (startsRunning) running.insert(Name(animation));
    return startsRunning;
  }
  // Records the call but leaves running as it is, so a stopped animation still counts as running
  // in this world.
  void StopActionAnimation(const TQelObjRef& animation) override { Record("stop " + Name(animation)); }
  bool AnimationRuns(const TQelObjRef& animation) override { return running.count(Name(animation)) != 0; }
  // Shares the set of names with AnimationRuns, so a character and an animation of the same name
  // could not be told apart.
  bool IsPlayingCharacterAnimation(const TQelObjRef& character) override { return running.count(Name(character)) != 0; }
  void StopCharacterAnimation(const TQelObjRef& character) override { Record("stop animation of " + Name(character)); }
  void PreloadAnimationFrames(const TQelObjRef& animation) override { Record("preload " + Name(animation)); }
  void UnloadAnimationFrames(const TQelObjRef& animation) override { Record("unload " + Name(animation)); }
  TSoundInterface* GetSound() override { return &sound; }
  bool IsMovieRunning() override { return moviePlaying; }
  // From here on a movie counts as playing until the test sets moviePlaying to false; nothing in
  // this class ends it.
  void StartMovie(const wxFileName& path, bool flag, int32_t soundHandling) override {
    Record("movie " + Utf8(path) + (flag ? " flag" : "") + " sound " + std::to_string(soundHandling));
    moviePlaying = true;
  }
  void QuitGame() override { Record("quit"); }
  void SaveGame(int32_t n) override {
    // What the savegame would store of the running action.
    TGAction* action = actions.GetActiveActions().empty() ? nullptr : actions.GetActiveActions().front();
    // The part index and the finished flag are read at the moment of the call, because the parts
    // must have put both in their final state before saving. Reading them after the frame would
    // hide a wrong order.
    Record("save " + std::to_string(n) +
           (action ? " at " + std::to_string(action->GetInt(fActionActionPartIndex)) +
                         (action->finished ? " finished" : "")
                   : ""));
  }
  void LoadSavegameBySlot(int32_t n) override { Record("load " + std::to_string(n)); }
  void DeleteSavegame(int32_t n) override { Record("delete " + std::to_string(n)); }
  // Takes negative numbers as well; the conditions on savegames ask for -1 to -3.
  bool SavegameExists(int32_t n) override { return existing.count(n) != 0; }
  void ScrollSavegames(bool back) override { Record(back ? "scroll back" : "scroll forward"); }

  /// A part with a path, the action's other parts after it.
  TQelObjRef WithPath(const std::vector<TPartSpec>& parts, const wchar_t* path) {
    TQelObjRef action = Action("Parts", parts);
    TQelObjList list;
    action.GetLinkList(fActionActionParts, kStoredOrder, list);
    // The path goes to part 0, so the part that needs it must be first in the list. An empty list
    // would leave nothing to set it on.
    TQelObjRef(*list.Get(0)).SetPath(fActionPartPath, wxFileName(path), smAlways);
    return action;
  }
  void RunAction(const TQelObjRef& action, bool skip) {
    // In this method running is the new action and hides the member set of the same name. In skip
    // mode the action is executed directly and its changes are noted in the fixture's record;
    // otherwise one frame of 10 ms runs.
    TGAction* running = actions.AddAction(action);
    if (skip) ExecuteActionParts(actions, *running, 10, true, record);
    else Frame(10);
  }

  RecordingSound sound;
  TQelObjRef door, hero;
  // Holds names, not objects. Animations and characters both answer from it.
  std::set<std::string> running;
  std::set<int32_t> existing;
  bool startsRunning = true;
  bool moviePlaying = false;
};

// The form for tests with a single world. The table tests make a MediaWorld of their own for each
// case instead.
class MediaParts : public MediaWorld, public ::testing::Test {};

TEST_F(MediaParts, StartedAnimationIsWaitedOnUntilItEnds) {
  const TQelObjRef after = Value("After", 0);
  // The numbers after the code mean start, reversed and wait. With the wait the part keeps the
  // action on its index until the animation no longer runs.
  actions.AddAction(Action("Show", {{acShowHideAnimation, 0, 1, 1, door}, {acSetValue, 0, 1, 0, after}}));
  Frame(10);
  Frame(10);
  EXPECT_EQ(calls, Strings{"start Door reversed"});  // started once
  EXPECT_EQ(after.GetInt(fValueInt), 0);
  // Emptying the set ends the animation. The next frame passes the waiting part and sets After,
  // without starting Door again.
  running.clear();
  Frame(10);
  EXPECT_EQ(after.GetInt(fValueInt), 1);
}

TEST(MediaPartTable, Animations) {
  struct Case {
    const char* name;
    std::function<std::vector<TPartSpec>(MediaWorld&)> parts;
    bool skip;
    Strings calls;
    // Tells whether the part appended behind the case's own parts is reached within the single
    // run, that is, whether the action was not held.
    bool goesOn;
  };
  const Case cases[] = {
      {"start without wait", [](MediaWorld& t) { return std::vector<TPartSpec>{{acShowHideAnimation, 0, 0, 0, t.door}}; },
       false, {"start Door"}, true},
      {"a start that did not run goes on at once",
       [](MediaWorld& t) {
         // The part asks for a wait, but nothing runs after the failed start. The call is recorded
         // and the action goes on in the same frame.
         t.startsRunning = false;
         return std::vector<TPartSpec>{{acShowHideAnimation, 0, 0, 1, t.door}};
       },
       false, {"start Door"}, true},
      {"skipped start is passed", [](MediaWorld& t) { return std::vector<TPartSpec>{{acShowHideAnimation, 0, 0, 1, t.door}}; },
       true, {}, true},
      {"stop an animation", [](MediaWorld& t) { return std::vector<TPartSpec>{{acShowHideAnimation, 1, 0, 0, t.door}}; },
       true, {"stop Door"}, true},
      {"stop a character's animation only while it plays one",
       [](MediaWorld& t) {
         // Hero plays an animation and is stopped. The second part links a scene, which is neither
         // an animation nor a character, so it makes no call and does not hold the action.
         t.running.insert("Hero");
         return std::vector<TPartSpec>{{acShowHideAnimation, 1, 0, 0, t.hero}, {acShowHideAnimation, 1, 0, 0, t.Make(eScenes, "Other")}};
       },
       false, {"stop animation of Hero"}, true},
      {"wait on an empty link goes on", [](MediaWorld&) { return std::vector<TPartSpec>{{acWaitonAnimation}}; }, false, {}, true},
      {"wait on a running animation", [](MediaWorld& t) {
         // The sole case of this table that holds the action: Door never leaves running, so After
         // keeps its 0. The skipped wait below goes on although Hero still runs.
         t.running.insert("Door");
         return std::vector<TPartSpec>{{acWaitonAnimation, 0, 0, 0, t.door}};
       }, false, {}, false},
      {"skipped wait goes on", [](MediaWorld& t) {
         t.running.insert("Hero");
         return std::vector<TPartSpec>{{acWaitonAnimation, 0, 0, 0, t.hero}};
       }, true, {}, true},
      {"preload and unload", [](MediaWorld& t) {
         return std::vector<TPartSpec>{{acPreloadUnloadAnimation, 0, 0, 0, t.door}, {acPreloadUnloadAnimation, 1, 0, 0, t.door}};
       }, false, {"preload Door", "unload Door"}, true},
      {"skipped preload is passed", [](MediaWorld& t) {
         // Skipping passes over the preload but still carries out the unload.
         return std::vector<TPartSpec>{{acPreloadUnloadAnimation, 0, 0, 0, t.door}, {acPreloadUnloadAnimation, 1, 0, 0, t.door}};
       }, true, {"unload Door"}, true},
  };
  for (const Case& c : cases) {
    MediaWorld t;
    const TQelObjRef after = t.Value("After", 0);
    std::vector<TPartSpec> parts = c.parts(t);
    parts.push_back({acSetValue, 0, 1, 0, after});
    t.RunAction(t.Action("Parts", parts), c.skip);
    EXPECT_EQ(t.calls, c.calls) << c.name;
    EXPECT_EQ(after.GetInt(fValueInt), c.goesOn ? 1 : 0) << c.name;
  }
}

TEST(MediaPartTable, RunningAnimationFields) {
  struct Case {
    int32_t code, number, alt, alt2;
    int32_t first, last;
    TPoint position;
  };
  // The positions start from (10, 20) with 5 and 6 in the part. The third number chooses how: 0
  // sets (5, 6), 1 adds to (15, 26), 2 subtracts to (5, 14), and 3 is unknown and leaves (10, 20).
  const Case cases[] = {
      {acSetFirstAnimationFrame, 3, 0, 0, 3, 0, {10, 20}}, {acSetLastAnimationFrame, 7, 0, 0, 0, 7, {10, 20}},
      {acSetAnimationPosition, 5, 6, 0, 0, 0, {5, 6}},      {acSetAnimationPosition, 5, 6, 1, 0, 0, {15, 26}},
      {acSetAnimationPosition, 5, 6, 2, 0, 0, {5, 14}},     {acSetAnimationPosition, 5, 6, 3, 0, 0, {10, 20}},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      MediaWorld t;
      // This record stands for the running Door. The parts link the animation itself but have to
      // write to its active record, so the checks read from there.
      TQelObjRef record = t.db.CreateActiveObject(eActiveAnimations, t.door);
      record.SetInt(fAnimationFirstFrame, 0, smAlways);
      record.SetInt(fAnimationLastFrame, 0, smAlways);
      record.SetPoint(fAnimationCurrentPosition, TPoint(10, 20), smAlways);
      t.RunParts({{c.code, c.number, c.alt, c.alt2, t.door}}, skip);
      EXPECT_EQ(record.GetInt(fAnimationFirstFrame), c.first) << c.code;
      EXPECT_EQ(record.GetInt(fAnimationLastFrame), c.last) << c.code;
      EXPECT_EQ(record.GetPoint(fAnimationCurrentPosition), c.position) << c.code << " " << c.alt2;
    }
  }
  // Not running: nothing to write, and the action goes on.
  MediaWorld t;
  const TQelObjRef after = t.Value("After", 0);
  // No active record exists in this world, and the second part has no link either. Both must pass
  // without effect so that After is set.
  t.RunParts({{acSetFirstAnimationFrame, 3, 0, 0, t.door}, {acSetAnimationPosition, 1, 1}, {acSetValue, 0, 1, 0, after}}, false);
  EXPECT_EQ(after.GetInt(fValueInt), 1);
}

TEST_F(MediaParts, AFrameActionMovesItsOwnAnimation) {
  TQelObjRef record = db.CreateActiveObject(eActiveAnimations, door);
  record.SetPoint(fAnimationCurrentPosition, TPoint(1, 1), smAlways);
  // Builds the chain from the animation to its frame, and the action is then hung under the frame
  // by its parent key. The part has no link, so it can find Door only through these parents.
  const TQelObjRef frame = Make(eAnimationFrames, "Frame", door, fAnimationFrames);
  TQelObjRef action = Action("OnFrame", {{acSetAnimationPosition, 4, 4, 1}});
  action.SetParentKey(frame.GetKey());
  actions.AddAction(action);
  Frame(10);
  // Third number 1 adds, so (1, 1) and (4, 4) make (5, 5).
  EXPECT_EQ(record.GetPoint(fAnimationCurrentPosition), TPoint(5, 5));
}

TEST_F(MediaParts, WaitingSoundKeepsItsIdAndWaitsWhileItPlays) {
  const TQelObjRef after = Value("After", 0);
  TGAction* action = actions.AddAction(WithPath({{acPlaySound, -6, 20, 1}, {acSetValue, 0, 1, 0, after}}, L"bell.ogg"));
  // Marked as playing before the first frame, since the recording player does not do it. Otherwise
  // the action would find nothing to wait for.
  sound.playing.insert("bell.ogg");
  Frame(10);
  EXPECT_EQ(sound.calls, Strings{"play bell.ogg -6 20 kind 1 fade 0"});
  // The id returned by PlayFile is kept in the action, so later frames know that the sound was
  // already started and wait for it instead of playing it again.
  EXPECT_EQ(action->GetInt(fActionSavedValue), 9);
  Frame(10);
  EXPECT_EQ(after.GetInt(fValueInt), 0);
  sound.playing.clear();
  Frame(10);
  EXPECT_EQ(after.GetInt(fValueInt), 1);
  // Three frames, one call: neither the waiting frame nor the last one started the bell anew.
  EXPECT_EQ(sound.calls.size(), 1u);
}

TEST(MediaPartTable, Sounds) {
  struct Case {
    const char* name;
    std::function<TPartSpec(MediaWorld&)> part;
    const wchar_t* path;
    bool skip;
    Strings calls;
  };
  // Wraps a fixed spec in a function, so rows that need no preparation fit the same column as
  // those that change the world first.
  const auto part = [](TPartSpec spec) { return [spec](MediaWorld&) { return spec; }; };
  // Music is recorded as kind 0 and other sounds as kind 1. Two rows get "loop" without looping
  // being set, because hall.ogg is the scene's music. The skipped fade of -20 over 500 ms becomes
  // "set #4 -20 -30 loop": the id and balance are those of the playing sound, the volume is the
  // target, and the time is dropped.
  const Case cases[] = {
      {"sound that is not waited on", part({acPlaySound, 0, 0, 0}), L"bell.ogg", false, {"play bell.ogg 0 0 kind 1 fade 0"}},
      {"a sound that did not start is not waited on",
       [](MediaWorld& t) { t.sound.nextId = -1; return TPartSpec{acPlaySound, 0, 0, 1}; }, L"bell.ogg", false,
       {"play bell.ogg 0 0 kind 1 fade 0"}},
      {"skipped sound", part({acPlaySound, 0, 0, 1}), L"bell.ogg", true, {}},
      {"looped sound", part({acPlayLoopedSound, -3, 5}), L"rain.ogg", false, {"play rain.ogg -3 5 loop kind 1 fade 0"}},
      {"skipped looped sound", part({acPlayLoopedSound, -3, 5}), L"rain.ogg", true, {}},
      {"stop", part({acStopSound}), L"rain.ogg", true, {"stop rain.ogg"}},
      {"settings of the music keep it looping", part({acChangeSoundSettings, -10, 40}), L"hall.ogg", false,
       {"set hall.ogg -10 40 loop"}},
      {"settings of a sound keep its looping",
       [](MediaWorld& t) { t.sound.playing.insert("rain.ogg"); t.sound.looping = true; return TPartSpec{acChangeSoundSettings, -1, 2}; },
       L"rain.ogg", true, {"set rain.ogg -1 2 loop"}},
      {"settings of a sound that does not play", part({acChangeSoundSettings, -1, 2}), L"rain.ogg", false,
       {"set rain.ogg -1 2"}},
      {"fade", [](MediaWorld& t) { t.sound.playing.insert("rain.ogg"); return TPartSpec{acFadeSound, -20, 500}; },
       L"rain.ogg", false, {"fade #4 500 -20"}},
      {"skipped fade sets the volume at once",
       [](MediaWorld& t) { t.sound.playing.insert("hall.ogg"); return TPartSpec{acFadeSound, -20, 500}; }, L"hall.ogg",
       true, {"set #4 -20 -30 loop"}},
      {"fade of a sound that does not play", part({acFadeSound, -20, 500}), L"rain.ogg", false, {}},
      {"bus started", [](MediaWorld& t) { return TPartSpec{acFadeBus, 0, 300, 2, t.Make(eAudioBusses, "Voices")}; },
       L"", false, {"start bus Voices 2 300"}},
      {"bus updated", [](MediaWorld& t) { return TPartSpec{acFadeBus, 1, 300, 2, t.Make(eAudioBusses, "Voices")}; },
       L"", true, {"stop bus Voices 2 300"}},
      {"no bus", part({acFadeBus, 0, 300, 2}), L"", false, {}},
      {"music of the current scene", part({acSetMusic, -4, 10, 2000}), L"night.ogg", false,
       {"play night.ogg -4 10 loop kind 0 fade 2000"}},
  };
  for (const Case& c : cases) {
    MediaWorld t;
    const TQelObjRef after = t.Value("After", 0);
    TSoundInterface& sound = t.sound;
    sound.SetVolumes(90, 50, 50, 50, 50);
    // The row's function runs first, so what it sets on the sound is in place when the action
    // starts. The bus rows give an empty path, since their part works on the link.
    t.RunAction(t.WithPath({c.part(t), {acSetValue, 0, 1, 0, after}}, c.path), c.skip);
    EXPECT_EQ(t.sound.calls, c.calls) << c.name;
    // No row may hold the action, not even those that ask for a wait, because there the sound did
    // not start or is skipped.
    EXPECT_EQ(after.GetInt(fValueInt), 1) << c.name;
  }
}

TEST_F(MediaParts, MusicOfAnotherSceneIsOnlyStored) {
  const TQelObjRef yard = Make(eScenes, "Yard");
  // Yard is linked but is not the current scene. Its music, volume and balance are stored for
  // later, and the music that plays is not touched.
  RunAction(WithPath({{acSetMusic, -4, 10, 2000, yard}}, L"night.ogg"), false);
  EXPECT_TRUE(sound.calls.empty());
  EXPECT_EQ(yard.GetPath(fSceneBackgroundMusic), wxFileName(L"night.ogg"));
  EXPECT_EQ(yard.GetInt(fSceneMusicVolume), -4);
  EXPECT_EQ(yard.GetInt(fSceneMusicBalance), 10);
}

TEST_F(MediaParts, SkippedMusicChangesAreRecordedOncePerScene) {
  RunAction(WithPath({{acSetMusic, -4}}, L"night.ogg"), true);
  // All three runs share the fixture's record. The path changes from night.ogg to day.ogg, and the
  // third run sets what is there already; the scene is still listed once, with the last path.
  RunAction(WithPath({{acSetMusic, -4}}, L"day.ogg"), true);
  RunAction(WithPath({{acSetMusic, -4}}, L"day.ogg"), true);
  EXPECT_TRUE(sound.calls.empty());
  // An ASSERT, because the next line takes entry 0 and must not be reached with an empty list.
  ASSERT_EQ(record.changedScenes.Count(), 1);
  EXPECT_EQ(TQelObjRef(*record.changedScenes.Get(0)), currentScene);
  EXPECT_EQ(currentScene.GetPath(fSceneBackgroundMusic), wxFileName(L"day.ogg"));
}

TEST(MediaPartTable, Volumes) {
  struct Case {
    int32_t selector, operation, amount;
    int music, sound, speech, movie, global;
  };
  // Music starts at 90, the others at 50.
  const Case cases[] = {
      {1, 1, 30, 100, 50, 50, 50, 50}, {0, 2, 70, 90, 0, 50, 50, 50},  {2, 0, 12, 90, 50, 12, 50, 50},
      {3, 9, 12, 90, 50, 50, 50, 50},  {4, 1, -5, 90, 50, 50, 50, 45}, {5, 0, 10, 90, 50, 50, 50, 50},
      {0, 0, 500, 90, 100, 50, 50, 50},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      MediaWorld t;
      t.RunParts({{acSetVolume, c.selector, c.operation, c.amount}}, skip);
      EXPECT_EQ(t.sound.GetMusicVolume(), c.music) << c.selector << " " << c.operation;
      EXPECT_EQ(t.sound.GetSoundVolume(), c.sound) << c.selector << " " << c.operation;
      EXPECT_EQ(t.sound.GetSpeechVolume(), c.speech) << c.selector << " " << c.operation;
      EXPECT_EQ(t.sound.GetMovieVolume(), c.movie) << c.selector << " " << c.operation;
      EXPECT_EQ(t.sound.GetGlobalVolume(), c.global) << c.selector << " " << c.operation;
    }
  }
}

TEST_F(MediaParts, MovieWaitsAndChoosesItsSoundHandlingFromTheNextPart) {
  const TQelObjRef after = Value("After", 0);
  // The first number 1 arrives as the flag. The part behind the movie is a change of scene, and
  // that makes the sound handling 3.
  actions.AddAction(WithPath({{acPlayVideo, 1}, {acChangeScene}, {acSetValue, 0, 1, 0, after}}, L"intro.ogv"));
  Frame(10);
  EXPECT_EQ(calls, Strings{"movie intro.ogv flag sound 3"});
  Frame(10);
  // The test ends the movie by hand. The third frame then passes the movie part, changes the scene
  // and sets After, all in one go.
  moviePlaying = false;
  Frame(10);
  EXPECT_EQ(after.GetInt(fValueInt), 1);
  EXPECT_EQ(calls, (Strings{"movie intro.ogv flag sound 3", "beam none to none 0"}));  // played once

  struct Case {
    std::vector<TPartSpec> parts;
    const char* call;
  };
  // With 0 as second number the next part decides: nothing behind the movie gives 1, a shown
  // character gives 3. A 2 is passed on as it is, even with a scene part behind it.
  const Case cases[] = {{{{acPlayVideo, 0, 0}}, "movie end.ogv sound 1"},
                        {{{acPlayVideo, 0, 0}, {acShowCharacter}}, "movie end.ogv sound 3"},
                        {{{acPlayVideo, 0, 2}, {acShowScene}}, "movie end.ogv sound 2"}};
  for (const Case& c : cases) {
    calls.clear();
    moviePlaying = false;
    RunAction(WithPath(c.parts, L"end.ogv"), false);
    EXPECT_EQ(calls, Strings{c.call});
    // The action still waits on its movie. If it stayed, the next run would step it too and its
    // movie could be recorded in the wrong case.
    actions.ClearActions();
  }
  // A movie that plays already is waited on; in skip mode nothing plays.
  calls.clear();
  // The last case left moviePlaying at true, so this part finds a movie running and starts none of
  // its own.
  RunAction(WithPath({{acPlayVideo}}, L"end.ogv"), false);
  RunAction(WithPath({{acPlayVideo}}, L"skip.ogv"), true);
  EXPECT_TRUE(calls.empty());
}

TEST(MediaPartTable, Savegames) {
  struct Case {
    const char* name;
    std::vector<TPartSpec> parts;
    Strings calls;
    bool goesOn;
  };
  // The text after the number shows the action as it was when saved. With keep it stands on index
  // 1, the part behind the save; without keep it is still on 0 but marked finished. Bookmarks
  // accept neither 100 nor -1, while the game parts use number -1 themselves. Deleting the
  // selected savegame ignores the 5.
  const Case cases[] = {
      {"bookmark saved without keep is not stored, the action goes on", {{acLoadSaveBookmark, 1, 7, 0}}, {"save 7 at 0 finished"}, true},
      {"bookmark saved with keep goes on after it", {{acLoadSaveBookmark, 1, 7, 1}}, {"save 7 at 1"}, true},
      {"slot 100 does nothing", {{acLoadSaveBookmark, 1, 100, 1}, {acLoadSaveBookmark, 1, -1, 1}}, {}, true},
      {"bookmark loaded", {{acLoadSaveBookmark, 0, 3}}, {"load 3"}, false},
      {"bookmark out of range not loaded", {{acLoadSaveBookmark, 0, 100}}, {}, false},
      {"game saved without keep ends the action", {{acLoadSaveGame, 1, 0}}, {"save -1 at 0 finished"}, false},
      {"game saved with keep", {{acLoadSaveGame, 1, 1}}, {"save -1 at 1"}, true},
      {"game loaded", {{acLoadSaveGame, 0}}, {"load -1"}, false},
      {"selected savegame deleted", {{acDeleteSavegame, 0, 5}}, {"delete -1"}, true},
      {"numbered savegame deleted", {{acDeleteSavegame, 1, 5}}, {"delete 5"}, true},
      {"savegames scrolled", {{acScrollSavegames, 0}, {acScrollSavegames, 1}}, {"scroll forward", "scroll back"}, true},
      {"quit stays on its part", {{acQuitGame}}, {"quit"}, false},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      MediaWorld t;
      const TQelObjRef after = t.Value("After", 0);
      std::vector<TPartSpec> parts = c.parts;
      // In the rows with one part this lands on index 1, so "at 1" means that a loaded game would
      // go on with it.
      parts.push_back({acSetValue, 0, 1, 0, after});
      t.RunAction(t.Action("Parts", parts), skip);
      EXPECT_EQ(t.calls, c.calls) << c.name << (skip ? " (skip)" : "");
      EXPECT_EQ(after.GetInt(fValueInt), c.goesOn ? 1 : 0) << c.name << (skip ? " (skip)" : "");
    }
  }
}

TEST_F(MediaParts, SavingAtTheEndStoresAFinishedAction) {
  // No part follows the save, so the next index 1 lies behind the end and the action has to be
  // stored as finished despite the keep.
  RunParts({{acLoadSaveBookmark, 1, 7, 1}}, false);
  EXPECT_EQ(calls, Strings{"save 7 at 1 finished"});
}

TEST(MediaPartTable, SavegameConditions) {
  struct Case {
    int32_t kind, number, existing;
    bool holds;
  };
  // Kinds 0, 1 and 2 ask for the fixed numbers -1, -2 and -3, and kind 3 for the number in the
  // part. The last row has kind 4 and holds although just savegame 99 exists and the part names 0.
  const Case cases[] = {{0, 0, -1, true}, {0, 0, -2, false}, {1, 0, -2, true}, {2, 0, -3, true},
                        {3, 12, 12, true}, {3, 12, 11, false}, {4, 0, 99, true}};
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      MediaWorld t;
      // Exactly one savegame exists in a run, so a condition that asks for the wrong number is
      // noticed.
      t.existing.insert(c.existing);
      const TQelObjRef result = t.Value("Result", 0);
      t.RunParts({{acIfSavegameExists, c.kind, c.number}, {acSetValue, 0, 1, 0, result}, {acEndif}}, skip);
      EXPECT_EQ(result.GetInt(fValueInt), c.holds ? 1 : 0) << c.kind << " " << c.number;
    }
  }
}

TEST(MediaPartTable, SavegamesRefusedWhileFaded) {
  struct Case {
    int32_t code;
    const char* message;
  };
  const Case cases[] = {
      {acLoadSaveBookmark, "'Load/Save autosave' action part of action 'Parts' (data id: %d) was not executed because scene is currently faded."},
      {acLoadSaveGame, "'Load/Save game' action part of action 'Parts' (data id: %d) was not executed because scene is currently faded."},
  };
  for (const Case& c : cases) {
    // Loading with 0 and saving with 1 are refused alike and give the same message.
    for (const int32_t load : {0, 1}) {
      MediaWorld t;
      testsupport::TLogCapture log;
      actiontest::ScopedLogLevel level(kLogWarning);
      // Puts the world into the state in which the parts refuse to work. It has to be set before
      // the frame runs.
      t.changing = true;
      const TQelObjRef after = t.Value("After", 0);
      TGAction* action = t.actions.AddAction(t.Action("Parts", {{c.code, load, 4}, {acSetValue, 0, 1, 0, after}}));
      char expected[200];
      snprintf(expected, sizeof expected, c.message, action->data.GetKey().objectId);
      t.Frame(10);
      EXPECT_NE(log.Bytes().find(expected), std::string::npos) << log.Bytes();
      EXPECT_TRUE(t.calls.empty());
      // A refused part counts as done. Even loading, which otherwise keeps the action from going
      // on, lets the next part run here.
      EXPECT_EQ(after.GetInt(fValueInt), 1);
    }
  }
}

}  // namespace
