// The player's own start-up on the bundled game, headless: after a second of frames every
// service slot is filled, except those whose service is not built yet, each named with what
// brings it. Whoever builds one installs it at start-up and takes it off the list here.
#include "app/engine.h"
#include "app/game_control.h"
#include "actions/action_game_control.h"
#include "actions/animation/animation_services.h"
#include "actions/running_actions.h"
#include "app/frame_pump.h"
#include "app/game_control.h"
#include "app/frame_renderer.h"
#include "app/services/game_platform_host.h"
#include "app/frame_ticks.h"
#include "app/startup/startup.h"
#include "base/log.h"
#include "base/service.h"
#include "base/system_log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/animation_rect.h"
#include "ecs/entity_registry.h"
#include "ecs/update_services.h"
#include "graphics/renderer.h"
#include "graphics/shaderpicture.h"
#include "actions/natives/script_natives.h"
#include "lua/script_registries.h"
#include "scene/characters/character.h"
#include "scene/scene_host.h"
#include "tests/app/paths_fixture.h"
#include "tests/graphics/gles/glcontext.h"
#include "tests/lua/counted_callables.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

// The slot's name, and the capability whose work fills it.
const std::map<std::wstring, std::string> kAllowedEmpty = {};

std::set<std::wstring> Slots(bool installed) {
  std::set<std::wstring> names;
  for (const TServiceSlotBase* slot : GetServiceSlots())
    if (slot->IsInstalled() == installed) names.insert(slot->GetName());
  return names;
}

/// Forwards to the clock the start-up installed, counting the reads.
class CountedTicks final : public TTickSource {
public:
  explicit CountedTicks(TTickSource& installed) : installed_(installed) {}
  uint32_t Ticks() override {
    ++reads;
    return installed_.Ticks();
  }
  int reads = 0;

private:
  TTickSource& installed_;
};

/// Forwards to the frame renderer the start-up installed, counting the presented frames.
class CountedFrames final : public TFrameRenderer {
public:
  explicit CountedFrames(TFrameRenderer& installed) : installed_(installed) {}
  void BeginFrame(bool clear, int32_t target) override { installed_.BeginFrame(clear, target); }
  void EndFrame(bool applyShader) override { installed_.EndFrame(applyShader); }
  void Present() override {
    ++presented;
    installed_.Present();
  }
  void ResetProjection() override { installed_.ResetProjection(); }
  void DrawBox(const TRect& rect, uint32_t color, float alpha) override { installed_.DrawBox(rect, color, alpha); }
  void DrawFade(int32_t type, float t) override { installed_.DrawFade(type, t); }
  void SetFadeCenters(TPoint center, TPoint inCenter, int32_t radius) override {
    installed_.SetFadeCenters(center, inCenter, radius);
  }
  void CaptureScreenshot() override { installed_.CaptureScreenshot(); }
  TSize GetRenderSize() override { return installed_.GetRenderSize(); }
  int presented = 0;

private:
  TFrameRenderer& installed_;
};

