// libFuzzer target over both readers: the input is skeleton text, optionally a byte 0x01 and
// atlas text (as packed games store them). What reads is posed, animated, mixed and placed.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/spine/animation.h"
#include "platform/spine/animationstate.h"
#include "platform/spine/atlas.h"
#include "platform/spine/skeleton.h"
#include "platform/spine/skeletonjson.h"
#include "tests/platform/spine/plain_loader.h"

namespace {

// Splits the input into skeleton and atlas text, reads both, and plays the animations of any
// skeleton that is accepted, placing its attachments after every step. No result is compared: a
// run counts only by getting through. World transforms are updated first here because the vertices
// are computed from the bones' world pose.
void PlaceAttachments(spine::Skeleton& skeleton) {
  skeleton.updateWorldTransform();
  std::vector<float> world;
  for (spine::Slot* slot : skeleton.getDrawOrder()) {
    if (auto* region = dynamic_cast<spine::RegionAttachment*>(slot->getAttachment())) {
      // Four corners of x and y; the buffer is reused from slot to slot, so both branches size it
      // before writing.
      world.resize(8);
      region->computeWorldVertices(slot->getBone(), world.data());
    } else if (auto* mesh = dynamic_cast<spine::MeshAttachment*>(slot->getAttachment())) {
      world.resize(mesh->getWorldVerticesLength());
      mesh->computeWorldVertices(*slot, world.data());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\x01');
  const std::string_view json = input.substr(0, split);
  // The test for npos is needed: npos + 1 wraps to 0, which would hand the whole input over as
  // atlas text.
  const std::string_view atlasText = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  spine::Atlas atlas(atlasText.data(), atlasText.size(), "dir");
  spinetest::PlainLoader plain;
  // Without regions to look names up in, the plain loader takes the atlas's place.
  spine::SkeletonJson reader = atlas.getRegions().empty() ? spine::SkeletonJson(&plain) : spine::SkeletonJson(&atlas);
  auto skeletonData = reader.readSkeletonData(json.data(), json.size());
  if (!skeletonData) return 0;
  spine::Skeleton skeleton(*skeletonData);
  if (!skeletonData->getSkins().empty()) skeleton.setSkin(skeletonData->getSkins().back().get());
  spine::AnimationStateData stateData(skeletonData.get());
  spine::AnimationState state(&stateData);
  spine::Animation* previous = nullptr;
  for (const auto& animation : skeletonData->getAnimations()) {
    stateData.setMix(previous, animation.get(), 0.25f);
    state.setAnimation(0, animation.get(), previous == nullptr);
    // The steps add up to 0, 0.1, 0.5 and 2.5, so the first two fall inside the 0.25 mix and the
    // others after it.
    for (float step : {0.0f, 0.1f, 0.4f, 2.0f}) {
      state.update(step);
      skeleton.setToSetupPose();
      state.apply(skeleton);
      PlaceAttachments(skeleton);
    }
    previous = animation.get();
  }
  return 0;
}
