// One frame of a 50-slot skeleton (25 regions, 25 meshes of 8 vertices, one atlas page) drawn
// by the bones system, beside the runtime's own world-vertex computation for the same pose.
// "Commands" drops the draws, uploads and buffer bindings at the back end, so it measures the
// player's part: posing, world vertices, vertex building and the calls it makes; "GPU" issues
// them to Mesa's software renderer. "draws" counts draw calls a frame, "uploadBytes" the bytes uploaded.
#include "assets/pictures/pictureio.h"
#include "assets/skeleton/bones_system_spine.h"
#include "base/matrix.h"
#include "graphics/atlas.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "platform/spine/attachments.h"
#include "platform/spine/skeleton.h"
#include "tests/assets/skeleton/watched_buffer.h"
#include "tests/graphics/gles/glcontext.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSlots = 50;
constexpr int kSide = 256;
constexpr float kFrame = 1 / 60.0f;

class TDroppingGL final : public TGraphicsSubSystemGL {
public:
  using TGraphicsSubSystemGL::TGraphicsSubSystemGL;
  TBuffer* CreateBuffer(bool isIndex, bool isDynamic, int sizeBytes) override;
  void DrawIndexedTriangles(int first, int count) override {
    ++draws;
    if (!drop) TGraphicsSubSystemGL::DrawIndexedTriangles(first, count);
  }
  void SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b) override {
    if (!drop) TGraphicsSubSystemGL::SetVertexLayout(a, b);
  }
  using TGraphicsSubSystemGL::SetVertexLayout;
  bool drop = false;
  int64_t draws = 0;
  int64_t uploadBytes = 0;
};

TBuffer* TDroppingGL::CreateBuffer(bool isIndex, bool isDynamic, int sizeBytes) {
  const auto count = [this](bool, int bytes, const void*) {
    uploadBytes += bytes;
    return !drop;
  };
  return new TWatchedBuffer(TGraphicsSubSystemGL::CreateBuffer(isIndex, isDynamic, sizeBytes), count,
                            [this] { return !drop; });
}

// A tree of bones (each the child of the one half its index), each with a slot showing a
// region or a mesh, and an animation turning every bone.
std::string FiftySlotSkeleton() {
  std::ostringstream bones, slots, skin, timelines;
  for (int i = 0; i < kSlots; ++i) {
    const char* separator = i ? "," : "";
    bones << separator << R"({"name": "b)" << i << '"';
    if (i) bones << R"(, "parent": "b)" << (i - 1) / 2 << '"';
    bones << R"(, "x": 12, "y": 3, "rotation": )" << i * 7 % 90 << "}";
    const char* attachment = i % 2 ? "m" : "r";
    slots << separator << R"({"name": "s)" << i << R"(", "bone": "b)" << i << R"(", "attachment": ")" << attachment
          << R"("})";
    skin << separator << R"("s)" << i << R"(": {"r": {"width": 20, "height": 10}, "m": {"type": "mesh",
      "uvs": [0, 0, 0.5, 0, 1, 0, 1, 0.5, 1, 1, 0.5, 1, 0, 1, 0, 0.5],
      "vertices": [0, 0, 8, 0, 16, 0, 16, 8, 16, 16, 8, 16, 0, 16, 0, 8],
      "triangles": [0, 1, 7, 1, 3, 7, 1, 2, 3, 3, 5, 7, 3, 4, 5, 5, 6, 7]}})";
    timelines << separator << R"("b)" << i << R"(": {"rotate": [{"time": 0}, {"time": 1, "angle": 30}, {"time": 2}]})";
  }
  std::ostringstream json;
  json << R"({"skeleton": {}, "bones": [)" << bones.str() << R"(], "slots": [)" << slots.str()
       << R"(], "skins": [{"name": "default", "attachments": {)" << skin.str()
       << R"(}}], "animations": {"move": {"bones": {)" << timelines.str() << "}}}}";
  return json.str();
}

const char* const kAtlas =
    "page.png\nsize: 32,32\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
    "r\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n"
    "m\n  rotate: false\n  xy: 16, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";

