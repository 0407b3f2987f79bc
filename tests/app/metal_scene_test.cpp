// The bundled game's hall drawn on the Metal back end over its recording stand-in and on
// the OpenGL ES back end off-screen: the same draws in the same order, with the same primitive
// counts, blend factors, texture units and scissor rectangles (OpenGL's turned to Metal's top-left
// origin).
#include "app/game_control.h"
#include "app/engine.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/metal/metalsubsystem.h"
#include "graphics/renderer.h"
#include "platform/metal/recording.h"
#include "tests/app/game_fixture.h"
#include "tests/graphics/gles/glcontext.h"
#include "tests/support/test_paths.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

const std::string kPacked = testsupport::BinaryDir() + "/app/demo.qel";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

const char* const kFactorNames[] = {"Zero", "Zero", "One", "SourceColor", "OneMinusSourceColor", "SourceAlpha",
                                    "OneMinusSourceAlpha", "DestinationAlpha", "OneMinusDestinationAlpha",
                                    "DestinationColor", "OneMinusDestinationColor", "SourceAlphaSaturated"};

std::string Rect(int x, int y, int w, int h) {
  if (x == 0 && y == 0 && w == kWidth && h == kHeight) return "none";
  return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "x" + std::to_string(h);
}

/// Notes each draw of the renderer with the blend and scissor it is drawn with.
class TRecordingGL : public TGraphicsSubSystemGL {
public:
  using TGraphicsSubSystemGL::TGraphicsSubSystemGL;

  void DrawTriangles(int first, int count) override {
    Note("triangles", count);
    TGraphicsSubSystemGL::DrawTriangles(first, count);
  }
  void DrawLines(int first, int count) override {
    Note("lines", count);
    TGraphicsSubSystemGL::DrawLines(first, count);
  }
  void DrawIndexedTriangles(int firstIndex, int count) override {
    if (count > 0) Note("indexed", count);
    TGraphicsSubSystemGL::DrawIndexedTriangles(firstIndex, count);
  }
  void SetBlendMode(int src, int dst, int srcAlpha, int dstAlpha) override {
    const char* s = kFactorNames[BlendFactorFromNumber(src)];
    const char* d = kFactorNames[BlendFactorFromNumber(dst)];
    bool same = srcAlpha == kBlendSameAsColor;
    blend_ = std::string(s) + "," + d + "," + (same ? s : kFactorNames[BlendFactorFromNumber(srcAlpha)]) + "," +
             (same ? d : kFactorNames[BlendFactorFromNumber(dstAlpha)]);
    TGraphicsSubSystemGL::SetBlendMode(src, dst, srcAlpha, dstAlpha);
  }
  void EnableScissor(int x, int y, int width, int height) override {
    TFramebuffer* target = GetCurrentFramebuffer();
    int targetHeight = target ? target->GetHeight() : surfaceHeight;
    scissor_ = Rect(x, targetHeight - y - height, width, height);
    TGraphicsSubSystemGL::EnableScissor(x, y, width, height);
  }
  void DisableScissor() override {
    scissor_ = "none";
    TGraphicsSubSystemGL::DisableScissor();
  }

  std::string draws;

private:
  void Note(const char* kind, int count) {
    draws += std::string(kind) + " " + std::to_string(count) + " blend " + blend_ + " scissor " + scissor_ +
             " textures" + BoundUnits() + "\n";
  }

  /// The texture units that hold a texture, as GL reports them.
  static std::string BoundUnits() {
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    std::string units;
    for (int unit = 0; unit < 8; ++unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      GLint texture = 0;
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
      if (texture != 0) units += " " + std::to_string(unit);
    }
    glActiveTexture(static_cast<GLenum>(active));
    return units;
  }

  std::string blend_ = "One,One,One,One";
  std::string scissor_ = "none";
};

