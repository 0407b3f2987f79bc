// Script behaviours compiled from Orvex source on the native road, registered the way the
// start-up registers them, and called from the engine's call sites: the main loop, mouse
// routing, attaching and removing, and the component lists of scenes, objects, buttons and
// interfaces.
#include "app/frame_client.h"
#include "app/engine.h"
#include "app/game_control.h"
#include "app/services/script_audio_sources.h"
#include "app/services/script_behaviour_adapters.h"
#include "app/services/script_behaviour_services.h"
#include "base/log.h"
#include "base/script_guard.h"
#include "base/system_log.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/game_database.h"
#include "ecs/entity_events.h"
#include "ecs/entity_registry.h"
#include "frame_fakes.h"
#include "scene/interaction_services.h"
#include "scene/characters/character.h"
#include "scene/entity_owner.h"
#include "scene/objects/object.h"
#include "scene/scene.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_names.h"
#include "script/binding/engine_types.h"
#include "script/binding/qel_handles.h"
#include "script/binding/script_game_hosts.h"
#include "script/builtins/script_strings.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/script_calls.h"
#include "script/frontend/typekeywords.h"
#include "script/runtime/script_objects.h"
#include "sound/engine/busfactory.h"
#include "sound/engine/generatorbus.h"
#include "tests/support/log_capture.h"
#include "tests/support/log_texts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One hook as it is written into the generated script: its method name and its parameter list.
struct THook {
  const char* name;
  const char* parameter;  ///< the declaration, empty for none
};

// Describes one probe class. The script source and the expected log lines are both derived from
// this record, so a hook added here is generated and also expected.
struct TProbeClass {
  TBehaviourKind kind;
  const char* owner;
  std::vector<THook> hooks;
};

// The hooks a behaviour base offers, per kind of owner. The lists differ on purpose: a scene has
// BeginScene and EndScene where the others have Awake and OnDestroy, contacts reach objects alone,
// and state changes reach characters alone. The order here is also the order of the methods in the
// generated class.
const std::vector<TProbeClass>& ProbeClasses() {
  static const std::vector<TProbeClass> classes = {
      {kGameBehaviourKind, "Game",
       {{"Awake", ""}, {"OnDestroy", ""}, {"FixedUpdate", ""}, {"Update", "int delta"}, {"Render", ""},
        {"MouseEvent", "MouseEvent evt"}, {"KeyboardEvent", "KeyEvent evt"}, {"ControllerEvent", "ControllerEvent evt"},
        {"SceneChanged", ""}}},
      {kObjectBehaviourKind, "Object",
       {{"Awake", ""}, {"OnDestroy", ""}, {"FixedUpdate", ""}, {"Update", "int delta"}, {"Render", ""},
        {"MouseEvent", "MouseEvent evt"}, {"OnContact", "b2Contact contact"}, {"OnContactEnd", "b2Contact contact"}}},
      {kCharacterBehaviourKind, "Character",
       {{"Awake", ""}, {"OnDestroy", ""}, {"OnStateChange", ""}, {"MouseEvent", "MouseEvent evt"}, {"Render", ""},
        {"Update", "int delta"}, {"FixedUpdate", ""}}},
      {kSceneBehaviourKind, "Scene",
       {{"BeginScene", ""}, {"EndScene", ""}, {"MouseEvent", "MouseEvent evt"}, {"Render", ""}, {"Update", "int delta"},
        {"FixedUpdate", ""}}},
      {kButtonBehaviourKind, "Button",
       {{"Awake", ""}, {"OnDestroy", ""}, {"MouseEvent", "MouseEvent evt"}, {"Render", ""}, {"Update", "int delta"},
        {"FixedUpdate", ""}}},
      {kInterfaceBehaviourKind, "Interface",
       {{"Awake", ""}, {"OnDestroy", ""}, {"MouseEvent", "MouseEvent evt"}, {"Render", ""}, {"Update", "int delta"},
        {"FixedUpdate", ""}}},
  };
  return classes;
}

/// A class per behaviour base that overrides every hook; each logs "<Owner>.<Hook>", Update
/// with its delta.
std::string ProbeSource() {
  std::string source;
  for (const TProbeClass& probe : ProbeClasses()) {
    const std::string owner = probe.owner;
    const std::string base = owner + "Behaviour";
    source += "class " + owner + "Probe : " + base + " {\n";
    // A game behaviour's constructor takes just its owner; the other kinds also take an id.
    source += probe.kind == kGameBehaviourKind
                  ? "  " + owner + "Probe(Game owner) : " + base + "(owner) { }\n"
                  : "  " + owner + "Probe(" + owner + " owner, int id) : " + base + "(owner, id) { }\n";
    for (const THook& hook : probe.hooks) {
      const std::string said = owner + "." + hook.name;
      const bool update = std::string(hook.name) == "Update";
      // For the object's Update this writes: override void Update(int delta) {
      // Debug.Print("Object.Update " + delta.ToString()); }. Hooks other than Update print just
      // their own name, so their arguments are never touched.
      source += "  override void " + std::string(hook.name) + "(" + hook.parameter + ") { Debug.Print(\"" + said +
                (update ? " \" + delta.ToString()" : "\"") + "); }\n";
    }
    source += "}\n";
  }
  return source;
}

