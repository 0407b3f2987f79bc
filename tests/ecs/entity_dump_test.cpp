// The entity dump of a scripted scene against its checked-in text.
#include "ecs/entity_registry.h"

#include "app/startup/type_ids.h"
#include "base/log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/logic_components.h"
#include "ecs/object_map.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The path is put together during static initialisation, but the file is read when the test runs,
// so a change to the expected text needs no rebuild.
const std::string kGolden = testsupport::SourceDir() + "/tests/ecs/golden/entity_dump.txt";

// gtest builds the fixture anew for each test, so neither the database nor the registry carries
// rows or entities from one test into the other.
class EntityDumpTest : public ::testing::Test {
protected:
  // The dump's columns follow the engine's type-id order, fixed before any test runs.
  EntityDumpTest() { RegisterEngineTypeIds(); db.NewGame(); }

  // The new object is linked into the given field of its parent and then named. Callers borrow the
  // pointer and do not delete it.
  TQuenvalineObject* Object(TQuenvalineObject* parent, int32_t table, int32_t field, const char* name) {
    TQuenvalineObject* o = db.CreateObject(table, TQelObjRef(parent), field, false).Get();
    o->SetName(name);
    return o;
  }
  // The parent is not an argument of CreateEntity but state of the registry. It goes back to
  // kNoEntity here, or the character and the interface created later would start out below the
  // scene.
  EntityId Below(EntityId parent) {
    registry.SetCurrentParent(parent);
    const EntityId e = registry.CreateEntity();
    registry.SetCurrentParent(kNoEntity);
    return e;
  }

  std::string ScriptedScene();

  TQuenvalineGame db;
  TEntityRegistry registry;
};

// A scene with two objects, a character placed on it and a particle entity; an object with a
// child goes and comes back, a text entity is moved from the scene to an interface.
std::string EntityDumpTest::ScriptedScene() {
  TQuenvalineObject* hall = Object(db.GetGameObject(), eScenes, fGameSceneLinks, "Hall");
  TQuenvalineObject* door = Object(hall, eObjects, fSceneObjects, "Door");
  TQuenvalineObject* lamp = Object(hall, eObjects, fSceneObjects, "Lamp");

  const EntityId scene = registry.CreateEntity();
  registry.Emplace<EActive>(scene);
  registry.Emplace<ERenderable>(scene);
  registry.SetComponentObject(scene, 6, nullptr);
  const EntityId doorEntity = Below(scene);
  registry.Emplace<TQuenvalineObject*>(doorEntity, door);
  registry.Emplace<EWalkPosition>(doorEntity, EWalkPosition{105, 197});
  registry.Emplace<ESnoopField>(doorEntity);
  // EParent was not emplaced here: an entity has it from its creation. The depths 2.5, 1000 and
  // 310 differ so that a mixed-up value shows in the text.
  registry.Get<EParent>(doorEntity)->z = 2.5f;
  const EntityId handle = Below(doorEntity);
  registry.Emplace<EInteractable>(handle);
  const EntityId lampEntity = Below(scene);
  registry.Emplace<TQuenvalineObject*>(lampEntity, lamp);
  registry.Emplace<EActive>(lampEntity);
  const EntityId particles = Below(scene);
  registry.Get<EParent>(particles)->z = 1000.0f;
  const EntityId character = registry.CreateEntity();
  registry.Emplace<ECharacterOnScene>(character);
  // The character starts without a parent and is attached afterwards, the other way into the
  // hierarchy besides Below.
  registry.SetParent(character, scene);
  registry.Get<EParent>(character)->z = 310.0f;
  const EntityId interface = registry.CreateEntity();
  const EntityId text = Below(scene);
  // The text entity already hangs below the scene, so this call must take it out of one child list
  // and put it into another.
  registry.SetParent(text, interface);

  std::string out = "-- scene\n" + registry.DumpText(kNoEntity);
  out += "-- children of the scene\n" + registry.DumpText(scene);
  // The dump has to be taken before anything new is created, as the next entities may take over
  // freed indices.
  registry.DestroyEntity(doorEntity);
  out += "-- door gone\n" + registry.DumpText(kNoEntity);
  const EntityId doorAgain = Below(scene);
  registry.Emplace<TQuenvalineObject*>(doorAgain, door);
  const EntityId handleAgain = Below(doorAgain);
  registry.Emplace<EInteractable>(handleAgain);
  // Index and version go into the text, which pins how destroyed ids are handed out again. Adding,
  // dropping or reordering creations in this scene can therefore change the expected file.
  out += "-- door back as index " + std::to_string(EntityIndex(doorAgain)) + " version " +
         std::to_string(EntityVersion(doorAgain)) + ", its handle as index " +
         std::to_string(EntityIndex(handleAgain)) + " version " + std::to_string(EntityVersion(handleAgain)) + "\n";
  out += registry.DumpText(kNoEntity);
  registry.DestroyEntity(scene);
  out += "-- scene gone\n" + registry.DumpText(kNoEntity);
  return out;
}

TEST_F(EntityDumpTest, ScriptedSceneMatchesTheCheckedInText) {
  const std::string dump = ScriptedScene();
  // The comparison is exact, down to spaces and line breaks. On a mismatch the whole dump is
  // printed, ready to be compared with the file.
  EXPECT_EQ(dump, testsupport::ReadFileBytes(kGolden)) << "actual dump:\n" << dump;
}

TEST_F(EntityDumpTest, DumpEntitiesLogsTheTextAtInfoLevelOnly) {
  const EntityId e = registry.CreateEntity();
  registry.Emplace<EActive>(e);
  // The level is global, so it is saved here and put back before the last checks.
  const int level = gLogLevel;
  testsupport::TLogCapture log;
  SetLogLevel(kLogWarning);
  registry.DumpEntities(kNoEntity);
  EXPECT_TRUE(log.Bytes().empty());
  SetLogLevel(kLogInfo);
  registry.DumpEntities(kNoEntity);
  SetLogLevel(level);
  const std::string logged = log.Bytes();
  // The search starts at the colon, leaving out whatever precedes it on the line. EParent is
  // listed although the test emplaced EActive alone.
  EXPECT_NE(logged.find(": 0,0,-1,-1.0,7EActive,7EParent,\n"), std::string::npos) << logged;
  // The dump's lines already end in a line break; a second one would show up as an empty line.
  EXPECT_EQ(logged.find("\n\n"), std::string::npos) << logged;
}

}  // namespace
