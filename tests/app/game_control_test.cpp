/*
 * Checks the game control as the hub between the engine, the game database, the scene, the
 * interfaces and the session's running actions and animations. Each test builds an engine first
 * and a control on top of it, puts records into the control's own database and then asks the
 * control what it makes of them. Some tests close an inner scope to destroy the control and look
 * at what is left, because it registers itself in process-wide places that must be empty again
 * afterwards. The interface tests share a fixture that lays out two interfaces at known positions.
 */
#include "app/game_control.h"

#include "actions/action_game_control.h"
#include "actions/action_services.h"
#include "actions/animation/animation_services.h"
#include "actions/animation/running_animations.h"
#include "actions/natives/script_natives.h"
#include "actions/running_actions.h"
#include "app/engine.h"
#include "app/engine_events.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "files/composedfile.h"
#include "files/gamefiles.h"
#include "graphics/renderer.h"
#include "scene/interface.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

namespace {

TEST(GameControl, WatchesContainersForItsLifeAndQueuesTheMissingOnes) {
  {
    // The control lives in this inner scope, so its destructor has run by the time the watcher is
    // asked for again below.
    TEngine engine;
    TGameControl control{engine};
    EXPECT_EQ(GetContainerWatcher(), &control);
    EXPECT_EQ(control.GetGameDb(), &control.GetGame());
    EXPECT_EQ(control.GetGameDatabase(), &control.GetGame());
    EXPECT_EQ(control.GetCursorPosition(), TPoint(0, 0));
    EXPECT_EQ(control.GetLastCursorPosition(), TPoint(0, 0));
    TComposedFile container;
    control.Missing(container, L"not found");
    // Take hands over what has been queued so far. In the event's data the message follows a
    // semicolon, and nothing stands before it for this default-made container.
    const std::vector<TEngineEvent> events = control.GetEngineEvents().Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, L"ComposedFileMissing");
    EXPECT_EQ(events[0].data, L";not found");
  }
  EXPECT_EQ(GetContainerWatcher(), nullptr);
}

// The sanitiser sees an animation that outlives its record.
TEST(GameControl, RunningAnimationsGoBeforeTheDatabaseTheyLiveIn) {
  {
    TEngine engine;
    TGameControl control{engine};
    const TQelObjRef animation = control.GetGame().CreateObject(eAnimations, TQelObjRef(), -1, false);
    control.GetSession().animations.PreloadAnimation(animation);
    // Makes sure an animation really is running when the scope ends; without one, the destruction
    // order would not be exercised at all.
    ASSERT_EQ(control.GetSession().animations.GetRunningAnimationCount(), 1);
  }
}

// The session's running actions start records in the control's database, and the natives and
// running animations, called without a context, reach them only while the control lives.
TEST(GameControl, TheSessionsActionsActOnTheControlAndAreHandedOverForItsLife) {
  {
    TEngine engine;
    TGameControl control{engine};
    TRunningActions& actions = control.GetSession().actions;
    // Compares with the address of the action-control base inside the control, which need not be
    // the address of the control itself.
    EXPECT_EQ(&actions.GetServices().control, static_cast<TActionGameControl*>(&control));
    EXPECT_EQ(GetNativeActions(), &actions);
    EXPECT_EQ(control.GetSession().animations.GetServices().actions, &actions);
    const TQelObjRef data = control.GetGame().CreateObject(eActions, TQelObjRef(), -1, false);
    const TGAction* running = actions.AddAction(data);
    // An assertion that ends the test, since the next check dereferences the pointer.
    ASSERT_NE(running, nullptr);
    // The active record is found through the key of the action's data, which shows that it was
    // started in this control's database and not in another one.
    EXPECT_EQ(control.GetGame().GetActiveObject(eActiveActions, data.GetKey()), *running);
  }
  EXPECT_EQ(GetNativeActions(), nullptr);
}