/// The same notes read from the stand-in's recording.
std::string MetalDraws(const std::string& recording) {
  std::map<std::string, std::string> pipelineBlends;
  std::string draws, blend, scissor = "none";
  std::set<int> units;  // set since the last draw
  std::istringstream lines(recording);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string call;
    words >> call;
    call = call.substr(call.find('.') + 1);
    std::vector<std::string> rest;
    for (std::string word; words >> word;) rest.push_back(word);
    if (call == "newRenderPipelineState" && rest.size() > 4) {
      pipelineBlends[rest.back()] = rest[4];
    } else if (call == "setRenderPipelineState") {
      blend = pipelineBlends[rest[0]];
    } else if (call == "renderCommandEncoder") {
      scissor = "none";
    } else if (call == "setFragmentTexture") {
      units.insert(std::stoi(rest[2]));
    } else if (call == "setScissorRect") {
      scissor = Rect(std::stoi(rest[0]), std::stoi(rest[1]), std::stoi(rest[2]), std::stoi(rest[3]));
    } else if (call == "drawIndexedPrimitives" || call == "drawPrimitives") {
      bool indexed = call == "drawIndexedPrimitives";
      draws += std::string(indexed ? "indexed " : rest[0] == "line" ? "lines " : "triangles ") + rest[indexed ? 2 : 4] +
               " blend " + blend + " scissor " + scissor + " textures";
      for (int unit : units) draws += " " + std::to_string(unit);
      draws += "\n";
      units.clear();
    }
  }
  return draws;
}

class MetalScene : public GameLoadingFixture {
protected:
  ~MetalScene() override {
    gRenderer = nullptr;
    gRendererShared = TRendererShared();
    mtl::ResetStandIn();
  }

  /// The first frame of the game's hall on the back end the renderer is made over (and
  /// deletes); collect reads what was drawn before it goes.
  std::string DrawFirstFrame(TGraphicsSubSystem* backEnd, const std::function<std::string()>& collect) {
    std::string drawn;
    Draw(backEnd, collect, drawn);
    return drawn;
  }

  void Draw(TGraphicsSubSystem* backEnd, const std::function<std::string()>& collect, std::string& drawn) {
    gGraphicsSubSystem = backEnd;
    TSize render(kWidth, kHeight);
    auto renderer = std::make_unique<TRenderer>(true, false, false, false, render);
    TRect viewport;
    ASSERT_TRUE(renderer->Init(TSize(kWidth, kHeight), render, viewport));
    gRenderer = renderer.get();
    {
      TEngine engine;
      TGameControl game{engine};
      game.SetScreenSize(TSize(kWidth, kHeight));
      TString path = FromUTF8(kPacked), password, language;
      ASSERT_TRUE(game.PreloadGame(path, password, false)) << log.Bytes();
      ASSERT_TRUE(game.LoadGame(path, password, language, false)) << log.Bytes();
      // The hall, not the game's first scene, its menu: the scene with the most to draw.
      TQelObjList scenes;
      game.GetGameDb()->GetTableObjects(eScenes, scenes, false);
      for (TQuenvalineObject* scene : scenes)
        if (TQelObjRef(scene).GetName() == TCharString("Hall")) game.GetSceneControl()->ChangeScene(TQelObjRef(scene), false, false);
      game.MainLoop();
      mtl::TakeRecording();
      renderer->BeginFrame(true, 0);
      game.Draw(false);
      renderer->EndFrame(true, true);
      drawn = collect();
    }
    gRenderer = nullptr;
  }
};

TEST_F(MetalScene, TheHallDrawsTheSameOnMetalAsOnOpenGLES) {
  TGLTestContext context(kWidth, kHeight);
  ASSERT_EQ(context.Error(), "");
  auto* gl = new TRecordingGL(context.Window());
  std::string glDraws = DrawFirstFrame(gl, [gl] { return gl->draws; });
  mtl::ResetStandIn();
  mtl::TStandInSettings& settings = mtl::StandInSettings();
  settings.osRelease = "18.0.0";
  settings.windowWidth = kWidth;
  settings.windowHeight = kHeight;
  settings.nativeScale = 1;
  std::string metalDraws =
      DrawFirstFrame(new TGraphicsSubSystemMetal(), [] { return MetalDraws(mtl::TakeRecording()); });
  // Four pictures of the scene and its interfaces, then the composition onto the screen.
  EXPECT_EQ(std::count(metalDraws.begin(), metalDraws.end(), '\n'), 5) << metalDraws;
  EXPECT_EQ(metalDraws, glDraws);
}

}  // namespace
