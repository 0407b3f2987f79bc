// The game control saves the running game into a bookmark and brings it back: the character,
// texts, action timers, animations, handlers, tweens and Lua globals; a file that is broken or
// another game's leaves the running game as it was.
#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "app/startup/player_services.h"
#include "base/easing.h"
#include "files/savegame.h"
#include "files/qbinwriter.h"
#include "base/membuffer.h"
#include "data/qelobjlist.h"
#include "data/game/text_language.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "lua/lua_run.h"
#include "lua/saved_state.h"
#include "scene/characters/character.h"
#include "scene/texts/text.h"
#include "tests/app/game_fixture.h"
#include "tests/support/saved_variable.h"

#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>

namespace {

class SavegameControl : public GameLoadingFixture {
protected:
  // Everything a test later looks up is added to the fixture game before it is saved and loaded,
  // because the control then works on the loaded game. The scene and the Lua recorder come last,
  // as they need that game.
  SavegameControl() {
    InitSavegameDirectory(FromUTF8(dir.File("saves")));
    SetSavedFunctionKeyFile(FromUTF8(dir.File("savegame.key")));
    const TQelObjRef english = fixture.Create(eLanguages, TQelObjRef(), -1, "English");
    fixture.game.SetLink(fGameStandardLanguage, english, false);
    for (const char* words : {"hi", "bye"}) {
      TQelObjRef text = fixture.Create(eTexts, TQelObjRef(), -1, words);
      std::vector<TTextRecord> records(1);
      records[0].text = TCharString(words);
      records[0].language = english.GetKey().objectId;
      text.SetRecordList(fTextTextLanguages, records, smAlways);
    }
    fixture.Create(eActions, TQelObjRef(), -1, "waiting");
    for (const char* name : {"swing", "blink"}) {
      TQelObjRef animation = fixture.Create(eAnimations, fixture.door, fObjectAnimations, name);
      animation.SetSpriteList(fAnimationSprites, std::vector<TSprite>(2), smAlways);
    }
    EXPECT_TRUE(Load(Save(fixture))) << log.Bytes();
    services = std::make_unique<TPlayerServices>(control);
    control.StartFirstScene();
    control.GetSceneControl()->FinishTransition();
    // Only defines the recorder. A test has to register onEngine as a handler itself before events
    // reach it.
    EXPECT_TRUE(RunLuaCode("events = {} function onEngine(name, data) events[#events + 1] = name end"));
  }
  // Empties actions, animations and texts while the control and its services are still there, then
  // drops the services, and last resets the key file and savegame directory, which were set
  // through free functions and would otherwise keep pointing to this test's folder.
  ~SavegameControl() override {
    control.GetSession().actions.ClearActions();
    control.GetSession().animations.DeleteAllAnimations();
    control.GetTexts().RemoveAllTexts();
    services.reset();
    SetSavedFunctionKeyFile(TString());
    InitSavegameDirectory(TString());
  }

  // Searches the control's loaded game, not the fixture, so the returned object belongs to the
  // game that is running. Tests call it again after a load instead of keeping old references.
  TQelObjRef Find(int32_t table, const char* name) {
    TQelObjRef found;
    control.GetGame().GetObjectByName(FromUTF8(name), table, found);
    return found;
  }
  std::string Handlers() {
    return ToUTF8(control.GetGame().GetGameObjectRef().GetString(fGameRegisteredEventHandlers));
  }
  std::string LuaText(const std::string& expression) {
    EXPECT_TRUE(RunLuaCode("result = tostring(" + expression + ")"));
    lua_getglobal(GetLuaState(), "result");
    // The text is copied before the pop, since Lua guarantees the pointer only while the value is
    // on the stack. Null becomes an empty string.
    std::string text = lua_tostring(GetLuaState(), -1) ? lua_tostring(GetLuaState(), -1) : "";
    lua_pop(GetLuaState(), 1);
    return text;
  }
  // What the engine-event handler heard since the last call.
  std::string Events() {
    const std::string heard = LuaText("table.concat(events, ',')");
    EXPECT_TRUE(RunLuaCode("events = {}"));
    return heard;
  }
  bool Loads(int32_t slot) {
    const bool loaded = control.LoadSavegameSlot(slot);
    control.GetSceneControl()->FinishTransition();
    return loaded;
  }