// Just the scene that is current has an entity here. A second scene, a character that was placed
// nowhere and an empty reference all give kNoEntity, so callers can pass any of these without
// checking first.
TEST(GameControl, ObjectEntityOfTheSceneItselfAndNoneForOthers) {
  TEngine engine;
  TGameControl control{engine};
  TQuenvalineGame& db = control.GetGame();
  const TQelObjRef scene = db.CreateObject(eScenes, TQelObjRef(), -1, false);
  const TQelObjRef other = db.CreateObject(eScenes, TQelObjRef(), -1, false);
  const TQelObjRef character = db.CreateObject(eCharacters, TQelObjRef(), -1, false);
  control.GetSceneControl()->SetCurrentSceneData(scene);
  const EntityId entity = control.GetSceneControl()->GetSceneEntity();
  EXPECT_EQ(control.GetObjectEntity(scene), entity);
  EXPECT_EQ(control.GetObjectEntity(other), kNoEntity);
  EXPECT_EQ(control.GetObjectEntity(character), kNoEntity);
  EXPECT_EQ(control.GetObjectEntity(TQelObjRef()), kNoEntity);
  EXPECT_EQ(control.GetCurrentSceneData(), scene);
}

// Two visible interfaces side by side, 100 x 50 each, the second with a command button.
class GameControlInterfaces : public ::testing::Test {
protected:
  // Records come first and the interfaces second, because each interface is built from its record.
  // The button is added to the second record before that interface is made, so the interface
  // already finds it.
  void SetUp() override {
    TQuenvalineGame& db = control_.GetGame();
    game_ = db.GetGameObjectRef();
    for (int i = 0; i < 2; ++i) {
      data_[i] = db.CreateObject(eInterfaces, game_, fGameInterfaces, false);
      data_[i].SetBool(fInterfaceVisible, true, smAlways);
    }
    button_ = db.CreateObject(eButtons, data_[1], fInterfaceButtons, false);
    button_.SetInt(fButtonType, eButtonCommand, smAlways);
    for (int i = 0; i < 2; ++i) {
      auto interface = std::make_unique<TGInterface>(control_.GetInterfaceContext(), data_[i]);
      // The border is the same for both, and the position moves it: the first interface covers x
      // from 0 to 100, the second from 100 to 200, both with y from 0 to 50.
      interface->SetBorder({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
      interface->SetPosition(TPoint(100 * i, 0));
      // The visible list holds plain pointers while the other list owns the interfaces, so the
      // pointer has to be taken before the move empties the unique_ptr.
      control_.GetVisibleInterfaces().push_back(interface.get());
      control_.GetInterfaces().push_back(std::move(interface));
    }
    // A current scene is needed by the test that hides interfaces in menus, which switches the
    // menu flag on this record.
    scene_ = db.CreateObject(eScenes, game_, -1, false);
    control_.GetSceneControl()->SetCurrentSceneData(scene_);
  }
  // Moves the cursor first, since the lookup takes no position and works from where the control
  // last saw the mouse.
  TGInterface* At(int x, int y) {
    control_.OnMouseMove(TPoint(x, y));
    return control_.GetInterfaceAtCursor();
  }

  // The engine is declared before the control, so it is built first and destroyed last, and the
  // control's reference to it holds throughout.
  TEngine engine_;
  TGameControl control_{engine_};
  TQelObjRef game_, scene_, button_;
  TQelObjRef data_[2];
};

TEST_F(GameControlInterfaces, LookupsFindTheVisibleInterfacesAndTheirButtons) {
  // Stays valid after the visible list is shortened below, because the interface itself is owned
  // by the other list.
  TGInterface* second = control_.GetVisibleInterfaces()[1];
  EXPECT_EQ(control_.FindInterface(data_[1]), second);
  EXPECT_EQ(control_.GetObjectEntity(data_[1]), second->GetEntity());
  EXPECT_NE(control_.GetObjectEntity(button_), kNoEntity);
  EXPECT_EQ(control_.GetObjectEntity(button_), second->FindButtonEntity(button_.Get()));
  control_.GetVisibleInterfaces().pop_back();  // laid out away: no longer found
  EXPECT_EQ(control_.FindInterface(data_[1]), nullptr);
  EXPECT_EQ(control_.GetObjectEntity(button_), kNoEntity);
}

TEST_F(GameControlInterfaces, InterfaceAtCursorUnlessTheGameHidesThem) {
  // x = 150 lies in the second interface's range of 100 to 200 and x = 50 in the first one's. At y
  // = 80 the cursor is below both, whose height ends at 50.
  EXPECT_EQ(At(150, 20), control_.GetVisibleInterfaces()[1]);
  EXPECT_EQ(At(50, 20), control_.GetVisibleInterfaces()[0]);
  EXPECT_EQ(At(50, 80), nullptr);
  // Hidden in a menu scene only when the game says so.
  scene_.SetBool(fSceneIsMenu, true, smAlways);
  EXPECT_NE(At(50, 20), nullptr);
  // Now both conditions hold, the menu scene and the game's wish to hide interfaces in menus.
  // Either one alone leaves them in place, as the checks before and after show.
  game_.SetBool(fGameAutoHideInterfacesInMenu, true, smAlways);
  EXPECT_EQ(At(50, 20), nullptr);
  scene_.SetBool(fSceneIsMenu, false, smAlways);
  EXPECT_NE(At(50, 20), nullptr);
  // This flag hides them by itself, even though the scene is no longer a menu.
  game_.SetBool(fGameHideInterfaces, true, smAlways);
  EXPECT_EQ(At(50, 20), nullptr);
}

TEST(GameControl, ScrollTargetAndStoredPointReachTheScene) {
  TEngine engine;
  TGameControl control{engine};
  // Points at the scene entity's scroll component, so the values read below are the ones stored
  // with the scene and not a copy kept by the scroller.
  RSceneScroll* scroll = GetRegistry().Get<RSceneScroll>(control.GetSceneControl()->GetSceneEntity());
  // Sets the target in the scroller; the scene's scroll values are checked after ApplyScrollTarget
  // has carried it over.
  control.GetScroller().SetScrollTarget(120, 40);
  TActionGameControl& actions = control;
  actions.ApplyScrollTarget();
  EXPECT_FLOAT_EQ(scroll->scrollX, 120);
  EXPECT_FLOAT_EQ(scroll->scrollY, 40);
  actions.SetStoredPoint(TPoint(3, 4));
  EXPECT_EQ(control.GetSceneControl()->GetStoredPoint(), TPoint(3, 4));
}

TEST(GameControl, ResolutionComesFromTheGameOrTheWindowWhileTheAspectIsUnlocked) {
  TEngine engine;
  TGameControl control{engine};
  control.GetGame().GetGameObjectRef().SetPoint(fGameWindowResolution, TPoint(800, 600), smAlways);
  engine.startup.windowSize = TSize(1000, 500);
  // The game asks for 800 x 600 and the window is 1000 x 500, so the two sources cannot be
  // confused. Locked gives the game's size, unlocked the window's, and both size getters must
  // agree.
  for (bool unlocked : {false, true}) {
    gRendererShared.aspectRatioUnlocked = unlocked;
    control.ApplyGameResolution();
    int width = 0, height = 0;
    control.GetScreenSize(width, height);
    const TSize expected = unlocked ? TSize(1000, 500) : TSize(800, 600);
    EXPECT_EQ(TSize(width, height), expected);
    EXPECT_EQ(control.GetViewSize(), expected);
  }
  // The flag is shared by the whole process, so it is put back for later tests. The checks above
  // do not end the test when they fail, so this line is still reached.
  gRendererShared.aspectRatioUnlocked = false;
}

TEST(GameControl, LoadingScreenIsReadFromALoadingObject) {
  TEngine engine;
  TGameControl control{engine};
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
  // Called on the class, so the screen is filled from the record alone. The status position comes
  // from the status sprite's own position, 30 and 400, and the cover flag set above goes with
  // statusBar being false.
  TGameControl::ReadLoadingScreen(screen, loading);
  EXPECT_EQ(std::string(screen.background.GetPath().CStr()), "back.png");
  EXPECT_EQ(std::string(screen.status.GetPath().CStr()), "bar.png");
  EXPECT_EQ(screen.statusPosition, TPoint(30, 400));
  EXPECT_FALSE(screen.statusBar);
  // Looks for the file name alone, which leaves the form of the folder part open.
  EXPECT_NE(screen.music.find(L"load.ogg"), TString::npos);
}

}  // namespace