// Ten hand-written classes beside the generated probes. The static member none is never assigned,
// so reading none.v fails the null check and breaks off the hook at that point. Attach holds
// static functions through which the tests attach and remove behaviours, so these calls come from
// compiled script as they would in a game.
constexpr const char* kCounter = R"(class Counter : GameBehaviour {
  Counter(Game owner) : GameBehaviour(owner) { }
  override void Update(int delta) { Debug.Print("frame " + delta.ToString()); }
}
class Thing { int v; }
class Failing : GameBehaviour {
  static Thing none;
  Failing(Game owner) : GameBehaviour(owner) { }
  override void Update(int delta) { int v = none.v; Debug.Print("not reached"); }
}
class Leaver : ObjectBehaviour {
  Leaver(Object owner, int id) : ObjectBehaviour(owner, id) { }
  override void FixedUpdate() { Debug.Print("leaves " + ID.ToString()); RemoveBehaviour(this); }
  override void OnDestroy() { Debug.Print("gone " + ID.ToString()); }
}
class Listener : GameBehaviour {
  Listener(Game owner) : GameBehaviour(owner) { }
  override void KeyboardEvent(KeyEvent evt) {
    Debug.Print("key " + evt.Type.ToString() + " " + evt.KeyCode.ToString() + " " + evt.Char.ToString() + " " + evt.Mod.ToString());
  }
  override void ControllerEvent(ControllerEvent evt) {
    Debug.Print("pad " + evt.Type.ToString() + " " + evt.X.ToString() + " " + evt.Axis.ToString());
  }
  override void SceneChanged() { Debug.Print("scene changed"); }
}
class Ramp : AudioSource {
  float step;
  Ramp() { step = 0.25; }
  override void FillBuffer(float[] buffer, int count) {
    float v = 0;
    for (int i = 0; i < count; i++) { buffer[i] = v; v = v + step; }
  }
}
class Stuck : AudioSource {
  static Thing none;
  Stuck() { }
  override void FillBuffer(float[] buffer, int count) { buffer[0] = 0.5; buffer[1] = 0.75; int v = none.v; buffer[2] = 1; }
}
class Stayer : ObjectBehaviour {
  Stayer(Object owner, int id) : ObjectBehaviour(owner, id) { }
  override void FixedUpdate() { Debug.Print("stays " + ID.ToString()); }
}
class Tuned : ObjectBehaviour {
  Tuned(Object owner, int id, float speed, float ratio, double precise, bool on, bool flag, long big, int missing,
        string label, point at, Object target, path file, Counter helper) : ObjectBehaviour(owner, id) {
    Debug.Print("tuned ${id} ${speed} ${ratio} ${precise} ${on} ${flag} ${big} ${missing} ${label} ${at.x},${at.y} ${target.Name} ${file} ${helper == null}");
  }
}
class Attach {
  static void ToObject(Object o, ObjectBehaviour b) { o.AttachBehaviour(b); }
  static void ToCharacter(Character c, CharacterBehaviour b) { c.AttachBehaviour(b); }
  static void FromCharacter(Character c, CharacterBehaviour b) { c.RemoveBehaviour(b); }
  static void ToGame(GameBehaviour b) { game.AttachBehaviour(b); }
  static void FromGame(GameBehaviour b) { game.RemoveBehaviour(b); }
  static void ToScene(Scene s, SceneBehaviour b) { s.AttachBehaviour(b); }
  static void FromScene(Scene s, SceneBehaviour b) { s.RemoveBehaviour(b); }
}
)";