  TFixtureGame fixture;
  std::unique_ptr<TPlayerServices> services;
};

TEST_F(SavegameControl, TheRunningGameComesBackFromItsBookmark) {
  control.ChangeCharacter(Find(eCharacters, "sidekick"), 0, TQelObjRef());
  control.GetSceneControl()->FinishTransition();
  control.ShowCharacterText(Find(eTexts, "hi"), TQelObjRef(), 0, TQelObjRef(), TPoint(10, 20));
  control.GetTexts().UpdateTexts(100);
  ASSERT_NE(control.GetTexts().GetCurrentText(), nullptr);
  TGAction* action = control.GetSession().actions.AddAction(Find(eActions, "waiting"));
  ASSERT_NE(action, nullptr);
  action->suspended = true;
  action->pauseTimer = 1234;
  action->SetBool(fActionTimerStarted, true, smChangedSilent);
  TGAnimation* swing = control.GetSession().animations.AddAnimation(Find(eAnimations, "swing"), kNoEntity, false, -1, 100.0f);
  ASSERT_NE(swing, nullptr);
  // Sets swing apart from blink: both run when the game is saved, but only the one marked as
  // started by the user is expected back.
  swing->SetStartedByUser(true);
  ASSERT_NE(control.GetSession().animations.AddAnimation(Find(eAnimations, "blink"), kNoEntity, false, -1, 100.0f), nullptr);
  control.GetLuaHandlers().AddMainLoopHandler("onFrame");
  control.GetLuaHandlers().AddMainLoopHandler("onTick");
  control.GetLuaHandlers().AddMouseEventHandler(L"onClick", {1, 3});
  ASSERT_TRUE(RunLuaCode("t = {10, 20}"));

  control.SaveGame(3);
  EXPECT_TRUE(TMSavegame(true, 3).Exists());
  // Sections are separated by semicolons, main loop names are joined by commas, and a mouse
  // handler's kinds follow its name, so {1, 3} becomes onClick|1|3. Empty sections are written
  // too.
  EXPECT_EQ(Handlers(), "mainLoop:onFrame,onTick;mouseEvent:onClick|1|3;keyEvent:;engineEvent:;actionArea:;"
                        "animationStarted:;animationStopped:;textStarted:;textStopped:;objtweens:");
  EXPECT_EQ(control.GetGame().GetTableObjectCount(eScriptVariables), 0);  // kept for the save only

  // Play goes on and changes everything.
  control.ChangeCharacter(Find(eCharacters, "hero"), 0, TQelObjRef());
  control.GetSceneControl()->FinishTransition();
  control.ShowCharacterText(Find(eTexts, "bye"), TQelObjRef(), 0, TQelObjRef(), TPoint());
  control.GetSession().actions.ClearActions();
  control.GetSession().animations.DeleteAllAnimations();
  // Both additions must be gone after the load: 'later' from a list that had entries and onKey
  // from one that was empty when saved.
  control.GetLuaHandlers().AddMainLoopHandler("later");
  control.GetLuaHandlers().AddKeyEventHandler(L"onKey");
  ASSERT_TRUE(RunLuaCode("t = nil"));

  ASSERT_TRUE(Loads(3)) << log.Bytes();
  ASSERT_NE(control.GetCurrentCharacter(), nullptr);
  EXPECT_STREQ(control.GetCurrentCharacter()->GetName().CStr(), "sidekick");
  for (const auto& character : control.GetRoster().GetAll())
    EXPECT_TRUE(GetRegistry().Has<ECharacterOnScene>(character->GetEntity())) << character->GetName().CStr();
  ASSERT_NE(control.GetTexts().GetCurrentText(), nullptr);
  EXPECT_STREQ(control.GetTexts().GetCurrentText()->GetTextObject().GetName().CStr(), "hi");
  EXPECT_EQ(control.GetTexts().GetCurrentText()->GetElapsed(), 100);
  TGAction* restored = control.GetSession().actions.FindRunningAction(Find(eActions, "waiting"));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->pauseTimer, 1234);
  EXPECT_TRUE(control.GetSession().animations.IsAnimationRunning(Find(eAnimations, "swing")));
  EXPECT_FALSE(control.GetSession().animations.IsAnimationRunning(Find(eAnimations, "blink")));
  EXPECT_EQ(control.GetLuaHandlers().GetMainLoopHandlers(), (std::vector<std::string>{"onFrame", "onTick"}));
  ASSERT_EQ(control.GetLuaHandlers().GetMouseEventHandlers().size(), 1u);
  EXPECT_EQ(control.GetLuaHandlers().GetMouseEventHandlers()[0].kinds, (std::vector<int>{1, 3}));
  EXPECT_TRUE(control.GetLuaHandlers().GetKeyEventHandlers().empty());  // empty when saved, so emptied
  // 20 was written as an integer and comes back as a floating-point number, which tostring prints
  // with a decimal part.
  EXPECT_EQ(LuaText("t[2]"), "20.0");
  EXPECT_FALSE(control.IsLoadingSavegame());
}

