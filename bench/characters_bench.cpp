// The per-frame update of 50 characters walking to and fro on a wide ground, and the start of a
// walk, with and without a Lua function registered for the direction hook
// ("getCharacterAnimationIndex").
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"
#include "scene/characters/character.h"
#include "scene/characters/character_host.h"
#include "scene/scene_host.h"
#include "tests/scene/characters/quiet_scene_control.h"

#include <lua.hpp>

namespace {

// Times 50 walking characters frame by frame, and separately the start of one walk, with argument
// 0 for no direction hook and 1 for the Lua hook. Crowd builds the game database, the Lua state,
// one scene and its characters, and hands them stub animation, control and scene objects through a
// shared context. A walk begins when a destination is written to a character's data object; Frame
// does that for characters that stand and then updates them. The database reference, the Lua state
// and the hook are set through global functions and undone in the destructor, so two Crowds must
// not be alive together.
constexpr int kCharacters = 50;

struct StillAnimations : TCharacterAnimations {
  TGAnimation* AddAnimation(const TQelObjRef&, EntityId, bool, int32_t, float) override {
    // The address serves as a non-null token for an animation. The overrides here ignore the
    // pointer they are given, and nothing may read a TGAnimation through it, because only an int
    // lies there.
    return reinterpret_cast<TGAnimation*>(&handle);
  }
  void RemoveOwner(TGAnimation*, EntityId) override {}
  TQelObjRef GetAnimationData(TGAnimation*) override { return TQelObjRef(); }
  int32_t GetCurrentIndex(TGAnimation*) override { return 0; }
  bool HasValidFrame(TGAnimation*) override { return true; }
  bool Is3D(TGAnimation*) override { return false; }
  bool HasBones(TGAnimation*) override { return false; }
  TSize GetFrameSize(TGAnimation*) override { return TSize(40, 80); }
  void SetPositionAndScale(TGAnimation*, const TPoint&, float) override {}
  void ShowTalkingFrame(TGAnimation*, int32_t) override {}
  void PreloadAnimation(const TQelObjRef&) override {}
  void UnloadAnimation(const TQelObjRef&) override {}
  int handle = 0;
};

/// Calls the hook through the Lua layer as the game control does.
struct BenchGameControl : TCharacterGameControl {
  bool IsTextIdle() override { return true; }
  bool IsCharacterTalking(const TQelObjRef&) override { return false; }
  void ActionAreaEvent(bool, const TQelObjRef&, const TQelObjRef&) override {}
  void OnCharacterReachedTarget(TGCharacter*, const TQelObjRef&) override {}
  void RunDestinationInteraction(EntityId) override {}
  void ShowCharacterText(TGCharacter*, const TQelObjRef&, int32_t) override {}
  void StoreDestinationInteraction(TGCharacter*, int32_t) override {}
  const std::vector<TGInterface*>& GetInterfaces() override { return interfaces; }
  void RefreshInterfaceLayout() override {}
  void ChangeSceneWithCharacter(const TQelObjRef&, int32_t) override {}
  void MoveCharacterToScene(TGCharacter*, const TQelObjRef&, const TPoint&, int32_t) override {}
  void ScrollToCharacter(TGCharacter*) override {}
  std::vector<TGInterface*> interfaces;
  // Passes the character, kind and direction to Lua in the order of pick's parameters. When the
  // call fails it returns false and leaves result untouched, so a caller must test the return
  // value first.
  bool CallDirectionHook(const TString& function, const TQelObjRef& character, int32_t type, int32_t direction,
                         int32_t& result) override {
    TCommandValue object, kind, angle, out;
    object.SetObject(character);
    kind.SetInt(type);
    angle.SetInt(direction);
    out.SetKind(cvInt);
    // The name is copied character by character without an encoding step, so a hook's name has to
    // be plain ASCII.
    if (!CallLuaHook(std::string(function.begin(), function.end()), {&object, &kind, &angle}, {&out})) return false;
    result = out.GetInt();
    return true;
  }
};

class Crowd {
public:
  explicit Crowd(bool hook) {
    db.NewGame();
    SetObjectRefDatabase(&db);
    InitLua(&db, L"", L"", L"");
    // The function is defined in both variants and answers -1 for any input, so the two differ by
    // the registration below and the measured cost is that of the call, not of work done in Lua.
    luaL_dostring(GetLuaState(), "function pick(character, kind, direction) return -1 end");
    if (hook) SetCharacterDirectionHook(L"pick");
    game = db.GetGameObjectRef();
    sceneControl.game = game.Get();
    sceneControl.screen = TSize(1280, 720);
    context.animations = &animations;
    context.control = &control;
    context.scene = &sceneControl;
    scene = db.CreateObject(eScenes, game, fGameSceneLinks, false);
    game.SetLink(fGameCurrentScene, scene, false);
    TQelObjRef ways = db.CreateObject(eWaySystems, scene, fSceneWaySystems, false);
    // The ground spans 2000 by 1000, which holds the starting points (y from 10 to 941) and the
    // destinations Frame picks (x 100 or 1900).
    ways.SetPointList(fWaySystemBorder, {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}}, 0);
    scene.SetLink(fSceneCurrentWaySystem, ways, false);
    for (int i = 0; i < kCharacters; ++i) {
      TQelObjRef data = db.CreateObject(eCharacters, game, fGameCharacterLinks, false);
      data.SetFloat(fCharacterSize, 100.0f, smAlways);
      data.SetPoint(fCharacterActionDestPosition, TPoint(-1, -1), smAlways);
      auto character = std::make_unique<THCharacter>(context, data, scene);
      character->ReloadSettings();
      character->PlaceOnScene(scene, TPoint(100, 10 + 19 * i), 0);
      characters.push_back(std::move(character));
      // Kept in step with characters: Frame relies on datas[i] being the data of characters[i].
      datas.push_back(data);
    }
  }
  ~Crowd() {
    // The characters go first, while Lua, the hook, the scene and the database they were built
    // with still exist.
    characters.clear();
    SetCharacterDirectionHook(TString());
    CloseLua();
    SetObjectRefDatabase(nullptr);
  }
  /// One frame; a character that stands walks to the other side.
  void Frame() {
    for (size_t i = 0; i < characters.size(); ++i) {
      TGCharacter& character = *characters[i];
      if (character.GetState() != csWalking) {
        const TPoint at = character.GetPosition();
        // Crosses to the far side and shifts y by 37 towards the middle, so that the paths stay
        // inside the border. From (100, 10) the target is (1900, 47), and from there (100, 84).
        datas[i].SetPoint(fCharacterDestination, TPoint(at.x < 1000 ? 1900 : 100, at.y + (at.y < 500 ? 37 : -37)), smChanged);
      }
      character.Update(16);
    }
  }