// Compiles the probes and the classes above for each test and runs them against a real game
// control with a fake clock. Script types, definitions, the guard and the log writer are
// process-wide, so the constructor resets them before registering anything and the destructor
// takes down what was installed.
class ScriptBehaviours : public ::testing::Test {
protected:
  ScriptBehaviours() : logLevel_(gLogLevel) {
    // Debug.Print logs at the info level, which another test may have left lower.
    SetLogLevel(kLogMax);
    ResetScriptGuard();
    ShutdownScriptEngine();
    ResetGlobalDefinitions();
    ResetTypeNames();
    gSystemLogWriter.Install(&log_);
    // Keywords, engine types, code generation and strings have to be in place before
    // CompileProgram below, whose source names Game, Object and the behaviour bases.
    RegisterBuiltinTypeKeywords();
    RegisterEngineTypes(control_.GetGame());
    InstallCodeGeneration();
    InstallScriptStrings();
    ScriptGameHosts().behaviours = &services_;
    control_.GetComponentContext().behaviours = &services_;
    game_ = control_.GetGame().GetGameObjectRef();
    hall_ = control_.GetGame().CreateObject(eScenes, game_, fGameSceneLinks, false);
    cellar_ = control_.GetGame().CreateObject(eScenes, game_, fGameSceneLinks, false);
    control_.GetSceneControl()->SetCurrentSceneData(hall_);
    for (ClassDef* cls : CompileProgram(ProbeSource() + kCounter)) classes_.push_back(cls);
    // Six probes and ten hand-written classes make 16; a smaller number means that part of the
    // source did not compile, and the log is printed to say why.
    EXPECT_EQ(classes_.size(), ProbeClasses().size() + 10) << Log();
  }
  ~ScriptBehaviours() override {
    // The behaviours' code goes with code generation: release them first.
    TBehaviourList& list = control_.GetGameBehaviours();
    while (list.Size() != 0) list.Remove(*list.At(0), false);
    if (TGScene* scene = control_.GetSceneControl()->GetCurrentScene()) scene->GetBehaviours().clear();
    // This process-wide pointer leads to a member of the fixture and has to be cleared before that
    // member is gone.
    ScriptGameHosts().behaviours = nullptr;
    RemoveCodeGeneration();
    UnloadScriptPrograms();
    ShutdownScriptEngine();
    ResetGlobalDefinitions();
    gSystemLogWriter.Install(nullptr);
    SetLogLevel(logLevel_);
  }

  // An unknown name is reported as a failure; the first class is returned just so that there is
  // something to refer to.
  ClassDef& Class(const std::string& name) {
    for (ClassDef* cls : classes_)
      if (cls->Name() == name) return *cls;
    ADD_FAILURE() << "no class " << name;
    return *classes_.front();
  }
  // Takes the first method of that name, so overloads are not told apart. Gives null when the
  // class declares no such method itself, even if its base does.
  static void* Code(ClassDef& cls, const std::string& method) {
    for (NodePtr& node : cls.methods)
      if (node && node->kind == kFunctionDefNode && static_cast<FunctionDef&>(*node).name == method)
        return CodeAddress(*node);
    return nullptr;
  }
  /// A new behaviour of the class on the owner's handle; the test holds its one reference.
  BehaviourHandle* Make(const std::string& className, const TQelObjRef& owner, bool withId) {
    QelObj* handle = QelObj::Create(owner);
    // Arguments travel as machine words: the owner's handle as a pointer, then the id for the
    // kinds that take one. The 7 used here is the number seen in log lines such as "leaves 7".
    std::vector<uint64_t> arguments{reinterpret_cast<uint64_t>(handle)};
    if (withId) arguments.push_back(7);
    const auto& constructor = *static_cast<OverloadNode&>(*Class(className).constructors).overloads.at(0);
    auto* made = reinterpret_cast<BehaviourHandle*>(CallScriptFunction(CodeAddress(constructor, true), arguments));
    // Gives back the reference that QelObj::Create made; the test goes on holding just the
    // behaviour.
    StructDeref(handle);
    return made;
  }
  void Call(const char* method, std::vector<uint64_t> arguments) {
    CallScriptFunction(Code(Class("Attach"), method), arguments);
  }
  static uint64_t Word(const void* pointer) { return reinterpret_cast<uint64_t>(pointer); }
  // Gives the lines logged since the last call and moves the mark forward. Called without using
  // the result, it drops what the set-up logged so that the next check sees only its own lines.
  std::vector<std::string> TakeLines() { return testsupport::TakeLogTexts(log_, taken_); }
  // The whole log, independent of the mark, for failure messages.
  std::string Log() const {
    std::string text;
    for (const std::string& line : log_.lines) text += line + "\n";
    return text;
  }
  // The count word holds more than the strong references, so the other bits are masked off.
  uint64_t Count(const BehaviourHandle* behaviour) const { return behaviour->count & kStrongMask; }

  const int logLevel_;
  FakeTicks ticks_;
  RecordingRenderer renderer_;
  testsupport::TSystemLogLines log_;
  size_t taken_ = 0;
  TEngine engine_;
  // Built after the engine and before the services, which refer to it; members are destroyed in
  // the opposite order.
  TGameControl control_{engine_};
  TScriptBehaviourServices services_{control_};
  TQelObjRef game_, hall_, cellar_;
  std::vector<ClassDef*> classes_;
};