TEST_F(SavegameControl, ObjectTweensKeepTheirTimesButNotTheLoopingOnes) {
  TQelObjRef target = control.GetGame().CreateObjectWithId(eObjects, TObjectKey(12, eObjects), 0);
  const TEaseFunction linear = GetEaseFunction(0);
  TObjectTween tween{TTween(linear, false, false, 0, 100, 500), TTween(linear, false, false, 0, 0, 500), target, 7};
  // Only x gets an elapsed time, yet y returns with 250 too: the saved text holds a single elapsed
  // value for the pair. In (6,12)#7#0#100#500#0#250#0#0 the id 12 and the 7 name the tween, 0, 100
  // and 500 are the start, end and duration of x, and 250 is the elapsed time.
  tween.x.elapsed = 250;
  control.AddObjectTween(tween);
  // The first flag makes these tweens loop; this one leaves no entry in the saved text and so is
  // not there after the load.
  control.AddObjectTween({TTween(linear, true, false, 0, 1, 10), TTween(linear, true, false, 0, 1, 10), target, 8});
  control.SaveGame(4);
  EXPECT_EQ(Handlers(), "mainLoop:;mouseEvent:;keyEvent:;engineEvent:;actionArea:;animationStarted:;"
                        "animationStopped:;textStarted:;textStopped:;objtweens:(6,12)#7#0#100#500#0#250#0#0|");
  control.GetObjectTweens().Clear();
  ASSERT_TRUE(Loads(4)) << log.Bytes();
  ASSERT_EQ(control.GetObjectTweens().Count(), 1u);
  const TObjectTween* back = control.GetObjectTweens().Find(target, 7);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->x.elapsed, 250);
  EXPECT_EQ(back->y.elapsed, 250);
  EXPECT_EQ(back->x.to, 100);
  EXPECT_EQ(back->x.duration, 500);
}

TEST_F(SavegameControl, LoadingTellsTheEngineEventHandlers) {
  // Registered before the save, so the bookmark's handler list contains it and it is still present
  // once the load has replaced the lists.
  control.GetLuaHandlers().AddEngineEventHandler(L"onEngine");
  control.SaveGame(2);
  ASSERT_TRUE(Loads(2)) << log.Bytes();
  EXPECT_EQ(Events(), "LoadingSavegameSuccess");
  EXPECT_FALSE(Loads(9));  // no such bookmark
  EXPECT_EQ(Events(), "LoadingSavegameFailed");
  EXPECT_FALSE(Loads(-1));  // no menu scene selects a savegame
  // A failed load of a numbered slot sends an event, while a slot that names no savegame is turned
  // down without one.
  EXPECT_EQ(Events(), "");
}

