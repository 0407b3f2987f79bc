// What scripts hand the frame, compiled from Orvex: a coroutine waiting with Delay and
// NextFrame, a closure given to Qel.SetDelay, the closures of Qel.MainLoop, and the text forms
// of values that no script literal makes.
#include "script/binding/api_natives.h"
#include "script/binding/handler_lists.h"
#include "script/binding/script_frame_calls.h"
#include "script/binding/script_game_hosts.h"
#include "script/builtins/inline_text.h"
#include "script/builtins/script_strings.h"
#include "script/runtime/script_objects.h"
#include "tests/script/binding/compiled_program_fixture.h"
#include "tests/script/binding/script_program_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Lets compiled scripts queue work for later and plays the main loop by hand, so time passes only
// when a test says so. Delays go through a host that records them, and RunFirst resumes the oldest
// one. Resumed code may queue again, which is how a coroutine moves from one wait to the next. The
// main loop's closures take another path, a list that CallScriptMainLoop walks. Static counters in
// the script show how far each piece of code came.
constexpr const char* kProgram = R"(class Steps {
  static int at;
  static int At() { return at; }
}
class Waits {
  static void Run() {
    Steps.at = 1;
    Delay(30);
    Steps.at = 2;
    NextFrame();
    Steps.at = 3;
  }
}
class Later {
  static int calls;
  static void Call() { calls = calls + 1; }
  static int Calls() { return calls; }
  static void Queue() { Qel.SetDelay(50.0, () => Later.Call()); }
}
class Ticks {
  static int frames;
  static Ticks kept;
  void Tick() { frames = frames + 1; }
  static int Frames() { return frames; }
  static void Listen() {
    Ticks ticks = new Ticks();
    kept = ticks;
    Qel.MainLoop += ticks.Tick;
  }
  static void Drop() { kept = null; }
  static void SameList() {
    Ticks ticks = kept;
    EventHandler first = Qel.MainLoop;
    EventHandler second = Qel.MainLoop;
    first += ticks.Tick;
    second -= ticks.Tick;
  }
}
)";

/// The game control's list as a test sees it: each queued object with its own reference.
class TRecordedDelays final : public TScriptDelayHost {
public:
  // The queue outlives the script call that hands over the object, so it takes its own reference.
  // RunFirst or TearDown gives it back.
  bool AddDelayedCall(void* object, double delayMs) override {
    StructIncref(object);
    calls.emplace_back(object, delayMs);
    return true;
  }
  /// Runs the first queued call as the main loop does when its delay has run out.
  void RunFirst() {
    // The entry is copied and erased before it runs, because the run may append a new call to the
    // same vector. That new call is then at the front for the next RunFirst. The reference is
    // dropped only after the run, so the object lives through it.
    const auto [object, delay] = calls.front();
    calls.erase(calls.begin());
    RunDelayedScriptObject(object);
    StructDeref(object);
  }
  std::vector<std::pair<void*, double>> calls;
};

class FrameCalls : public CompiledProgramFixture {
protected:
  // The host is installed after the program has compiled, so the recorder starts with no calls in
  // it.
  void SetUp() override {
    CompiledProgramFixture::SetUp();
    ASSERT_TRUE(Compile(kProgram, {"Steps", "Waits", "Later", "Ticks"}));
    ScriptGameHosts().delays = &delays_;
  }
  // Calls that never ran still hold references. They are released before the base fixture takes
  // the program down, as the objects run code from it.
  void TearDown() override {
    ScriptGameHosts().delays = nullptr;
    for (const auto& call : delays_.calls) StructDeref(call.first);
    delays_.calls.clear();
    CompiledProgramFixture::TearDown();
  }

  TRecordedDelays delays_;
};

// Each wait ends the current run, and at then tells which part ran: 1 before Delay, 2 before
// NextFrame, 3 after it. NextFrame is queued like a delay of 0.0, so both waits use the same host.
TEST_F(FrameCalls, ACoroutineGoesOnAfterItsDelayAndAgainAtTheNextFrame) {
  Run("Waits", "Run");
  EXPECT_EQ(Static("Steps", "At"), 1);
  ASSERT_EQ(delays_.calls.size(), 1u);
  EXPECT_EQ(delays_.calls[0].second, 30.0);
  delays_.RunFirst();
  EXPECT_EQ(Static("Steps", "At"), 2);
  ASSERT_EQ(delays_.calls.size(), 1u);
  EXPECT_EQ(delays_.calls[0].second, 0.0);
  delays_.RunFirst();
  EXPECT_EQ(Static("Steps", "At"), 3);
  EXPECT_TRUE(delays_.calls.empty());
}

