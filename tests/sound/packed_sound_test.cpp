// Sounds stored in the packed container, plain and enciphered, decode as their loose files do.
#include <gtest/gtest.h>

#include "base/membuffer.h"
#include "files/composedfile.h"
#include "files/filestream.h"
#include "files/gamefiles.h"
#include "files/memberpath.h"
#include "files/storedform.h"
#include "tests/sound/sound_fixture.h"

namespace {

using soundtest::MakeFixture;
using testsupport::TempDir;

const TString kPassword = L"GAMEPASSWORD";

// The opened containers are state shared by the whole process, so each test closes them in
// TearDown. GoogleTest runs that even after a failed ASSERT, and before dir_ is destroyed.
class PackedSounds : public testing::Test {
protected:
  void TearDown() override { CloseComposedFiles(); }

  // Gives an empty string when the member can't be opened or read, which leaves it to the caller's
  // checks of the decoded source to fail.
  std::string ReadMember(const TString& memberPath) {
    TFile stream;
    TMemoryBuffer data;
    if (!OpenFileStream(stream, memberPath) || !ReadMemberData(stream, data)) return {};
    return std::string(reinterpret_cast<const char*>(data.GetData()), data.GetDataLen());
  }

  TempDir dir_;
};

TEST_F(PackedSounds, MembersDecodeLikeLooseFiles) {
  struct Case {
    const char* file;
    const char* make;
  };
  const Case files[] = {
      {"step.wav", "sox -n -r 22050 -c 1 -b 16 {out} synth 0.4 sine 300"},
      {"hall.ogg", "ffmpeg -v error -f lavfi -i sine=duration=0.6 -c:a libvorbis {out}"},
      {"talk.opus", "ffmpeg -v error -f lavfi -i sine=duration=0.6 -c:a libopus {out}"},
      {"door.mp3", "ffmpeg -v error -f lavfi -i sine=duration=0.6 {out}"},
  };
  // Zero stores the bytes plain. Each of the four files is added once in each of the four forms,
  // which makes 16 members to compare.
  const uint64_t storedForms[] = {0, kMemberEnciphered, kMemberHeadEnciphered, kMemberCompressed | kMemberEnciphered};
  MakeFixture(dir_, "game.qed", "echo '<game/>' > {out}");
  TComposedFile game;
  game.ResetForWriting(-1, kComposedMain, true);
  TString gameMember;
  ASSERT_TRUE(game.AddFile(FromUTF8(dir_.File("game.qed")), &gameMember, nullptr, 0));
  ASSERT_TRUE(game.Write(FromUTF8(dir_.File("game.qel")), kPassword, nullptr));

  TComposedFile scenes;
  scenes.ResetForWriting(-1, kComposedScenes, true);
  std::vector<std::pair<std::string, TString>> members;  // loose bytes, member path
  for (const Case& c : files) {
    std::string loose = MakeFixture(dir_, c.file, c.make);
    for (uint64_t flags : storedForms) {
      TString memberPath;
      // AddFile reports the path under which this copy can be read back, so the same loose file
      // yields four different member paths.
      ASSERT_TRUE(scenes.AddFile(FromUTF8(dir_.File(c.file)), &memberPath, nullptr, flags | kMemberSizeAtWrite));
      members.emplace_back(loose, memberPath);
    }
  }
  ASSERT_TRUE(scenes.Write(FromUTF8(dir_.File("scenes.qs")), kPassword, nullptr));
  // Both containers were written with this password, and the same one must open them.
  ASSERT_TRUE(OpenPackedGame(FromUTF8(dir_.File("game.qel")), kPassword));
  TGameComposedFiles containers;
  containers.scenes = {1, FromUTF8(dir_.File("scenes.qs"))};
  OpenComposedFiles(containers, kPassword);

  for (const auto& [loose, memberPath] : members) {
    SCOPED_TRACE(ToUTF8(memberPath));
    std::string packed = ReadMember(memberPath);
    auto fromLoose = soundtest::OpenSource(loose);
    auto fromPacked = soundtest::OpenSource(packed);
    ASSERT_NE(fromPacked, nullptr);
    EXPECT_EQ(fromPacked->Describe(), fromLoose->Describe());
    std::string samples = soundtest::ReadWhole(*fromPacked);
    // The WAV alone holds 22050 * 0.4 = 8820 samples of 16 bits, 17640 bytes. The floor keeps two
    // empty decodings from passing as equal.
    EXPECT_GT(samples.size(), 10000u);
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print both blocks of binary samples.
    EXPECT_TRUE(samples == soundtest::ReadWhole(*fromLoose));
  }
}

}  // namespace