/// Forwards to the Lua state's entity calls the start-up installed, counting the matrix reads.
class CountedEntityLua final : public TEntityLua {
public:
  explicit CountedEntityLua(TEntityLua& installed) : installed_(installed) {}
  bool GetGraphicsMatrix(TMatrix3& matrix) override {
    ++reads;
    return installed_.GetGraphicsMatrix(matrix);
  }
  void ReleaseParticlesHandle(int32_t reference) override { installed_.ReleaseParticlesHandle(reference); }
  int reads = 0;

private:
  TEntityLua& installed_;
};

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class StartupServices : public PathsFixture {
protected:
  StartupServices() : cwd_(std::filesystem::current_path()) {
    // Sets the offscreen driver and keeps Mesa loaded, so the leak checker sees only our leaks.
    TGLTestContext driverKeeper(1, 1);
  }
  ~StartupServices() override {
    std::filesystem::current_path(cwd_);
    gSystemLogWriter.Install(nullptr);
    SetLogLevel(kLogMax);
  }

  /// The player's start-up on the bundled game with the tests' probes, as "scripts/play" runs
  /// it, then frames. Without the intro every frame is the game's own.
  bool StartAndPlay(int frames, bool intro = true) {
    before_ = Slots(true);
    std::string game = testsupport::BinaryDir() + "/tests/app/probed/probed.qel";
    std::string noVideos = "-nv", sceneOption = "-sc", hall = "Hall";
    // In the hall rather than the game's menu, where the hero stands and the actions run.
    std::vector<char*> argv = {program_.data(), game.data(), sceneOption.data(), hall.data()};
    if (!intro) argv.push_back(noVideos.data());
    argv.push_back(nullptr);
    if (StartPlayer(engine_, static_cast<int>(argv.size()) - 1, argv.data()) != 0) return false;
    for (int i = 0; i < frames && engine_.running && !engine_.shutDown; ++i) FrameCallback(&engine_);
    return true;
  }
  void Stop() {
    if (!engine_.shutDown) EngineShutdown(engine_, false);
    SDL_Quit();
  }
  std::string Log() const {
    std::ifstream in(SupportDir() + "messages.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  /// What a start left installed beyond what was before it.
  std::set<std::wstring> LeftInstalled() const {
    std::set<std::wstring> left;
    for (const std::wstring& name : Slots(true))
      if (!before_.contains(name) && name != L"The system log") left.insert(name);
    return left;
  }

  std::string program_ = "quenvaline";
  std::set<std::wstring> before_;
  std::filesystem::path cwd_;
  TEngine engine_;
};

TEST_F(StartupServices, EverySlotIsFilledButThoseWhoseServiceIsNotBuilt) {
  ASSERT_TRUE(StartAndPlay(60)) << Log();
  const std::set<std::wstring> empty = Slots(false);
  const std::string log = Log();
  Stop();
  for (const std::wstring& name : empty)
    EXPECT_TRUE(kAllowedEmpty.contains(name)) << Narrow(name) << " is left empty by the start-up";
  for (const auto& [name, capability] : kAllowedEmpty)
    EXPECT_TRUE(empty.contains(name)) << Narrow(name) << " is filled now: take it off the list (" << capability << ")";
  EXPECT_EQ(log.find("is used before it is installed"), std::string::npos) << log;
}

// The Orvex code of the bundled game and its probes runs in order: the classes' static
// constructors at game start (one counting words with the library's map and list), then the
// start action's compiled condition, and its compiled statement, which waits two frames before
// the action goes on.
TEST_F(StartupServices, TheBundledGamesCompiledActionPartsRunInItsStartAction) {
  ASSERT_TRUE(StartAndPlay(90, false)) << Log();
  const std::string log = Log();
  Stop();
  size_t at = 0;
  for (const char* marker : {"Orvex: the game's classes are loaded",
                             "Orvex: the library counts 3 words, sorted 1 2 3, door 3", "Orvex: the start condition holds",
                             "Orvex: the start statement waits", "Orvex: the start statement goes on after 2 frames"}) {
    at = log.find(marker, at);
    ASSERT_NE(at, std::string::npos) << marker << "\n" << log;
  }
  // The game's script behaviour times its first 60 updates.
  EXPECT_NE(log.find("Orvex: the game behaviour's first update after "), std::string::npos) << log;
  EXPECT_NE(log.find("Orvex: 60 updates of the game behaviour, the last 59 of "), std::string::npos) << log;
  // The scene behaviour it attached is still there at the end, which releases it before its code.
  EXPECT_NE(log.find("Orvex: the scene's behaviour steps"), std::string::npos) << log;
}

// The services installed by the start-up are the ones the frames use.
TEST_F(StartupServices, TheFramesUseTheInstalledServices) {
  ASSERT_TRUE(StartAndPlay(0, false)) << Log();
  CountedTicks ticks(*gTickSource.Find());
  CountedFrames frames(*gFrameRenderer.Find());
  TEntityLua* lua = GetRegistry().GetServices().entityLua.Find();
  CountedEntityLua scripts(*lua);
  gTickSource.Install(&ticks);
  gFrameRenderer.Install(&frames);
  GetRegistry().GetServices().entityLua.Install(&scripts);
  for (int i = 0; i < 30; ++i) FrameCallback(&engine_);
  GetRegistry().GetServices().entityLua.Install(lua);
  gFrameRenderer.Install(&EngineFrameRenderer());
  gTickSource.Install(&SystemTickSource());
  const bool sharedQueue = gRenderer && engine_.gameControl->GetSession().animations.GetServices().GetPreloadQueue() == gRenderer->GetPreloadQueue();
  Stop();
  EXPECT_GE(ticks.reads, 30);
  EXPECT_EQ(frames.presented, 30);
  EXPECT_GE(scripts.reads, 30);
  EXPECT_TRUE(sharedQueue);
}

// Without a display the window, and so the start, fails: the reason is logged, and what the
// start had installed is taken out again.
TEST_F(StartupServices, AStartWithoutAWindowLeavesNoServiceInstalled) {
  const char* driver = getenv("SDL_VIDEODRIVER");
  const std::string kept = driver ? driver : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_FALSE(StartAndPlay(1));
  setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
  const std::set<std::wstring> left = LeftInstalled();
  Stop();
  EXPECT_NE(Log().find("Unable to open screen surface."), std::string::npos) << Log();
  for (const std::wstring& name : left) ADD_FAILURE() << Narrow(name) << " stays installed after the failed start";
}

// A log folder that can't be made costs the log, not the game: every service is installed and
// the frames run.
TEST_F(StartupServices, AnUnwritableLogFolderStillInstallsEveryService) {
  std::filesystem::remove_all(tmp_.File("data"));
  std::ofstream(tmp_.File("data")) << "a file where the folder should be";
  ASSERT_TRUE(StartAndPlay(10));
  const std::set<std::wstring> empty = Slots(false);
  Stop();
  for (const std::wstring& name : empty)
    EXPECT_TRUE(kAllowedEmpty.contains(name)) << Narrow(name) << " is left empty without a log folder";
}

// Each service is taken out again at the end of the run.
TEST_F(StartupServices, TheShutdownTakesEveryServiceOut) {
  ASSERT_TRUE(StartAndPlay(2));
  Stop();
  for (const std::wstring& name : LeftInstalled()) ADD_FAILURE() << Narrow(name) << " stays installed after the run";
}

// A shader's texture picture loads and uploads like the game's pictures, or shows a render
// target; after the run shaders get no pictures.
TEST_F(StartupServices, ShadersGetTexturePicturesFromTheStart) {
  const std::string png = tmp_.File("texture.png");
  ASSERT_EQ(testsupport::RunCommand("/usr/bin/convert -size 8x4 xc:red " + testsupport::ShellQuote(png)).exitCode, 0);
  ASSERT_TRUE(StartAndPlay(1)) << Log();
  TShaderPictureList pictures;
  TShaderPicture* loaded = ReuseShaderPicture(pictures, 0);
  TShaderPicture* missing = ReuseShaderPicture(pictures, 1);
  TShaderPicture* target = ReuseShaderPicture(pictures, 2);
  ASSERT_TRUE(loaded && missing && target);
  loaded->LoadFile(png);
  missing->LoadFile(tmp_.File("nothing here.png"));
  target->SetFramebuffer(gRenderer->GetTargetFramebuffer());
  EXPECT_NE(loaded->GetPartTexture(), nullptr);
  EXPECT_EQ(loaded->GetPartFramebuffer(), nullptr);
  EXPECT_EQ(missing->GetPartTexture(), nullptr);
  EXPECT_EQ(target->GetPartFramebuffer(), gRenderer->GetTargetFramebuffer());
  // Given again, the picture loads anew.
  EXPECT_EQ(ReuseShaderPicture(pictures, 0), loaded);
  EXPECT_EQ(loaded->GetPartTexture(), nullptr);
  loaded->LoadFile(png);
  EXPECT_NE(loaded->GetPartTexture(), nullptr);
  pictures.clear();
  Stop();
  EXPECT_EQ(GetShaderPictureFactory(), nullptr);
}

// The running player's interpreter and frame draw ask the script registries: a hook and a draw
// function registered through their natives (as a game's script will once the binding lands)
// run in the bundled game, the current character's text anchor is the top middle of its frame,
// and loading a savegame leaves no callable of the game before it behind.
TEST_F(StartupServices, ScriptHooksAndDrawFunctionsRunInTheBundledGameUntilASavegameLoads) {
  ASSERT_TRUE(StartAndPlay(10, false)) << Log();
  TGameControl& control = *engine_.gameControl;
  TRunningActions& running = control.GetSession().actions;
  TQelObjList actions;
  control.GetGameDb()->GetTableObjects(eActions, actions, false);
  TQelObjRef hooked;
  int32_t code = -1;
  for (TQuenvalineObject* each : actions) {
    TQelObjList parts;
    TQelObjRef(each).GetLinkList(fActionActionParts, kStoredOrder, parts);
    if (parts.IsEmpty() || TQelObjRef(parts.Get(0)).GetBool(fActionPartDisabled) || running.IsActionRunning(TQelObjRef(each)))
      continue;
    hooked = TQelObjRef(each);
    code = TQelObjRef(parts.Get(0)).GetInt(fActionPartCommand);
    break;
  }
  ASSERT_FALSE(hooked.IsNull());
  scripttest::CountedPartHook hook(true);
  scripttest::CountedDrawFunction draw;
  // Gone before the stand-ins, whatever stops the test.
  struct TForget {
    ~TForget() { ClearScriptRegistries(); }
  } forget;
  // A red square near the top left corner, over everything else but the mouse pointer (which
  // shows at the corner while the opening plays).
  draw.body = [] { GetFrameRenderer().DrawBox(TRect(64, 64, 32, 32), 0x0000ff, 1.0f); };
  reinterpret_cast<void (*)(int32_t, TScriptPartHook*)>(FindScriptNative("System.RegisterActionPartHook"))(code, &hook);
  reinterpret_cast<TScriptCallback* (*)(TScriptCallback*, int32_t)>(FindScriptNative("Graphics.AddDrawFunc"))(&draw, 1);
  running.AddAction(hooked);
  for (int i = 0; i < 5; ++i) FrameCallback(&engine_);
  EXPECT_GE(hook.calls, 1);
  EXPECT_EQ(hook.lastPart.GetInt(fActionPartCommand), code);
  EXPECT_EQ(draw.calls, 5);
  const std::string shot = tmp_.File("frame.png");
  ASSERT_TRUE(SaveRenderedFrame(FromUTF8(shot)));
  // The shown frame went straight to the window; the next one is written as it is shown.
  FrameCallback(&engine_);
  const testsupport::CommandResult pixel = testsupport::RunCommand(
      "/usr/bin/convert " + testsupport::ShellQuote(shot) +
      " -format '%[fx:int(255*p{80,80}.r+0.5)],%[fx:int(255*p{80,80}.g+0.5)],%[fx:int(255*p{80,80}.b+0.5)]' info:");
  EXPECT_EQ(pixel.output, "255,0,0");

  const TPoint anchor = reinterpret_cast<TPoint (*)(const TQelObjRef&)>(FindScriptNative("Character.TextPosition"))(TQelObjRef());
  TRect frame;
  for (TGCharacter* character : control.GetSceneServices().GetCharacters())
    if (static_cast<const TQelObjRef&>(*character) == control.GetCurrentCharacterData())
      frame = GetEntityAnimationRect(GetRegistry(), character->GetEntity());
  EXPECT_GT(frame.width, 0);
  EXPECT_EQ(anchor, TPoint(frame.x + frame.width / 2, frame.y));

  control.SaveGame(7);
  control.LoadSavegameBySlot(7);
  // Only a savegame that loaded empties the registries.
  const int callsBefore = draw.calls;
  FrameCallback(&engine_);
  EXPECT_EQ(hook.references, 0) << Log();
  EXPECT_EQ(draw.references, 0);
  EXPECT_EQ(draw.calls, callsBefore);
  Stop();
}

}  // namespace