TEST_F(FrameCalls, SetDelayCallsTheClosureOnceItsDelayRanOut) {
  Run("Later", "Queue");
  ASSERT_EQ(delays_.calls.size(), 1u);
  EXPECT_EQ(delays_.calls[0].second, 50.0);
  EXPECT_EQ(Static("Later", "Calls"), 0);
  delays_.RunFirst();
  EXPECT_EQ(Static("Later", "Calls"), 1);
}

// With no host to queue the call, the coroutine cannot be resumed, so at stays 1 and the log tells
// why.
TEST_F(FrameCalls, WithoutAGameADelayIsLoggedAndTheCoroutineStops) {
  ScriptGameHosts().delays = nullptr;
  Run("Waits", "Run");
  EXPECT_EQ(Static("Steps", "At"), 1);
  EXPECT_NE(Logged().find("Delay: no game runs to call it"), std::string::npos) << Logged();
}

// Two frames add 2 to the counter. SameList then adds a second closure on the kept object and
// removes through another read of the property, which takes both closures away. Later frames leave
// the count at 2.
TEST_F(FrameCalls, MainLoopIsOneListTheFrameCallsUntilItsClosuresLeave) {
  Run("Ticks", "Listen");
  CallScriptMainLoop();
  CallScriptMainLoop();
  EXPECT_EQ(Static("Ticks", "Frames"), 2);
  // Added through one read and removed through another: one list, which loses both closures
  // bound to the object.
  Run("Ticks", "SameList");
  EXPECT_TRUE(ScriptMainLoopHandlers().entries.empty());
  CallScriptMainLoop();
  EXPECT_EQ(Static("Ticks", "Frames"), 2);
  Run("Ticks", "Listen");
  // Emptying the lists from the engine's side must also stop the calls, although the script never
  // removed its closure.
  ReleaseScriptFrameLists();
  CallScriptMainLoop();
  EXPECT_EQ(Static("Ticks", "Frames"), 2);
  // Clears the static reference, so the object is let go while the program still exists.
  Run("Ticks", "Drop");
}

class TextForms : public ScriptProgramFixture {
protected:
  template <typename TMake>
  static std::string Text(TMake&& make) {
    // The natives write their result into memory given by the caller. The characters are copied
    // out before Free, since they may not be read after it.
    TScriptString result;
    make(static_cast<void*>(&result));
    std::string text(result.Data(), result.Size());
    result.Free();
    return text;
  }
};

TEST_F(TextForms, PointersBytesAndFormatsAsTheNativesWriteThem) {
  EXPECT_EQ(Text([](void* r) { PointerText(r, 255); }), "ff");
  EXPECT_EQ(Text([](void* r) { PointerText(r, 0x1234abcd5678ull); }), "1234abcd5678");
  EXPECT_EQ(Text([](void* r) { ByteText(r, 200); }), "200");
  EXPECT_EQ(Text([](void* r) { EnumText(r, -3); }), "-3");
  EXPECT_EQ(Text([](void* r) { ObjectText(r, nullptr); }), "{object:null}");
  // The value 200 is c8 in hexadecimal, so four padded digits give 00c8. A format is used only if
  // it has exactly one conversion that suits an integer. Text, a second number or %n gives an
  // empty result, because no matching argument exists for them.
  const struct {
    const char* format;
    const char* text;
  } formats[] = {{"%04x", "00c8"}, {"<%d>", "<200>"}, {"%%%u", "%200"}, {"%s", ""}, {"%d %d", ""}, {"%n", ""}};
  for (const auto& [format, text] : formats) {
    TScriptString given;
    MakeScriptString(&given, format);
    EXPECT_EQ(Text([&](void* r) { ByteTextFormatted(r, 200, &given); }), text) << format;
    given.Free();
  }
  EXPECT_EQ(DoubleHashCode(0.5), 0);
  // The two numbers differ only above the lower 32 bits, so the upper half has no part in the
  // hash.
  EXPECT_EQ(LongHashCode(0x700000005ll), LongHashCode(0x5));
}

}  // namespace
