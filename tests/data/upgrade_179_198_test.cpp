// The upgrade of games from data versions 179 to 198: build rules, walk steps, condition operands,
// volumes in decibels, audio-bus descriptions, particle and model components, version bounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/game/audio_bus_describer.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/game_upgrade_steps.h"
#include "tests/data/testdb.h"

namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::Pointwise;

// A game read from the given version: its layout has that version's fields beside the current
// ones, and it has a first character so that the checks pass.
class Upgrade179Test : public ::testing::Test {
public:
  // Each call replaces the game, so pointers taken from an earlier one are dead afterwards. The
  // version must be set before the fields are allocated, and the first character comes last
  // because creating it needs the finished layout.
  void Prepare(int32_t version) {
    version_ = version;
    game = std::make_unique<TQuenvalineGame>();
    game->SetDataVersion(version);
    game->AllocateAllHeapFields();
    game->GetGameObject()->SetLink(fGameFirstCharacter, New(eCharacters)->GetKey(), false);
  }
  // The pointer belongs to the game and must not be deleted by the test; it holds until the next
  // Prepare or until the upgrade removes the object.
  TQuenvalineObject* New(int32_t tableId, TQuenvalineObject* parent = nullptr, int32_t field = -1) {
    return game->CreateObject(tableId, TQelObjRef(parent), field, false).Get();
  }
  // A failed assertion here returns from this helper only, so the test goes on and its own
  // expectations run as well.
  void Upgrade() { ASSERT_TRUE(game->UpgradeGameData(version_, false)); }
  TQuenvalineObject& Root() { return *game->GetGameObject(); }
  std::vector<std::string> Strings(TQuenvalineObject& object, int32_t field) {
    std::vector<TCharString> list;
    object.GetStringList(field, list);
    std::vector<std::string> out;
    for (const TCharString& s : list) out.push_back(s.CStr());
    return out;
  }
  std::vector<float> Floats(TQuenvalineObject& object, int32_t field) {
    std::vector<float> list;
    object.GetFloatList(field, list);
    return list;
  }
  // The stored order is used, so comparing two vectors checks the order and the identity of the
  // linked objects together.
  std::vector<TQuenvalineObject*> Links(TQuenvalineObject& object, int32_t field) {
    TQelObjList list;
    object.GetLinkList(field, kStoredOrder, list);
    return std::vector<TQuenvalineObject*>(list.begin(), list.end());
  }
  // A walking animation of the outfit with these steps and sprite pauses.
  TQuenvalineObject* Walk(TQuenvalineObject* outfit, const std::vector<float>& steps,
                          const std::vector<int16_t>& pauses, int32_t pause, bool individual) {
    TQuenvalineObject* walk = New(eAnimations, outfit, fOutfitWalkAnimations);
    // The number of pauses sets the number of sprites, which limits how many steps are converted.
    std::vector<TSprite> sprites(pauses.size());
    for (size_t i = 0; i < pauses.size(); ++i) sprites[i].SetPause(pauses[i]);
    walk->SetSpriteList(fAnimationSprites, sprites, smChangedSilent);
    walk->SetFloatList(fAnimationWalkSteps, steps, smChangedSilent);
    walk->SetInt(fAnimationPause, pause, smChangedSilent);
    walk->SetBool(fAnimationUseIndividualPause, individual, smChangedSilent);
    return walk;
  }
  // Sliding has to be switched off, because a new outfit slides and the walk steps of sliding
  // outfits are left alone.
  TQuenvalineObject* WalkingOutfit() {
    TQuenvalineObject* outfit = New(eOutfits);
    outfit->SetBool(fOutfitSlideWalkAnimation, false, smChangedSilent);
    return outfit;
  }

  std::unique_ptr<TQuenvalineGame> game;
  int32_t version_ = 200;
  // One recorder serves the whole test and is not reset by Prepare, so a message from one pass is
  // still found in the next.
  datatest::TLogRecorder log;
};

