#include "app/game_control.h"

#include "actions/action_game_control.h"
#include "app/engine_events.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "files/composedfile.h"

#include <gtest/gtest.h>

namespace {

TEST(GameControl, IsTheOneControlForItsLifeAndWatchesContainers) {
  {
    TGameControl control;
    EXPECT_EQ(gGameControl, &control);
    EXPECT_EQ(gContainerWatcher.Find(), &control);
    EXPECT_EQ(control.GetGameDb(), &control.GetGame());
    EXPECT_EQ(control.GetGameDatabase(), &control.GetGame());
    EXPECT_EQ(control.GetCursorPosition(), TPoint(0, 0));
    EXPECT_EQ(control.GetLastCursorPosition(), TPoint(0, 0));
    TakeEngineEvents();
    TComposedFile container;
    control.Missing(container, L"not found");
    const std::vector<TEngineEvent> events = TakeEngineEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, L"ComposedFileMissing");
    EXPECT_EQ(events[0].data, L";not found");
  }
  EXPECT_EQ(gGameControl, nullptr);
  EXPECT_EQ(gContainerWatcher.Find(), nullptr);
}

TEST(GameControl, ObjectEntityOfTheSceneItselfAndNoneForOthers) {
  TGameControl control;
  TQuenvalineGame& db = control.GetGame();
  const TQelObjRef scene = db.CreateObject(eScenes, TQelObjRef(), -1, false);
  const TQelObjRef other = db.CreateObject(eScenes, TQelObjRef(), -1, false);
  const TQelObjRef character = db.CreateObject(eCharacters, TQelObjRef(), -1, false);
  const EntityId entity = GetRegistry().CreateEntity();
  control.GetSceneControl()->SetCurrentScene(scene, entity);
  EXPECT_EQ(control.GetObjectEntity(scene), entity);
  EXPECT_EQ(control.GetObjectEntity(other), kNoEntity);
  EXPECT_EQ(control.GetObjectEntity(character), kNoEntity);
  EXPECT_EQ(control.GetObjectEntity(TQelObjRef()), kNoEntity);
  EXPECT_EQ(control.GetCurrentSceneData(), scene);
  GetRegistry().DestroyEntity(entity);
}

TEST(GameControl, ScrollTargetAndStoredPointReachTheScene) {
  TGameControl control;
  const EntityId entity = GetRegistry().CreateEntity();
  RSceneScroll* scroll = GetRegistry().Emplace<RSceneScroll>(entity);
  control.GetSceneControl()->SetCurrentScene(TQelObjRef(), entity);
  control.SetScrollTarget(120, 40);
  TActionGameControl& actions = control;
  actions.ApplyScrollTarget();
  EXPECT_FLOAT_EQ(scroll->scrollX, 120);
  EXPECT_FLOAT_EQ(scroll->scrollY, 40);
  actions.SetStoredPoint(TPoint(3, 4));
  EXPECT_EQ(control.GetSceneControl()->GetStoredPoint(), TPoint(3, 4));
  GetRegistry().DestroyEntity(entity);
}

TEST(GameControl, ResolutionComesFromTheGame) {
  TGameControl control;
  control.GetGame().GetGameObjectRef().SetPoint(fGameWindowResolution, TPoint(800, 600), smAlways);
  control.ApplyGameResolution();
  int width = 0, height = 0;
  control.GetScreenSize(width, height);
  EXPECT_EQ(TSize(width, height), TSize(800, 600));
  EXPECT_EQ(control.GetViewSize(), TSize(800, 600));
}

TEST(GameControl, LoadingScreenIsReadFromALoadingObject) {
  TGameControl control;
  TQelObjRef loading = control.GetGame().CreateObject(eLoadings, TQelObjRef(), -1, false);
  TSprite status;
  status.GetPath() = TCharString("bar.png");
  status.SetPosition(TPoint(30, 400));
  TSprite background;
  background.GetPath() = TCharString("back.png");
  loading.SetSprite(fLoadingSprite, background, smAlways);
  loading.SetSprite(fLoadingStatusSprite, status, smAlways);
  loading.SetBool(fLoadingStatusCover, true, smAlways);
  loading.SetPath(fLoadingMusic, wxFileName(L"music/load.ogg"), smAlways);
  TLoadingScreen screen;
  TGameControl::ReadLoadingScreen(screen, loading);
  EXPECT_EQ(std::string(screen.background.GetPath().CStr()), "back.png");
  EXPECT_EQ(std::string(screen.status.GetPath().CStr()), "bar.png");
  EXPECT_EQ(screen.statusPosition, TPoint(30, 400));
  EXPECT_FALSE(screen.statusBar);
  EXPECT_NE(screen.music.find(L"load.ogg"), TString::npos);
}

}  // namespace
