// The script-language natives driven through their table, as the engine binding will call them,
// with counting stand-in callables: draw functions, hooks, tweens, shaders, the text shader
// state, movies, fonts, animations and actions, and what each does with bad input.
#include "actions/natives/script_natives.h"

#include "actions/animation/running_animations.h"
#include "base/easing.h"
#include "base/matrix.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "lua/graphics_state.h"
#include "lua/script_registries.h"
#include "scene/component_movie.h"
#include "sound/movie/movie.h"
#include "tests/actions/action_fixture.h"
#include "tests/lua/call_shader.h"
#include "tests/lua/counted_callables.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <deque>

#include <set>
#include <span>
#include <thread>

namespace {

using scripttest::CountedDrawFunction;
using scripttest::CountedPartHook;

/// The native of that name with the signature the test gives it.
template <class TSignature>
TSignature* Native(const char* name) {
  // The table hands out untyped pointers, so nothing checks the cast: TSignature must match the
  // entry's real signature exactly, or the call is undefined behaviour. An unknown name is only
  // recorded as a failure; the null pointer is still returned, and a test that then calls it
  // crashes.
  void* entry = FindScriptNative(name);
  EXPECT_NE(entry, nullptr) << name;
  return reinterpret_cast<TSignature*>(entry);
}

/// The back end without a context: it only records the vertex inputs and indexed draws.
class TInputRecorder final : public TGraphicsSubSystemGL {
public:
  // The null argument stands for the absent context, so a test may only reach the two calls
  // overridden below through this object.
  TInputRecorder() : TGraphicsSubSystemGL(nullptr) {}
  // Each call becomes one string with its numbers in parameter order, so a test can compare the
  // whole sequence, order included, with a single vector.
  void SetVertexAttribute(int location, int components, int stride, int offset, int size) override {
    calls.push_back("attribute " + std::to_string(location) + " " + std::to_string(components) + " " +
                    std::to_string(stride) + " " + std::to_string(offset) + " " + std::to_string(size));
  }
  void DrawIndexedTriangles(int first, int count) override {
    calls.push_back("indexed " + std::to_string(first) + " " + std::to_string(count));
  }
  std::vector<std::string> calls;
};

// Ties the natives to the fixture's own action runner and undoes, after each test, the global
// state the natives write to. Tests can therefore register callables and shaders or change the
// text shader state without cleaning up themselves; a back end put into gGraphicsSubSystem is the
// exception and must be taken out by the test.
class NativesTest : public actiontest::ActionFixture, public ::testing::Test {
protected:
  // The natives reach the runner through a global pointer, which has to be set before a test
  // starts, stops or tweens anything.
  NativesTest() {
    ResetScriptGuard();
    SetNativeActions(&actions);
  }
  // This body runs before the members are destroyed, so the registries drop their references while
  // hooks and draws still exist. The pointer to actions is cleared first, as the runner goes away
  // with the fixture.
  ~NativesTest() override {
    SetNativeActions(nullptr);
    ClearScriptRegistries();
    LuaGraphicsState().Reset();
    gRendererShared.compiledShaders.clear();
    ResetScriptGuard();
  }
  /// The tween of the object's field after ms milliseconds of tween stage.
  void Advance(float ms) { tweens.Update(ms); }

