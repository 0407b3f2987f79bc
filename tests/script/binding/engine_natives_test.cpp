// Members of the engine's classes compiled from Orvex and called against a small running game:
// draw functions added, run and removed, action-part hooks registered and replaced, actions
// started and stopped, animations started, tweens of fields, the neutral results of fonts and animations, shader
// uniforms and the font shader's state, the entities, bodies and movies of running objects, each
// against what the engine's own functions give for the same state.
#include "base/matrix.h"
#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/update_services.h"
#include "graphics/renderer.h"
#include "lua/graphics_state.h"
#include "data/game/game_tables.h"
#include "actions/natives/native_entries.h"
#include "lua/script_registries.h"
#include "scene/component_movie.h"
#include "scene/object_body.h"
#include "script/binding/qel_handles.h"
#include "script/binding/script_game_hosts.h"
#include "script/builtins/script_strings.h"
#include "script/runtime/script_objects.h"
#include "tests/actions/action_fixture.h"
#include "tests/lua/call_shader.h"
#include "sound/movie/movie.h"
#include "tests/scene/interaction_fixture.h"
#include "tests/script/binding/compiled_program_fixture.h"

#include <box2d/box2d.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs small script functions against a live game and checks each answer against the engine
// function that does the same work. The program below wraps each script member in a static
// function of the class Natives, so a test can look up its code by name and call it with raw
// 64-bit arguments. Handles go in as pointers, results come back as integers. Where a member only
// causes effects, a recorder or a fake host collects them, first from the native call and then
// from the script, and the two records are compared. State that outlives a test, such as
// registries, shaders and host pointers, has to be cleared before the objects behind it go.
constexpr const char* kProgram = R"(class Natives {
  static int calls;
  static int seen;
  static void Count() { calls += 1; }
  static void CountAndLeave() { calls += 100; Graphics.RemoveDrawFunc(); }
  static bool Take(ActionPart p) { seen = p.Id; return true; }
  static Func<void> Counted() { return () => Natives.Count(); }
  static void AddCounted(Func<void> f, int layer) { Graphics.AddDrawFunc(f, layer); }
  static void RemoveCounted(Func<void> f, int layer) { Graphics.RemoveDrawFunc(f); }
  static void AddSelfRemoving(Func<void> f, int layer) { Graphics.AddDrawFunc(() => Natives.CountAndLeave(), 0); }
  static int Calls() { return calls; }
  static void HookTaking() { System.RegisterActionPartHook(ActionCommand.MakePause, p => Natives.Take(p)); }
  static void HookDeclining() { System.RegisterActionPartHook(ActionCommand.MakePause, p => false); }
  static void Unhook() { System.RegisterActionPartHook(ActionCommand.MakePause, null); }
  static int Seen() { return seen; }
  static void Start(Action a) { a.Start(); }
  static void Stop(Action a) { a.Stop(); }
  static bool Running(Action a) { return a.IsRunning; }
  static int ActiveId(Action a) { ActiveAction r = a.GetActiveAction(); if (r == null) { return -1; } return r.Id; }
  static void Animate(Animation a) { a.Start(); a.Start(true); a.Start(false); a.Stop(); }
  static int SizeX(ActiveAnimation a) { return a.GetSize().x; }
  static int InnerWidth(ActiveAnimation a) { return a.GetInnerSize().w; }
  static int SpritePathLength(ActiveAnimation a) { return a.GetCurrentSprite().GetPath().Len; }
  static bool NoAnimation(Character c) { return c.CurrentAnimation == null; }
  static int LineHeight(Font f) { return f.LineHeight; }
  static int Width(Font f) { return f.Dimension("text").x; }
  static void Draw(Font f) { f.Draw("text", point(1, 2), 0.5); }
  static bool NoCurrentFont() { return Font.Current == null; }
  static void Uniforms(int shader) {
    Graphics.ShaderUniform(shader, "count", 3);
    Graphics.ShaderUniform(shader, "alpha", 0.25);
    Graphics.ShaderUniform(shader, "offset", 1.0, 2.0);
    Graphics.ShaderUniform(shader, "colour", 1.0, 2.0, 3.0);
    Graphics.ShaderUniform(shader, "tint", 0.0, 0.0, 0.0, 0.5);
    Graphics.ShaderUniform(shader, "rotation", mat3());
    Graphics.ShaderUniform(shader, "view", mat4.Translate(1.0, 2.0, 3.0));
    Graphics.ShaderUniform(shader, "_t_mask", "qelpath:mask.png");
    Graphics.ShaderUse(shader);
  }
  static void Tweens(Value number, Value real, Object object, Ease ease) {
    number.To(QelField.ValueInt, 100, 500.0, ease);
    real.To(QelField.ValueFloat, 3.0, 0.5, ease);
    object.To(QelField.ObjectPosition, point(110, -20), 0.5, ease);
  }
  static int Attrib(int shader) { return Graphics.ShaderAttrib(shader, "position"); }
  static int FontShader(int shader) { Graphics.FontShader = shader; return Graphics.FontShader; }
  static int FontIndices() { int[] given = [4, 1, 2]; Graphics.FontIndizes = given; given[0] = 9; int[] read = Graphics.FontIndizes; return read.Len * 100 + read[0]; }
  static int Entity(Object o) { return o.EntityId; }
  static bool HasBody(Object o) { return o.GetBody() != null; }
  static void Play(Object o) { o.StartMovie(path("qelpath:sign.mkv"), true, 2.5, point(3, -4), true); }
  static bool Plays(Object o) { return o.Movie != null; }
  static bool Loops(Object o) { Movie m = o.Movie; return m.Loop; }
  static int NoFontIndices() { int[] none = []; Graphics.FontIndizes = none; return Graphics.FontIndizes.Len; }
}
)";