  TQuenvalineGame db;
  TQelObjRef game, scene;
  StillAnimations animations;
  TQuietSceneControl sceneControl;
  BenchGameControl control;
  // Filled with pointers to the members above, so a Crowd has to stay at its address while its
  // characters live.
  TCharacterContext context{GetRegistry()};
  std::vector<std::unique_ptr<THCharacter>> characters;
  std::vector<TQelObjRef> datas;
};

void BM_WalkingCharacters(benchmark::State& state) {
  Crowd crowd(state.range(0) != 0);
  int64_t walking = 0;
  for (auto _ : state) {
    crowd.Frame();
    for (const auto& character : crowd.characters) walking += character->GetState() == csWalking;
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
  // The mean number of walking characters per frame; a value near 50 shows that the crowd was
  // really moving while it was timed.
  state.counters["walking"] = static_cast<double>(walking) / static_cast<double>(state.iterations());
  state.SetLabel(state.range(0) ? "Lua direction hook" : "no hook");
}
BENCHMARK(BM_WalkingCharacters)->Arg(0)->Arg(1);

// The start of one walk, where the direction hook is asked for the walk animation.
void BM_StartWalk(benchmark::State& state) {
  Crowd crowd(state.range(0) != 0);
  int32_t index = 0;
  // Tries the hook once before timing, so that a failing Lua call ends the run with an error
  // instead of passing for a fast result.
  if (state.range(0) && !crowd.control.CallDirectionHook(L"pick", crowd.datas[0], 1, 0, index)) {
    state.SkipWithError("the hook call fails");
    return;
  }
  TQelObjRef& data = crowd.datas[0];
  bool east = true;
  for (auto _ : state) {
    // The target alternates, so two writes in a row never carry the same point. No Update runs
    // here: the loop times the write and what it sets off, not the movement.
    data.SetPoint(fCharacterDestination, TPoint(east ? 1900 : 100, 10), smChanged);
    east = !east;
  }
  state.SetLabel(state.range(0) ? "Lua direction hook" : "no hook");
}
BENCHMARK(BM_StartWalk)->Arg(0)->Arg(1);

}  // namespace