  // Captures from construction on, so a test can look for the message of a refused call at any
  // later point.
  testsupport::TLogCapture log;
  // Outlive the registries' hold on them, which the destructor lets go.
  std::deque<CountedPartHook> hooks;
  // A deque keeps references to its elements valid across emplace_back. The tests hold such
  // references and the registries hold addresses; a vector would move the elements when it grows.
  std::deque<CountedDrawFunction> draws;
};

TEST_F(NativesTest, EveryNameIsListedOnceWithAnEntry) {
  std::set<std::string> names;
  for (const TScriptNative& native : ScriptNatives()) {
    EXPECT_NE(native.entry, nullptr) << native.name;
    // The second member of insert's result is false when the name was already in the set, which is
    // how a duplicate shows up.
    EXPECT_TRUE(names.insert(native.name).second) << native.name << " is listed twice";
  }
  EXPECT_EQ(FindScriptNative("Graphics.NoSuchMember"), nullptr);
}

TEST_F(NativesTest, DrawFunctionsAreStoredOnlyForTheThreeLayersAndRemovedFromAll) {
  auto add = Native<TScriptCallback*(TScriptCallback*, int32_t)>("Graphics.AddDrawFunc");
  auto remove = Native<void(TScriptCallback*)>("Graphics.RemoveDrawFunc(scope)");
  auto removeCurrent = Native<void()>("Graphics.RemoveDrawFunc()");
  CountedDrawFunction& draw = draws.emplace_back();
  CountedDrawFunction& other = draws.emplace_back();
  // A refused layer still gives the callable back to the caller, but takes no reference: the count
  // stays at 0 and the refusal is logged.
  EXPECT_EQ(add(&draw, 5), &draw);
  EXPECT_EQ(add(nullptr, 0), nullptr);
  EXPECT_EQ(draw.references, 0);
  EXPECT_NE(log.Bytes().find("AddDrawFunc"), std::string::npos);
  // The same callable goes into two layers, so that the single remove further down has to clear
  // both.
  add(&draw, -1);
  add(&draw, 1);
  add(&other, 1);
  // The form without an argument removes whichever draw function is running at the time, so it is
  // called from inside one. The lambda refers to a local of this test and must not run after it.
  other.body = [&] { removeCurrent(); };
  // Layer 1 holds both callables, and one of them leaves the list while the list is being run.
  ScriptDrawFunctions().Run(1);
  EXPECT_EQ(other.references, 0);
  remove(&draw);
  EXPECT_EQ(draw.references, 0);
  EXPECT_EQ(ScriptDrawFunctions().Count(-1) + ScriptDrawFunctions().Count(1), 0u);
}

TEST_F(NativesTest, AnActionPartHookIsReplacedAndRemovedThroughItsNative) {
  auto registerHook = Native<void(int32_t, TScriptPartHook*)>("System.RegisterActionPartHook");
  CountedPartHook& first = hooks.emplace_back();
  CountedPartHook& second = hooks.emplace_back();
  registerHook(acShowScene, &first);
  // One part type holds one hook: the second registration releases the first hook and takes a
  // reference on its own, and a null hook empties the place again.
  registerHook(acShowScene, &second);
  EXPECT_EQ(first.references, 0);
  EXPECT_EQ(second.references, 1);
  registerHook(acShowScene, nullptr);
  EXPECT_EQ(second.references, 0);
}

// The int form takes its duration in milliseconds, the float and point forms in seconds, so 500
// and 0.5f below are the same length of time.
TEST_F(NativesTest, TweensEndAfterTheirDurationInTheUnitOfTheirForm) {
  auto toInt = Native<void(const TQelObjRef&, int32_t, int32_t, float, int32_t)>("To(int)");
  auto toFloat = Native<void(const TQelObjRef&, int32_t, float, float, int32_t)>("To(float)");
  auto toPoint = Native<void(const TQelObjRef&, int32_t, TPoint, float, int32_t)>("To(point)");
  TQelObjRef number = Value("Number", 0);
  TQelObjRef real = Value("Real", 0);
  // A tween starts from the field's present value, so the float runs from 1 to 3 and the point
  // from (10, 20) to (110, -20).
  real.SetFloat(fValueFloat, 1.0f, smAlways);
  TQelObjRef object = db.CreateObject(eObjects, TQelObjRef(), -1, false);
  object.SetPoint(fObjectPosition, TPoint(10, 20), smAlways);
  toInt(number, fValueInt, 100, 500, 15);
  toFloat(real, fValueFloat, 3.0f, 0.5f, 15);
  toPoint(object, fObjectPosition, TPoint(110, -20), 0.5f, 15);
  ASSERT_EQ(tweens.Count(), 3u);
  // Half of the 500 ms. The int is at 0 + 100 / 2 = 50, the float at 1 + 2 / 2 = 2, and the point
  // at (10 + 50, 20 - 20) = (60, 0).
  Advance(250);
  EXPECT_EQ(number.GetInt(fValueInt), 50);
  EXPECT_FLOAT_EQ(real.GetFloat(fValueFloat), 2.0f);
  EXPECT_EQ(object.GetPoint(fObjectPosition), TPoint(60, 0));
  // Reaches exactly 500 ms: the fields hold their end values and the finished tweens are gone from
  // the list.
  Advance(250);
  EXPECT_EQ(number.GetInt(fValueInt), 100);
  EXPECT_FLOAT_EQ(real.GetFloat(fValueFloat), 3.0f);
  EXPECT_EQ(object.GetPoint(fObjectPosition), TPoint(110, -20));
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(NativesTest, AnEaseOutsideTheTableIsLinearInOutAndASecondToReplacesTheFirst) {
  auto toInt = Native<void(const TQelObjRef&, int32_t, int32_t, float, int32_t)>("To(int)");
  TQelObjRef number = Value("Number", 0);
  // One index below the table and two above it; each falls back to entry 17 instead of being
  // refused.
  for (int32_t ease : {-1, 33, 1000}) {
    toInt(number, fValueInt, 10, 100, ease);
    const TObjectTween* tween = tweens.Find(number, fValueInt);
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->x.ease, GetEaseFunction(17)) << ease;
  }
  // The fourth tween on the same field. The count stays at 1, and both target and ease come from
  // this last call.
  toInt(number, fValueInt, 40, 200, 3);
  ASSERT_EQ(tweens.Count(), 1u);
  EXPECT_EQ(tweens.Find(number, fValueInt)->x.to, 40);
  EXPECT_EQ(tweens.Find(number, fValueInt)->x.ease, GetEaseFunction(3));
}

TEST_F(NativesTest, ToOnANullObjectOrAFieldOfAnotherTypeStartsNothing) {
  auto toInt = Native<void(const TQelObjRef&, int32_t, int32_t, float, int32_t)>("To(int)");
  auto toPoint = Native<void(const TQelObjRef&, int32_t, TPoint, float, int32_t)>("To(point)");
  auto toFloat = Native<void(const TQelObjRef&, int32_t, float, float, int32_t)>("To(float)");
  TQelObjRef number = Value("Number", 0);
  // A null object comes first, then three forms whose type differs from the field's, the last of
  // them an int for a float field, and finally a field id that does not exist.
  toInt(TQelObjRef(), fValueInt, 5, 100, 0);
  toPoint(number, fValueInt, TPoint(1, 1), 1, 0);
  toFloat(number, fValueInt, 1, 1, 0);
  toInt(number, fValueFloat, 1, 1, 0);
  toInt(number, 99999, 1, 1, 0);
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(NativesTest, TheTextPositionWithoutARunningCharacterIsTheOrigin) {
  auto position = Native<TPoint(const TQelObjRef&)>("Character.TextPosition");
  EXPECT_EQ(position(TQelObjRef()), TPoint());
  // This character exists in the database but is not running, which gives the same result as the
  // null reference.
  EXPECT_EQ(position(db.CreateObject(eCharacters, TQelObjRef(), -1, false)), TPoint());
}

TEST_F(NativesTest, ShaderNativesReachTheGameShaderOfTheirIdAndNoOther) {
  std::vector<std::string> calls;
  // Shader ids count from 1, so the only entry, at index 0, has id 1. That makes 2 the first id
  // past the end and 0 invalid as well.
  gRendererShared.compiledShaders.push_back(std::make_unique<TCallShader>(calls));
  auto attrib = Native<int32_t(int32_t, const char*)>("Graphics.ShaderAttrib");
  auto uniformInt = Native<void(int32_t, const char*, int32_t)>("Graphics.ShaderUniform(int)");
  auto uniformVec4 = Native<void(int32_t, const char*, float, float, float, float)>(
      "Graphics.ShaderUniform(float, float, float, float)");
  auto uniformMat4 = Native<void(int32_t, const char*, const TMatrix4&)>("Graphics.ShaderUniform(mat4)");
  auto uniformTexture = Native<void(int32_t, const char*, const char*)>("Graphics.ShaderUniform(string)");
  auto use = Native<void(int32_t)>("Graphics.ShaderUse");
  EXPECT_EQ(attrib(1, "position"), 8);
  // A bad id gives -1 from the attribute lookup, and the natives without a result return without
  // touching the shader, so calls stays empty.
  for (int32_t bad : {0, -1, 2, 99}) {
    EXPECT_EQ(attrib(bad, "position"), -1) << bad;
    uniformInt(bad, "count", 3);
    use(bad);
  }
  EXPECT_TRUE(calls.empty());
  uniformInt(1, "count", 3);
  uniformVec4(1, "tint", 0, 0, 0, 0.5f);
  uniformMat4(1, "view", TMatrix4());
  uniformTexture(1, "_t_mask", "qelpath:mask.png");  // as given
  // One use makes two calls on the shader: it is made current first and its textures are bound
  // after that.
  use(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"SetInt count 3", "SetVec4 tint 0.5", "SetMatrix4 view 1",
                                             "SetTexture _t_mask qelpath:mask.png", "Use", "BindTextures"}));
}

