// The component whose behaviour its owner supplies, and the Animations and Textures pages that
// draw through it: swallowed clicks, the destroy callback first and when the page goes, the
// running animations and atlas pages listed, and the selection lowered as animations end.
#include "tests/devtools/console/window/console_window_fixture.h"

#include "actions/animation/running_animations.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/sprite.h"
#include "devtools/console/window/overrideable_component.h"
#include "graphics/atlas.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"

#include <string>
#include <vector>

namespace {

TEST(OverrideableComponentTest, EventsAreSwallowedAndDestroyRunsBeforeThePartsGo) {
  bool destroyed = false;
  {
    Container parent("");
    auto* preview = new OverrideableComponent;
    parent.AppendChild(preview);
    std::vector<int32_t> heard;
    bool handlerRan = false;
    preview->AddHandler(-1, [&handlerRan](Event*) { return handlerRan = true; });
    Event click(kEventLeftDown, nullptr);
    EXPECT_TRUE(preview->HandleEvent(&click));
    preview->eventOverride = [&heard](Event* event) { heard.push_back(event->type); };
    EXPECT_TRUE(preview->HandleEvent(&click));
    EXPECT_FALSE(handlerRan);
    EXPECT_EQ(heard, (std::vector<int32_t>{kEventLeftDown}));
    int draws = 0;
    preview->drawOverride = [&draws] { ++draws; };
    preview->Draw();
    EXPECT_EQ(draws, 1);
    preview->destroyOverride = [preview, &destroyed] {
      // Nothing of the component has gone yet.
      EXPECT_TRUE(preview->drawOverride && preview->eventOverride);
      destroyed = true;
    };
  }
  EXPECT_TRUE(destroyed);
}

class PreviewPagesTest : public ConsoleWindowTest {
protected:
  void SetUp() override {
    ConsoleWindowTest::SetUp();
    game.NewGame();
    host.animations = &animations;
    Open();
    Tab();
    DrawFrame();
  }
  void TearDown() override {
    animations.DeleteAllAnimations();
    ConsoleWindowTest::TearDown();
  }
  Container* Page() { return static_cast<Container*>(window->GetPageHost()->GetShown()); }
  ListBox* List() { return static_cast<ListBox*>(static_cast<ScrollPane*>(Page()->GetChildren().at(0))->GetChild()); }
  std::vector<std::string>& Rows() { return static_cast<StringVecDataProvider*>(List()->GetProvider())->items; }
  OverrideableComponent* Preview() { return static_cast<OverrideableComponent*>(Page()->GetChildren().at(1)); }
  Label* Description() { return static_cast<Label*>(Page()->GetChildren().at(2)); }
  void Select(int64_t row) {
    List()->Select(row);
    List()->GetProvider()->SelectionChanged(List()->GetSelectionList());
  }
  TGAnimation* Start(const char* name) {
    TQelObjRef data = game.CreateObject(eAnimations, TQelObjRef(), -1, false);
    data.SetName(name);
    std::vector<TSprite> sprites(2);
    for (TSprite& sprite : sprites) sprite.GetPath().Assign("missing.png");
    data.SetSpriteList(fAnimationSprites, sprites, smAlways);
    // Listed as the running list holds them; the game control that would start them is not
    // needed to show them.
    auto* animation = new THAnimation(animations, game.CreateActiveObject(eActiveAnimations, data), data);
    animations.GetActiveAnimations().push_back(animation);
    return animation;
  }

  TQuenvalineGame game;
  TRunningAnimations animations;
};

TEST_F(PreviewPagesTest, TheSelectionFollowsEndingAnimationsDownToInvalid) {
  window->ShowAnimationsPage();
  DrawFrame();
  // Nothing selected yet, and nothing runs.
  EXPECT_EQ(Description()->GetText(), "Invalid Animation\n");
  ASSERT_TRUE(Start("first") && Start("second") && Start("third"));
  DrawFrame();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"first", "second", "third"}));
  Select(2);
  DrawFrame();
  EXPECT_NE(Description()->GetText().find("\"third\""), std::string::npos) << Description()->GetText();
  const std::string& text = Description()->GetText();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  animations.RemoveActiveAnimation(0, animations.GetActiveAnimations().front()->GetDataObject());
  DrawFrame();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"second", "third"}));
  EXPECT_NE(Description()->GetText().find("\"third\""), std::string::npos) << Description()->GetText();
  animations.DeleteAllAnimations();
  DrawFrame();
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Description()->GetText(), "Invalid Animation\n");
}

TEST_F(PreviewPagesTest, TheTexturesListReadsThePageNumbersAndAPageWithoutTextureKeepsTheLabel) {
  // The window's own pages (its font's) step aside while the list is read.
  std::vector<std::unique_ptr<TAtlasPage>> own = std::move(gAtlas.pages);
  gAtlas.pages.clear();
  for (int i = 0; i < 3; ++i) gAtlas.pages.push_back(std::make_unique<TAtlasPage>(64, 64));
  window->ShowTexturesPage();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"0", "1", "2"}));
  gAtlas.pages.pop_back();
  window->pageUpdate();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"0", "1"}));
  gAtlas.pages = std::move(own);
  const size_t count = gAtlas.pages.size();
  gAtlas.pages.push_back(std::make_unique<TAtlasPage>(64, 64));
  DrawFrame();
  ASSERT_EQ(Rows().size(), count + 1);
  EXPECT_EQ(Rows().back(), std::to_string(count));
  // A page without a texture draws nothing and leaves the label as it was.
  Select(static_cast<int64_t>(count));
  DrawFrame();
  EXPECT_EQ(Description()->GetText(), "\n");
  gAtlas.pages.pop_back();
}

TEST_F(PreviewPagesTest, AClickOnAPreviewIsSwallowedAndLeavingThePageRunsItsDestroyFirst) {
  for (auto show : {&TConsoleGUI::ShowAnimationsPage, &TConsoleGUI::ShowTexturesPage}) {
    (window.get()->*show)();
    DrawFrame();
    OverrideableComponent* preview = Preview();
    bool destroyed = false;
    preview->destroyOverride = [old = preview->destroyOverride, &destroyed] {
      old();
      destroyed = true;
    };
    int x = 5, y = 5;
    preview->LocalToGlobal(&x, &y);
    ASSERT_EQ(window->GetRoot()->GetComponentAt(static_cast<float>(x), static_cast<float>(y)), preview);
    EXPECT_TRUE(Mouse(SDL_MOUSEMOTION, x, y));
    EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
    EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONUP, x, y));
    window->ShowLogPage();
    EXPECT_FALSE(destroyed);
    // The old page goes before the next input event is handled.
    Mouse(SDL_MOUSEMOTION, 1, 1);
    EXPECT_TRUE(destroyed);
  }
}

}  // namespace
