// Playing a loaded skeleton: ids and their times, durations and names, mixing, bounds against
// the numpy model, and what bad files and names give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/skeleton/bones_system_spine.h"
#include "base/log.h"
#include "platform/spine/skeleton.h"
#include "tests/assets/skeleton/hero_files.h"
#include "tests/platform/spine/spine_fixture.h"
#include "tests/support/log_capture.h"

namespace skeletontest {
namespace {

class BonesPlay : public ::testing::Test {
protected:
  BonesPlay() {
    SetLogLevel(kLogError);
    other = files.Write("other.json", testsupport::ReadFileBytes(FixturePath("other.json")));
  }
  ~BonesPlay() override { SetLogLevel(kLogMax); }

  /// The system over these files of the folder (full paths as given).
  void Load(const std::vector<std::string>& paths) {
    std::vector<TString> names;
    for (const std::string& path : paths) names.push_back(FromUTF8(path));
    system.Load(names);
  }
  // Reads the file's one skeleton, not a play id: ids of the same file share it, so this shows
  // whichever posed it last.
  float ArmRotation(size_t file = 0) { return system.files[file].skeleton->findBone("arm")->rotation; }
  bool Logged(const std::string& text) const {
    const std::vector<std::string> lines = log.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  THeroFiles files;
  std::string other;
  testsupport::TLogCapture log;
  // Declared last, so it is destroyed first, while log and the folder in files still exist.
  BonesSystem_Spine system;
};

// Ids 0 and 1 are in play when 0 is released; the next Play takes 0 again with its time back from
// 0.3 to 0, and the one after gets 2. Releasing -1 or 9, which were never given out, changes
// nothing.
TEST_F(BonesPlay, ReleasedIdsComeBackAtTimeZero) {
  Load({files.Skeleton()});
  const int32_t walk = system.PlayByName("walk", true);
  const int32_t blink = system.Play(files.Skeleton(), "blink", false);
  EXPECT_EQ(walk, 0);
  EXPECT_EQ(blink, 1);
  system.SetTime(walk, true, 0.3f);
  EXPECT_FLOAT_EQ(system.GetTime(walk), 0.3f);
  system.ReleaseAnimation(walk);
  system.ReleaseAnimation(-1);
  system.ReleaseAnimation(9);
  // The suffix after the file name does not keep the path from matching the loaded file.
  EXPECT_EQ(system.Play(files.Skeleton() + "#o#000#00002#", "walk", true), walk);
  EXPECT_EQ(system.GetTime(walk), 0.0f);
  EXPECT_EQ(system.GetTime(9), 0.0f);
  EXPECT_EQ(system.PlayByName("walk", true), 2) << "no id free";
}

// From a setup angle of -60, walk turns the arm by 22.5 degrees at 0.25 s and by 45 at 0.5 s, so
// the angle tells which time is applied. Times are kept per id but the pose lives in the shared
// skeleton, which is why switching ids must start over from the setup pose.
TEST_F(BonesPlay, SettingAnotherIdsTimeStartsFromTheSetupPose) {
  Load({files.Skeleton()});
  const int32_t walk = system.PlayByName("walk", true);
  const int32_t blink = system.PlayByName("blink", false);
  system.SetTime(walk, false, 0.25f);
  system.SetTime(walk, false, 0.5f);
  EXPECT_NEAR(ArmRotation(), -60 + 45, 1e-4) << "advanced by the difference to 0.5 s";
  system.SetTime(blink, false, 0.001f);
  EXPECT_NEAR(ArmRotation(), -60, 1e-4) << "blink keys no arm: the setup pose shows";
  // Walk's own time is still 0.5 s, so the difference is zero; the pose must be applied all the
  // same, or the arm would stay at -60.
  system.SetTime(walk, false, 0.5f);
  EXPECT_NEAR(ArmRotation(), -60 + 45, 1e-4) << "back from the setup pose, with no time to add";
  const int32_t again = system.PlayByName("walk", true);
  system.AdvanceTime(again, 0.25f);
  EXPECT_NEAR(ArmRotation(), -60 + 22.5, 1e-4) << "a new id starts at its time from the setup pose";
  system.AdvanceTime(again, 0.5f);
  EXPECT_NEAR(ArmRotation(), -60 + 45, 1e-4);
}

TEST_F(BonesPlay, DurationsAndNames) {
  Load({files.Skeleton(), other});
  const int32_t walk = system.PlayByName("walk", true);
  const int32_t blink = system.PlayByName("blink", true);
  // Walk lasts 1.0 s but is expected to play for 0.998 s, 0.002 s less; blink and the unknown id
  // -1 both give 0.001 s rather than zero.
  EXPECT_FLOAT_EQ(system.GetPlayDuration(walk), 0.998f);
  EXPECT_FLOAT_EQ(system.GetPlayDuration(blink), 0.001f);
  EXPECT_FLOAT_EQ(system.GetPlayDuration(-1), 0.001f);
  EXPECT_FLOAT_EQ(system.GetAnimationDuration(0), 1.0f);
  EXPECT_FLOAT_EQ(system.GetAnimationDuration(5), 0.0f);
  EXPECT_EQ(system.GetAnimationNames(1), std::vector<std::string>{"jump"});
  EXPECT_TRUE(system.GetAnimationNames(2).empty());
  using Entry = std::pair<int32_t, std::string>;
  // The second file's numbers start at 1000: walk and blink of file 0 are 0 and 1, jump of file 1
  // is 1000.
  EXPECT_EQ(system.GetAllAnimations(), (std::vector<Entry>{{0, "walk"}, {1, "blink"}, {1000, "jump"}}));
}

TEST_F(BonesPlay, MixingInAnotherFilesAnimationChangesNothing) {
  // The same bytes under another name load as a separate skeleton, so the refusal depends on the
  // file, not on whether the bones match.
  const std::string twin = files.Write("twin.json", testsupport::ReadFileBytes(FixturePath("hero.json")));
  Load({files.Skeleton(), twin});
  const int32_t walk = system.Play(files.Skeleton(), "walk", true);
  const int32_t twinWalk = system.Play(twin, "walk", true);
  const int32_t blink = system.Play(files.Skeleton(), "blink", false);
  system.SetTime(walk, true, 0.5f);
  system.MixTime(twinWalk, 0.25f);
  EXPECT_TRUE(Logged("Cannot mix in spine animation because it's not the same skeleton"));
  EXPECT_NEAR(ArmRotation(0), -15, 1e-4);
  EXPECT_NEAR(ArmRotation(1), -60, 1e-4);
  EXPECT_EQ(system.GetTime(twinWalk), 0.0f);
  // The same skeleton's animation poses on top of the last SetTime.
  system.MixTime(blink, 0.002f);
  // Blink keys no arm, so walk's -60 + 45 = -15 survives the mix, where SetTime would have gone
  // back to the setup pose.
  EXPECT_NEAR(ArmRotation(0), -15, 1e-4);
  EXPECT_NEAR(system.files[0].skeleton->findBone("body")->rotation, 100, 1e-3);
  system.MixTime(-1, 1);
  system.MixTime(99, 1);
}

TEST_F(BonesPlay, BoundsCoverTheRegionCornersAndMeshVertices) {
  Load({files.Skeleton()});
  const int32_t walk = system.PlayByName("walk", true);
  system.SetTime(walk, true, 0);
  system.SetPosition(walk, 48, 88);
  const spinetest::Pose model =
      spinetest::ModelPoses("../../../assets/skeleton/fixtures/hero.json", {"ydown:48:88"}).at(0);
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (const auto& [slot, values] : model.vertices)
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
      // Each coordinate is cut to a whole number before it is compared, so the expected width and
      // height are differences of whole numbers.
      left = std::min(left, int32_t(values[i])), right = std::max(right, int32_t(values[i]));
      top = std::min(top, int32_t(values[i + 1])), bottom = std::max(bottom, int32_t(values[i + 1]));
    }
  EXPECT_EQ(system.GetBounds(walk), TRect(left, top, right - left, bottom - top));
  EXPECT_EQ(system.GetBounds(-1), TRect(0, 0, 0, 0));
  // Without the cape only the body's corners count.
  system.SetAttachment("nowhere", "");
  system.SetAttachment("capeSlot", "");
  // The body's 32x32 picture spans x 32 to 64 and y 48 to 80, given as left, top, width and
  // height.
  EXPECT_EQ(system.GetBounds(walk), TRect(24 + 8, 88 - 40, 32, 32));
  system.SetAttachment("capeSlot", "cape");
  EXPECT_EQ(system.GetBounds(walk), TRect(left, top, right - left, bottom - top));
}

TEST_F(BonesPlay, BadFilesAndNamesGiveNoAnimation) {
  const std::string missing = files.File("missing.json");
  const std::string broken = files.Write("broken.json", "{\"skeleton\": {}, \"bones\": [");
  const std::string notSkeleton = files.Write("bones.json", R"({"skeleton": {}, "bones": [{"name": "a", "parent": "b"}]})");
  Load({files.Skeleton(), missing, broken, notSkeleton, other});
  EXPECT_TRUE(Logged("spine: missing file " + missing));
  EXPECT_TRUE(Logged("Error: Invalid JSON"));
  EXPECT_TRUE(Logged("Error: "));
  // Later files keep their own places.
  EXPECT_EQ(system.GetAnimationNames(4), std::vector<std::string>{"jump"});
  EXPECT_EQ(system.PlayByName("jump", true), -1) << "the first file has no jump";
  const int32_t jump = system.Play(other, "jump", true);
  ASSERT_GE(jump, 0);
  system.SetTime(jump, true, 0.2f);
  EXPECT_NEAR(system.files[4].skeleton->findBone("tail")->rotation, 25, 1e-4);
  // A file that failed to load is refused with the same message as one never listed, quoting the
  // path as passed, suffix included. The texts all differ because Logged would also find a line
  // left by an earlier row.
  const struct {
    std::string file, animation, message;
  } refusals[] = {
      {missing, "walk", "File " + missing + " is not in container"},
      {broken, "walk", "File " + broken + " is not in container"},
      {"nowhere.json#s#000#00001#", "walk", "File nowhere.json#s#000#00001# is not in container"},
      {other, "walk", "Animation walk is not in spine file"},
      {files.Skeleton(), "", "Animation  is not in spine file"},
  };
  for (const auto& refusal : refusals) {
    EXPECT_EQ(system.Play(refusal.file, refusal.animation, true), -1) << refusal.message;
    EXPECT_TRUE(Logged(refusal.message)) << refusal.message;
  }
  // With its only file missing the system has no skeleton to play, and each call must still give
  // its empty answer or do nothing.
  BonesSystem_Spine empty;
  empty.Load({FromUTF8(missing)});
  EXPECT_EQ(empty.PlayByName("walk", true), -1);
  EXPECT_TRUE(empty.GetAllAnimations().empty());
  EXPECT_EQ(empty.GetBounds(0), TRect(0, 0, 0, 0));
  empty.SetTime(0, true, 1);
  empty.SetSkin("default");
}

}  // namespace
}  // namespace skeletontest