TEST_F(NativesTest, SetupOffsetsTakesOnlyTheSixteenAttributesEveryBackEndHas) {
  TInputRecorder backEnd;
  // The global points at a local object, so it has to be null again before this test returns.
  gGraphicsSubSystem = &backEnd;
  auto setup = Native<void(int32_t, int32_t, int32_t, int32_t)>("Graphics.SetupOffsets");
  auto draw = Native<void(int32_t, int32_t)>("Graphics.DrawIndexed");
  // Valid locations are 0 to 15. These three are dropped with a log line and never reach the back
  // end, while both ends of the range pass below.
  for (int32_t attribute : {-1, 16, 17}) setup(attribute, 2, 16, 0);
  setup(0, 2, 16, 0);
  setup(15, 4, 32, 8);
  draw(6, 12);
  gGraphicsSubSystem = nullptr;
  // The last number of each attribute record is the size, which the script does not pass; the
  // native supplies the 4.
  EXPECT_EQ(backEnd.calls, (std::vector<std::string>{"attribute 0 2 16 0 4", "attribute 15 4 32 8 4", "indexed 6 12"}));
  EXPECT_NE(log.Bytes().find("SetupOffsets: vertex attribute 16 out of range"), std::string::npos);
}

TEST_F(NativesTest, BuffersWithoutABackEndOrWithANegativeSizeAreNotMade) {
  auto buffer = Native<ox_Buffer*(bool, int32_t)>("Graphics.CreateBuffer");
  auto framebuffer = Native<ox_Framebuffer*(int32_t, int32_t)>("Graphics.CreateFramebuffer");
  // No back end is set at this point, so even valid sizes give null.
  EXPECT_EQ(buffer(true, 64), nullptr);
  EXPECT_EQ(framebuffer(64, 64), nullptr);
  TInputRecorder backEnd;
  gGraphicsSubSystem = &backEnd;
  // With a back end in place, the negative size itself is what gets refused and logged.
  EXPECT_EQ(buffer(false, -4), nullptr);
  gGraphicsSubSystem = nullptr;
  EXPECT_NE(log.Bytes().find("CreateBuffer: size -4 out of range"), std::string::npos);
}

