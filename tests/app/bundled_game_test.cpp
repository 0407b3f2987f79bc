#include "app/game_control.h"

#include "scene/characters/character.h"
#include "scene/interface.h"
#include "tests/app/game_fixture.h"

namespace {

class BundledGame : public GameLoadingFixture {};

// Both forms the build makes: the staged project file with its pictures, and the container.
TEST_F(BundledGame, LoadsInBothFormsAndDocksItsCommandsAtTheBottom) {
  for (const char* file : {"/demo/game/game.qed", "/app/demo.qel"}) {
    TGameControl game;
    TString path = FromUTF8(std::string(QUENVALINE_BINARY_DIR) + file), password, language;
    ASSERT_TRUE(game.PreloadGame(path, password, false)) << file << log.Bytes();
    ASSERT_TRUE(game.LoadGame(path, password, language, false)) << file << log.Bytes();
    ASSERT_NE(game.GetCurrentCharacter(), nullptr);
    EXPECT_EQ(std::string(game.GetCurrentCharacter()->GetName().CStr()), "Hero");
    EXPECT_EQ(game.GetCurrentCharacter()->GetPosition(), TPoint(640, 600));
    ASSERT_EQ(game.GetVisibleInterfaces().size(), 1u) << file;
    TGInterface& commands = *game.GetVisibleInterfaces()[0];
    EXPECT_EQ(commands.GetHeight(), 100) << file;  // its picture's
    game.UpdateInterfaces(false, nullptr);
    EXPECT_EQ(commands.GetPoint(fInterfacePosition), TPoint(0, 620)) << file;  // 720 - 100
  }
}

}  // namespace
