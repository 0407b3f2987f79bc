// The movie's script properties over a player, its end callback's references, the members
// that do nothing on this platform (JSON documents, native libraries, the debug print) and an
// object behaviour's physics body.
#include "base/log.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/physics_system.h"
#include "scene/component_movie.h"
#include "script/ast/bp_type.h"
#include "script/binding/behaviour_classes.h"
#include "script/builtins/engine_natives.h"
#include "script/builtins/native_descriptors.h"
#include "script/builtins/native_objects.h"
#include "script/runtime/arrays.h"
#include "sound/movie/movie.h"
#include "tests/script/builtins/engine_natives_fixture.h"
#include "tests/support/log_capture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

namespace {

// Fixture for the movie tests. It builds movies directly over players, so the natives can be
// called as C++ functions with chosen arguments, while Run, which it inherits, goes the whole way
// through a script. A movie made here must be given back with StructDeref, and so must each
// reference a native hands out.
class MovieNatives : public EngineNativesTest {
protected:
  /// A movie object over a player with a cleared playback state, which the object owns.
  void* NewMovie() {
    // The player is never deleted by a test: the true passed with it makes the movie object its
    // owner, so releasing the movie releases the player too.
    auto* player = new TMovie();
    EXPECT_TRUE(player->Init(false));
    return NewNativeObject<ox_Movie*>("Movie", new ox_Movie(player, true));
  }
  // Masks the count down to its strong part, so comparisons do not depend on other bits in the
  // same word. The pointer must be that of the ScriptObject itself, since the cast from void*
  // adjusts nothing.
  static uint64_t Strong(void* object) { return static_cast<ScriptObject*>(object)->count & kStrongMask; }
};

TEST_F(MovieNatives, TheTintReadsBackAsBytesOverTwoHundredFiftyFive) {
  void* movie = NewMovie();
  const struct {
    std::array<float, 4> set, read;
  } cases[] = {
      {{1, 0.5f, 0, 1}, {1, 127 / 255.0f, 0, 1}},
      {{0.999f, 0.25f, 0.75f, 0}, {254 / 255.0f, 63 / 255.0f, 191 / 255.0f, 0}},
      // Outside 0..1 a channel stops at its end.
      {{2, -1, 300, 1e30f}, {1, 0, 1, 1}},
  };
  for (const auto& each : cases) {
    MovieSetColor(movie, each.set.data());
    std::array<float, 4> read{};
    MovieColor(read.data(), movie);
    for (int channel = 0; channel < 4; ++channel) EXPECT_FLOAT_EQ(read[channel], each.read[channel]) << channel;
  }
  // Loop is read in both states, so a getter with a fixed answer would not pass.
  MovieSetLoop(movie, true);
  MovieSetBlend(movie, 1);
  EXPECT_TRUE(MovieLoop(movie));
  EXPECT_EQ(MovieBlend(movie), 1);
  MovieSetLoop(movie, false);
  EXPECT_FALSE(MovieLoop(movie));
  StructDeref(movie);
}

// Follows the callback's strong count through its whole life: 1 for the test, 2 once the player
// holds it, 3 while a read reference is out, and back to 1 when null replaces it.
TEST_F(MovieNatives, ThePlayerHoldsOneReferenceOnItsCallbackUntilItGoes) {
  void* movie = NewMovie();
  ScriptArray* callback = NewArrayOf(IntType, 1);
  MovieSetCallback(movie, callback);
  EXPECT_EQ(Strong(callback), 2u);
  void* read = MovieCallback(movie);
  EXPECT_EQ(read, callback);
  EXPECT_EQ(Strong(callback), 3u);
  // The getter adds a reference for its caller, who has to drop it; without this the counts below
  // would be one too high.
  StructDeref(read);
  MovieSetCallback(movie, nullptr);
  EXPECT_EQ(Strong(callback), 1u);
  EXPECT_EQ(MovieCallback(movie), nullptr);
  // Set once more so that the release comes from the movie's end this time, not from a null
  // callback.
  MovieSetCallback(movie, callback);
  StructDeref(movie);
  EXPECT_EQ(Strong(callback), 1u);
  StructDeref(callback);
}

TEST_F(MovieNatives, AScriptSetsAndReadsTheTintOfAMovieItOpened) {
  // The script's result tells the failures apart: -1 for no movie, 0 for a wrong tint, 1 for
  // success. Green is compared with a range because 0.5 comes back as 127 / 255, about 0.498.
  testsupport::TLogCapture log;
  // A file that cannot be opened still gives a movie, which ends at its first draw.
  EXPECT_EQ(Run(R"(Movie m = Movie.Open("missing.mp4");
                   if (m == null) { return -1; }
                   Color c = m.Color;
                   c.R = 1.0; c.G = 0.5; c.B = 0.0; c.A = 1.0;
                   m.Color = c;
                   Color back = m.Color;
                   if (back.R == 1.0 && back.G > 0.497 && back.G < 0.499 && back.B == 0.0 && back.A == 1.0) { return 1; }
                   return 0;)"),
            1);
  // A null movie is accepted: the setters return without effect and the getters give null or
  // false.
  const std::array<float, 4> white = {1, 1, 1, 1};
  MovieSetColor(nullptr, white.data());
  MovieSetCallback(nullptr, nullptr);
  EXPECT_EQ(MovieCallback(nullptr), nullptr);
  EXPECT_FALSE(MovieLoop(nullptr));
}

// Four of the five checks look for null, but Serialize gives an empty string. The download adds
// nothing to the count; it only has to return, so that the script reaches its last line.
TEST_F(MovieNatives, JsonAndLibrariesGiveNothingOnThisPlatform) {
  EXPECT_EQ(Run(R"(int nulls = 0;
                   if (Json.Parse("{\"a\": [1, 2]}") == null) { nulls++; }
                   if (Json.Parse("{broken") == null) { nulls++; }
                   if (Json.Deserialize("[1]") == null) { nulls++; }
                   if (Json.Serialize(null) == "") { nulls++; }
                   if (DynLib.Load("libz.so.1") == null) { nulls++; }
                   Network.DownloadFile("http://localhost/", "x", null);
                   return nulls;)"),
            5);
  // The document and symbol members also take a null object and answer with zero or null.
  EXPECT_EQ(JsonDocumentLen(nullptr), 0);
  EXPECT_EQ(JsonDocumentIndexInt(nullptr, 3), nullptr);
  EXPECT_EQ(JsonDocumentGetInt(nullptr), 0);
  EXPECT_EQ(DynLibGetSymbol(nullptr, nullptr), nullptr);
}

TEST_F(MovieNatives, DebugPrintWritesFromLogLevelTwo) {
  // The level is global, so it is put back at the end. EXPECT does not leave the test on a
  // failure, so that line is still reached.
  const int level = gLogLevel;
  for (const int each : {0, 1, 2, 3}) {
    SetLogLevel(each);
    // A new capture for each level, so text printed in one round cannot satisfy the search in the
    // next.
    testsupport::TLogCapture log;
    Run(R"(Debug.Print("printed by the script"); return 0;)");
    EXPECT_EQ(log.Bytes().find("printed by the script") != std::string::npos, each >= 2) << each;
  }
  SetLogLevel(level);
}

/// The getter the type table gives ObjectBehaviour's Body.
using TBodyGetter = b2Body* (*)(const void*);
// Searches the table by type and property name. A property list ends at a record with a null name,
// and the list pointer itself may be null.
TBodyGetter BodyGetter() {
  for (const NativeTypeRecord& type : NativeTypeTable())
    if (std::string(type.name) == "ObjectBehaviour")
      for (const NativePropertyRecord* property = type.properties; property && property->name; ++property)
        if (std::string(property->name) == "Body") return reinterpret_cast<TBodyGetter>(property->getter);
  ADD_FAILURE() << "no ObjectBehaviour.Body";
  // The failure is already recorded; this getter only lets the caller go on without calling
  // through null.
  return [](const void*) -> b2Body* { return nullptr; };
}

TEST(ObjectBehaviourBody, IsTheBodyOfTheBehavioursEntityWhileThatEntityLives) {
  // The getter is handed a bare pointer, so the handle's id has to lie at the offset the natives
  // use.
  static_assert(offsetof(BehaviourHandle, id) == kBehaviourEntityOffset);
  const TBodyGetter body = BodyGetter();
  ASSERT_TRUE(ResetPhysicsSystem());
  TEntityRegistry& registry = GetRegistry();
  b2World& world = GetPhysicsSystem().GetWorld();
  const b2BodyDef definition;
  const EntityId entity = registry.CreateEntity();
  BehaviourHandle behaviour{};
  behaviour.id = static_cast<int32_t>(entity);
  // A live entity without a physics component gives null.
  EXPECT_EQ(body(&behaviour), nullptr);
  b2Body* made = world.CreateBody(&definition);
  registry.Emplace<EPhysicsBody>(entity)->body = made;
  EXPECT_EQ(body(&behaviour), made);
  // The entity's index taken again by a new entity with a body: the old id names neither.
  registry.DestroyEntity(entity);
  const EntityId next = registry.CreateEntity();
  // Without this the next check would prove nothing: the old id must share its index with a living
  // entity, so that only the rest of the id can tell them apart.
  ASSERT_EQ(EntityIndex(next), EntityIndex(entity));
  registry.Emplace<EPhysicsBody>(next)->body = world.CreateBody(&definition);
  EXPECT_EQ(body(&behaviour), nullptr);
  behaviour.id = -1;
  EXPECT_EQ(body(&behaviour), nullptr);
  EXPECT_EQ(body(nullptr), nullptr);
  registry.DestroyEntity(next);
  EXPECT_TRUE(ResetPhysicsSystem());
}

}  // namespace