TEST_F(NativesTest, TheTextShaderStateIsSharedWithLuaAndCopiedInAndOut) {
  auto getShader = Native<int32_t()>("Graphics.get_FontShader");
  auto setShader = Native<void(int32_t)>("Graphics.set_FontShader");
  auto getIndices = Native<std::vector<int32_t>()>("Graphics.get_FontIndizes");
  auto setIndices = Native<void(std::span<const int32_t>)>("Graphics.set_FontIndizes");
  // Writes straight into the state that LuaGraphicsState returns, so a value set by one script
  // language is seen by the other.
  setShader(3);
  EXPECT_EQ(LuaGraphicsState().fontShaderId, 3);
  EXPECT_EQ(getShader(), 3);
  std::vector<int32_t> given = {4, 1, 2};
  // The native receives only a span over the caller's vector, so it has to copy the elements to
  // keep them.
  setIndices(given);
  given[0] = 9;  // a copy went in
  std::vector<int32_t> read = getIndices();
  EXPECT_EQ(read, (std::vector<int32_t>{4, 1, 2}));
  read.clear();  // and a copy came out
  EXPECT_EQ(LuaGraphicsState().fontShaderIndices.size(), 3u);
  // An empty span is valid input and clears the stored list.
  setIndices({});
  EXPECT_TRUE(getIndices().empty());
}