TEST_F(ScriptBehaviours, AGameBehaviourOverridingOnlyUpdateHearsEachFrameTime) {
  BehaviourHandle* counter = Make("Counter", game_, false);
  ASSERT_TRUE(counter);
  Call("ToGame", {Word(counter)});
  StructDeref(counter);  // the game's list holds it now
  ASSERT_EQ(control_.GetGameBehaviours().Size(), 1u);
  control_.MainLoop();  // the first frame starts the clock
  TakeLines();
  std::vector<std::string> expected;
  for (int frame = 0; frame < 60; ++frame) {
    // The steps run through 15, 16, 17 and 18 ms, so a behaviour handed a fixed or stale delta
    // would give a different list.
    ticks_.now += 15 + frame % 4;
    control_.MainLoop();
    expected.push_back("frame " + std::to_string(control_.GetMainLoop().GetFrameTime()));
    // The hooks it leaves are the empty natives, which the engine calls freely.
    control_.MouseMoveHandler(eEvtMouseMove, TPoint(10, 10));
    control_.GetGameBehaviours().ForEach([](TCountedBehaviour& behaviour) { behaviour.Render(); });
  }
  EXPECT_EQ(TakeLines(), expected);
  // The expected lines come from the engine's own frame time, so this fixed value ties them to the
  // fake clock: the first step is 15 + 0 % 4 = 15.
  EXPECT_EQ(expected.front(), "frame 15");
}

TEST_F(ScriptBehaviours, AttachedTwiceRemovedOnceLeavesNoneAndNoReference) {
  BehaviourHandle* counter = Make("Counter", game_, false);
  ASSERT_TRUE(counter);
  Call("ToGame", {Word(counter)});
  Call("ToGame", {Word(counter)});
  EXPECT_EQ(control_.GetGameBehaviours().Size(), 2u);
  // One reference from Make and one for each of the two entries in the list.
  EXPECT_EQ(Count(counter), 3u);
  // One removal takes out both entries along with their references, and the handle no longer leads
  // to an adapter.
  Call("FromGame", {Word(counter)});
  EXPECT_EQ(control_.GetGameBehaviours().Size(), 0u);
  EXPECT_EQ(Count(counter), 1u);
  EXPECT_EQ(TScriptGameBehaviour::Find(*counter), nullptr);
  StructDeref(counter);
}

TEST_F(ScriptBehaviours, AFailingHookDoesNotStopTheNextBehaviour) {
  BehaviourHandle* failing = Make("Failing", game_, false);
  BehaviourHandle* counter = Make("Counter", game_, false);
  // The failing behaviour is attached first, so its turn comes before the counter's in every
  // frame.
  Call("ToGame", {Word(failing)});
  Call("ToGame", {Word(counter)});
  // The first frame already calls both Updates, with a delta of 0, and Failing fails there too.
  // That it fails again in the second frame shows that an error does not detach a behaviour.
  control_.MainLoop();
  TakeLines();
  ticks_.now += 20;
  control_.MainLoop();
  const std::vector<std::string> lines = TakeLines();
  ASSERT_GE(lines.size(), 2u) << Log();
  EXPECT_EQ(lines.front(), "nullcheck fail");
  EXPECT_EQ(lines.back(), "frame 20");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "not reached"), 0);
  // The guard is back at its idle depth: the broken-off hook has left no level open.
  EXPECT_EQ(GetGuardDepth(), -1);
  StructDeref(failing);
  StructDeref(counter);
}

TEST_F(ScriptBehaviours, ASceneBehaviourGoesOnlyToTheCurrentSceneAndWakesNothing) {
  TGScene* scene = control_.GetSceneControl()->GetCurrentScene();
  ASSERT_TRUE(scene);
  // Made with the cellar as owner, yet below it is attached to the hall: the scene it is attached
  // to decides, not the owner given to the constructor.
  BehaviourHandle* probe = Make("SceneProbe", cellar_, true);
  QelObj* cellar = QelObj::Create(cellar_);
  QelObj* hall = QelObj::Create(hall_);
  TakeLines();
  Call("ToScene", {Word(cellar), Word(probe)});
  // Attaching to a scene that is not current does nothing at all, so not even a reference is
  // taken.
  EXPECT_EQ(scene->GetBehaviours().size(), 0u);
  EXPECT_EQ(Count(probe), 1u);
  Call("ToScene", {Word(hall), Word(probe)});
  Call("ToScene", {Word(hall), Word(probe)});
  EXPECT_EQ(scene->GetBehaviours().size(), 2u);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{}) << "neither Awake nor BeginScene";
  // As with the game's list, one removal clears both entries; unlike a character's behaviours,
  // these hear nothing when they go.
  Call("FromScene", {Word(hall), Word(probe)});
  EXPECT_EQ(scene->GetBehaviours().size(), 0u);
  EXPECT_EQ(TakeLines(), std::vector<std::string>{});
  EXPECT_EQ(Count(probe), 1u);
  for (void* handle : {static_cast<void*>(cellar), static_cast<void*>(hall), static_cast<void*>(probe)})
    StructDeref(handle);
}