/// The running actions' game control, which records the animations the natives start and stop.
class TAnimationRecorder final : public actiontest::ActionFixture {
public:
  // The name is copied into the record at once, and a reversed start gets a suffix, so the order
  // and direction of calls can be compared as plain strings. Returning true reports the start as
  // done.
  bool StartActionAnimation(const TQelObjRef& animation, bool reverse) override {
    started.push_back(std::string(animation.GetName().CStr()) + (reverse ? " reversed" : ""));
    return true;
  }
  // Stops go into the same list as starts, which keeps their order relative to each other visible.
  void StopActionAnimation(const TQelObjRef& animation) override {
    started.push_back(std::string(animation.GetName().CStr()) + " stopped");
  }
  std::vector<std::string> started;
};

/// The running entities of objects, as the game control reports them to movies.
struct TMovieEntities final : TObjectMovieHost {
  // Borrows the fake host, so the host must outlive it. Entities come from the host's own lookup,
  // which means movies and interaction see the same entity for an object.
  explicit TMovieEntities(interactiontest::TFakeHost& host) : host(host) {}
  TQelObjRef GetGameObject() override { return TQelObjRef(host.game); }
  TFontManager* GetFontManager() override { return nullptr; }
  EntityId GetObjectEntity(const TQelObjRef& object) override { return host.FindEntityForObject(object); }
  interactiontest::TFakeHost& host;
};

