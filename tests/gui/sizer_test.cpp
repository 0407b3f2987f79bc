// Layout through the sizer base: what a container asks of its sizer, and the style parts it
// resolves on the way.
#include "assets/fonts/freetypefont.h"
#include "gui/sizer.h"
#include "tests/gui/gui_fixture.h"

#include <gtest/gtest.h>

namespace {

/// Stacks its children top to bottom; its minimum is the sum of their heights.
class StackSizer : public Sizer {
public:
  // Places the children in list order, each one starting where the one before ended and as wide as
  // the container less its side borders. With no border, a child 20 high puts the next one at y
  // 20.
  void Layout() override {
    ++layouts;
    float y = borderTop;
    for (Component* child : container->children) {
      child->bounds = {borderLeft, y, container->bounds.width - borderLeft - borderRight, child->baseMinSize.height};
      y += child->baseMinSize.height;
    }
  }
  // Width is a fixed 50; height starts with the two borders and grows with each child, so four
  // children of 40 with a border of 5 give 10 + 160 = 170.
  void CalcMinSize() override {
    ++minSizes;
    minSize = {50, borderTop + borderBottom};
    for (Component* child : container->children) minSize.height += child->baseMinSize.height;
  }
  bool HasVisibleEntries() override { return !container->children.empty(); }
  void DrawDebug() override {}
  void Add(Component* component, int32_t cell, int32_t flags) override {
    // Notes the cell and flags as the container passed them, then leaves the adding to the base.
    added.emplace_back(cell, flags);
    Sizer::Add(component, cell, flags);
  }
  int layouts = 0;
  int minSizes = 0;
  std::vector<std::pair<int32_t, int32_t>> added;
};

/// A widget with a style part that counts its resolutions.
template <class TBase>
class Styled : public TBase, public StyledObject {
public:
  // A background of -1 means the style has none, and the search for a text background goes on to
  // the parent.
  explicit Styled(const char* styleClass, int32_t background = -1) : TBase(styleClass), background_(background) {}
  void ApplyStyle() override { ++applied; }
  void ClearFaces() override { ++cleared; }
  int32_t GetResolvedBackground() const override { return background_; }
  int applied = 0;
  int cleared = 0;

private:
  int32_t background_;
};

using SizerTest = GuiTest;

TEST_F(SizerTest, ALayoutResolvesStylesPlacesTheChildrenAndTellsThem) {
  auto* box = new Styled<Container>("box");
  root->AppendChild(box);
  auto* sizer = new StackSizer;
  box->SetSizer(sizer);
  EXPECT_EQ(sizer->GetContainer(), box);
  auto* styled = new Styled<Component>("label");
  styled->baseMinSize = {0, 20};
  // The container passes this to its sizer as cell 0 with the flags 7. The probe below joins the
  // children without the sizer's Add, so added keeps one entry.
  box->Add(styled, 7);
  auto* plain = AddProbe<LeafProbe>(*box, "plain", {});
  plain->baseMinSize = {0, 30};
  EXPECT_EQ(sizer->added, (std::vector<std::pair<int32_t, int32_t>>{{0, 7}}));
  EXPECT_EQ(styled->GetParent(), box);
  // One resize gives one layout. The sizer's minimum is not asked for, because the box has no
  // scrollOwner.
  box->SetSize(200, 100);
  EXPECT_EQ(sizer->layouts, 1);
  EXPECT_EQ(sizer->minSizes, 0);
  EXPECT_EQ(box->applied, 1);
  EXPECT_EQ(styled->applied, 1);
  EXPECT_EQ(plain->bounds.y, 20.0f);
  EXPECT_EQ(plain->bounds.width, 200.0f);
  EXPECT_EQ(log, (EventLog{"plain 18"}));
  root->ResetStyle();
  EXPECT_EQ(box->cleared, 1);
  EXPECT_EQ(styled->cleared, 1);
}

TEST_F(SizerTest, AScrolledContainerGrowsToItsSizersMinimum) {
  auto* box = new Container("box");
  root->AppendChild(box);
  auto* sizer = new StackSizer;
  sizer->SetBorder(5);
  box->SetSizer(sizer);
  for (int i = 0; i < 4; ++i) {
    auto* child = new Component("label");
    child->baseMinSize = {0, 40};
    box->Add(child, 0);
  }
  // With a scroll owner set, SetSize asks the sizer for its minimum; 170 is above the height of
  // 100 and wins.
  box->scrollOwner = root.get();
  box->SetSize(300, 100);
  EXPECT_EQ(sizer->minSizes, 1);
  EXPECT_EQ(box->GetMinSize().height, 170.0f);
  EXPECT_EQ(box->GetSize().height, 170.0f);
  EXPECT_EQ(box->GetSize().width, 300.0f) << "a minimum below the size leaves it";
  // A minimum given by hand stands.
  box->SetMinSize(kSizeNotSet, 60);
  box->CalcMinSize();
  // Still 1: with a height set by hand, CalcMinSize does not ask the sizer again.
  EXPECT_EQ(sizer->minSizes, 1);
  EXPECT_EQ(box->GetMinSize().height, 60.0f);
}

TEST_F(SizerTest, TheBaseKeepsItsValuesAsGiven) {
  // At scale 2 the values below would come back changed if the base scaled them.
  SetUiScale(2.0f);
  StackSizer sizer;
  EXPECT_EQ(sizer.GetMinSize().width, kSizeNotSet);
  sizer.SetMinSize({30, 40});
  EXPECT_EQ(sizer.GetMinSize().width, 30.0f);
  EXPECT_EQ(sizer.GetMinSize().height, 40.0f);
  sizer.SetBorder(1, 2, 3, 4);
  // Each border has its own decimal digit, 1 + 20 + 300 + 4000, so two swapped sides would change
  // the sum.
  EXPECT_EQ(sizer.borderLeft + sizer.borderTop * 10 + sizer.borderRight * 100 + sizer.borderBottom * 1000, 4321.0f);
  Component component("label");
  EXPECT_EQ(sizer.GetNextComponent(&component), nullptr);
  EXPECT_EQ(sizer.GetComponentAfter(&sizer), nullptr);
  // Without a container there is nowhere to put it.
  sizer.Add(&component, -1, 0);
  EXPECT_EQ(component.GetParent(), nullptr);
}

TEST_F(SizerTest, TheTextBackgroundComesFromTheNearestStyleThatHasOne) {
  auto* coloured = new Styled<Container>("dialog", 0x123456);
  root->AppendChild(coloured);
  Container* level = coloured;
  for (int i = 0; i < 4; ++i) {
    auto* next = new Styled<Container>("box");
    level->AppendChild(next);
    level = next;
  }
  auto* label = new Styled<Component>("label");
  level->AppendChild(label);
  TFreetypeFont font;
  // 7 is a marker that remains if no colour is found.
  font.backgroundColour = 7;
  // The label, four boxes and the dialog make six, so the dialog is just within reach.
  ApplyTextBackground(label, font);
  EXPECT_EQ(font.backgroundColour, 0x123456u);
  // Six components at most: one level more and the colour is out of reach.
  auto* deeper = new Styled<Component>("label");
  auto* extra = new Container("box");
  level->AppendChild(extra);
  // Now deeper, extra and the four boxes use up the six. Extra has no style part but still counts
  // as a step.
  extra->AppendChild(deeper);
  font.backgroundColour = 7;
  ApplyTextBackground(deeper, font);
  EXPECT_EQ(font.backgroundColour, 7u);
}

}  // namespace