// Each call the engine makes of a behaviour reaches the hook of that name in every class, though
// the classes put their hooks in different slots.
TEST_F(ScriptBehaviours, TheEngineCallsEachClassesHooksThroughItsOwnSlots) {
  const TBehaviourMouseEvent click{1, 5, 6, 0};
  for (const TProbeClass& probe : ProbeClasses()) {
    // The adapter below serves the component kinds; the game's behaviours have an adapter of their
    // own and are driven through the control at the end.
    if (probe.kind == kGameBehaviourKind) continue;
    const std::string owner = probe.owner;
    BehaviourHandle* made = Make(owner + "Probe", game_, true);
    ASSERT_TRUE(made) << owner;
    auto has = [&](const char* hook) {
      return std::any_of(probe.hooks.begin(), probe.hooks.end(), [&](const THook& each) { return std::string(each.name) == hook; });
    };
    std::vector<std::string> expected;
    // A line is expected only if the class has the hook. Calling a hook the class lacks must pass
    // without a line, which is why every call below is made for every kind.
    auto expect = [&](const char* hook, const std::string& after = "") {
      if (has(hook)) expected.push_back(owner + "." + hook + after);
    };
    TakeLines();
    {
      TScriptComponentBehaviour adapter(*made, probe.kind);
      int32_t frameMs = 33;
      // Awake reaches a scene's behaviour as BeginScene, and OnDestroy further down reaches it as
      // EndScene. Each class has one name of the pair, so one line is expected from each call. For
      // the scene probe the whole run is BeginScene, Update 33, FixedUpdate, MouseEvent, Render,
      // EndScene.
      adapter.Awake();
      expect("Awake");
      expect("BeginScene");
      adapter.Update(&frameMs);
      expect("Update", " 33");
      adapter.FixedUpdate();
      expect("FixedUpdate");
      adapter.MouseEvent(click);
      expect("MouseEvent");
      adapter.Render();
      expect("Render");
      // A null contact will do here, because the probe's hook prints its name and does not look at
      // the argument.
      adapter.OnContact(nullptr);
      expect("OnContact");
      adapter.OnContactEnd(nullptr);
      expect("OnContactEnd");
      adapter.OnStateChange();
      expect("OnStateChange");
      adapter.OnDestroy();
      expect("OnDestroy");
      expect("EndScene");
      EXPECT_TRUE(adapter.OverridesRender()) << owner;
    }
    EXPECT_EQ(TakeLines(), expected) << owner;
  }
  // The game's class through the main loop, mouse routing and attaching.
  BehaviourHandle* game = Make("GameProbe", game_, false);
  Call("ToGame", {Word(game)});
  control_.MainLoop();
  ticks_.now += 25;
  control_.MainLoop();
  control_.MouseMoveHandler(eEvtMouseMove, TPoint(1, 2));
  // Removing a game behaviour logs no Game.OnDestroy, although the probe overrides that hook. The
  // list below therefore ends with the mouse event.
  Call("FromGame", {Word(game)});
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Game.Awake", "Game.Update 0", "Game.Update 25", "Game.MouseEvent"}));
  StructDeref(game);
}