// Compiles the program anew for each test, so the static counters in it start from zero. The game
// control is built only when a test asks for it through Game().
class EngineNatives : public CompiledProgramFixture {
protected:
  void SetUp() override {
    CompiledProgramFixture::SetUp();
    InstallScriptStrings();
    // Assigning an empty value drops routines that an earlier test may have put in this shared
    // table.
    ScriptTextRoutines() = {};
    ASSERT_TRUE(Compile(kProgram, {"Natives"}));
  }
  void TearDown() override {
    // The registries hold closures whose code goes with the program.
    ClearScriptRegistries();
    gRendererShared.compiledShaders.clear();
    LuaGraphicsState().Reset();
    // The global points into game_control_, so it is cleared before the reset below destroys the
    // actions it refers to.
    SetNativeActions(nullptr);
    // The base fixture's TearDown comes last, since the recorder is an action fixture of its own
    // and should not outlast the program it served.
    game_control_.reset();
    CompiledProgramFixture::TearDown();
  }
  /// The static function's result with one handle on the object as its argument.
  uint64_t With(const char* function, const TQelObjRef& object) {
    // The test owns the reference that Create returns and gives it back after the call, so the
    // script function only borrows the handle. A null reference still makes a real handle, one
    // that holds no object. The result is the raw 64-bit return value, which is why callers cast
    // to int32_t before comparing with -1.
    QelObj* handle = QelObj::Create(object);
    const uint64_t result = CallScriptFunction(Code(function), {{reinterpret_cast<uint64_t>(handle)}});
    StructDeref(handle);
    return result;
  }
  // Walks the methods of Natives and skips empty nodes. An unknown name is recorded as a test
  // failure that names the function, and null is returned, so a misspelt name shows up in the
  // output by itself.
  void* Code(const std::string& name) {
    for (NodePtr& node : classes_.at("Natives")->methods)
      if (node && static_cast<FunctionDef&>(*node).name == name) return CodeAddress(*node);
    // ADD_FAILURE does not leave the function, hence the explicit return after it.
    ADD_FAILURE() << name;
    return nullptr;
  }
  // The first call builds the recorder and makes its actions the ones the natives use. Later calls
  // return the same one, so a test may call this as often as it likes without losing running
  // actions.
  TAnimationRecorder& Game() {
    if (!game_control_) {
      game_control_.emplace();
      SetNativeActions(&game_control_->actions);
    }
    return *game_control_;
  }

  std::optional<TAnimationRecorder> game_control_;
};

// Each row makes one change to the draw functions, checks the count per layer, then runs the
// layers -1, 0 and 1 once. The call counter is never reset, so the expected numbers add up over
// the rows.
TEST_F(EngineNatives, DrawFunctionsAreStoredOnceRunAndRemovedByTheirClosure) {
  // The test holds the closure it adds and removes.
  void* counted = reinterpret_cast<void*>(CallScriptFunction(Code("Counted"), {}));
  // Traced through: one stored closure gives 1, and adding it again to layer 0 gives 2, not 3.
  // With layer 1 filled too, a round adds 2 and gives 4. Layer 2 is refused, so the same two run
  // and give 6. After the removal nothing runs and 6 stays. Each self-removing function then adds
  // 100 once, giving 106 and 206.
  struct {
    const char* step;
    int32_t layer;
    size_t below, scene, above;
    int32_t calls;  // after running the three layers
  } cases[] = {
      {"AddCounted", 0, 0, 1, 0, 1},  {"AddCounted", 0, 0, 1, 0, 2},  // the same closure is stored once
      {"AddCounted", 1, 0, 1, 1, 4},  {"AddCounted", 2, 0, 1, 1, 6},  // no layer 2
      {"RemoveCounted", 0, 0, 0, 0, 6}, {"RemoveCounted", 0, 0, 0, 0, 6},  // gone from every layer
      {"AddSelfRemoving", 0, 0, 1, 0, 106}, {"AddSelfRemoving", 0, 0, 1, 0, 206},
  };
  for (const auto& c : cases) {
    // Every step gets both arguments although RemoveCounted ignores the layer and AddSelfRemoving
    // ignores both. That keeps one call form for the whole table.
    CallScriptFunction(Code(c.step), {{reinterpret_cast<uint64_t>(counted), static_cast<uint64_t>(c.layer)}});
    // Counted before the layers run, because a self-removing function is still stored here and
    // gone afterwards.
    const size_t stored[] = {ScriptDrawFunctions().Count(-1), ScriptDrawFunctions().Count(0),
                             ScriptDrawFunctions().Count(1)};
    EXPECT_EQ(stored[0], c.below) << c.step << " " << c.layer;
    EXPECT_EQ(stored[1], c.scene) << c.step << " " << c.layer;
    EXPECT_EQ(stored[2], c.above) << c.step << " " << c.layer;
    for (int32_t layer : {-1, 0, 1}) ScriptDrawFunctions().Run(layer);
    EXPECT_EQ(Static("Natives", "Calls"), c.calls) << c.step << " " << c.layer;
  }
  // A self-removing one was gone after its run.
  EXPECT_EQ(ScriptDrawFunctions().Count(0), 0u);
  // Gives back the reference that Counted returned. Until here it keeps the closure alive even
  // while no layer stores it, so the second removal still passes a valid pointer.
  StructDeref(counted);
  // The refused position is part of the message, here the 2 of the fourth row.
  EXPECT_NE(Logged().find("AddDrawFunc: a draw function needs a callable and a position of -1, 0 or 1 (2)"),
            std::string::npos);
}