// A bookmark written by another game: its scene is not one of this game's.
void WriteOtherGamesBookmark(int32_t number) {
  TQuenvalineGame other;
  other.NewGame();
  TQelObjRef elsewhere = other.CreateObjectWithId(eScenes, TObjectKey(5, eScenes), 0);
  elsewhere.SetName("elsewhere");
  other.GetGameObjectRef().SetLink(fGameCurrentScene, elsewhere, false);
  TMemoryBuffer image;
  // The image is built in memory and then replaces the bookmark with this number. A failing ASSERT
  // here returns from the helper alone, not from the calling test.
  ASSERT_TRUE(WriteBinaryProjectFile(other, L"", nullptr, true, &image));
  ASSERT_TRUE(TMSavegame(true, number).WriteFile(image));
}

TEST_F(SavegameControl, ABadBookmarkLeavesTheRunningGameAsItWas) {
  control.GetLuaHandlers().AddEngineEventHandler(L"onEngine");
  control.ShowCharacterText(Find(eTexts, "hi"), TQelObjRef(), 0, TQelObjRef(), TPoint(10, 20));
  control.GetTexts().UpdateTexts(100);
  ASSERT_NE(control.GetSession().actions.AddAction(Find(eActions, "waiting")), nullptr);
  control.SaveGame(1);
  const std::string path = ToUTF8(TMSavegame(true, 1).GetFileName());
  const std::string good = testsupport::ReadFileBytes(path);
  // The text is now at 150 against 100 in the bookmark, so a load that got partly applied would
  // show in the later check.
  control.GetTexts().UpdateTexts(50);  // the running game is ahead of the bookmark
  const TString before = control.GetGame().SaveToString();

  // The damage differs by region: only the first two thirds kept, the 40 bytes from offset 8 to 47
  // replaced, the last 200 bytes replaced, or every byte replaced. Apart from the truncated one,
  // these keep the file's length.
  struct Case {
    const char* name;
    // Empty marks the case whose file is written by WriteOtherGamesBookmark.
    std::string bytes;
  } cases[] = {{"truncated", good.substr(0, good.size() * 2 / 3)},
               {"corrupt directory", good.substr(0, 8) + std::string(40, '\x5a') + good.substr(48)},
               {"corrupt game state", good.substr(0, good.size() - 200) + std::string(200, '\xee')},
               {"not a container", std::string(good.size(), 'x')},
               {"another game's", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes.empty()) WriteOtherGamesBookmark(1);
    else testsupport::WriteFileBytes(path, c.bytes);
    EXPECT_FALSE(Loads(1));
    EXPECT_EQ(Events(), "LoadingSavegameFailed");
    EXPECT_EQ(ToUTF8(control.GetGame().SaveToString()), ToUTF8(before));
    ASSERT_NE(control.GetTexts().GetCurrentText(), nullptr);
    EXPECT_EQ(control.GetTexts().GetCurrentText()->GetElapsed(), 150);
    EXPECT_EQ(control.GetSession().actions.GetActiveActions().size(), 1u);
  }
}

// The saved Lua globals of a bookmark as someone made them by hand: global g holds a table
// whose items are what shape (given g's table) lays out; the rest of the game state is the
// running game's.
void WriteHandMadeBookmark(int32_t number, const std::function<void(TQuenvalineGame&, TQelObjRef)>& shape) {
  TQuenvalineGame saved;
  // Starts from the bookmark already in this slot, so SaveGame must have written a good one first;
  // only g and its items are then added to it.
  ASSERT_TRUE(ReadSavegameState(saved, TMSavegame(true, number).GetFileName(), number));
  const TQelObjRef global = testsupport::MakeSavedVariable(saved, TQelObjRef(), "g", LUA_TTABLE, LUA_TSTRING);
  shape(saved, global);
  TMemoryBuffer image;
  ASSERT_TRUE(WriteBinaryProjectFile(saved, L"", nullptr, true, &image));
  ASSERT_TRUE(TMSavegame(true, number).WriteFile(image));
}