// A hook that removes its own behaviour leaves the owner's list whole for the rest of the walk.
TEST_F(ScriptBehaviours, AnObjectBehaviourRemovingItselfInItsHookLeavesTheOthersTheirTurn) {
  const TQelObjRef garden = control_.GetGame().CreateObject(eScenes, game_, fGameSceneLinks, false);
  const TQelObjRef stone = control_.GetGame().CreateObject(eObjects, garden, fSceneObjects, false);
  control_.GetSceneControl()->SetCurrentSceneData(garden);
  control_.GetSceneControl()->GetCurrentScene()->Start();
  const EntityId entity = control_.GetObjectEntity(stone);
  TObject* const* running = GetRegistry().Get<TObject*>(entity);
  ASSERT_TRUE(running && *running);
  QelObj* handle = QelObj::Create(stone);
  BehaviourHandle* made[] = {Make("Leaver", stone, true), Make("Stayer", stone, true), Make("ObjectProbe", stone, true)};
  TakeLines();
  for (BehaviourHandle* behaviour : made) Call("ToObject", {Word(handle), Word(behaviour)});
  // Of the three classes, only the probe overrides Awake.
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"Object.Awake"});
  // In the first step Leaver, at place 0, removes itself and Stayer moves into that place; the
  // walk goes on to place 1, where the probe now stands. In the second step Stayer is at place 0
  // and the probe at 1, so both are called.
  BroadcastEntityEvent<PhysicsStepEvent>(GetRegistry());
  BroadcastEntityEvent<PhysicsStepEvent>(GetRegistry());
  // The scene object under the cursor hears the mouse.
  control_.NotifyEntityBehaviours(entity, TBehaviourMouseEvent{2, 5, 6, 0});
  // The removed behaviour's place went to the next one, which has its turn at the next step.
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"leaves 7", "gone 7", "Object.FixedUpdate", "stays 7",
                                                    "Object.FixedUpdate", "Object.MouseEvent"}));
  EXPECT_EQ((*running)->GetBehaviours().size(), 2u);
  // The reference held by the object went with the removal, even though the behaviour asked for it
  // from inside its own hook; the test's reference is what remains.
  EXPECT_EQ(Count(made[0]), 1u);
  (*running)->GetBehaviours().clear();
  // By now the object's list is empty, so these are the last references the test knows of: the
  // owner's handle and the three behaviours.
  for (void* held : {static_cast<void*>(handle), static_cast<void*>(made[0]), static_cast<void*>(made[1]),
                     static_cast<void*>(made[2])})
    StructDeref(held);
}

TEST_F(ScriptBehaviours, ACharacterBehaviourWakesHearsTheStepsAndTheMouseAndGoesWithOnDestroy) {
  const TQelObjRef hero = control_.GetGame().CreateObject(eCharacters, TQelObjRef(), -1, false);
  hero.Get()->GetTypeGroup()->RunSecondCallback(hero.Get());
  // The hero has to be linked to the game before CreateCharacters, which makes the running
  // character looked up next.
  game_.SetLink(fGameFirstCharacter, hero, false);
  ASSERT_TRUE(control_.CreateCharacters());
  THCharacter* running = control_.FindRunningCharacter(hero);
  ASSERT_TRUE(running);
  QelObj* handle = QelObj::Create(hero);
  BehaviourHandle* probe = Make("CharacterProbe", hero, true);
  TakeLines();
  // Attached twice, the behaviour has two entries, so each event below is logged twice. One
  // removal ends both, and here each entry does hear OnDestroy.
  Call("ToCharacter", {Word(handle), Word(probe)});
  Call("ToCharacter", {Word(handle), Word(probe)});
  ASSERT_EQ(running->GetBehaviours().size(), 2u);
  EXPECT_EQ(Count(probe), 3u);
  BroadcastEntityEvent<PhysicsStepEvent>(GetRegistry());
  control_.NotifyEntityBehaviours(running->GetEntity(), TBehaviourMouseEvent{2, 5, 6, 0});
  Call("FromCharacter", {Word(handle), Word(probe)});
  EXPECT_EQ(running->GetBehaviours().size(), 0u);
  EXPECT_EQ(Count(probe), 1u);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Character.Awake", "Character.Awake", "Character.FixedUpdate",
                                                    "Character.FixedUpdate", "Character.MouseEvent",
                                                    "Character.MouseEvent", "Character.OnDestroy",
                                                    "Character.OnDestroy"}));
  // The character's end: OnDestroy, then the reference goes.
  Call("ToCharacter", {Word(handle), Word(probe)});
  TakeLines();
  // Creating the characters again ends the earlier ones. The pointer in running belongs to the
  // earlier set and is not used after this call.
  ASSERT_TRUE(control_.CreateCharacters());
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"Character.OnDestroy"});
  EXPECT_EQ(Count(probe), 1u);
  StructDeref(handle);
  StructDeref(probe);
}

