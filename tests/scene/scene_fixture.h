// A game database with a scene, and fakes of the layers above the running scene.
#pragma once

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "scene/action_starter.h"
#include "scene/objects/object.h"
#include "scene/objects/object_host.h"
#include "scene/scene.h"
#include "scene/component_context.h"
#include "scene/scene_animations.h"
#include "scene/scene_context.h"
#include "scene/scene_host.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace runscene {

// Lets tests run a THScene on a real game database without the layers above it. The fixture
// creates a scene called Hall and connects the fakes through the component and scene contexts;
// most fakes just log their calls as short strings. Actions and menu animations write to the
// runtime's list, so their order relative to each other can be checked, while the game control
// keeps its own. A test fills in the data first and then calls StartScene. Wide copies char by
// char and therefore suits ASCII text only.
inline TString Wide(const std::string& text) { return TString(std::wstring(text.begin(), text.end())); }

struct FakeGameControl : TSceneGameControl {
  TQuenvalineObject* GetGameObject() override { return game; }
  TSize GetScreenSize() override { return screen; }
  TSceneSwitchState& GetSwitchState() override { return state; }
  void ApplyDefaultScroll(TGScene&) override { calls.push_back("default scroll"); }
  void UpdateInterfaces() override { calls.push_back("interfaces"); }
  void ShowCursor(const TQelObjRef& cursor) override { calls.push_back("cursor " + std::string(cursor.GetName().CStr())); }
  void CancelInteraction() override { calls.push_back("cancel interaction"); }
  void ResetUsedItem() override { calls.push_back("reset used item"); }
  void AttachObjectTexts(TGScene&) override { calls.push_back("attach texts"); }
  TQelObjRef GetOpenDialog() override { return dialog; }
  // Releases the reference too, so GetOpenDialog returns an empty one from then on.
  void CloseDialog() override { calls.push_back("close dialog"); dialog.Release(); }
  // Only logs. A test that needs an open dialog has to set the dialog member itself.
  void StartDialog(const TQelObjRef& d) override { calls.push_back("start dialog " + std::string(d.GetName().CStr())); }
  void ReleaseKeptScreenshot() override { calls.push_back("release screenshot"); }
  TSoundInterface* GetSoundInterface() override { return sound; }
  const std::vector<TGCharacter*>& GetCharacters() override { return characters; }

  TQuenvalineObject* game = nullptr;
  TSize screen{320, 200};
  TSceneSwitchState state;
  TQelObjRef dialog;
  TSoundInterface* sound = nullptr;
  std::vector<TGCharacter*> characters;
  std::vector<std::string> calls;
};

struct FakeRuntime : TSceneRuntime {
  void SuspendAllTexts() override { calls.push_back("suspend texts"); }
  void ResumeAllTexts() override { calls.push_back("resume texts"); }
  void ResumeSpeakersInScene(const TQelObjRef&) override { calls.push_back("resume speakers"); }
  void BindRunningAnimationsToEntity(const TQelObjRef& owner, EntityId) override { calls.push_back("bind " + Name(owner)); }
  void UpdateAnimations(int32_t ms) override { calls.push_back("animations " + std::to_string(ms)); }
  TParticles* CreateParticleSystem(const TString&) override { return nullptr; }
  // Fills the output even when it returns false, so a caller that ignores the result would show
  // the wrong colour. The input is kept for the test to look at.
  bool CallLightmapHook(const TQelObjRef&, const float in[3], float out[3]) override {
    for (int i = 0; i < 3; ++i) hookIn[i] = in[i], out[i] = hookOut[i];
    return hook;
  }
  static std::string Name(const TQelObjRef& o) { return o.GetName().CStr(); }

  bool hook = false;
  float hookIn[3] = {0, 0, 0};
  float hookOut[3] = {0, 0, 0};
  std::vector<std::string> calls;
};

/// Logs beside the runtime, so that one list shows the order of both.
struct FakeActions : TSceneActions {
  explicit FakeActions(std::vector<std::string>& calls) : calls(calls) {}
  void StartActionNow(const TQelObjRef& action) override { calls.push_back("run " + FakeRuntime::Name(action)); }
  void StopActionsForMenu() override { calls.push_back("stop actions"); }
  void ContinueActionsAfterMenu() override { calls.push_back("continue actions"); }
  // A reference to the runtime's list, which therefore has to outlive this object.
  std::vector<std::string>& calls;
};

/// Logs beside the runtime as the actions do.
struct FakeMenuAnimations : TSceneAnimations {
  explicit FakeMenuAnimations(std::vector<std::string>& calls) : calls(calls) {}
  void StopAnimationsForMenu() override { calls.push_back("stop animations"); }
  void ContinueAnimationsAfterMenu() override { calls.push_back("continue animations"); }
  std::vector<std::string>& calls;
};

