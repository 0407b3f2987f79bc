// One frame of a 50-bone, 50-slot skeleton (setup pose, animation applied, world transforms
// updated) beside a plain loop of the same 50 bone transforms and 2x3 products, the floor of
// that work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/spine/animation.h"
#include "platform/spine/animationstate.h"
#include "platform/spine/skeleton.h"
#include "platform/spine/skeletonjson.h"
#include "tests/platform/spine/plain_loader.h"

namespace {

constexpr int kBones = 50;
constexpr float kFrame = 1 / 60.0f;

// A tree of bones (each the child of the one half its index), a region per bone, and an
// animation rotating and moving every bone over four keys, linear and bezier.
std::string FiftyBoneSkeleton() {
  // A stream: gcc 12's -Wrestrict misreads chains of string concatenation.
  std::ostringstream bones, slots, skin, timelines;
  for (int i = 0; i < kBones; ++i) {
    const char* separator = i ? "," : "";
    bones << separator << R"({"name": "b)" << i << '"';
    if (i) bones << R"(, "parent": "b)" << (i - 1) / 2 << '"';
    bones << R"(, "x": 12, "y": 3, "rotation": )" << i * 7 % 90 << "}";
    slots << separator << R"({"name": "s)" << i << R"(", "bone": "b)" << i << R"(", "attachment": "r"})";
    skin << separator << R"("s)" << i << R"(": {"r": {"width": 20, "height": 10}})";
    timelines << separator << R"("b)" << i << R"(": {"rotate": [{"time": 0, "curve": [0.25, 0, 0.75, 1]},
      {"time": 0.5, "angle": 30}, {"time": 1, "angle": -20}, {"time": 2}],
      "translate": [{"time": 0}, {"time": 1, "x": 4, "y": -2, "curve": [0.1, 0.2, 0.3, 1]}, {"time": 2}]})";
  }
  std::ostringstream json;
  json << R"({"bones": [)" << bones.str() << R"(], "slots": [)" << slots.str()
       << R"(], "skins": [{"name": "default", "attachments": {)" << skin.str()
       << R"(}}], "animations": {"move": {"bones": {)" << timelines.str() << "}}}}";
  return json.str();
}

void BM_SkeletonFrame(benchmark::State& benchState) {
  spinetest::PlainLoader loader;
  spine::SkeletonJson reader(&loader);
  const std::string json = FiftyBoneSkeleton();
  auto data = reader.readSkeletonData(json.data(), json.size());
  if (!data) {
    benchState.SkipWithError(reader.getError().c_str());
    return;
  }
  spine::Skeleton skeleton(*data);
  spine::AnimationStateData stateData(data.get());
  spine::AnimationState state(&stateData);
  state.setAnimation(0, data->findAnimation("move"), true);
  for (auto _ : benchState) {
    skeleton.setToSetupPose();
    state.update(kFrame);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    benchmark::DoNotOptimize(skeleton.getBones().back()->getWorldX());
  }
}
BENCHMARK(BM_SkeletonFrame);

struct PlainBone {
  int parent;
  float x, y, rotation, scaleX, scaleY, shearX, shearY;
  float m[6];  // a b x / c d y
};

// Each bone's local 2x2 from its rotation, scale and shear, times its parent's 2x3.
void BM_PlainMatrixProducts(benchmark::State& benchState) {
  std::vector<PlainBone> bones(kBones);
  for (int i = 0; i < kBones; ++i) bones[size_t(i)] = {i ? (i - 1) / 2 : -1, 12, 3, float(i * 7 % 90), 1, 1, 0, 0, {}};
  float phase = 0;  // degrees added to every rotation, changing each frame
  for (auto _ : benchState) {
    phase = phase >= 60 ? 0 : phase + 1;
    for (PlainBone& bone : bones) {
      const float degrees = 0.0174532925f;
      const float rotation = bone.rotation + phase;
      const float la = std::cos((rotation + bone.shearX) * degrees) * bone.scaleX;
      const float lb = std::cos((rotation + 90 + bone.shearY) * degrees) * bone.scaleY;
      const float lc = std::sin((rotation + bone.shearX) * degrees) * bone.scaleX;
      const float ld = std::sin((rotation + 90 + bone.shearY) * degrees) * bone.scaleY;
      if (bone.parent < 0) {
        bone.m[0] = la, bone.m[1] = lb, bone.m[2] = bone.x, bone.m[3] = lc, bone.m[4] = ld, bone.m[5] = bone.y;
        continue;
      }
      const float* p = bones[size_t(bone.parent)].m;
      bone.m[0] = p[0] * la + p[1] * lc;
      bone.m[1] = p[0] * lb + p[1] * ld;
      bone.m[2] = p[0] * bone.x + p[1] * bone.y + p[2];
      bone.m[3] = p[3] * la + p[4] * lc;
      bone.m[4] = p[3] * lb + p[4] * ld;
      bone.m[5] = p[3] * bone.x + p[4] * bone.y + p[5];
    }
    benchmark::DoNotOptimize(bones.back().m[2]);
  }
}
BENCHMARK(BM_PlainMatrixProducts);

}  // namespace
