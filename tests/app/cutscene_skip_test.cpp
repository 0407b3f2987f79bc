// A cutscene of a small game, played by the real game control to its end and skipped from its
// first part: both ways end in the same game state, field by field, with no animation or sound
// left running.
#include "actions/interpreter.h"
#include "actions/natives/script_natives.h"
#include "actions/running_actions.h"
#include "app/engine.h"
#include "app/frame_ticks.h"
#include "app/startup/player_services.h"
#include "data/game/action_commands.h"
#include "data/fieldvalue.h"
#include "data/game/text_language.h"
#include "data/table.h"
#include "data/typegroup.h"
#include "lua/lua_object.h"
#include "lua/lua_state.h"
#include "tests/app/game_fixture.h"
#include "scene/characters/character.h"
#include "tests/sound/quiet_sound.h"

#include <lua.hpp>

#include <map>

namespace {

constexpr uint32_t kSoundMs = 300;

/// Plays nothing, keeps the paths it was asked to play and stop, and counts each sound as
/// playing for kSoundMs of the clock.
class SoundLog : public TQuietSound {
public:
  SoundLog(std::vector<TString>& played, std::vector<TString>& stopped, const uint32_t& now)
      : played_(played), stopped_(stopped), now_(now) {}
  int PlayFile(const wxFileName& path, const TQelObjRef&, int, int, bool, bool, int, TSoundCategory, int) override {
    played_.push_back(path.GetFullName());
    ends_[path.GetFullName()] = now_ + kSoundMs;
    return 1;
  }
  void StopSoundByPath(const wxFileName& path) override {
    stopped_.push_back(path.GetFullName());
    ends_.erase(path.GetFullName());
  }
  bool IsPlayingByPath(const wxFileName& path) override {
    const auto found = ends_.find(path.GetFullName());
    return found != ends_.end() && now_ < found->second;
  }

private:
  std::vector<TString>& played_;
  std::vector<TString>& stopped_;
  const uint32_t& now_;
  std::map<TString, uint32_t> ends_;
};

class StepClock : public TTickSource {
public:
  uint32_t Ticks() override { return now; }
  uint32_t now = 1000;
};

/// The fixture game with walkable ground in the hall and in a garden with a gate, a hero who
/// can walk, a line to say, and the cutscene "intro".
struct TCutsceneGame : TFixtureGame {
  TCutsceneGame() {
    Ground(scene);
    garden = Create(eScenes, TQelObjRef(), -1, "garden");
    Ground(garden);
    gate = Create(eObjects, garden, fSceneObjects, "gate");
    gate.SetPoint(fObjectPosition, TPoint(400, 300), smAlways);
    gate.SetInt(fObjectDirection, 180, smAlways);
    Walker(hero, "coat");
    Walker(sidekick, "cape");
    // Two who stand in the hall while the cutscene runs, each playing a character animation.
    guard = Create(eCharacters, TQelObjRef(), -1, "guard");
    guard.SetLink(fCharacterStartObject, door, false);
    salute = ShortAnimation(Walker(guard, "uniform"), fOutfitCharacterAnimations, "salute");
    cook = Create(eCharacters, TQelObjRef(), -1, "cook");
    cook.SetLink(fCharacterStartObject, window, false);
    ShortAnimation(Walker(cook, "apron"), fOutfitCharacterAnimations, "stir");
    flicker = ShortAnimation(window, fObjectAnimations, "flicker");
    door.SetInt(fObjectVisibility, 0, smAlways);
    window.SetInt(fObjectVisibility, 100, smAlways);
    line = Create(eTexts, TQelObjRef(), -1, "line");
    language = Create(eLanguages, TQelObjRef(), -1, "english");
    game.SetLink(fGameStandardLanguage, language, false);
    GetOrAddTextEntry(line, language.GetKey().objectId).text = TCharString("Off we go");

    intro = Create(eActions, TQelObjRef(), -1, "intro");
    Part(acBeginEndCutscene, 0);
    // Started before the skip, and ended by themselves when the cutscene plays on.
    Part(acShowHideAnimation, 0, 0, 0, flicker);
    Part(acShowHideAnimation, 0, 0, 0, salute);
    Part(acShowCharacteranimation, 0, 0, 0, cook);
    Part(acPlaySound, 100).SetPath(fActionPartPath, wxFileName(L"hum.wav"), smAlways);
    // Still walking when the cutscene is skipped: the skip ends the walk.
    Part(acCharacterGotoXy, 250, 0, 0, sidekick).SetInt(fActionPartAltInt, 250, smAlways);
    Part(acCharacterGotoXy, 300, 0, 1, hero).SetInt(fActionPartAltInt, 220, smAlways);
    Part(acShowText, 0, 0, 0, line, hero);
    Part(acPlaySound, 100).SetPath(fActionPartPath, wxFileName(L"creak.wav"), smAlways);
    Part(acFadeObject, 0, 0, 0, window);
    Part(acFadeObject, 100, 0, 0, door);
    Part(acChangeScene, 0, 180, 0, gate, hero);
    Part(acCharacterGotoXy, 350, 0, 1, hero).SetInt(fActionPartAltInt, 320, smAlways);
    Part(acAlignCharacter, 90, 0, 0, hero);
    Part(acBeginEndCutscene, 1);
  }