// Compiled code takes floats and doubles in their own registers: the component's numbers must
// arrive there, and every other kind in its word.
TEST_F(ScriptBehaviours, ABehaviourComponentFillsEachKindOfConstructorParameter) {
  TQuenvalineGame& game = control_.GetGame();
  const TQelObjRef wheel = game.CreateObject(eObjects, hall_, fSceneObjects, false);
  const TQelObjRef first = game.CreateObject(eObjects, hall_, fSceneObjects, false);
  const TQelObjRef second = game.CreateObject(eObjects, hall_, fSceneObjects, false);
  // The name makes it visible in the log which of the two linked objects the index picks.
  second.Get()->SetName("Second");
  TQuenvalineObject* component = game.CreateObject(eComponents, TQelObjRef(), -1, false).Get();
  component->SetInt(fComponentType, 8, smAlways);
  // The key 'sh' names the class, and the others are matched to constructor parameters by name, in
  // whatever order they stand.
  component->SetString(fComponentData,
                       TString(L"{'sh':'Tuned','speed':2.5,'ratio':3,'precise':0.125,'on':true,'flag':1,'big':-123,"
                               L"'label':'hi','at':{'x':10.9,'y':-3},'target':1,'file':'a/b.png','helper':0}"),
                       smAlways);
  // The order matters: the value 1 for target is a zero-based index into these links and so means
  // the second object.
  TQelObjList links;
  links.PushBack(first, true);
  links.PushBack(second, true);
  component->SetLinkList(fComponentLinks, links, false);
  TakeLines();
  std::unique_ptr<TComponentBehaviour> made = services_.CreateComponentBehaviour(wheel.Get(), component, 7, kObjectBehaviour);
  ASSERT_NE(made, nullptr) << Log();
  // What the conversion does with values that do not fit exactly: a number is not taken as true,
  // so flag 1 arrives as false; missing has no key and becomes 0; the point's 10.9 loses its
  // fraction and becomes 10; helper, a class the data cannot supply, arrives as null. The id 7 is
  // the one passed to CreateComponentBehaviour.
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"tuned 7 2.5 3 0.125 true false -123 0 hi 10,-3 Second a/b.png true"});
}

// Keys, typed text, controller buttons and axes, and the end of a scene change reach the game's
// behaviours as the script's records.
TEST_F(ScriptBehaviours, AGameBehaviourHearsKeysTheControllerAndSceneChanges) {
  BehaviourHandle* listener = Make("Listener", game_, false);
  ASSERT_TRUE(listener);
  Call("ToGame", {Word(listener)});
  TakeLines();
  control_.KeyEventHandler(eEvtKeyDown, TString(), SDLK_a, KMOD_LSHIFT | KMOD_RCTRL, false);
  control_.KeyEventHandler(eEvtKeyUp, TString(), SDLK_SPACE, KMOD_LALT, false);
  control_.KeyEventHandler(eEvtKeyTextInput, L"\u00e9x", 0, 0, false);
  // For buttons X says whether the button is down, 1 or 0, and Axis carries the button's number.
  // For a stick Axis is the axis number and X the position scaled to the range of one, so -32768
  // becomes -1.
  control_.OnControllerButtonDown(0, SDL_CONTROLLER_BUTTON_B);
  control_.OnControllerButtonUp(0, SDL_CONTROLLER_BUTTON_B);
  control_.OnControllerAxis(0, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  // Without a fade the change ends inside this call, so SceneChanged is logged without another
  // frame.
  control_.GetSceneControl()->ChangeScene(cellar_, false, false);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"key 9 97 0 6", "key 10 32 0 1", "key 8 0 233 0", "pad 11 1 1",
                                                    "pad 12 0 1", "pad 13 -1 1", "scene changed"}));
  Call("FromGame", {Word(listener)});
  StructDeref(listener);
}

