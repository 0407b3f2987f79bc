// A game with one scene, an L-shaped walkable ground, one character with an outfit of walk,
// standing and turn animations, and fakes of the running animations and the game control.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_events.h"
#include "ecs/entity_registry.h"
#include "scene/action_starter.h"
#include "scene/characters/actionareas.h"
#include "scene/characters/character.h"
#include "scene/characters/character_host.h"
#include "scene/entity_owner.h"
#include "scene/scene_host.h"
#include "tests/scene/characters/quiet_scene_control.h"

namespace chartest {

// A null object becomes "-", so traces and event texts need no null check of their own.
inline std::string Name(const TQelObjRef& object) { return object.IsNull() ? "-" : object.GetName().CStr(); }

/// Animations are numbered handles. Each frame the test advances them: a looping animation
/// steps through its frames, a turn animation (loops 1) ends after its frames and is removed
/// from its owner, as the running animations do.
struct FakeAnimations : TCharacterAnimations {
  // The state behind one handle. An ended animation only loses its alive flag and stays in the
  // map, so its data can still be looked up and its handle is not given out again.
  struct Running {
    TQelObjRef data;
    EntityId owner = kNoEntity;
    int32_t frame = 0;
    bool reverse = false;
    bool alive = true;
  };
  TGAnimation* AddAnimation(const TQelObjRef& animation, EntityId owner, bool reverse, int32_t frame,
                            float) override {
    // The handle is a number dressed as a pointer and must not be dereferenced. Entries are not
    // erased, so the map size yields 16, 32, 48 and so on, which is never null and never repeats.
    auto* handle = reinterpret_cast<TGAnimation*>(static_cast<uintptr_t>(16 * (running.size() + 1)));
    // A negative frame means that none was asked for: the animation starts at 0 and the log entry
    // has no " from" part. Frame 2 of walk0 is logged as "walk0 from 2".
    running[handle] = {animation, owner, frame < 0 ? 0 : frame, reverse, true};
    started.push_back(Name(animation) + (reverse ? " reverse" : "") + (frame >= 0 ? " from " + std::to_string(frame) : ""));
    return handle;
  }
  void RemoveOwner(TGAnimation* animation, EntityId) override {
    // The count check matters because operator[] would insert an entry for an unknown handle and
    // shift the numbers of later handles. No removal event is raised here, unlike at the natural
    // end in Advance.
    if (running.count(animation)) running[animation].alive = false;
  }
  TQelObjRef GetAnimationData(TGAnimation* animation) override {
    return running.count(animation) ? running[animation].data : TQelObjRef();
  }
  int32_t GetCurrentIndex(TGAnimation* animation) override { return running[animation].frame; }
  // With the default width of 0 no animation has a valid frame, so tests that need a frame size
  // must set frameWidth first.
  bool HasValidFrame(TGAnimation* animation) override { return frameWidth > 0 && running.count(animation); }
  bool Is3D(TGAnimation*) override { return model; }
  bool HasBones(TGAnimation*) override { return skeletal; }
  TSize GetFrameSize(TGAnimation*) override { return TSize(frameWidth, 40); }
  void SetPositionAndScale(TGAnimation*, const TPoint&, float) override {}
  void ShowTalkingFrame(TGAnimation*, int32_t frame) override { talkingFrames.push_back(frame); }
  void PreloadAnimation(const TQelObjRef& animation) override { preloaded.push_back(Name(animation)); }
  void UnloadAnimation(const TQelObjRef&) override {}

  void Advance() {
    for (auto& [handle, animation] : running) {
      if (!animation.alive) continue;
      // An animation without sprites counts as one frame, which keeps the modulo below from
      // dividing by zero.
      const int32_t frames = std::max(1, animation.data.GetListCount(fAnimationSprites));
      const bool once = animation.data.GetInt(fAnimationNumberOfLoops) == 1;
      // A turn of 3 frames started at 0 shows frames 1 and 2 after two calls and ends in the
      // third.
      if (once && animation.frame + 1 >= frames) {
        // The flag is cleared before the event goes out, so a handler that calls Alive no longer
        // sees this animation. If a handler starts another one, the map insertion leaves the
        // loop's iterators valid.
        animation.alive = false;
        RaiseEntityEvent<AnimationRemovedEvent>(GetRegistry(), animation.owner, handle);
        continue;
      }
      // Adding frames - 1 steps back by one without going negative: with 4 frames, 0 becomes 3 and
      // then 2.
      animation.frame = (animation.frame + (animation.reverse ? frames - 1 : 1)) % frames;
    }
  }

