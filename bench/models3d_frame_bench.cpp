// One frame of X/BCN_Epileptic.X drawn at 1024 x 1024 on the headless context, plain and with
// each effect, beside the same number of plain full-target quad passes: the cost the effects
// add over their passes alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "assets/models3d/model3d.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/shader.h"
#include "tests/graphics/gles/glcontext.h"

namespace {

// The GL context, back end, game data and model that both benchmarks share. Members are destroyed
// in reverse order, so the model goes before the back end and the back end before the context they
// draw with.
struct TStand {
  TGLTestContext context{64, 64};
  std::unique_ptr<TGraphicsSubSystemGL> backEnd;
  TQuenvalineGame db;
  TQelObjRef outfit;
  std::unique_ptr<TModel3D> model;

  TStand() {
    backEnd = std::make_unique<TGraphicsSubSystemGL>(context.Window());
    // The global is set before the model is loaded and prepared below, and it stays valid because
    // the stand lives until the process exits.
    gGraphicsSubSystem = backEnd.get();
    if (!context.Error().empty() || !backEnd->Init()) std::abort();
    outfit = db.CreateObject(eOutfits, TQelObjRef(), -1, false);
    model = std::make_unique<TModel3D>();
    if (!model->Load(L"/usr/share/assimp/models/X/BCN_Epileptic.X", outfit) || !model->Prepare()) std::abort();
  }
  // Ends each timed iteration. GL calls may only queue work, so without it the loop could time the
  // queueing instead of the drawing. One pixel keeps the copy itself small.
  void Finish() {
    std::vector<uint8_t> pixel(4);
    backEnd->ReadPixels(0, 0, 1, 1, pixel.data());  // waits for the GPU
  }
};

// Built on the first call, which comes before the timed loop, so setup and import are not
// measured.
TStand& Stand() {
  static TStand stand;
  return stand;
}

/// Effects: 0 none, 1 outline 20, 2 ambient occlusion, 3 both.
void ModelFrame(benchmark::State& state) {
  TStand& stand = Stand();
  const int effects = static_cast<int>(state.range(0));
  // The outfit is shared by all runs and keeps its values, so every run writes each field, also to
  // switch an effect off.
  stand.outfit.SetInt(fOutfitModelShadow, 0, smAlways);
  // The argument is a bit mask: 2 & 1 is 0, so argument 2 has no outline, while 2 & 2 is nonzero
  // and sets occlusion to 100. Argument 3 sets both.
  stand.outfit.SetBool(fOutfitModelShowOutline, effects & 1, smAlways);
  stand.outfit.SetInt(fOutfitModelOutlineWidth, 20, smAlways);
  stand.outfit.SetInt(fOutfitModelAmbientOcclusion, effects & 2 ? 100 : 0, smAlways);
  int32_t ms = 0;
  for (auto _ : state) {
    stand.model->Update(90);
    // Time moves on by 16 ms a frame and carries over between iterations, so the same instant is
    // not drawn again.
    stand.model->Draw(ms += 16, nullptr, 0);
    stand.Finish();
  }
}
BENCHMARK(ModelFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

/// Full 1024 x 1024 passes of one texture sample each: outline 20 takes 2 + 5 dilation passes,
/// occlusion 3, the copy into the picture 1.
void PlainQuadPasses(benchmark::State& state) {
  TStand& stand = Stand();
  std::unique_ptr<TFramebuffer> target(stand.backEnd->CreateFramebuffer());
  target->CreateWithOptions(true, false, 0, 1024, 1024);
  std::unique_ptr<TFramebuffer> source(stand.backEnd->CreateFramebuffer());
  source->CreateWithOptions(true, false, 0, 1024, 1024);
  std::unique_ptr<TShader> shader(stand.backEnd->CreateShader());
  if (!shader->LoadFromContainer("textured.bin")) std::abort();
  // The corners below are already in clip space, so the matrix must leave them unchanged.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::unique_ptr<TBuffer> quad(stand.backEnd->CreateBuffer(false, false, 96));
  // Four corners of six floats each: x, y, z, w, u, v. That makes a stride of 24 bytes, with uv
  // starting at byte 16, and 96 bytes in all.
  const float vertices[24] = {-1, -1, 0, 1, 0, 0, 1, -1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, -1, 1, 0, 1, 0, 1};
  quad->Upload(sizeof vertices, vertices);
  std::unique_ptr<TBuffer> indices(stand.backEnd->CreateBuffer(true, false, 24));
  // Two triangles that share the diagonal between corners 0 and 2 and together cover the target.
  const uint32_t order[6] = {1, 2, 0, 2, 3, 0};
  indices->Upload(sizeof order, order);
  for (auto _ : state) {
    target->Bind();
    shader->Use();
    shader->SetMat4("mvp_mat", identity);
    shader->SetVec4("color", 1, 1, 1, 1);
    source->BindColorTexture(0);
    shader->SetInt("texel", 0);
    // All passes of an iteration are followed by one Finish, so the wait is paid once, as in
    // ModelFrame.
    for (int64_t pass = 0; pass < state.range(0); ++pass) {
      quad->Bind();
      indices->Bind();
      stand.backEnd->SetVertexAttribute(shader->GetAttributeLocation("position"), 2, 24, 0, 4);
      stand.backEnd->SetVertexAttribute(shader->GetAttributeLocation("uv"), 2, 24, 16, 4);
      stand.backEnd->DrawIndexedTriangles(0, 6);
    }
    stand.Finish();
  }
}
// In the order of ModelFrame's arguments, each with the final copy: 1 for plain, 2 + 5 + 1 = 8 for
// the outline, 3 + 1 = 4 for occlusion and 2 + 5 + 3 + 1 = 11 for both.
BENCHMARK(PlainQuadPasses)->Arg(1)->Arg(8)->Arg(4)->Arg(11)->Unit(benchmark::kMillisecond);

}  // namespace