// Makes a nested table with the given key text and key type. With a null table it has no parent,
// which the shared tables below use.
TQelObjRef SavedItem(TQuenvalineGame& saved, const TQelObjRef& table, const char* name, int keyType) {
  return testsupport::MakeSavedVariable(saved, table, name, LUA_TTABLE, keyType);
}

// Savegames are shared and edited: saved Lua tables that the saver never writes are refused as
// a broken file is, before the running game changes.
TEST_F(SavegameControl, AHostileSavedLuaStateLeavesTheRunningGameAsItWas) {
  control.GetLuaHandlers().AddEngineEventHandler(L"onEngine");
  ASSERT_TRUE(RunLuaCode("kept = 'before the save'"));
  control.SaveGame(1);
  ASSERT_TRUE(RunLuaCode("kept = 'as it was'"));
  const TString before = control.GetGame().SaveToString();
  using TShape = std::function<void(TQuenvalineGame&, TQelObjRef)>;
  // Builds a shape that nests tables one in another: each pass makes an item in the current level
  // and steps into it, so chain(1000) puts 1,000 tables below g.
  const auto chain = [](int levels) {
    return TShape([levels](TQuenvalineGame& saved, TQelObjRef level) {
      for (int i = 0; i < levels; ++i) level = SavedItem(saved, level, "next", LUA_TSTRING);
    });
  };
  const struct {
    const char* name;
    TShape shape;
  } cases[] = {
      {"a cycle",
       [](TQuenvalineGame& saved, TQelObjRef global) {
         // g is listed among the items of its own item inner, so a walk from g reaches inner and
         // then g again without end.
         TQelObjList items;
         items.PushBack(global.Get());
         SavedItem(saved, global, "inner", LUA_TSTRING).SetLinkList(fScriptVariableItems, items, false);
       }},
      {"tables 1,000 deep", chain(1000)},
      {"tables 100,000 deep", chain(100000)},
      {"a NaN key", [](TQuenvalineGame& saved, TQelObjRef global) { SavedItem(saved, global, "nan", LUA_TNUMBER); }},
      {"a DAG of 2^40 entries",
       [](TQuenvalineGame& saved, TQelObjRef global) {
         TQelObjList level;
         level.PushBack(global.Get());
         // Each of the 40 layers has two tables, and both are linked from every table of the layer
         // before. That is just 80 new objects, but the ways to reach a layer double each time, 2,
         // 4, 8 and so on up to 2^40, so a reader that expands shared tables would never finish in
         // practice.
         for (int depth = 0; depth < 40; ++depth) {
           TQelObjList next;
           for (const char* name : {"a", "b"}) {
             TQelObjRef table = SavedItem(saved, TQelObjRef(), name, LUA_TSTRING);
             // Made without a parent because several tables share it, so the global mark is taken
             // off by hand.
             table.SetBool(fScriptVariableIsGlobalVar, false, smAlways);
             next.PushBack(table.Get());
           }
           for (TQuenvalineObject* parent : level) TQelObjRef(parent).SetLinkList(fScriptVariableItems, next, false);
           level = next;
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every round needs a fresh bookmark, because the round before left its hand-made file in the
    // slot and the next shape is added to what is read from there.
    control.SaveGame(1);
    WriteHandMadeBookmark(1, c.shape);
    EXPECT_FALSE(Loads(1));
    EXPECT_EQ(Events(), "LoadingSavegameFailed");
    EXPECT_NE(log.Bytes().find("The savegame's Lua state cannot be restored: the saved variable 'g' "),
              std::string::npos);
    EXPECT_EQ(LuaText("kept"), "as it was");
    EXPECT_EQ(ToUTF8(control.GetGame().SaveToString()), ToUTF8(before));
  }
}

}  // namespace