  TQelObjRef Walker(TQelObjRef character, const char* outfitName) {
    character.SetBool(fCharacterActive, true, smAlways);
    character.SetFloat(fCharacterSize, 100.0f, smAlways);
    TQelObjRef outfit = Create(eOutfits, character, fCharacterOutfits, outfitName);
    outfit.SetInt(fOutfitCharacterSpeed, 100, smAlways);
    character.SetLink(fCharacterCurrentOutfit, outfit, false);
    return outfit;
  }
  /// Three frames of 100 ms, played once.
  TQelObjRef ShortAnimation(TQelObjRef owner, int32_t field, const char* name) {
    TQelObjRef animation = Create(eAnimations, owner, field, name);
    std::vector<TSprite> sprites(3);
    for (TSprite& sprite : sprites) sprite.GetPath() = TCharString("frame.png");
    animation.SetSpriteList(fAnimationSprites, sprites, smAlways);
    animation.SetInt(fAnimationPause, 100, smAlways);
    animation.SetInt(fAnimationNumberOfLoops, 1, smAlways);
    return animation;
  }
  void Ground(TQelObjRef owner) {
    TQelObjRef ground = Create(eWaySystems, owner, fSceneWaySystems, "ground");
    ground.SetPointList(fWaySystemBorder, {{0, 0}, {640, 0}, {640, 480}, {0, 480}}, 0);
    owner.SetLink(fSceneCurrentWaySystem, ground, false);
  }
  TQelObjRef Part(int32_t code, int32_t number, int32_t alt = 0, int32_t alt2 = 0, const TQelObjRef& link = {},
                  const TQelObjRef& altLink = {}) {
    TQelObjRef part = db.CreateObject(eActionParts, intro, fActionActionParts, false);
    part.SetInt(fActionPartCommand, code, smAlways);
    part.SetInt(fActionPartInt, number, smAlways);
    part.SetInt(fActionPartAltInt, alt, smAlways);
    part.SetInt(fActionPartAltInt2, alt2, smAlways);
    if (!link.IsNull()) part.SetLink(fActionPartLink, link, false);
    if (!altLink.IsNull()) part.SetLink(fActionPartAltLink, altLink, false);
    return part;
  }