/// Animations are numbered handles that remember their data object.
struct FakeAnimations : TObjectAnimations {
  TGAnimation* AddAnimation(const TQelObjRef& animation, EntityId, int32_t, int32_t frame, float) override {
    TGAnimation* handle = Make(animation);
    started.push_back(FakeRuntime::Name(animation) + " from " + std::to_string(frame));
    return handle;
  }
  // Looking up an unknown handle inserts an empty entry into the map, which also shifts the number
  // of the next handle.
  void RemoveOwner(TGAnimation* animation, EntityId) override { removed.push_back(FakeRuntime::Name(data[animation])); }
  TQelObjRef GetAnimationData(TGAnimation* animation) override { return data[animation]; }
  // Handles are made from the size of the map: the first is 16, the second 32. They are never null
  // and must never be dereferenced. Since entries are not erased, a number is not given out twice.
  TGAnimation* Make(const TQelObjRef& animation) {
    auto* handle = reinterpret_cast<TGAnimation*>(static_cast<uintptr_t>(16 * (data.size() + 1)));
    data[handle] = animation;
    return handle;
  }
  // Entries stay after RemoveOwner, so the data of a removed animation can still be asked for.
  std::map<TGAnimation*, TQelObjRef> data;
  std::vector<std::string> started;
  std::vector<std::string> removed;
};

struct FakeInteraction : TObjectInteraction {
  void RepeatLastMouseMove() override { ++repeats; }
  void ResetInteractionState() override { ++resets; }
  int repeats = 0;
  int resets = 0;
};

class RunningSceneFixture : public ::testing::Test {
protected:
  // NewGame comes before the game object is fetched and before Hall is created under it. The
  // contexts receive pointers to members, so the fixture must outlive the scene. The characters
  // access is not set here; a test that needs it does so before StartScene.
  RunningSceneFixture() {
    db.NewGame();
    control.game = db.GetGameObject();
    context.control = &control;
    context.actions = &actions;
    context.animations = &menuAnimations;
    components.runtime = &runtime;
    components.animations = &animations;
    components.interaction = &interaction;
    sceneData = Create(db.GetGameObject(), eScenes, fGameSceneLinks, "Hall");
    sceneData->SetInt(fSceneBrightness, 100, smAlways);
  }
  // Releases the scene while the fakes are still alive. Members of a derived class are already
  // gone by now, so a test class whose own members are used by the scene must reset it earlier.
  ~RunningSceneFixture() override {
    scene.reset();
  }

  // The table and the field have to match: the field is the parent's list that takes objects of
  // that table, as eSprites goes with fObjectSprites.
  TQuenvalineObject* Create(TQuenvalineObject* parent, int32_t table, int32_t field, const char* name) {
    TQuenvalineObject* o = db.CreateObject(table, TQelObjRef(parent), field, false).Get();
    o->SetName(name);
    return o;
  }
  /// An object of the scene, appended to SceneObjects.
  TQuenvalineObject* AddObject(const char* name, int32_t center = -1) {
    TQuenvalineObject* o = Create(sceneData, eObjects, fSceneObjects, name);
    o->SetInt(fObjectCenter, center, smAlways);
    o->SetInt(fObjectVisibility, 100, smAlways);
    // Equal to the current visibility, so the object does not start out fading.
    o->SetInt(fObjectDestVisibility, 100, smAlways);
    o->SetInt(fObjectScrollFactorX, 100, smAlways);
    o->SetInt(fObjectScrollFactorY, 100, smAlways);
    for (int32_t field : {fObjectScale, fObjectScaleX, fObjectScaleY}) o->SetFloat(field, 1.0f, smAlways);
    o->SetFloat(fObjectRotation, 0.0f, smAlways);
    return o;
  }
  // Hands over the data, then observes it, then starts. Calling it again replaces the scene, and
  // the new one is constructed before the old one is destroyed.
  THScene& StartScene() {
    scene = std::make_unique<THScene>(context);
    scene->Set(sceneData);
    scene->Observe(TQelObjRef(sceneData));
    scene->Start();
    return *scene;
  }
  // Finds the running object by the address of its data and returns null if there is none. The
  // scene must have been started.
  TObject* RunningObject(TQuenvalineObject* data) {
    for (const auto& object : scene->GetObjects())
      if (object->Get() == data) return object.get();
    return nullptr;
  }

  // The one global registry, so entities left behind by a test would still be there for the next.
  TEntityRegistry& registry = GetRegistry();
  TQuenvalineGame db;
  FakeGameControl control;
  FakeRuntime runtime;
  // Binds to the runtime's list during construction, so runtime has to be declared above this and
  // the menu animations.
  FakeActions actions{runtime.calls};
  FakeMenuAnimations menuAnimations{runtime.calls};
  FakeAnimations animations;
  FakeInteraction interaction;
  TQuenvalineObject* sceneData = nullptr;
  TComponentContext components{GetRegistry()};
  TSceneContext context{components};
  // Declared last and so destroyed first among the members, before the contexts and fakes it uses.
  std::unique_ptr<THScene> scene;
};

}  // namespace runscene