// The main loop gives every kind of owner's behaviours their Update; a character's hear its state
// change once, before the frame's Update; a scene's hear EndScene when it ends.
TEST_F(ScriptBehaviours, EveryOwnersBehavioursGetUpdateACharacterHearsItsStateAndASceneItsEnd) {
  const TQelObjRef garden = control_.GetGame().CreateObject(eScenes, game_, fGameSceneLinks, false);
  const TQelObjRef stone = control_.GetGame().CreateObject(eObjects, garden, fSceneObjects, false);
  const TQelObjRef hero = control_.GetGame().CreateObject(eCharacters, TQelObjRef(), -1, false);
  hero.Get()->GetTypeGroup()->RunSecondCallback(hero.Get());
  game_.SetLink(fGameFirstCharacter, hero, false);
  control_.GetSceneControl()->SetCurrentSceneData(garden);
  control_.GetSceneControl()->GetCurrentScene()->Start();
  ASSERT_TRUE(control_.CreateCharacters());
  THCharacter* running = control_.FindRunningCharacter(hero);
  ASSERT_TRUE(running);
  QelObj* stoneHandle = QelObj::Create(stone);
  QelObj* heroHandle = QelObj::Create(hero);
  QelObj* gardenHandle = QelObj::Create(garden);
  BehaviourHandle* made[] = {Make("ObjectProbe", stone, true), Make("CharacterProbe", hero, true),
                             Make("SceneProbe", garden, true)};
  Call("ToObject", {Word(stoneHandle), Word(made[0])});
  Call("ToCharacter", {Word(heroHandle), Word(made[1])});
  Call("ToScene", {Word(gardenHandle), Word(made[2])});
  // The first frame starts the clock with a delta of 0; its lines are dropped so that the next one
  // can be checked for exactly 20 ms.
  control_.MainLoop();
  TakeLines();
  ticks_.now += 20;
  control_.MainLoop();
  std::vector<std::string> lines = TakeLines();
  for (const char* said : {"Object.Update 20", "Character.Update 20", "Scene.Update 20"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), said), 1) << said << "\n" << Log();
  // A character that keeps its state logs no state change.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Character.OnStateChange"), 0);
  // The new state is not reported here but during the next main loop, ahead of that frame's
  // Update.
  running->SetState(csTalking);
  ticks_.now += 20;
  control_.MainLoop();
  lines = TakeLines();
  const auto heard = std::find(lines.begin(), lines.end(), "Character.OnStateChange");
  ASSERT_NE(heard, lines.end()) << Log();
  EXPECT_LT(heard - lines.begin(), std::find(lines.begin(), lines.end(), "Character.Update 20") - lines.begin());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Character.OnStateChange"), 1);
  // The scene's end is its behaviours' EndScene.
  control_.GetSceneControl()->GetCurrentScene()->End();
  lines = TakeLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Scene.EndScene"), 1) << Log();
  (*GetRegistry().Get<TObject*>(control_.GetObjectEntity(stone)))->GetBehaviours().clear();
  // The lists of the object, the character and the scene are emptied before the test gives up its
  // own references to the behaviours.
  running->GetBehaviours().clear();
  control_.GetSceneControl()->GetCurrentScene()->GetBehaviours().clear();
  for (void* held : {static_cast<void*>(stoneHandle), static_cast<void*>(heroHandle), static_cast<void*>(gardenHandle),
                     static_cast<void*>(made[0]), static_cast<void*>(made[1]), static_cast<void*>(made[2])})
    StructDeref(held);
}

// A generator bus naming a script AudioSource class has its FillBuffer write the samples; what a
// failing one wrote still plays; once the classes go, a bus still playing stays silent.
TEST_F(ScriptBehaviours, AGeneratorBusPlaysWhatAnAudioSourcesFillBufferWrites) {
  // The classes are entered under their names before the audio sources are registered, so that a
  // bus description can refer to them by name.
  for (ClassDef* cls : classes_) GameClasses()[cls->Name()] = cls;
  RegisterScriptAudioSources();
  auto made = [](const std::string& name) {
    // The 'src' entry is the name of the script class. The volume of 0 does not show in the
    // results: Generate hands out the samples as the script wrote them, even the 1.25 above full
    // scale.
    auto bus = soundengine::CreateBusFromDescription("[{'type':'gen','volume':0,'src':'" + name + "'}]", TQelObjList(), nullptr);
    return std::unique_ptr<soundengine::GeneratorBus>(dynamic_cast<soundengine::GeneratorBus*>(bus.release()));
  };
  auto ramp = made("Ramp");
  auto stuck = made("Stuck");
  ASSERT_TRUE(ramp && ramp->GetGenerator()) << Log();
  ASSERT_TRUE(stuck && stuck->GetGenerator()) << Log();
  // No script here writes -1, so any sample left untouched can be recognised.
  std::vector<float> samples(6, -1.0f);
  EXPECT_EQ(ramp->Generate(samples.data(), 6), 6);
  EXPECT_EQ(samples, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 1.25f}));
  std::fill(samples.begin(), samples.end(), -1.0f);
  TakeLines();
  // Stuck writes 0.5 and 0.75 and then fails. The other two of the four requested samples come out
  // as 0, the call still reports 4, and the last two places of the buffer, which were not asked
  // for, keep their -1.
  EXPECT_EQ(stuck->Generate(samples.data(), 4), 4);
  EXPECT_EQ(samples, (std::vector<float>{0.5f, 0.75f, 0, 0, -1, -1}));
  EXPECT_EQ(TakeLines().front(), "nullcheck fail");
  EXPECT_EQ(GetGuardDepth(), -1);
  UnregisterScriptAudioSources();
  EXPECT_EQ(soundengine::FindScriptClass("Ramp"), nullptr);
  // The bus outlives the registration of its class. It still reports four samples but fills them
  // with zeros, where a running Ramp would have given 0, 0.25, 0.5 and 0.75.
  EXPECT_EQ(ramp->Generate(samples.data(), 4), 4);
  EXPECT_EQ(samples, (std::vector<float>{0, 0, 0, 0, -1, -1}));
}

}  // namespace
