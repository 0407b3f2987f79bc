// Skinned widgets against a widget double: faces and text colours per state, variants, glyph
// faces, shared fonts, and widgets outside the tree.
#include "tests/gui/skin_fixture.h"

#include "assets/fonts/freetypefont.h"
#include "gui/base_container.h"
#include "gui/css_face.h"
#include "gui/css_skinned_object.h"
#include "gui/gui_state.h"

#include <gtest/gtest.h>

namespace {

/// The least a visible widget is: a component with the style part.
class Widget : public Component, public CssSkinnedObject {
public:
  explicit Widget(const char* styleClass) : Component(styleClass) {}
};

// Sheet colours are written red first, while the tests compare packed values with red in the
// lowest byte: `#ffff00` is expected back as 0x00ffff and `#0000ff` as 0xff0000. Greys such as
// `#101010` read the same either way, so they cannot reveal a swapped byte order.
const char* const kSheet =
    "button { color: #ffffff; background-color: #101010; padding: 3px; line-height: 5; }\n"
    "button:hover { color: #ffff00; background-color: #202020; }\n"
    "button:down { background-color: #303030; }\n"
    "primary { background-color: #0000ff; }\n"
    "gradbox { background: linear-gradient(#000000, #ffffff); }\n"
    "plain { padding-left: 1px; }\n"
    "label { font-size: 14px; }\n"
    "fontbox { font-family: x.ttf; font-size: 10px; }\n";

class SkinnedObjectTest : public SkinTest {
protected:
  void SetUp() override {
    SkinTest::SetUp();
    Write("skin.css", kSheet);
    // The scale of 2 shows up in the expected numbers: 3px of padding becomes 6 and a 14px font
    // becomes 28.
    LoadSkin(2.0f);
    root_ = std::make_unique<BaseContainer>();
    root_->bounds = {0, 0, 400, 300};
  }
  void TearDown() override {
    // The widgets are destroyed and the pending deletes emptied before the base fixture is torn
    // down, so no widget of a test outlives it.
    root_.reset();
    PendingDeletes().clear();
    SkinTest::TearDown();
  }
  /// A widget in the tree, laid out.
  Widget& Add(const char* styleClass, const char* variant = "") {
    // The root takes ownership of the widget, so the reference returned is valid only until
    // TearDown. Variant and parent are both in place before Layout, because a widget laid out
    // outside the tree gets no faces.
    auto* widget = new Widget(styleClass);
    widget->SetStyleId(variant);
    root_->AppendChild(widget);
    widget->Layout();
    return *widget;
  }
  /// The text background colour that drawing the state's face leaves.
  static uint32_t Backdrop(Widget& widget, bool enabled, bool hover, bool down) {
    widget.DrawFace(enabled, hover, down, {0, 0, 50, 20});
    return widget.textBackgroundColor;
  }