TEST_F(NativesTest, AMovieThatCannotOpenDrawsNothingAndLastsNoTime) {
  ox_Movie* movie = Native<ox_Movie*(const char*)>("Movie.Open")("qelpath:no/such/movie.ogv");
  // Opening hands back an object even when the file is missing; the failure shows only later, in
  // what the object's natives return.
  ASSERT_NE(movie, nullptr);
  EXPECT_TRUE(movie->ownsMovie);
  // The reader gives up on its own thread; a draw before that still shows an empty frame.
  testsupport::EndsOrExit(
      20, [&] { while (!movie->GetMovie()->HasChosenStreams()) std::this_thread::sleep_for(std::chrono::milliseconds(1)); },
      [] { return std::string("the movie's reader never gave up"); });
  // Drawing reports false once the reader has given up, in the plain form and in the one with a
  // rectangle.
  EXPECT_FALSE(Native<bool(ox_Movie*)>("Movie.Draw()")(movie));
  EXPECT_FALSE(Native<bool(ox_Movie*, float, float, float, float)>("Movie.Draw(float, float, float, float)")(
      movie, 0, 0, 10, 10));
  EXPECT_EQ(Native<float(ox_Movie*)>("Movie.get_Duration")(movie), 0.0f);
  // Seeking, pausing and finishing return nothing to check; the test passes if they cope with a
  // movie that has no streams.
  Native<void(ox_Movie*, float)>("Movie.set_Time")(movie, 2.0f);
  Native<void(ox_Movie*)>("Movie.Pause")(movie);
  Native<void(ox_Movie*)>("Movie.Finish")(movie);
  Native<void(ox_Movie*)>("Movie.Finish")(movie);  // closed already
  // Gives up the test's reference, so movie must not be used from here on; the calls below pass
  // null instead.
  movie->Release();
  for (const char* member : {"Movie.Pause", "Movie.Resume", "Movie.Finish"}) Native<void(ox_Movie*)>(member)(nullptr);
  EXPECT_FALSE(Native<bool(ox_Movie*)>("Movie.Draw()")(nullptr));
}

TEST_F(NativesTest, FontsAnimationsAndActionsThatAreNotThereGiveNeutralResults) {
  const TQelObjRef font = db.CreateObject(eFonts, TQelObjRef(), -1, false);
  const TQelObjRef animation = db.CreateObject(eAnimations, TQelObjRef(), -1, false);
  EXPECT_EQ(Native<TPoint(const TQelObjRef&, const char*)>("Font.Dimension")(font, "text"), TPoint());
  // Has no result to compare; it only has to return when no loaded font stands behind the object.
  Native<void(const TQelObjRef&, const char*, TPoint, float)>("Font.Draw")(font, "text", TPoint(1, 2), 1.0f);
  EXPECT_EQ(Native<int32_t(const TQelObjRef&)>("Font.get_LineHeight")(font), 0);
  EXPECT_TRUE(Native<TQelObjRef()>("Font.get_Current")().IsNull());
  EXPECT_EQ(Native<TPoint(const TQelObjRef&)>("Animation.GetSize")(animation), TPoint());
  EXPECT_EQ(Native<TRect(const TQelObjRef&)>("Animation.GetInnerSize")(animation), TRect());
  EXPECT_EQ(Native<TSprite(const TQelObjRef&)>("Animation.GetCurrentSprite")(animation).GetWidth(), 0);
  EXPECT_TRUE(Native<TQelObjRef(const TQelObjRef&)>("Character.get_CurrentAnimation")(TQelObjRef()).IsNull());
  EXPECT_TRUE(Native<TQelObjRef(const TQelObjRef&)>("Action.GetActiveAction")(TQelObjRef()).IsNull());
}

TEST_F(NativesTest, AnActionStartsRunsAndStopsThroughItsNatives) {
  auto start = Native<void(const TQelObjRef&)>("Action.Start");
  auto stop = Native<void(const TQelObjRef&)>("Action.Stop");
  auto running = Native<bool(const TQelObjRef&)>("Action.get_IsRunning");
  auto active = Native<TQelObjRef(const TQelObjRef&)>("Action.GetActiveAction");
  const TQelObjRef counter = Value("Counter", 0);
  // The first step takes the counter to 1, and the long pause then keeps the action running, so
  // the counter tells whether the first step was reached.
  const TQelObjRef data = Action("Waits", {{acSetValue, 0, 1, 0, counter}, {acMakePause, 1000}});
  EXPECT_FALSE(running(data));
  EXPECT_TRUE(active(data).IsNull());
  start(data);
  EXPECT_TRUE(running(data));
  // The active record is a separate object in the eActiveActions table, not the data object the
  // action was started from; Stop accepts either.
  const TQelObjRef record = active(data);
  ASSERT_FALSE(record.IsNull());
  EXPECT_EQ(record.GetKey().tableId, eActiveActions);
  stop(data);  // by its data object
  actions.RunActions(10, false);
  actions.DeleteActions();
  EXPECT_FALSE(running(data));
  EXPECT_EQ(counter.GetInt(fValueInt), 0);  // stopped before its first step
  start(data);
  // A run of 10 executes the first step and ends inside the pause of 1000, so the action is still
  // active when it is stopped.
  actions.RunActions(10, false);
  stop(active(data));  // by its active record
  actions.DeleteActions();
  EXPECT_FALSE(running(data));
  EXPECT_EQ(counter.GetInt(fValueInt), 1);
}

}  // namespace