  std::map<TGAnimation*, Running> running;
  std::vector<std::string> started;
  std::vector<std::string> preloaded;
  std::vector<int32_t> talkingFrames;
  int32_t frameWidth = 0;
  bool skeletal = false;
  bool model = false;
  /// The names of the animations that still have an owner, in start order.
  std::vector<std::string> Alive() const {
    // The map is sorted by handle and handles grow with each start, which gives the start order.
    std::vector<std::string> names;
    for (const auto& [handle, animation] : running)
      if (animation.alive) names.push_back(Name(animation.data));
    return names;
  }
};

// One object serves as control, running characters and action starter in the context. Calls of
// different kinds land in the same events list, so a test can check their order across kinds, such
// as a LEAVE followed by the action it starts.
struct FakeCharacterControl : TCharacterGameControl, TRunningCharacters, TActionStarter {
  // Compares by data object and returns null for a character that is not in the characters list,
  // so a test with a second character has to add it there.
  TGCharacter* FindRunning(const TQelObjRef& character) const override {
    for (TGCharacter* running : characters)
      if (*running == character.Get()) return running;
    return nullptr;
  }
  bool IsTextIdle() override { return textIdle; }
  bool IsCharacterTalking(const TQelObjRef&) override { return false; }
  void ActionAreaEvent(bool enter, const TQelObjRef& area, const TQelObjRef& character) override {
    events.push_back(std::string(enter ? "ENTER " : "LEAVE ") + Name(area) + " " + Name(character));
  }
  void StartAction(const TQelObjRef& action) override { events.push_back("action " + Name(action)); }
  void OnCharacterReachedTarget(TGCharacter* character, const TQelObjRef& object) override {
    events.push_back("reached " + Name(*character) + " " + Name(object));
  }
  void RunDestinationInteraction(EntityId) override { events.push_back("destination interaction"); }
  void ShowCharacterText(TGCharacter* character, const TQelObjRef& text, int32_t) override {
    events.push_back("say " + Name(*character) + " " + Name(text));
  }
  void StoreDestinationInteraction(TGCharacter*, int32_t kind) override {
    events.push_back("store interaction " + std::to_string(kind));
  }
  const std::vector<TGInterface*>& GetInterfaces() override { return interfaces; }
  void RefreshInterfaceLayout() override { events.push_back("layout"); }
  void ChangeSceneWithCharacter(const TQelObjRef& scene, int32_t) override { events.push_back("change scene " + Name(scene)); }
  void MoveCharacterToScene(TGCharacter* character, const TQelObjRef& scene, const TPoint& position, int32_t) override {
    events.push_back("move " + Name(*character) + " to " + Name(scene) + " " + std::to_string(position.x) + "," + std::to_string(position.y));
  }
  void ScrollToCharacter(TGCharacter*) override { events.push_back("scroll"); }
  bool CallDirectionHook(const TString&, const TQelObjRef&, int32_t type, int32_t direction, int32_t& result) override {
    // The call is recorded and the result written even when hookWorks is false; the return value
    // alone tells the caller whether the hook worked.
    hookCalls.push_back({type, direction});
    result = hookResult;
    return hookWorks;
  }

  std::vector<TGCharacter*> characters;
  std::vector<TGInterface*> interfaces;
  std::vector<std::string> events;
  std::vector<std::pair<int32_t, int32_t>> hookCalls;
  bool textIdle = true;
  bool hookWorks = true;
  int32_t hookResult = -1;
};

// The constructor builds only the data. A test then adjusts it, calls Place to start the character
// and steps it with Frame. Each test gets a new fixture, so changes to the game data do not carry
// over.
class CharacterFixture : public ::testing::Test {
protected:
  CharacterFixture() {
    db.NewGame();
    game = db.GetGameObjectRef();
    sceneControl.game = game.Get();
    // The context holds plain pointers to fixture members, which therefore have to outlive the
    // hero.
    context.animations = &animations;
    context.control = &control;
    context.characters = &control;
    context.scene = &sceneControl;
    context.actions = &control;
    scene = Create(game, eScenes, fGameSceneLinks, "Hall");
    game.SetLink(fGameCurrentScene, scene, false);
    ways = Create(scene, eWaySystems, fSceneWaySystems, "Ground");
    // An L: a wide top arm and a tall left arm.
    ways.SetPointList(fWaySystemBorder, {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 300}, {0, 300}}, 0);
    scene.SetLink(fSceneCurrentWaySystem, ways, false);
    // The corner lies where the two arms meet and the foot low in the left arm. Relate works one
    // way, so both calls are needed to allow walks in either direction.
    TQelObjRef corner = WayPoint({60, 60});
    TQelObjRef foot = WayPoint({50, 240});
    Relate(corner, foot);
    Relate(foot, corner);
    data = Create(game, eCharacters, fGameCharacterLinks, "Hero");
    data.SetFloat(fCharacterSize, 100.0f, smAlways);
    data.SetBool(fCharacterActive, true, smAlways);
    data.SetPoint(fCharacterActionDestPosition, TPoint(-1, -1), smAlways);
    outfit = NewOutfit("Coat");
    // At size 100 this moves the character 100 pixels a second, or 4 pixels in a default frame of
    // 40 ms. Many expected positions in the tests rest on it.
    outfit.SetInt(fOutfitCharacterSpeed, 100, smAlways);
    outfit.SetBool(fOutfitSlideWalkAnimation, true, smAlways);
    // Direction 0 faces right, 90 up, 180 left and 270 down. The direction is part of the name, so
    // Shown tells both the kind of animation and where it faces.
    for (int32_t direction : {0, 90, 180, 270}) {
      AddAnimation(fOutfitWalkAnimations, "walk" + std::to_string(direction), direction, 4);
      AddAnimation(fOutfitStandingAnimations, "stand" + std::to_string(direction), direction, 1);
    }
    // Only these two turns have an animation. They suit a walk that starts facing left, goes down
    // the left arm and ends facing right.
    AddAnimation(fOutfitTurnAnimations, "turn180to270", 180, 3).SetInt(fAnimationEndDirection, 270, smAlways);
    AddAnimation(fOutfitTurnAnimations, "turn270to0", 270, 3).SetInt(fAnimationEndDirection, 0, smAlways);
    data.SetLink(fCharacterCurrentOutfit, outfit, false);
  }
  ~CharacterFixture() override {
    FreeActionAreaIndex();
    // The hero goes while the database, the fakes and the context still exist. The action area
    // index and the direction hook are set through free functions, so they are reset here to keep
    // them from reaching the next test.
    hero.reset();
    SetCharacterDirectionHook(TString());
  }