// Ask has three outcomes, and the test goes through all of them: no value without a hook, true
// when the hook takes the part, and false when a hook ran but declined. Registering a second hook
// for the command replaces the first, and registering null removes it.
TEST_F(EngineNatives, APartHookTakesThePartAsAHandleAndIsReplacedAndRemoved) {
  const TQelObjRef part = game_->CreateObject(eActionParts, TQelObjRef(), -1, false);
  // Must equal the number that ActionCommand.MakePause has in the script, since the hooks are
  // stored under that number. With another value Ask would find no hook and return no value.
  constexpr int32_t kMakePause = 30;
  EXPECT_FALSE(ScriptActionPartHooks().Ask(kMakePause, part).has_value());
  Run("Natives", "HookTaking");
  EXPECT_EQ(ScriptActionPartHooks().Ask(kMakePause, part), std::optional<bool>(true));
  // The hook stored the Id it read through its handle, which shows that the handle refers to the
  // very part given to Ask.
  EXPECT_EQ(Static("Natives", "Seen"), part.GetKey().objectId);
  // A hook belongs to one command, so the neighbouring number 29 stays without one.
  EXPECT_FALSE(ScriptActionPartHooks().Has(kMakePause - 1));
  Run("Natives", "HookDeclining");
  EXPECT_EQ(ScriptActionPartHooks().Ask(kMakePause, part), std::optional<bool>(false));
  Run("Natives", "Unhook");
  EXPECT_FALSE(ScriptActionPartHooks().Has(kMakePause));
}

// Checks the running state from both sides at each stage, through the engine function and through
// the script member, so a script answer that is merely constant cannot pass.
TEST_F(EngineNatives, AnActionStartsAndStopsAsItsNativesSee) {
  TAnimationRecorder& game = Game();
  const TQelObjRef counter = game.Value("Counter", 0);
  // The long pause keeps the action from ending by itself, so the later change to not running
  // comes from Stop.
  const TQelObjRef data = game.Action("Waits", {{acSetValue, 0, 1, 0, counter}, {acMakePause, 1000}});
  EXPECT_FALSE(With("Running", data));
  // The script function turns a null active action into -1, which lets an integer result stand for
  // no object.
  EXPECT_EQ(static_cast<int32_t>(With("ActiveId", data)), -1);
  With("Start", data);
  EXPECT_TRUE(OxActionIsRunning(data));
  EXPECT_TRUE(With("Running", data));
  const TQelObjRef active = OxActionGetActiveAction(data);
  // Asserted rather than expected, because the next line reads the key of this object.
  ASSERT_FALSE(active.IsNull());
  EXPECT_EQ(static_cast<int32_t>(With("ActiveId", data)), active.GetKey().objectId);
  With("Stop", data);
  // The stopped action is checked after one more frame of 10, not directly after Stop.
  game.Frame(10);
  EXPECT_FALSE(OxActionIsRunning(data));
  EXPECT_FALSE(With("Running", data));
  EXPECT_EQ(counter.GetInt(fValueInt), 0);  // stopped before its first step
}