  TQelObjRef garden, gate, line, language, intro, guard, salute, cook, flicker;
};

/// The plug-in of the character-animation part: the linked character plays its outfit's first
/// character animation.
int PlayCharacterAnimation(lua_State* L) {
  TRunningActions* actions = GetNativeActions();
  TQelObjRef part;
  LuaToObjectRef(part, 2);
  const TQelObjRef outfit = part.GetLink(fActionPartLink).GetLink(fCharacterCurrentOutfit);
  TQelObjList animations;
  outfit.GetLinkList(fOutfitCharacterAnimations, kStoredOrder, animations);
  if (actions && animations.Count() > 0) actions->GetServices().control.StartActionAnimation(TQelObjRef(animations.Get(0)), false);
  lua_pushboolean(L, 0);
  return 1;
}

/// Every field of the game object and of every character, scene and scene object, as text by
/// "owner.field id" (the objects have names of their own).
using TGameState = std::map<std::string, std::string>;

TGameState StateOf(TQuenvalineGame& db) {
  TGameState state;
  auto add = [&](TQuenvalineObject* object, const std::string& owner) {
    for (const std::unique_ptr<TDataField>& field : object->GetTypeGroup()->GetFields()) {
      void* value = object->GetValue(field->GetId(), field->GetType());
      if (value) state[owner + "." + std::to_string(field->GetId())] = ToUTF8(FieldValueToText(field->GetType(), value, &db));
    }
  };
  add(db.GetGameObjectRef().Get(), "game");
  for (const int32_t table : {eCharacters, eScenes, eObjects}) {
    TTable* found = nullptr;
    TQelObjList objects;
    if (db.GetTable(table, found) && found->GetObjects(objects, true))
      for (TQuenvalineObject* object : objects) add(object, TQelObjRef(object).GetName().CStr());
  }
  return state;
}

/// What a run showed on its way, and what still ran at its end.
struct TRun {
  std::vector<TString> played;
  std::vector<TString> stopped;
  bool walked = false;
  bool talked = false;
  bool charactersAnimated = false;
  std::vector<std::string> runningAtEnd;
};

const char* const kAnimated[] = {"guard", "cook"};

class CutsceneSkip : public testing::Test {
protected:
  // Loading a game moves into its folder: the test moves back before the folder goes.
  CutsceneSkip() : cwd_(GetCwd()), logLevel_(gLogLevel) {
    SetLogLevel(kLogMax);
    InstallProjectFileService();
    gTickSource.Install(&clock_);
    path_ = FromUTF8(dir_.File("game.qed"));
    TCutsceneGame game;
    EXPECT_TRUE(game.db.Save(wxFileName(path_), nullptr));
  }
  ~CutsceneSkip() override {
    gTickSource.Install(nullptr);
    gProjectFileService.Install(nullptr);
    SetWorkingDirectory(cwd_);
    SetLogLevel(logLevel_);
  }

  /// Loads the game, starts the cutscene and plays it to its end, skipping it after its first
  /// frame when asked; the game state at the end.
  TGameState Play(bool skip, TRun& run) {
    TEngine engine;
    TGameControl control{engine};
    TPlayerServices services(control);
    InitLua(control.GetGameDb(), L"", L"", L"");
    lua_State* L = GetLuaState();
    lua_pushcfunction(L, PlayCharacterAnimation);
    SetPluginActionPart(acShowCharacteranimation, luaL_ref(L, LUA_REGISTRYINDEX));
    control.SetSoundInterface(std::make_unique<SoundLog>(run.played, run.stopped, clock_.now));
    TString path = path_, password, language;
    EXPECT_TRUE(control.PreloadGame(path, password, true) && control.LoadGame(path, password, language, true))
        << log_.Bytes();
    control.StartFirstScene();
    control.GetSceneControl()->FinishTransition();
    TQuenvalineGame& db = control.GetGame();
    TTable* actions = nullptr;
    TQelObjList list;
    db.GetTable(eActions, actions);
    actions->GetObjects(list, true);
    control.GetSession().actions.AddAction(TQelObjRef(list.Get(0)));
    for (int frame = 0; frame < 3000 && !control.GetSession().actions.GetActiveActions().empty(); ++frame) {
      clock_.now += 20;
      control.MainLoop();
      if (frame == 0) {
        for (const char* name : kAnimated) run.charactersAnimated |= control.IsPlayingCharacterAnimation(Named(db, eCharacters, name));
      }
      if (frame == 0 && skip) control.GetSession().actions.SkipCutscene();
      const TQelObjRef hero = control.GetCurrentCharacterData();
      run.walked |= control.GetCharacterWalkState(hero) == csWalking;
      run.talked |= !db.GetGameObjectRef().GetLink(fGameCurrentText).IsNull();
      if (control.GetSceneControl()->IsInTransition()) control.GetSceneControl()->FinishTransition();
    }
    EXPECT_TRUE(control.GetSession().actions.GetActiveActions().empty()) << "the cutscene did not end";
    if (control.AnimationRuns(Named(db, eAnimations, "flicker"))) run.runningAtEnd.push_back("flicker");
    for (const char* name : kAnimated)
      if (control.IsPlayingCharacterAnimation(Named(db, eCharacters, name))) run.runningAtEnd.push_back(name);
    if (control.GetSound()->IsPlayingByPath(wxFileName(L"hum.wav"))) run.runningAtEnd.push_back("hum.wav");
    TGameState state = StateOf(db);
    control.GetSession().actions.ClearActions();
    ClearActionPartRegistries();
    services.WithdrawControl();
    CloseLua();
    return state;
  }

