// Members of the script API compiled from Orvex: an enum's item by name through the enum's
// type, and where a character's speech text is shown, read from the running game.
#include "actions/animation/running_animations.h"
#include "actions/natives/script_natives.h"
#include "base/easing.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/animation_rect.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/characters/character.h"
#include "scene/characters/character_host.h"
#include "script/builtins/script_strings.h"
#include "tests/actions/null_game_control.h"
#include "tests/scene/characters/quiet_scene_control.h"
#include "tests/script/binding/compiled_program_fixture.h"

#include <memory>
#include <string>

namespace {

/// Programs whose strings are the player's own.
class PlayerStringsProgram : public CompiledProgramFixture {
protected:
  // The base SetUp installs the test strings' MakeText and ReadText, so the two calls after it
  // must stay last: run earlier, their effect on the routines would be overwritten.
  void SetUp() override {
    CompiledProgramFixture::SetUp();
    InstallScriptStrings();
    ScriptTextRoutines() = {};
  }
};

using EnumIndex = PlayerStringsProgram;

// The lookups go by exact text within one enum: another case, an empty name and an unknown name
// all give -1. Sleepy has no value of its own in Mood and follows Curious = 5, so 6 is expected.
TEST_F(EnumIndex, TheEnumCalledThroughGivesTheValueOfItsItemOrMinusOne) {
  const std::string ease = GetEaseName(5);
  // Both enums have a Calm and a Sleepy with different values, so a lookup that lost track of its
  // enum would show: Weather.Index("Calm") must be 41, not Mood's 2. Built joins "Curi" and "ous"
  // at run time, so its name is not a literal of the program. Engine gets the name GetEaseName
  // gave for 5 and must lead back to 5.
  const std::string program = R"(enum Mood { Calm = 2, Curious = 5, Sleepy }
enum Weather { Sleepy = 40, Calm = 41 }
class Lookups {
  static Mood Calm() { return Mood.Index("Calm"); }
  static Mood Sleepy() { return Mood.Index("Sleepy"); }
  static Weather WeatherCalm() { return Weather.Index("Calm"); }
  static Weather WeatherSleepy() { return Weather.Index("Sleepy"); }
  static Mood Missing() { return Mood.Index("Stormy"); }
  static Mood OtherCase() { return Mood.Index("calm"); }
  static Mood Empty() { return Mood.Index(""); }
  static Mood Built() { string name = "Curi"; name += "ous"; return Mood.Index(name); }
  static Ease Engine() { return Ease.Index(")" + ease + R"("); }
  static QelField Field() { return QelField.Index("CharacterName"); }
}
)";
  ASSERT_TRUE(Compile(program.c_str(), {"Lookups"}));
  const struct {
    const char* function;
    int32_t value;
  } cases[] = {
      {"Calm", 2},        {"Sleepy", 6}, {"WeatherCalm", 41}, {"WeatherSleepy", 40}, {"Missing", -1},
      {"OtherCase", -1},  {"Empty", -1}, {"Built", 5},        {"Engine", 5},         {"Field", fCharacterName},
  };
  // Static also returns -1 when the class has no such function, but it adds a failure then, so a
  // misspelled function can't pass for a missing item.
  for (const auto& c : cases) EXPECT_EQ(Static("Lookups", c.function), c.value) << c.function;
}

TEST_F(EnumIndex, ThroughAnEnumValueThereIsNoEnumToPassAndTheCheckSaysSo) {
  EXPECT_FALSE(Compile("enum Mood { Calm }\nclass Wrong { static Mood Of(Mood m) { return m.Index(\"Calm\"); } }\n",
                       {"Wrong"}));
  // A failed compile alone would also be the result of a syntax error; the logged message ties it
  // to the type of the argument.
  EXPECT_NE(Logged().find("unexpected type Mood, expected Class<enum>"), std::string::npos) << Logged();
}

/// What the lookup of a running character asks of the game: the current character.
class TCurrentCharacter final : public actiontest::TNullGameControl {
public:
  TQelObjRef GetCurrentCharacterData() override { return current; }
  TQelObjRef current;
};

/// Every animation shows one frame picture at one place, drawn at its record's size.
class TOneFrame final : public TAnimationFrameSource {
public:
  // The animation pointer is not read here, which is what lets RunHero hand in an address that is
  // no real animation.
  bool GetFramePicture(TGAnimation*, TPoint& at, int32_t& w, int32_t& h) override {
    at = position;
    w = width;
    h = height;
    return true;
  }
  TQuenvalineObject* GetAnimationData(TGAnimation*) override { return record; }
  bool ProjectModel(TGAnimation*, const TRect&, TRect&) override { return false; }
  bool GetSkeletonRect(TGAnimation*, TRect&) override { return false; }
  TPoint position{30, 50};
  int32_t width = 41, height = 60;
  TQuenvalineObject* record = nullptr;
};