  TQelObjRef Create(const TQelObjRef& parent, int32_t table, int32_t field, const std::string& name) {
    TQelObjRef object = db.CreateObject(table, parent, field, false);
    object.SetName(TCharString(name.c_str()));
    return object;
  }
  // The point always goes to the Ground way system, even if the scene has been switched to another
  // one, and it has no relations until Relate is called.
  TQelObjRef WayPoint(const TPoint& position) {
    TQelObjRef point = db.CreateObject(ePoints, ways, fWaySystemPoints, false);
    point.SetPoint(fPointPosition, position, 0);
    point.SetInt(fPointSize, -1, 0);
    return point;
  }
  static void Relate(const TQelObjRef& a, const TQelObjRef& b) {
    TQelObjList related;
    // The present relations are read first because SetLinkList replaces the whole list.
    a.GetLinkList(fPointRelations, kStoredOrder, related);
    related.PushBack(b, false);
    // The parameter is const, so the write goes through a temporary reference to the same object.
    TQelObjRef(a).SetLinkList(fPointRelations, related, false);
  }
  /// A new outfit of the character without the default animations new outfits get.
  TQelObjRef NewOutfit(const std::string& name) {
    // The outfit is not yet the current one; the caller links it. Turn animations are not among
    // the cleared lists.
    TQelObjRef made = Create(data, eOutfits, fCharacterOutfits, name);
    for (int32_t field : {fOutfitWalkAnimations, fOutfitStandingAnimations, fOutfitTalkAnimations})
      made.SetLinkList(field, TQelObjList(), false);
    return made;
  }
  /// An animation of the character with the given number of frames, appended to an outfit list.
  TQelObjRef AddAnimation(int32_t listField, const std::string& name, int32_t direction, int32_t frames) {
    // Works on the outfit member, which must be set before the first call. The outfit owns the
    // animation through one field, and the list field decides what it is used for.
    TQelObjRef animation = Create(outfit, eAnimations, fOutfitCharacterAnimations, name);
    animation.SetInt(fAnimationDirection, direction, smAlways);
    // The sprites are empty, since only their number matters to the fakes.
    animation.SetSpriteList(fAnimationSprites, std::vector<TSprite>(static_cast<size_t>(frames)), smAlways);
    TQelObjList list;
    outfit.GetLinkList(listField, kStoredOrder, list);
    list.PushBack(animation, false);
    outfit.SetLinkList(listField, list, false);
    return animation;
  }
  /// The running character, placed on the scene at the position facing the direction.
  THCharacter& Place(const TPoint& position, int32_t direction) {
    // A second call builds the new character before the old one is destroyed, and references
    // returned earlier become invalid. Data changed by a test stays as it is.
    hero = std::make_unique<THCharacter>(context, data, scene);
    control.characters = {hero.get()};
    sceneControl.characters = {hero.get()};
    hero->ReloadSettings();
    hero->PlaceOnScene(scene, position, direction);
    return *hero;
  }
  /// One frame in the main loop's order: animations advance, then the character updates.
  void Frame(int32_t ms = 40) {
    // The time reaches only the character. Animations advance one frame per call whatever ms is,
    // so Frame(100) moves 10 pixels at the default speed but still shows just the next frame.
    animations.Advance();
    hero->Update(ms);
  }
  std::string Shown() const { return Name(hero->GetCurrentAnimation()); }

  // Members are destroyed in reverse order, so the object references go before the database and
  // the context before the fakes it points to.
  TQuenvalineGame db;
  TQelObjRef game, scene, ways, data, outfit;
  FakeAnimations animations;
  TQuietSceneControl sceneControl;
  FakeCharacterControl control;
  TCharacterContext context{GetRegistry()};
  std::unique_ptr<THCharacter> hero;
};

}  // namespace chartest