  std::unique_ptr<BaseContainer> root_;
};

TEST_F(SkinnedObjectTest, FacesAndTextColoursFollowTheState) {
  Widget& button = Add("button");
  struct Case {
    bool enabled, hover, down;
    uint32_t backdrop, text;
  };
  // `button:down` sets a background but no text colour, so the two come from different rules:
  // pressed without hover gives backdrop 0x303030 with the base rule's white text. In the disabled
  // row hover is true and yet has no effect on either colour.
  const Case cases[] = {
      {true, false, false, 0x101010, 0xffffff},
      {true, true, false, 0x202020, 0x00ffff},
      // Pressed while hovered: the down face, but the hover text colour.
      {true, true, true, 0x303030, 0x00ffff},
      {true, false, true, 0x303030, 0xffffff},
      // The rule without a state applies to the disabled state too.
      {false, true, false, 0x101010, 0xffffff},
  };
  for (const Case& c : cases) {
    // The three digits printed on failure identify the row: 110 means enabled and hovered but not
    // pressed.
    EXPECT_EQ(Backdrop(button, c.enabled, c.hover, c.down), c.backdrop) << c.enabled << c.hover << c.down;
    EXPECT_EQ(button.GetTextColor(c.enabled, c.hover, c.down), c.text) << c.enabled << c.hover << c.down;
  }
  EXPECT_EQ(button.paddingLeft, 6.0f) << "scaled by 2 at load";
  EXPECT_EQ(button.paddingBottom, 6.0f);
  EXPECT_EQ(button.lineHeight, 5) << "line height stays unscaled";
  // The description spells the property with an underscore, unlike the sheet. The whole text is
  // printed if the entry is not found.
  EXPECT_NE(button.DescribeStyle().find("background_color: #101010;"), std::string::npos) << button.DescribeStyle();
}

// `primary` has a single rule without a state, yet it replaces the backdrop only when the button
// is enabled and neither hovered nor pressed. The disabled state falls back to the 0x101010 of
// `button`, not to the blue of the variant.
TEST_F(SkinnedObjectTest, AVariantShowsOnlyInTheNormalState) {
  Widget& button = Add("button", "primary");
  EXPECT_EQ(Backdrop(button, true, false, false), 0xff0000u);
  EXPECT_EQ(Backdrop(button, true, true, false), 0x202020u);
  EXPECT_EQ(Backdrop(button, true, false, true), 0x303030u);
  EXPECT_EQ(Backdrop(button, false, false, false), 0x101010u);
}

// Each byte is halved before the addition, so the remainders are lost. For 0xff and 0x03 that is
// 127 + 1 = 0x80, where halving the sum 258 would give 0x81; for 0x00 and 0x03 it is 0 + 1 = 0x01.
// The gradient from black to white gives 0 + 127 = 0x7f in each byte.
TEST_F(SkinnedObjectTest, AGradientBackdropIsTheHalvedSumOfItsColours) {
  Widget& box = Add("gradbox");
  EXPECT_EQ(Backdrop(box, true, false, false), 0x7f7f7fu);
  EXPECT_EQ(box.font->backgroundColour, 0x7f7f7fu);
  EXPECT_EQ(BlendColorsHalf(0xff00ff, 0x030303), 0x800180u);
}

// The rule for `plain` sets one padding and nothing else. The font must therefore be the GUI font
// object itself, compared by address, and the paddings not named stay 0.
TEST_F(SkinnedObjectTest, WithoutAColourRuleTheTextTakesTheGuiFontsColour) {
  Widget& plain = Add("plain");
  EXPECT_EQ(plain.font, &GuiFont());
  EXPECT_EQ(plain.GetTextColor(true, true, false), GuiFont().colour);
  EXPECT_EQ(plain.paddingLeft, 2.0f);
  EXPECT_EQ(plain.paddingTop, 0.0f);
}

TEST_F(SkinnedObjectTest, FontsAreSharedByFamilyAndSize) {
  Widget& label = Add("label");
  Widget& other = Add("label");
  EXPECT_EQ(label.font, other.font);
  // The key is the family, a semicolon and the size printed with six decimals.
  EXPECT_EQ(CssFontKey("", 28), ";28.000000");
  // Asking for size 28 at scale 1 returns the very object the label got for 14px at scale 2, so
  // the cache goes by the scaled size.
  EXPECT_EQ(label.font, &CssCachedFont("", 28, 1.0f)) << "14px times the scale 2";
  EXPECT_TRUE(label.font->loaded);
  EXPECT_EQ(label.font->GetPixelSize(), 28);
  Widget& first = Add("fontbox");
  Widget& second = Add("fontbox");
  EXPECT_EQ(first.font, second.font);
  EXPECT_NE(first.font, label.font);
}

TEST_F(SkinnedObjectTest, AReloadedSheetShowsOnceTheStyleIsReset) {
  Widget& button = Add("button");
  Write("skin.css", "button { color: #00ff00; }");
  gSkin->Load("skin.xml");
  EXPECT_EQ(button.GetTextColor(true, false, false), 0xffffffu) << "faces stay until the reset";
  // The qualified call runs the version in Component and bypasses virtual dispatch. After it the
  // text colour comes from the new sheet, but the reset does not zero the paddings: the 6 from the
  // old sheet survives.
  button.Component::ResetStyle();
  EXPECT_EQ(button.GetTextColor(true, false, false), 0x00ff00u);
  EXPECT_EQ(button.paddingLeft, 6.0f) << "kept where the new sheet sets nothing";
}

TEST_F(SkinnedObjectTest, AWidgetOutsideTheTreeStaysUnresolved) {
  // This widget lives on the stack and is never appended, so no tree owns it.
  Widget loose("button");
  loose.Layout();
  EXPECT_EQ(loose.GetNormalFace(), nullptr);
  EXPECT_EQ(loose.DescribeStyle(), "");
  // With no face to draw, the backdrop is 0xffffffff, a value that no 24-bit colour from the sheet
  // can equal.
  EXPECT_EQ(Backdrop(loose, true, false, false), 0xffffffffu);
  EXPECT_EQ(loose.GetTextColor(true, false, false), GuiFont().colour);
  // The same class resolves once it is in the tree, which shows that the null face above comes
  // from the missing parent and not from the sheet.
  Widget& attached = Add("button");
  EXPECT_NE(attached.GetNormalFace(), nullptr) << "resolved once under the base container";
}

TEST(CssFaceTest, PropertiesBecomeFaceFields) {
  struct Case {
    const char* declarations;
    bool repeat;
    // The order is left, top, right, bottom.
    float nine[4];
    int width;
  };
  // One `ninerect` value goes to all four sides. Of two values the first is for left and right and
  // the second for top and bottom, so `0 4` gives {0, 4, 0, 4}. Three values are not accepted and
  // leave zeros, without harming the `width` that follows. A width of -1 means that none was
  // given.
  const Case cases[] = {
      {"background-repeat: no-repeat;", false, {0, 0, 0, 0}, -1},
      {"background-repeat: repeat-x;", true, {0, 0, 0, 0}, -1},
      {"ninerect: 4;", false, {4, 4, 4, 4}, -1},
      {"ninerect: 0 4;", false, {0, 4, 0, 4}, -1},
      {"ninerect: 1 2 3 4;", false, {1, 2, 3, 4}, -1},
      {"ninerect: 1 2 3; width: 16px;", false, {0, 0, 0, 0}, 16},
  };
  for (const Case& c : cases) {
    CssStyleSheet sheet;
    sheet.Parse(std::string("box { ") + c.declarations + " }");
    CssSimpleSelector step;
    step.name = "box";
    const auto face = MakeCssFace(sheet.Resolve(CssPath{step}), false);
    EXPECT_EQ(face->repeat, c.repeat) << c.declarations;
    EXPECT_EQ(face->nineLeft, c.nine[0]) << c.declarations;
    EXPECT_EQ(face->nineTop, c.nine[1]) << c.declarations;
    EXPECT_EQ(face->nineRight, c.nine[2]) << c.declarations;
    EXPECT_EQ(face->nineBottom, c.nine[3]) << c.declarations;
    EXPECT_EQ(face->width, c.width) << c.declarations;
  }
}

// An offset from the right with a width fixes x: 0 + 100 - 4 - 16 = 80. With no vertical offset
// the face keeps the y and height of the area. Once bottom and height are set, y is 10 + 40 - 2 -
// 8 = 40.
TEST(CssFaceTest, PlacementByOffsets) {
  CssFace face;
  face.right = 4;
  face.width = 16;
  const TFloatRect placed = face.PlaceRect({0, 10, 100, 40});
  EXPECT_EQ(placed.x, 80.0f);
  EXPECT_EQ(placed.width, 16.0f);
  EXPECT_EQ(placed.y, 10.0f);
  EXPECT_EQ(placed.height, 40.0f);
  face.bottom = 2;
  face.height = 8;
  EXPECT_EQ(face.PlaceRect({0, 10, 100, 40}).y, 40.0f);
}

}  // namespace