constexpr const char* kAnchors = R"(class Anchors {
  static int X() { return Characters.Index("Hero").TextPosition.x; }
  static int Y() { return Characters.Index("Hero").TextPosition.y; }
  static int GuardX() { return Characters.Index("Guard").TextPosition.x; }
}
)";

class CharacterTextPosition : public PlayerStringsProgram {
protected:
  void SetUp() override {
    PlayerStringsProgram::SetUp();
    hero_ = NamedCharacter("Hero");
    NamedCharacter("Guard");
    ASSERT_TRUE(Compile(kAnchors, {"Anchors"}));
  }
  // The character goes first, while the game that holds its data still exists; the base TearDown
  // then destroys that game. The frame source and the actions are members of this fixture but
  // installed globally, so both are taken out before the members are destroyed.
  void TearDown() override {
    running_.reset();
    GetRegistry().GetServices().animationFrames.Install(nullptr);
    SetNativeActions(nullptr);
    PlayerStringsProgram::TearDown();
  }
  // The character hangs under the game object through the character links, and its name is what
  // Characters.Index is given in the script.
  TQelObjRef NamedCharacter(const char* name) {
    TQelObjRef character = game_->CreateObject(eCharacters, game_->GetGameObjectRef(), fGameCharacterLinks, false);
    character.SetName(name);
    return character;
  }
  /// The hero runs on the scene, is the current character and shows an animation frame.
  void RunHero() {
    SetNativeActions(&actions_);
    // The scene is set before the character is built, because the constructor receives this
    // context.
    context_.scene = &scene_;
    GetRegistry().GetServices().animationFrames.Install(&frames_);
    control_.current = hero_;
    record_ = game_->CreateActiveObject(eActiveAnimations, game_->CreateObject(eAnimations, TQelObjRef(), -1, false));
    record_.SetFloat(fAnimationSize, 200.0f, smAlways);  // the frame is drawn at twice its size
    frames_.record = record_.Get();
    running_ = std::make_unique<TGCharacter>(context_, hero_, TQelObjRef());
    // The scene gets a bare pointer; running_ stays the owner.
    scene_.characters = {running_.get()};
    // The address of the frame source stands in as a non-null animation handle. It must never be
    // dereferenced as a TGAnimation.
    GetRegistry().Emplace<RAnimation>(running_->GetEntity(), RAnimation{reinterpret_cast<TGAnimation*>(&frames_)});
  }

  TQelObjRef hero_;
  TQelObjRef record_;
  TCurrentCharacter control_;
  TQuietSceneControl scene_;
  actiontest::TNullMovieHost movies_;
  TFontManager fonts_;
  TRunningAnimations animations_;
  // Members are initialised in the order of declaration, so the five objects passed here have to
  // be declared above this one.
  TRunningActions actions_{{control_, scene_, movies_, fonts_, animations_}};
  TOneFrame frames_;
  TCharacterContext context_{GetRegistry()};  // without a character game control
  std::unique_ptr<TGCharacter> running_;
};

TEST_F(CharacterTextPosition, WithoutARunningGameItIsTheOrigin) {
  EXPECT_EQ(Static("Anchors", "X"), 0);
  EXPECT_EQ(Static("Anchors", "Y"), 0);
  EXPECT_EQ(Logged().find("fail"), std::string::npos) << "the call ran to its end\n" << Logged();
}

TEST_F(CharacterTextPosition, ARunningCharacterGivesTheTopMiddleOfItsFrameAndOneNotRunningTheOrigin) {
  RunHero();
  // The size of 200 doubles the 41 by 60 picture to 82 by 120 and leaves its position at 30, 50.
  // The middle of the top edge is then x = 30 + 41 = 71 and y = 50.
  EXPECT_EQ(GetEntityAnimationRect(GetRegistry(), running_->GetEntity()), TRect(30, 50, 82, 120));
  EXPECT_EQ(Static("Anchors", "X"), 30 + 82 / 2);
  EXPECT_EQ(Static("Anchors", "Y"), 50);
  // The guard exists in the database but not on the scene; 71 here would mean that the hero's
  // place was given for any name.
  EXPECT_EQ(Static("Anchors", "GuardX"), 0);
}

}  // namespace