  static TQelObjRef Named(TQuenvalineGame& db, int32_t table, const char* name) {
    TQelObjRef found;
    db.GetObjectByName(FromUTF8(name), table, found);
    return found;
  }

  testsupport::TempDir dir_;
  testsupport::TLogCapture log_;
  StepClock clock_;
  TString path_;

private:
  TString cwd_;
  int logLevel_;
};

TEST_F(CutsceneSkip, EndsInTheSameStateAsTheCutscenePlayedToItsEnd) {
  TRun wholeRun, skippedRun;
  const TGameState whole = Play(false, wholeRun);
  const TGameState skipped = Play(true, skippedRun);
  EXPECT_EQ(wholeRun.played, (std::vector<TString>{L"hum.wav", L"creak.wav"}));
  EXPECT_TRUE(wholeRun.walked);
  EXPECT_TRUE(wholeRun.talked);
  EXPECT_TRUE(wholeRun.stopped.empty());
  // The skip came while the hum and the animations of its first frame still ran: it ends them.
  EXPECT_EQ(skippedRun.played, std::vector<TString>{L"hum.wav"});
  EXPECT_EQ(skippedRun.stopped, std::vector<TString>{L"hum.wav"});
  EXPECT_FALSE(skippedRun.talked);
  for (const TRun* run : {&wholeRun, &skippedRun}) {
    EXPECT_TRUE(run->charactersAnimated);
    EXPECT_EQ(run->runningAtEnd, std::vector<std::string>{}) << (run == &skippedRun ? "skipped" : "whole");
  }
  EXPECT_EQ(whole.size(), skipped.size());
  for (const auto& [field, value] : whole) {
    const auto found = skipped.find(field);
    if (found == skipped.end()) ADD_FAILURE() << field << " is missing after the skip";
    else EXPECT_EQ(found->second, value) << field;
  }
  // What the cutscene did, whichever way it ran.
  auto field = [&](const char* owner, int32_t id) { return whole.at(owner + std::string(".") + std::to_string(id)); };
  EXPECT_EQ(field("hero", fCharacterDirection), "90");
  EXPECT_EQ(field("hero", fCharacterPosition), "350,320");
  EXPECT_EQ(field("sidekick", fCharacterPosition), "250,250");
  EXPECT_EQ(field("game", fGameCurrentScene), "garden");
  EXPECT_EQ(field("window", fObjectDestVisibility), "0");
  EXPECT_EQ(field("door", fObjectDestVisibility), "100");
  EXPECT_EQ(field("game", fGameCutsceneAction), "[empty]");
}

}  // namespace