// The same four calls are made twice, natively and from the script, into one recorder. Comparing
// with the literal list as well keeps two empty or equally wrong records from passing.
TEST_F(EngineNatives, AnimationsStartAndStopThroughTheGameControlAsTheirNativesDo) {
  TAnimationRecorder& game = Game();
  TQelObjRef animation = game.db.CreateObject(eAnimations, TQelObjRef(), -1, false);
  animation.SetName("Wave");
  OxAnimationStart(animation);
  OxAnimationStartReversed(animation, true);
  OxAnimationStartReversed(animation, false);
  OxAnimationStop(animation);
  const std::vector<std::string> native = game.started;
  // The native record was copied above, so clearing here leaves only what the script causes.
  game.started.clear();
  With("Animate", animation);
  EXPECT_EQ(game.started, native);
  EXPECT_EQ(game.started, (std::vector<std::string>{"Wave", "Wave reversed", "Wave", "Wave stopped"}));
}

// Starts three tweens from one script call, on an int, a float and a point field, and looks at
// them halfway and at the end. Halfway the int is 50 of 100, the float 2.0 between 1.0 and 3.0,
// and the point (60, 0) between (10, 20) and (110, -20).
TEST_F(EngineNatives, TweensEndAfterTheirDurationAsTheNativesOfTheirFormsDo) {
  TAnimationRecorder& game = Game();
  TQelObjRef number = game.Value("Number", 0);
  TQelObjRef real = game.Value("Real", 0);
  // A start value other than zero shows that the tween begins at the field's present value: from 0
  // the middle would be 1.5, not 2.0.
  real.SetFloat(fValueFloat, 1.0f, smAlways);
  TQelObjRef object = game.db.CreateObject(eObjects, TQelObjRef(), -1, false);
  object.SetPoint(fObjectPosition, TPoint(10, 20), smAlways);
  QelObj* handles[] = {QelObj::Create(number), QelObj::Create(real), QelObj::Create(object)};
  // A quadratic ease in and out is symmetric and passes exactly one half at half time, so the
  // halfway values can be stated without rounding.
  constexpr int32_t kQuadInOut = 15;
  CallScriptFunction(Code("Tweens"), {{reinterpret_cast<uint64_t>(handles[0]), reinterpret_cast<uint64_t>(handles[1]),
                                       reinterpret_cast<uint64_t>(handles[2]), kQuadInOut}});
  // The handles are released before the first Update, so the tweens have to go on without them.
  for (QelObj* handle : handles) StructDeref(handle);
  ASSERT_EQ(game.tweens.Count(), 3u);
  // The script gives the int tween 500.0 and the other two 0.5, and still 250 is expected to be
  // the middle of all three. The duration is therefore read differently by the two forms.
  game.tweens.Update(250);
  EXPECT_EQ(number.GetInt(fValueInt), 50);
  EXPECT_FLOAT_EQ(real.GetFloat(fValueFloat), 2.0f);
  EXPECT_EQ(object.GetPoint(fObjectPosition), TPoint(60, 0));
  game.tweens.Update(250);
  EXPECT_EQ(number.GetInt(fValueInt), 100);
  EXPECT_EQ(object.GetPoint(fObjectPosition), TPoint(110, -20));
  // Finished tweens leave the list, so none writes its field again.
  EXPECT_EQ(game.tweens.Count(), 0u);
}