struct TScene {
  TGLTestContext context{kSide, kSide};
  TDroppingGL* backEnd = new TDroppingGL(nullptr);
  std::unique_ptr<TRenderer> renderer;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "quenvaline-bench-skeleton";
  std::unique_ptr<BonesSystem_Spine> owned = std::make_unique<BonesSystem_Spine>();
  BonesSystem_Spine& system = *owned;
  int32_t id = -1;
  float time = 0;

  TScene() {
    std::filesystem::create_directories(dir);
    gAtlas = TAtlasState();
    gGraphicsSubSystem = backEnd;
    renderer = std::make_unique<TRenderer>(true, false, false, false, TSize(kSide, kSide));
    TSize render(kSide, kSide);
    TRect viewport;
    renderer->Init(render, render, viewport);
    gRenderer = renderer.get();
    TPictureIO page;
    page.SetSize(32, 32);
    page.ReserveBuffer(true);
    for (int32_t y = 0; y < 32; ++y)
      for (int32_t x = 0; x < 32; ++x) page.WriteTexel(page.GetRow(y) + 4 * x, uint8_t(8 * x), uint8_t(8 * y), 128, 255);
    page.SaveAs(FromUTF8((dir / "page.png").string()), false);
    const std::string json = FiftySlotSkeleton();
    system.LoadFromMemory(FromUTF8((dir / "bench.json").string()), FromUTF8(dir.string()), json.data(), json.size(),
                          kAtlas, std::char_traits<char>::length(kAtlas));
    id = system.PlayByName("move", true);
    Draw();  // loads the page
  }
  ~TScene() {
    owned.reset();  // its pictures go while the renderer is there
    renderer->ClearSpriteCache();
    gRenderer = nullptr;
    renderer.reset();  // deletes the back end
  }
  void Pose() {
    time += kFrame;
    system.SetTime(id, true, time);
    system.SetPosition(id, 128, 200);
  }
  void Draw() {
    Pose();
    system.Draw(id, TMatrix3(), 1, 1, 1, 1);
  }
};

// Dropping, the frame is begun once and only the skeleton's draws are timed; issued, each
// frame is begun, drawn and finished on the GPU.
void DrawFrames(benchmark::State& state, bool drop) {
  TScene scene;
  if (scene.id < 0) {
    state.SkipWithError("the skeleton did not load");
    return;
  }
  scene.backEnd->drop = drop;
  if (drop) scene.renderer->BeginFrame(true, 0);
  for (auto _ : state) {
    if (!drop) scene.renderer->BeginFrame(true, 0);
    const int64_t draws = scene.backEnd->draws, bytes = scene.backEnd->uploadBytes;
    scene.Draw();
    state.counters["draws"] = static_cast<double>(scene.backEnd->draws - draws);
    state.counters["uploadBytes"] = static_cast<double>(scene.backEnd->uploadBytes - bytes);
    if (drop) continue;
    scene.renderer->EndFrame(false, false);
    glFinish();
  }
  if (drop) scene.renderer->EndFrame(false, false);
  state.SetItemsProcessed(int64_t(state.iterations()) * kSlots);
}

void BM_SkeletonDraw_Commands(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_SkeletonDraw_Commands);

void BM_SkeletonDraw_GPU(benchmark::State& state) { DrawFrames(state, false); }
BENCHMARK(BM_SkeletonDraw_GPU);

// The same pose and the runtime's world vertices of every slot, nothing else.
void BM_SkeletonWorldVertices_Runtime(benchmark::State& state) {
  TScene scene;
  spine::Skeleton& skeleton = *scene.system.files[0].skeleton;
  std::vector<float> world(64);
  for (auto _ : state) {
    scene.Pose();
    skeleton.updateWorldTransform();
    for (spine::Slot* slot : skeleton.getDrawOrder()) {
      if (auto* region = dynamic_cast<spine::RegionAttachment*>(slot->getAttachment()))
        region->computeWorldVertices(slot->getBone(), world.data());
      else if (auto* mesh = dynamic_cast<spine::MeshAttachment*>(slot->getAttachment()))
        mesh->computeWorldVertices(*slot, world.data());
    }
    benchmark::DoNotOptimize(world.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSlots);
}
BENCHMARK(BM_SkeletonWorldVertices_Runtime);

}  // namespace
