// A running scene's root with hand-made target entities, a game database with commands,
// items and characters, and fakes of what the interaction asks of the layers above.
#pragma once

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/text_language.h"
#include "ecs/entity_helpers.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/action_starter.h"
#include "scene/component_context.h"
#include "scene/interaction_services.h"
#include "scene/scene_context.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace interactiontest {

// Sets up a scene with commands, items and characters so that a test can run the interaction
// against fakes and compare what it asked for. TFakeHost implements three service interfaces at
// once and writes requests as texts into one list, which shows their order across the interfaces.
// The fixture's makers add objects to the database; Target and Running then give such an object an
// entity and make it known to the host, so the data has to be created first.
inline std::string Name(const TQelObjRef& object) { return object.IsNull() ? "" : object.GetName().CStr(); }

/// A running character as the fakes keep it; handed out as an opaque TGCharacter*.
struct TFakeCharacter {
  TQuenvalineObject* data = nullptr;
  EntityId entity = kNoEntity;
  int32_t state = 2;
  bool near = false;  // what its nearness test says of any other character
};

struct TFakeHost : TInteractionHost, TInteractionCharacters, TActionStarter {
  TQuenvalineObject* GetGameObject() override { return game; }
  TGScene* GetCurrentScene() override { return scene; }
  TGCharacter* GetCurrentCharacter() override { return current; }
  std::vector<TGInterface*> GetRunningInterfaces() override { return {}; }
  void SetTempItemCursor(const TQelObjRef& item) override { calls.push_back("cursor " + Name(item)); }
  void ClearTempCursor() override { calls.push_back("clear cursor"); }
  TPoint GetCursorPosition() override { return cursor; }
  EntityId FindEntityAtCursor() override { return underCursor; }
  EntityId FindEntityForObject(const TQelObjRef& object) override {
    const auto it = entities.find(object.Get());
    return it == entities.end() ? kNoEntity : it->second;
  }
  bool CallActionTextHook(const TString& function, const TPoint& at, TString& text) override {
    calls.push_back("hook " + std::string(TCharString::FromWideString(function).CStr()) + " at " +
                    std::to_string(at.x) + "," + std::to_string(at.y));
    // The text is handed over even when hookSucceeds is false, so a test can see what becomes of
    // the text of a failed hook.
    text = hookText;
    return hookSucceeds;
  }
  void NotifyBehaviours(EntityId entity, const TBehaviourMouseEvent& event) override {
    // The entity must carry a TQuenvalineObject*, as those from Target do, because the pointer is
    // followed at once. Any type other than 0 is written as leave.
    calls.push_back((event.type == 0 ? "behaviours enter " : "behaviours leave ") +
                    Name(TQelObjRef(*GetRegistry().Get<TQuenvalineObject*>(entity))));
  }

  void StartAction(const TQelObjRef& action) override { calls.push_back("action " + Name(action)); }

  TQelObjRef GetData(TGCharacter* character) override { return TQelObjRef(Of(character)->data); }
  EntityId GetEntity(TGCharacter* character) override { return Of(character)->entity; }
  int32_t GetState(TGCharacter* character) override { return Of(character)->state; }
  // The answer depends on the target's flag alone; the object asked about is not looked at.
  bool IsNear(TGCharacter* target, const TQelObjRef&) override { return Of(target)->near; }
  void StopWalking(TGCharacter* character) override { calls.push_back("stop " + Name(GetData(character))); }
  void SetArrivalPending(TGCharacter* character) override { calls.push_back("pending " + Name(GetData(character))); }
  void SayRandomComment(TGCharacter* character, const TQelObjRef& command) override {
    calls.push_back(Name(GetData(character)) + " comments on " + Name(command));
  }
  void GiveItem(TGCharacter* from, const TQelObjRef& item, TGCharacter* to) override {
    calls.push_back(Name(GetData(from)) + " gives " + Name(item) + " to " + Name(GetData(to)));
  }
  // The handles come from Running, which cast a TFakeCharacter to make them. A real TGCharacter
  // must not get here, as its memory would be read as the fake's fields.
  static TFakeCharacter* Of(TGCharacter* c) { return reinterpret_cast<TFakeCharacter*>(c); }

  TQuenvalineObject* game = nullptr;
  TGScene* scene = nullptr;
  TGCharacter* current = nullptr;
  TPoint cursor{3, 4};
  EntityId underCursor = kNoEntity;
  // Filled by Target. An object absent here is answered with kNoEntity, and a second target for
  // the same object replaces the first.
  std::map<TQuenvalineObject*, EntityId> entities;
  TString hookText;
  bool hookSucceeds = true;
  std::vector<std::string> calls;
};

class InteractionFixture : public ::testing::Test {
protected:
  InteractionFixture() {
    db.NewGame();
    game = db.GetGameObject();
    host.game = game;
    sceneData = Create(eScenes, game, fGameSceneLinks, "Hall");
    scene = std::make_unique<TGScene>(context);
    scene->Set(sceneData);
    host.scene = scene.get();
    verbs = Create(eInterfaces, game, fGameInterfaces, "Verbs");
    // Command creates its button below verbs, so verbs has to exist by now.
    walk = Command("Walk");
    use = Command("Use");
    // Walk is the standard command of the verbs and, by the next line, also the game's active one,
    // so a test starts with no other command chosen.
    verbs->SetLink(fInterfaceStandardCommand, walk->GetKey(), false);
    game->SetLink(fGameActiveCommand, walk->GetKey(), false);
  }
  ~InteractionFixture() override {
    // The registry is not the fixture's own, so entities left in it would last into the next test.
    // They go before the scene, whose root is their parent.
    for (EntityId entity : made) registry.DestroyEntity(entity);
    scene.reset();
  }