// Uses a font, an active animation and a character that were created but never filled in. The
// script must give what the natives give for the same objects, whatever those neutral values are.
TEST_F(EngineNatives, FontsAndAnimationsThatAreNotThereGiveTheNativesNeutralResults) {
  const TQelObjRef font = game_->CreateObject(eFonts, TQelObjRef(), -1, false);
  const TQelObjRef active = game_->CreateObject(eActiveAnimations, TQelObjRef(), -1, false);
  const TQelObjRef character = game_->CreateObject(eCharacters, TQelObjRef(), -1, false);
  // The native results are computed while the table is built, before any script function runs.
  const struct {
    const char* function;
    TQelObjRef object;
    int32_t native;
  } cases[] = {
      {"LineHeight", font, OxFontLineHeight(font)},
      {"Width", font, OxFontDimension(font, "text").x},
      {"SizeX", active, OxAnimationGetSize(active).x},
      {"InnerWidth", active, OxAnimationGetInnerSize(active).width},
      {"NoAnimation", character, OxCharacterCurrentAnimation(character).IsNull()},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<int32_t>(With(c.function, c.object)), c.native) << c.function;
  // The script goes through the sprite to its path without a null check, so a missing sprite has
  // to yield something whose path is empty.
  EXPECT_EQ(static_cast<int32_t>(With("SpritePathLength", active)), 0);
  With("Draw", font);
  EXPECT_EQ(static_cast<bool>(Static("Natives", "NoCurrentFont")), OxFontCurrent().IsNull());
  // The log is searched because a call that gives a neutral value could otherwise pass without the
  // member having done its work.
  EXPECT_EQ(Logged().find("not built"), std::string::npos) << Logged();
}

// Three objects cover the cases: one with an entity and a body, one with only an entity, and one
// with neither. The second also receives its movie from the native function, so its component is
// the pattern for the one the script makes.
TEST_F(EngineNatives, ObjectsAnswerWithTheEntityThatShowsThemItsBodyAndItsMovie) {
  interactiontest::TFakeHost host;
  host.game = game_->GetGameObject();
  TMovieEntities movies(host);
  ScriptGameHosts().interaction = &host;
  // Both hosts are locals of this test, so the global pointers to them are reset at its end.
  ScriptGameHosts().movies = &movies;
  InstallEntityMovieServices(GetRegistry().GetServices());
  TEntityRegistry& registry = GetRegistry();
  b2World world(b2Vec2(0, -10));
  b2BodyDef definition;
  definition.type = b2_dynamicBody;
  const TQelObjRef shown = game_->CreateObject(eObjects, TQelObjRef(), -1, false);
  const TQelObjRef mirror = game_->CreateObject(eObjects, TQelObjRef(), -1, false);
  const TQelObjRef elsewhere = game_->CreateObject(eObjects, TQelObjRef(), -1, false);
  const EntityId entity = registry.CreateEntity(), mirrorEntity = registry.CreateEntity();
  // The body belongs to the Box2D world above, and the component holds only a pointer to it. The
  // world must therefore exist as long as the body is asked for.
  registry.Emplace<EPhysicsBody>(entity, EPhysicsBody{world.CreateBody(&definition)});
  host.entities = {{shown.Get(), entity}, {mirror.Get(), mirrorEntity}};

  EXPECT_EQ(static_cast<int32_t>(With("Entity", shown)), static_cast<int32_t>(entity));
  EXPECT_EQ(static_cast<int32_t>(With("Entity", elsewhere)), -1);
  // A handle without an object gives the same -1 as an object without an entity.
  EXPECT_EQ(static_cast<int32_t>(With("Entity", TQelObjRef())), -1);
  for (const TQelObjRef& object : {shown, mirror, elsewhere})
    EXPECT_EQ(static_cast<bool>(With("HasBody", object)), GetObjectBody(&host, object) != nullptr);
  // The loop above would also pass if every answer were false, so one positive answer is required
  // here.
  EXPECT_TRUE(With("HasBody", shown));

  EXPECT_FALSE(With("Plays", shown));
  With("Play", shown);
  With("Play", elsewhere);  // no entity: nothing plays
  // The arguments match those in the script function Play, though in another order: there 2.5
  // comes before the point, here it comes last, after 3 and -4.
  PlayObjectMovie(&movies, mirror, L"qelpath:sign.mkv", true, 3, -4, true, 2.5f);
  const RMovie* played = registry.Get<RMovie>(entity);
  const RMovie* native = registry.Get<RMovie>(mirrorEntity);
  // Both components and their movies must exist before the comparisons below follow the pointers.
  ASSERT_TRUE(played && played->movie && native && native->movie);
  EXPECT_EQ(played->movie->GetPath(), native->movie->GetPath());
  EXPECT_EQ(played->movie->GetBlend(), native->movie->GetBlend());
  EXPECT_TRUE(played->movie->GetLoop());
  EXPECT_FLOAT_EQ(played->x, native->x);
  EXPECT_FLOAT_EQ(played->y, native->y);
  EXPECT_FLOAT_EQ(played->scale, native->scale);
  EXPECT_TRUE(With("Plays", shown));
  EXPECT_TRUE(With("Loops", shown));
  EXPECT_FALSE(With("Plays", elsewhere));
  EXPECT_EQ(Logged().find("not built"), std::string::npos) << Logged();

  // The running game's entity systems would release the movies with their entities.
  for (const EntityId owner : {entity, mirrorEntity}) {
    // Release needs the movie pointer stored in the entity's component, so it comes before
    // DestroyEntity, and both come before the services are uninstalled.
    GetRegistry().GetServices().entityMovies.Get()->Release(registry.Get<RMovie>(owner)->movie);
    registry.DestroyEntity(owner);
  }
  UninstallEntityMovieServices(GetRegistry().GetServices());
  ScriptGameHosts().movies = nullptr;
  ScriptGameHosts().interaction = nullptr;
}

