// A skeleton packed by the game's packer with its pictures and atlas: the store reads it and
// every picture opens from the container, with no loose file left.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/pictures/pictureio.h"
#include "assets/skeleton/bones_store.h"
#include "assets/skeleton/bones_system_spine.h"
#include "base/membuffer.h"
#include "files/composedfile.h"
#include "files/containerpasswords.h"
#include "files/gamefiles.h"
#include "platform/spine/atlas.h"
#include "platform/spine/skeleton.h"
#include "tests/assets/skeleton/hero_files.h"

namespace skeletontest {
namespace {

std::string Text(const TMemoryFile& file) {
  return std::string(reinterpret_cast<const char*>(file.GetData()), static_cast<size_t>(file.GetSize()));
}

class PackedSkeleton : public ::testing::Test {
protected:
  ~PackedSkeleton() override {
    store.Clear();
    CloseComposedFiles();
    // Back to a loose game for the tests that follow in this process.
    if (files) OpenPackedGame(FromUTF8(files->File("game.qed")), TString());
  }

  /// Packs the folder's game with the player's packer; the member path the project gives the
  /// skeleton.
  std::string Pack(const std::vector<std::string>& members) {
    std::string command = "cd " + testsupport::ShellQuote(files->dir.Path().string()) + " && " +
                          testsupport::ShellQuote(QUENVALINE_PACK) + " game.qel game.qed";
    for (const std::string& member : members) command += " " + member;
    const auto packed = testsupport::RunCommand(command + " 2>&1");
    EXPECT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_TRUE(OpenPackedGame(FromUTF8(files->File("game.qel")), ContainerPasswords().gameData));
    TComposedFile& game = GetMainComposedFile();
    TMemoryFile project;
    EXPECT_TRUE(game.LoadMember(project, TString(), game.GetCount() - 1));
    const std::string text = Text(project);
    const size_t start = text.find("hero.json");
    return start == std::string::npos ? std::string() : text.substr(start, text.find('"', start) - start);
  }

  /// The paths of the skeleton's pictures (its atlas pages, or else its attachments') and
  /// whether each opens as a PNG.
  static std::vector<std::pair<std::string, bool>> Pictures(const BonesSystem_Spine& system) {
    std::vector<const void*> objects;
    if (const auto& atlas = system.files.front().atlas) {
      for (const auto& page : atlas->getPages()) objects.push_back(page->getRendererObject());
    } else {
      for (const auto& slot : system.currentSkeleton->getSlots())
        if (slot->getAttachment()) objects.push_back(slot->getAttachment()->getRendererObject());
    }
    std::vector<std::pair<std::string, bool>> pictures;
    for (const void* object : objects) {
      const TString path = static_cast<const SpineRendererObject*>(object)->picture->GetPathString();
      TMemoryFile bytes;
      pictures.emplace_back(ToUTF8(path), OpenFileData(bytes, path) && Text(bytes).substr(1, 3) == "PNG");
    }
    return pictures;
  }

  BonesSystemStore& store = BonesSystemStore::Instance();
  std::unique_ptr<THeroFiles> files;
};

struct TPackedCase {
  const char* name;
  THeroFiles::TPictures pictures;
  std::vector<std::string> members;  // in the order the packer is given them
  size_t pictureCount;
};

TEST_F(PackedSkeleton, ItsAtlasAndPicturesComeFromTheContainer) {
  const TPackedCase cases[] = {
      {"a picture per attachment", THeroFiles::kLoosePictures, {"body.png", "hero.json", "cape.png"}, 2},
      {"an atlas page", THeroFiles::kAtlasPage, {"hero.json", "hero.atlas", "hero.png"}, 1},
  };
  for (const TPackedCase& c : cases) {
    SCOPED_TRACE(c.name);
    store.Clear();
    files = std::make_unique<THeroFiles>(c.pictures);
    files->Write("game.qed", "<game><model path=\"hero.json\"/></game>");
    const std::string member = Pack(c.members);
    ASSERT_NE(member, "hero.json") << "the project names the skeleton by its member path";
    for (const std::string& loose : c.members) std::filesystem::remove(files->File(loose));

    auto* system = dynamic_cast<BonesSystem_Spine*>(store.LoadByPath(FromUTF8(member)));
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->currentSkeleton, nullptr);
    EXPECT_EQ(system->files.front().atlas != nullptr, c.pictures == THeroFiles::kAtlasPage);
    const auto pictures = Pictures(*system);
    EXPECT_EQ(pictures.size(), c.pictureCount);
    for (const auto& [path, opens] : pictures) EXPECT_TRUE(opens) << path << " does not open from the game";
    EXPECT_EQ(system->PlayByName("walk", true), 0) << "the skeleton itself is whole";
  }
}

}  // namespace
}  // namespace skeletontest
