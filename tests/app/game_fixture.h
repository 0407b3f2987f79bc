// A small game written to a project file in a temporary folder and loaded into a game control
// the way the start-up loads one: preload, then the rest.
#pragma once

#include "app/engine.h"
#include "app/game_control.h"
#include "base/log.h"
#include "base/path.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/projectio.h"
#include "files/projectfileservice.h"
#include "lua/lua_state.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

/// The game: a scene "hall" with the objects "door" at (100, 200) facing -1 and "window";
/// the characters "hero" (the first, starting at the door) and "sidekick" (at the window).
struct TFixtureGame {
  TFixtureGame() {
    db.NewGame();
    game = db.GetGameObjectRef();
    scene = Create(eScenes, TQelObjRef(), -1, "hall");
    door = Create(eObjects, scene, fSceneObjects, "door");
    door.SetPoint(fObjectPosition, TPoint(100, 200), 2);
    door.SetInt(fObjectDirection, -1, 2);
    window = Create(eObjects, scene, fSceneObjects, "window");
    window.SetPoint(fObjectPosition, TPoint(300, 250), 2);
    window.SetInt(fObjectDirection, 90, 2);
    hero = Create(eCharacters, TQelObjRef(), -1, "hero");
    hero.SetLink(fCharacterStartObject, door, false);
    sidekick = Create(eCharacters, TQelObjRef(), -1, "sidekick");
    sidekick.SetLink(fCharacterStartObject, window, false);
    game.SetLink(fGameFirstCharacter, hero, false);
    game.SetLink(fGameFirstScene, scene, false);
  }

  TQelObjRef Create(int32_t table, const TQelObjRef& parent, int32_t field, const std::string& name) {
    TQelObjRef object = db.CreateObject(table, parent, field, false);
    object.Get()->GetTypeGroup()->RunSecondCallback(object.Get());
    object.SetName(TCharString(name.c_str()));
    return object;
  }

  TQuenvalineGame db;
  TQelObjRef game, scene, door, window, hero, sidekick;
};

/// A temporary game folder, the project-file service and a Lua state on the control's game.
class GameLoadingFixture : public testing::Test {
protected:
  GameLoadingFixture() : cwd_(GetCwd()), logLevel_(gLogLevel) {
    // The load's info lines are part of what is checked, whatever level an earlier test left.
    SetLogLevel(kLogMax);
    InstallProjectFileService();
    InitLua(control.GetGameDb(), L"", L"", L"");
  }
  ~GameLoadingFixture() override {
    CloseLua();
    gProjectFileService.Install(nullptr);
    SetWorkingDirectory(cwd_);
    SetLogLevel(logLevel_);
  }

  std::string File(const std::string& name) const { return dir.File(name); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
  }
  /// Saves the fixture's game as name in the folder; the absolute path.
  TString Save(TFixtureGame& fixture, const std::string& name = "game.qed") const {
    const TString path = FromUTF8(dir.File(name));
    EXPECT_TRUE(fixture.db.Save(wxFileName(path), nullptr));
    return path;
  }
  /// Both passes as the start-up makes them.
  bool Load(const TString& file, const TString& language = L"") {
    TString path = file, password, chosen = language;
    return control.PreloadGame(path, password, true) && control.LoadGame(path, password, chosen, true);
  }

  testsupport::TempDir dir;
  testsupport::TLogCapture log;
  TEngine engine;
  TGameControl control{engine};

private:
  TString cwd_;
  int logLevel_;
};