  TQuenvalineObject* Create(int32_t table, TQuenvalineObject* parent, int32_t field, const std::string& name) {
    TQuenvalineObject* o = db.CreateObject(table, TQelObjRef(parent), field, false).Get();
    o->GetTypeGroup()->RunSecondCallback(o);
    o->SetName(TCharString(name.c_str()));
    return o;
  }
  static void SetText(TQuenvalineObject* owner, int32_t field, const std::string& text) {
    // Writes the entry of the current language only, adding it if there is none yet.
    GetOrAddTextEntry(TQelObjRef(owner->GetLink(field)), GetCurrentTextLanguage()).text = TCharString(text.c_str());
  }
  TQuenvalineObject* Command(const std::string& name, int32_t commandType = 0) {
    TQuenvalineObject* button = Create(eButtons, verbs, fInterfaceButtons, name);
    button->SetInt(fButtonType, 3, smAlways);
    button->SetInt(fButtonCommandType, commandType, smAlways);
    return button;
  }
  TQuenvalineObject* SceneObject(const std::string& name) { return Create(eObjects, sceneData, fSceneObjects, name); }
  TQuenvalineObject* Item(const std::string& name) {
    TQuenvalineObject* item = Create(eObjects, game, fGameItems, name);
    item->SetBool(fObjectIsItem, true, smAlways);
    return item;
  }
  TQuenvalineObject* Character(const std::string& name, TPoint position) {
    TQuenvalineObject* c = Create(eCharacters, game, fGameCharacterLinks, name);
    // The scene is a link and not the parent: the character itself is created below the game.
    c->SetLink(fCharacterScene, sceneData->GetKey(), false);
    c->SetPoint(fCharacterPosition, position, smAlways);
    return c;
  }
  /// An action of the owner's list (ObjectActions, CharacterActions or ButtonActions).
  TQuenvalineObject* Action(TQuenvalineObject* owner, int32_t listField, const std::string& name, int32_t type,
                            TQuenvalineObject* command = nullptr, TQuenvalineObject* fixture = nullptr,
                            bool anyFixture = false) {
    TQuenvalineObject* action = Create(eActions, owner, listField, name);
    action->SetInt(fActionExecutionType, type, smAlways);
    if (command) action->SetLink(fActionCommand, command->GetKey(), false);
    if (fixture) action->SetLink(fActionFixture, fixture->GetKey(), false);
    // Written last, so it has the final word on the fixture link when a fixture is passed as well.
    if (anyFixture) action->SetLinkAny(fActionFixture, false);
    return action;
  }
  /// A target entity below the scene's root showing the object, hit in the rectangle.
  EntityId Target(TQuenvalineObject* object, TRect rect = {0, 0, 10, 10}, float z = 0.0f) {
    // An entity is created below the current parent. The parent is cleared right afterwards so
    // that entities made later do not land under the scene's root.
    registry.SetCurrentParent(scene->GetEntity());
    const EntityId e = registry.CreateEntity();
    registry.SetCurrentParent(kNoEntity);
    made.push_back(e);
    registry.Emplace<TQuenvalineObject*>(e, object);
    registry.Emplace<EActive>(e);
    registry.Emplace<RTransform>(e);
    // The corners go round the rectangle in order: the default one gives (0, 0), (10, 0), (10, 10)
    // and (0, 10).
    SetInteractionPolygon(GetRegistry(), e, object,
                          {{rect.x, rect.y}, {rect.x + rect.width, rect.y}, {rect.x + rect.width, rect.y + rect.height},
                           {rect.x, rect.y + rect.height}});
    // EParent is there because the entity was created below the scene's root.
    registry.Get<EParent>(e)->z = z;
    host.entities[object] = e;
    return e;
  }
  /// A running character with its entity; it becomes the current one when asked.
  TGCharacter* Running(TQuenvalineObject* data, bool current) {
    // Each fake is allocated on its own, so handles given out earlier stay valid when the vector
    // grows.
    characters.push_back(std::make_unique<TFakeCharacter>());
    TFakeCharacter* c = characters.back().get();
    c->data = data;
    c->entity = Target(data);
    TGCharacter* handle = reinterpret_cast<TGCharacter*>(c);
    registry.Emplace<TGCharacter*>(c->entity, handle);
    if (current) host.current = handle;
    return handle;
  }

  TEntityRegistry& registry = GetRegistry();
  TQuenvalineGame db;
  TFakeHost host;
  TInteractionContext evaluation{GetRegistry(), host, &host, &host};  // what the evaluation is handed
  TQuenvalineObject* game = nullptr;
  TQuenvalineObject* sceneData = nullptr;
  TComponentContext components{GetRegistry()};
  TSceneContext context{components};
  std::unique_ptr<TGScene> scene;
  TQuenvalineObject* verbs = nullptr;
  TQuenvalineObject* walk = nullptr;
  TQuenvalineObject* use = nullptr;
  std::vector<EntityId> made;
  std::vector<std::unique_ptr<TFakeCharacter>> characters;
};

}  // namespace interactiontest