TEST_F(Upgrade179Test, ContainerModesBecomeBuildRules) {
  const std::string kMovies = "\\eActionParts(QActionPartCommand=66);";
  const struct {
    // A mode of 0 or below gives no rule, 1 names the plain path, and 2 or more names a container:
    // scenes with 1 give /games/x/scenes, with 2 /games/x/scenes.qs<3i>. The rule for the game
    // comes last, even when no mode is set.
    int32_t movie, scene, character, interface, object;
    std::vector<std::string> rules;
  } cases[] = {
      {0, 0, 0, 0, 0, {"\\eGame;<Main.qel>"}},
      {-1, 0, -3, 0, 0, {"\\eGame;<Main.qel>"}},
      {2, 0, 0, 0, 0, {kMovies + "/games/x/movies.qv<3c>;copy", "\\eGame;<Main.qel>"}},
      {1, 1, 1, 1, 1,
       {kMovies + "/games/x/movies;copy", "\\eScenes;/games/x/scenes", "\\eCharacters;/games/x/characters",
        "\\eInterfaces;/games/x/interfaces", "\\eObjects;/games/x/objects", "\\eGame;<Main.qel>"}},
      {3, 2, 2, 2, 2,
       {kMovies + "/games/x/movies.qv<3c>;copy", "\\eScenes;/games/x/scenes.qs<3i>",
        "\\eCharacters;/games/x/characters.qc<3i>", "\\eInterfaces;/games/x/interfaces.qc<3i>",
        "\\eObjects;/games/x/objects.qi<3i>", "\\eGame;<Main.qel>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.movie << c.scene << c.character << c.interface << c.object);
    Prepare(179);
    // Mode and path are written in pairs. The pair named after the game itself carries the
    // settings of the objects, as its path and the expected rule show.
    const struct {
      int32_t modeField, pathField, mode;
      const char* path;
    } rows[] = {
        {fGameMovieComposedFiles, fGameMovieComposedFile, c.movie, "/games/x/movies"},
        {fGameSceneComposedFiles, fGameSceneComposedFile, c.scene, "/games/x/scenes"},
        {fGameCharacterComposedFiles, fGameCharacterComposedFile, c.character, "/games/x/characters"},
        {fGameInterfaceComposedFiles, fGameInterfaceComposedFile, c.interface, "/games/x/interfaces"},
        {fGameGameComposedFiles, fGameGameComposedFile, c.object, "/games/x/objects"},
    };
    for (const auto& row : rows) {
      Root().SetInt(row.modeField, row.mode, smChangedSilent);
      Root().SetPath(row.pathField, wxFileName(FromUTF8(row.path)), smChangedSilent);
    }
    // An existing rule shows that the list is replaced and not added to.
    Root().SetStringList(fGameBuildRules, {TCharString("old")}, smChangedSilent);
    Upgrade();
    EXPECT_EQ(Strings(Root(), fGameBuildRules), c.rules);
  }
}

// Each step runs for its last version and not for the next one.
TEST_F(Upgrade179Test, EachStepRunsUpToItsVersionOnly) {
  struct TProbe {
    const char* name;
    int32_t lastVersion;
    // The outer function fills the game before the upgrade, and the one it returns looks at the
    // result afterwards. Splitting them lets the loop below run the same probe at both versions.
    std::function<std::function<bool()>(Upgrade179Test&)> arrange;  // gives "the step ran"
  };
  const TProbe probes[] = {
      {"build rules", 179, [](Upgrade179Test& t) {
         // With no container mode set, the rule for the game is the single one written.
         return [&t] { return t.Root().GetListCount(fGameBuildRules) == 1; };
       }},
      {"smooth scrolling", 182, [](Upgrade179Test& t) {
         return [&t] { return t.Root().GetBool(fGameSmoothScrolling); };
       }},
      {"walk steps", 184, [](Upgrade179Test& t) {
         TQuenvalineObject* walk = t.Walk(t.WalkingOutfit(), {10}, {0}, 50, false);
         return [&t, walk] {
           // The size is tested first, so that a list emptied by the upgrade gives false and not
           // an access outside it. A step of 10 with a pause of 50 becomes 10 * 50 / 1000 = 0.5.
           const std::vector<float> steps = t.Floats(*walk, fAnimationWalkSteps);
           return steps.size() == 1 && std::abs(steps[0] - 0.5f) < 1e-6f;
         };
       }},
      {"condition operands", 186, [](Upgrade179Test& t) {
         TQuenvalineObject* condition = t.New(eConditions);
         // The condition must not be a variable, because those get no operand list and the probe
         // would then never report the step.
         condition->SetBool(fConditionIsVariable, false, smChangedSilent);
         condition->SetLink(fConditionCondition1, t.New(eConditions)->GetKey(), false);
         return [condition] { return condition->GetListCount(fConditionConditions) == 1; };
       }},
      {"music fade", 186, [](Upgrade179Test& t) {
         TQuenvalineObject* part = t.New(eActionParts);
         part->SetInt(fActionPartCommand, 59, smChangedSilent);
         return [part] { return part->GetInt(fActionPartAltInt2) == 3000; };
       }},
      {"turn speed", 189, [](Upgrade179Test& t) {
         TQuenvalineObject* outfit = t.New(eOutfits);
         // The 7 is there to be overwritten: the step sets 100 whatever was stored.
         outfit->SetInt(fOutfitModelTurnSpeed, 7, smChangedSilent);
         return [outfit] { return outfit->GetInt(fOutfitModelTurnSpeed) == 100; };
       }},
      {"decibels", 190, [](Upgrade179Test& t) {
         TQuenvalineObject* scene = t.New(eScenes);
         scene->SetInt(fSceneMusicVolume, 50, smChangedSilent);
         return [scene] { return scene->GetInt(fSceneMusicVolume) == -6; };
       }},
      {"left click", 195, [](Upgrade179Test& t) {
         t.Root().SetInt(fGameLeftClickBehaviour, 0, smChangedSilent);
         return [&t] { return t.Root().GetInt(fGameLeftClickBehaviour) == 1; };
       }},
      {"particle components", 197, [](Upgrade179Test& t) {
         TQuenvalineObject* object = t.New(eObjects);
         object->SetLink(fObjectParticleSystem, t.New(eParticleContainers)->GetKey(), false);
         return [object] { return object->GetListCount(fObjectComponents) == 1; };
       }},
      {"model paths", 198, [](Upgrade179Test& t) {
         TQuenvalineObject* component = t.New(eComponents);
         // Type 9 is needed for the step to apply; the component test shows another type being
         // left alone.
         component->SetInt(fComponentType, 9, smChangedSilent);
         component->SetStringRaw(fComponentData, "{'m':'a'}", smChangedSilent);
         return [component] { return std::string(component->GetStringRaw(fComponentData).CStr()) == "{'m':'qelpath:a'}"; };
       }},
  };
  for (const TProbe& probe : probes)
    for (int32_t version : {probe.lastVersion, probe.lastVersion + 1}) {
      SCOPED_TRACE(testing::Message() << probe.name << " at " << version);
      Prepare(version);
      // The returned function holds pointers into the game just prepared, so it has to be called
      // before the next Prepare.
      std::function<bool()> ran = probe.arrange(*this);
      Upgrade();
      // The equality works both ways: at the last version the step must have run, and one version
      // later it must not.
      EXPECT_EQ(ran(), version == probe.lastVersion);
    }
}

TEST_F(Upgrade179Test, WalkStepsBecomeDistancesPerMillisecond) {
  const struct {
    const char* name;
    // Each step is multiplied by its pause and divided by 1000, so 20 with a pause of 50 gives
    // 1.0. Zero steps leave no entry, and steps beyond the number of sprites are dropped.
    std::vector<float> steps;
    std::vector<int16_t> spritePauses;
    int32_t pause;
    // When set, the common pause is ignored: with sprite pauses 40, 60 and 80, three steps of 10
    // use 40, 40 and 60, and the 500 plays no part. Without sprites there is no pause to take, so
    // nothing is left.
    bool individual;
    std::vector<float> expected;
  } cases[] = {
      {"zero steps left out", {10, 0, 20}, {0, 0, 0}, 50, false, {0.5f, 1.0f}},
      {"steps beyond the sprites left out", {10, 10, 10}, {0, 0}, 100, false, {1.0f, 1.0f}},
      {"fewer steps than sprites", {10}, {0, 0, 0}, 100, false, {1.0f}},
      // The first step takes the first sprite's pause, each later one the previous sprite's.
      {"individual pauses", {10, 10, 10}, {40, 60, 80}, 500, true, {0.4f, 0.4f, 0.6f}},
      {"individual pauses, no sprites", {10}, {}, 500, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(184);
    TQuenvalineObject* walk = Walk(WalkingOutfit(), c.steps, c.spritePauses, c.pause, c.individual);
    Upgrade();
    // Pointwise also fails when the lengths differ, so steps that should have been dropped are
    // noticed.
    EXPECT_THAT(Floats(*walk, fAnimationWalkSteps), Pointwise(FloatEq(), c.expected));
  }
}

TEST_F(Upgrade179Test, WalkStepsOfSlidingOutfitsAndMirrorsStayAndSharedOnesConvertOnce) {
  Prepare(184);
  TQuenvalineObject* sliding = New(eOutfits);  // a new outfit slides
  TQuenvalineObject* slid = Walk(sliding, {10}, {0}, 50, false);
  TQuenvalineObject* outfit = WalkingOutfit();
  TQuenvalineObject* shared = Walk(outfit, {10}, {0}, 50, false);
  TQuenvalineObject* mirror = Walk(outfit, {10}, {0}, 50, false);
  // The link to another animation is what makes this one a mirror; its steps, sprites and outfit
  // are otherwise the same as those of the shared one.
  mirror->SetLink(fAnimationMirror, shared->GetKey(), false);
  TQuenvalineObject* other = WalkingOutfit();
  TQelObjList list;
  list.PushBack(shared);
  // The shared animation is now reached through two outfits that both walk, so a step that goes
  // through the outfits meets it twice.
  other->SetLinkList(fOutfitWalkAnimations, list, false);
  Upgrade();
  EXPECT_THAT(Floats(*slid, fAnimationWalkSteps), ElementsAre(10.0f));
  EXPECT_THAT(Floats(*mirror, fAnimationWalkSteps), ElementsAre(10.0f));
  // A second conversion would turn 0.5 into 0.5 * 50 / 1000 = 0.025.
  EXPECT_THAT(Floats(*shared, fAnimationWalkSteps), ElementsAre(FloatEq(0.5f)));
}

TEST_F(Upgrade179Test, ConditionOperandsGatheredIntoLists) {
  Prepare(186);
  // Both operands are shared by all rows, which is possible because the conditions merely link to
  // them and all rows live in one game.
  TQuenvalineObject* a = New(eConditions);
  TQuenvalineObject* b = New(eConditions);
  const struct {
    const char* name;
    bool variable;
    TQuenvalineObject *first, *second;
    // The flags have to stay in step with the operands: where the first is missing or is no
    // condition, its flag must go with it, so one operand is left with one flag.
    bool firstNegated, secondNegated;
    std::vector<TQuenvalineObject*> operands;
    std::vector<bool> negated;
  } cases[] = {
      {"both, second negated", false, a, b, false, true, {a, b}, {false, true}},
      {"only the second", false, nullptr, b, true, true, {b}, {true}},
      {"a value is no operand", false, New(eValues), a, false, false, {a}, {false}},
      {"a variable keeps no lists", true, a, b, false, false, {}, {}},
  };
  std::vector<TQuenvalineObject*> conditions;
  for (const auto& c : cases) {
    TQuenvalineObject* condition = New(eConditions);
    condition->SetBool(fConditionIsVariable, c.variable, smChangedSilent);
    // A null operand in the table means that the link is never set, not that it is set to null.
    if (c.first) condition->SetLink(fConditionCondition1, c.first->GetKey(), false);
    if (c.second) condition->SetLink(fConditionCondition2, c.second->GetKey(), false);
    condition->SetBool(fConditionCondition1Negate, c.firstNegated, smChangedSilent);
    condition->SetBool(fConditionCondition2Negate, c.secondNegated, smChangedSilent);
    conditions.push_back(condition);
  }
  Upgrade();
  for (size_t i = 0; i < conditions.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(Links(*conditions[i], fConditionConditions), cases[i].operands);
    // The bits are copied into a plain vector so that the comparison covers their number as well
    // as their values.
    TBitVector negated;
    conditions[i]->GetBoolList(fConditionConditionsNegate, negated);
    std::vector<bool> flags;
    for (int64_t k = 0; k < negated.Count(); ++k) flags.push_back(negated.Get(k));
    EXPECT_EQ(flags, cases[i].negated);
  }
}

TEST_F(Upgrade179Test, VolumesInPercentBecomeDecibels) {
  const struct {
    // The result is 20 * log10(percent / 100), rounded: 50 gives about -6.02 and so -6, and 1
    // gives -40. Zero and negative values get the fixed floor of -100. The -1 as command is a
    // filler for tables that have none.
    int32_t tableId, command, percent, decibels;
  } cases[] = {
      {eScenes, -1, 100, 0},
      {eScenes, -1, 50, -6},
      {eScenes, -1, 10, -20},
      {eScenes, -1, 0, -100},  // silence has no logarithm
      {eAnimationFrames, -1, 50, -6},
      {eAnimationFrames, -1, -5, -100},
      {eActionParts, 24, 50, -6},
      {eActionParts, 59, 0, -100},
      {eActionParts, 72, 10, -20},
      {eActionParts, 77, 100, 0},
      {eActionParts, 166, 1, -40},
      {eActionParts, 25, 50, 50},  // no volume
  };
  Prepare(190);
  std::vector<TQuenvalineObject*> objects;
  for (const auto& c : cases) {
    TQuenvalineObject* object = New(c.tableId);
    // The same choice of field is needed again when the results are read, so both places must be
    // changed together when a table is added.
    const int32_t field = c.tableId == eScenes ? fSceneMusicVolume
                          : c.tableId == eAnimationFrames ? fAnimationFrameSoundVolume
                                                          : fActionPartInt;
    // The command tells whether the argument is a volume at all. Command 25 is the counterexample:
    // its 50 must stay 50.
    if (c.tableId == eActionParts) object->SetInt(fActionPartCommand, c.command, smChangedSilent);
    object->SetInt(field, c.percent, smChangedSilent);
    objects.push_back(object);
  }
  Upgrade();
  for (size_t i = 0; i < objects.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(testing::Message() << "table " << c.tableId << " command " << c.command << " " << c.percent);
    const int32_t field = c.tableId == eScenes ? fSceneMusicVolume
                          : c.tableId == eAnimationFrames ? fAnimationFrameSoundVolume
                                                          : fActionPartInt;
    EXPECT_EQ(objects[i]->GetInt(field), c.decibels);
  }
}

// A stand-in for the sound engine: busses named "broken" cannot be built; the others describe
// themselves by name and name the objects their keys say.
std::vector<TObjectKey> gDescribedKeys;
struct TDescribeByName final : TAudioBusDescriber {
  bool Describe(TQuenvalineObject& bus, TCharString& text, std::vector<TObjectKey>& keys) override {
    // Returning before either output is written leaves the refused bus with nothing new to store.
    if (std::string(bus.GetName().CStr()) == "broken") return false;
    text = ("{'name':'" + std::string(bus.GetName().CStr()) + "'}").c_str();
    keys = gDescribedKeys;
    return true;
  }
};

TEST_F(Upgrade179Test, AudioBusDescriptionsRewrittenByTheSoundEngine) {
  // The pass without a describer has to come first. The log is kept across both, so a warning from
  // the installed pass would otherwise still be found when none is expected.
  for (bool installed : {false, true}) {
    SCOPED_TRACE(installed);
    Prepare(193);
    TQuenvalineObject* music = New(eAudioBusses);
    music->SetName("music");
    TQuenvalineObject* broken = New(eAudioBusses);
    broken->SetName("broken");
    TQuenvalineObject* value = New(eValues);
    TQuenvalineObject* event = New(eEvents);
    // Both busses start with the event as their old link, which tells a replaced list from an
    // untouched one.
    TQelObjList old;
    old.PushBack(event);
    for (TQuenvalineObject* bus : {music, broken}) {
      bus->SetStringRaw(fAudioBusSettings, "old", smChangedSilent);
      bus->SetLinkList(fAudioBusLinkedObjects, old, false);
    }
    // The middle key has no object behind it and has to be skipped, while the other two keep their
    // order. The event was linked before and must not end up twice.
    gDescribedKeys = {value->GetKey(), TObjectKey(999, eValues), event->GetKey()};
    TDescribeByName describer;
    // The game is given the address of a local, so the describer has to live until the upgrade has
    // run.
    game->SetAudioBusDescriber(installed ? &describer : nullptr);
    Upgrade();
    EXPECT_STREQ(music->GetStringRaw(fAudioBusSettings).CStr(), installed ? "{'name':'music'}" : "old");
    const std::vector<TQuenvalineObject*> linked =
        installed ? std::vector<TQuenvalineObject*>{value, event} : std::vector<TQuenvalineObject*>{event};
    EXPECT_EQ(Links(*music, fAudioBusLinkedObjects), linked);
    // A bus the describer refuses keeps both its settings and its links, and the refusal is logged
    // with the name of the bus.
    EXPECT_STREQ(broken->GetStringRaw(fAudioBusSettings).CStr(), "old");
    EXPECT_EQ(Links(*broken, fAudioBusLinkedObjects), std::vector<TQuenvalineObject*>{event});
    EXPECT_EQ(log.Has("The audio bus 'broken'"), installed);
  }
}

TEST_F(Upgrade179Test, ParticleSystemsBecomeComponentsOfTheirObjects) {
  Prepare(197);
  TQuenvalineObject* particles = New(eParticleContainers);
  TQuenvalineObject* object = New(eObjects);
  object->SetLink(fObjectParticleSystem, particles->GetKey(), false);
  TQuenvalineObject* plain = New(eObjects);
  Upgrade();
  const std::vector<TQuenvalineObject*> components = Links(*object, fObjectComponents);
  // The size is asserted because the next line takes the first element.
  ASSERT_EQ(components.size(), 1u);
  TQuenvalineObject& component = *components[0];
  EXPECT_EQ(component.GetKey().tableId, eComponents);
  // The object owns the new component, while the particle container is only linked from it.
  EXPECT_EQ(component.GetParent(), object);
  EXPECT_EQ(component.GetInt(fComponentType), 2);
  EXPECT_STREQ(component.GetStringRaw(fComponentData).CStr(), "{'pt':0}");
  EXPECT_EQ(Links(component, fComponentLinks), std::vector<TQuenvalineObject*>{particles});
  EXPECT_EQ(plain->GetListCount(fObjectComponents), 0);
  // The second object has no particle system, so a count of one shows that no empty component was
  // made for it.
  EXPECT_EQ(game->GetTableObjectCount(eComponents), 1);
}

TEST_F(Upgrade179Test, ModelComponentsNameTheirFileAsGamePath) {
  const struct {
    int32_t type;
    // The path gets its prefix once: a value that has it already is not prefixed again, though the
    // text is written anew without its spaces. Text that does not parse, is no object, or has no
    // string under 'm' stays exactly as it was.
    const char* data;
    const char* expected;
  } cases[] = {
      {9, "{'m':'models/a.glb'}", "{'m':'qelpath:models/a.glb'}"},
      {9, "{ 'm' : 'qelpath:b.glb', 'scale' : 2 }", "{'m':'qelpath:b.glb','scale':2}"},
      {9, "not json", "not json"},
      {9, "['m']", "['m']"},  // not an object
      {9, "{'m':3}", "{'m':3}"},
      {9, "{'x':'a'}", "{'x':'a'}"},
      {9, "", ""},
      {4, "{'m':'models/a.glb'}", "{'m':'models/a.glb'}"},
  };
  Prepare(198);
  std::vector<TQuenvalineObject*> components;
  for (const auto& c : cases) {
    components.push_back(New(eComponents));
    components.back()->SetInt(fComponentType, c.type, smChangedSilent);
    components.back()->SetStringRaw(fComponentData, c.data, smChangedSilent);
  }
  Upgrade();
  // All components go through one upgrade, so text that cannot be read in one row must not keep
  // the rows after it from being converted.
  for (size_t i = 0; i < components.size(); ++i) {
    SCOPED_TRACE(cases[i].data);
    EXPECT_STREQ(components[i]->GetStringRaw(fComponentData).CStr(), cases[i].expected);
  }
}

}  // namespace