TEST_F(EngineNatives, ShaderMembersReachTheGameShaderAndTheFontShaderStateAsTheirNativesDo) {
  std::vector<std::string> calls;
  gRendererShared.compiledShaders.push_back(std::make_unique<TCallShader>(calls));
  // The script passes mat3() without arguments, which has to arrive as nine zeros and not as an
  // identity matrix.
  const TMatrix3 zero{{0, 0, 0, 0, 0, 0, 0, 0, 0}};
  OxShaderUniformInt(1, "count", 3);
  OxShaderUniformFloat(1, "alpha", 0.25f);
  OxShaderUniformVec2(1, "offset", 1, 2);
  OxShaderUniformVec3(1, "colour", 1, 2, 3);
  OxShaderUniformVec4(1, "tint", 0, 0, 0, 0.5f);
  OxShaderUniformMat3(1, "rotation", zero);
  OxShaderUniformMat4(1, "view", TMatrix4::MakeTranslation(1, 2, 3));
  OxShaderUniformTexture(1, "_t_mask", "qelpath:mask.png");
  OxShaderUse(1);
  const std::vector<std::string> native = calls;
  // The shader keeps writing into this same vector, so it is emptied, not replaced.
  calls.clear();
  // Numbers 0 and 2 lie on either side of the one valid number and must leave no record, otherwise
  // the list would be longer than the native one.
  for (int32_t shader : {0, 2, 1}) Run("Natives", "Uniforms", static_cast<uint64_t>(shader));  // only 1 is there
  EXPECT_EQ(calls, native);
  // The script function makes nine calls and the shader records ten, so the count is of what the
  // shader receives. It also rules out two empty lists that compare equal.
  EXPECT_EQ(calls.size(), 10u);
  // FontIndices gives 304 because three indices are read back, 3 * 100, and the first is still 4.
  // Writing 9 into the array after the assignment must not reach the stored copy. Shader 2 does
  // not exist, so its attribute is -1.
  struct {
    const char* function;
    int32_t argument;
    int32_t result;
  } cases[] = {
      {"Attrib", 1, OxShaderAttrib(1, "position")}, {"Attrib", 2, -1}, {"FontShader", 3, 3},
      {"FontIndices", 0, 304}, {"NoFontIndices", 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<int32_t>(CallScriptFunction(Code(c.function), {{static_cast<uint64_t>(c.argument)}})), c.result)
        << c.function << " " << c.argument;
  // The rows ran in order, so the shader number set by the FontShader row and the empty list set
  // by the last row are what remains.
  EXPECT_EQ(OxGetFontShader(), 3);
  EXPECT_TRUE(OxGetFontIndizes().empty());
}

}  // namespace
