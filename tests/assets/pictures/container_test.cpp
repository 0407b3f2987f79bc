// Pictures packed in a game's containers, with their protected headers, load like loose files.
#include <gtest/gtest.h>

#include "files/composedfile.h"
#include "files/filestream.h"
#include "files/gamefiles.h"
#include "tests/assets/pictures/picturefixture.h"

namespace picturetest {
namespace {

const TString kPassword = L"GAMEPASSWORD";

class PackedPictureTest : public PictureFixture {
protected:
  void TearDown() override { CloseComposedFiles(); }
};

TEST_F(PackedPictureTest, ProtectedHeadersDecodeLikeTheLooseFiles) {
  Make("convert -size 37x23 gradient:red-blue -alpha set -channel A -fx '(i+j)/(w+h)' +channel "
       "png32:hall.png");
  Make("cwebp -quiet -lossless hall.png -o cave.webp");
  Make("cwebp -quiet hall.png -o roof.webp");
  Make("convert hall.png -alpha off -colors 30 door.gif");
  testsupport::WriteFileBytes(File("game.qed"), "<game/>");
  TComposedFile game;
  game.ResetForWriting(-1, kComposedMain, true);
  TString gameMember;
  ASSERT_TRUE(game.AddFile(FromUTF8(File("game.qed")), &gameMember, nullptr, 0));
  ASSERT_TRUE(game.Write(FromUTF8(File("game.qel")), kPassword, nullptr));
  ASSERT_TRUE(OpenPackedGame(FromUTF8(File("game.qel")), kPassword));

  struct Member {
    const char* name;
    uint64_t flags;
    TString path;
  };
  std::vector<Member> members = {{"hall.png", kMemberPngHeader, {}},
                                 {"cave.webp", kMemberPngHeader, {}},
                                 {"roof.webp", kMemberPngHeader, {}},
                                 {"door.gif", 0, {}}};
  TComposedFile scenes;
  scenes.ResetForWriting(-1, kComposedScenes, true);
  for (Member& member : members)
    ASSERT_TRUE(scenes.AddFile(FromUTF8(File(member.name)), &member.path, nullptr, member.flags));
  ASSERT_TRUE(scenes.Write(FromUTF8(File("scenes.qs")), kPassword, nullptr));
  TGameComposedFiles files;
  files.scenes = {1, FromUTF8(File("scenes.qs"))};
  OpenComposedFiles(files, kPassword);

  for (const Member& member : members) {
    // The stored header really is enciphered, or this test would prove nothing.
    if (member.flags) {
      TFile stream;
      ASSERT_TRUE(OpenFileStream(stream, member.path));
      std::string head(24, '\0');
      ASSERT_EQ(stream.Read(head.data(), 24), 24);
      EXPECT_NE(head.substr(16), testsupport::ReadFileBytes(File(member.name)).substr(16, 8));
    }
    TDecoded loose = Decode(File(member.name));
    TDecoded packed = Decode(ToUTF8(member.path));
    ASSERT_TRUE(loose.ok && packed.ok) << member.name;
    EXPECT_EQ(packed.width, loose.width);
    EXPECT_EQ(packed.rgba, loose.rgba) << member.name;
  }
}

}  // namespace
}  // namespace picturetest
