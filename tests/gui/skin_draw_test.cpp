// Style faces, XML faces and icons drawn on the OpenGL ES back end in an off-screen context,
// saved as PNG and read back pixel by pixel with ImageMagick.
#include "gui/css_face.h"
#include "gui/css_style_sheet.h"
#include "gui/skin.h"
#include "gui/skin_face.h"
#include "gui/skin_services.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/gui/skin_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;

// Draws faces into a 160 x 80 off-screen frame and checks single pixels of the result. LoadSkin
// writes a sheet and optionally an XML file to the temporary directory and loads a skin from it;
// FaceOf then picks a face by its element name. DrawToPng renders one frame and stores the file
// name in png_, which Pixels, Pixel and Read look at, so they describe the latest picture and need
// a DrawToPng before them. Outside what a test draws the frame is black, unless Paper has made it
// white first.
constexpr int kWidth = 160;
constexpr int kHeight = 80;

struct Channels {
  int r = -1, g = -1, b = -1;
};

class SkinDrawTest : public RendererTest {
protected:
  void SetUp() override {
    Start({kWidth, kHeight}, {kWidth, kHeight});
    gRenderer = renderer_.get();
    // At scale 1 a CSS pixel is one pixel of the frame, which the coordinates in the tests rely
    // on.
    SetUiScale(1.0f);
  }
  // gSkin is cleared before the skin it points to is freed, and the skin goes while gRenderer is
  // still set; the base's TearDown comes last.
  void TearDown() override {
    gSkin = nullptr;
    skin_.reset();
    gStyleSheet.Clear();
    SetGuiFont(nullptr);
    SetUiScale(1.0f);
    gRenderer = nullptr;
    RendererTest::TearDown();
  }
  std::string Dir() const { return dir_.Path().string() + "/"; }
  /// Loads a skin from the directory with this sheet and skin XML.
  Skin& LoadSkin(const std::string& css, const std::string& xml = "") {
    testsupport::WriteFileBytes(Dir() + "skin.css", css);
    if (!xml.empty()) testsupport::WriteFileBytes(Dir() + "skin.xml", xml);
    skin_ = std::make_unique<Skin>();
    gSkin = skin_.get();
    skin_->SetSkinDir(Dir());
    skin_->Load("skin.xml");
    return *skin_;
  }
  /// The face the loaded sheet gives a widget of that class.
  static std::unique_ptr<CssFace> FaceOf(const char* name) {
    // A path of one step with just a name matches a rule such as "box { ... }".
    CssSimpleSelector step;
    step.name = name;
    return MakeCssFace(gStyleSheet.Resolve(CssPath{step}), false);
  }
  /// Draws a frame and saves it as "<name>.png".
  void DrawToPng(const std::string& name, const std::function<void()>& draw) {
    const std::string rgba = Frame(draw);
    png_ = Dir() + name + ".png";
    testsupport::WriteFileBytes(Dir() + "frame.rgba", rgba);
    // Raw RGBA has no header, so size and depth go on the command line. PNG24 without alpha makes
    // ImageMagick print a pixel as srgb(r,g,b), the form that the constants and Read expect.
    Convert("-size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -depth 8 rgba:" +
            ShellQuote(Dir() + "frame.rgba") + " -alpha off PNG24:" + ShellQuote(png_));
  }
  /// ImageMagick's reading of the last PNG at each point ("srgb(r,g,b)").
  std::vector<std::string> Pixels(const std::vector<std::pair<int, int>>& points) {
    std::string format;
    // One format item per point, so a single run of convert answers them in order. The backslash
    // and n reach ImageMagick as two characters, and it turns them into a line break.
    for (const auto& [x, y] : points) format += "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]\\n";
    const std::string output = RunCommand("/usr/bin/convert " + ShellQuote(png_) + " -format '" + format + "' info:").output;
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(output.substr(start, end - start));
    return lines;
  }
  // When convert prints nothing, at throws and the test fails.
  std::string Pixel(int x, int y) { return Pixels({{x, y}}).at(0); }
  Channels Read(int x, int y) {
    Channels c;
    std::sscanf(Pixel(x, y).c_str(), "srgb(%d,%d,%d)", &c.r, &c.g, &c.b);
    return c;
  }
  void Paper() { renderer_->DrawBox(TRect(0, 0, kWidth, kHeight), 0xffffff, 1.0f); }

  testsupport::TempDir dir_;
  std::unique_ptr<Skin> skin_;
  std::string png_;
};

const std::string kBlack = "srgb(0,0,0)";
const std::string kWhite = "srgb(255,255,255)";
const std::string kRed = "srgb(255,0,0)";
const std::string kGreen = "srgb(0,255,0)";
const std::string kBlue = "srgb(0,0,255)";

TEST_F(SkinDrawTest, ABoxWithBordersHasItsRightLineOnePixelPastTheBox) {
  LoadSkin("box { background-color: #336699; border: 1px solid #000000; }");
  auto face = FaceOf("box");
  // Colours are kept with red in the low byte: #336699 becomes 0x996633.
  EXPECT_EQ(face->backgroundColor, 0x996633u);
  DrawToPng("box", [&] {
    Paper();
    face->Draw({10, 10, 100, 40});
  });
  const std::string box = "srgb(51,102,153)";
  // The box starts at x 10 and is 100 wide, yet the right line is at 110 and 109 still has the
  // fill; likewise the bottom line is at 10 + 40 = 50.
  EXPECT_EQ(Pixels({{50, 20}, {50, 10}, {50, 50}, {10, 30}, {110, 30}, {109, 30}, {111, 30}, {50, 51}}),
            (std::vector<std::string>{box, kBlack, kBlack, kBlack, kBlack, box, kWhite, kWhite}));
}

TEST_F(SkinDrawTest, ANineRectKeepsItsCornersAndStretchesTheMiddle) {
  // A green picture with a red 4 x 4 square in each corner, so a pixel's colour tells whether it
  // came from a corner.
  Convert("-size 32x32 xc:'#00ff00' -fill '#ff0000' -draw 'rectangle 0,0 3,3' -draw 'rectangle 28,0 31,3' "
          "-draw 'rectangle 0,28 3,31' -draw 'rectangle 28,28 31,31' PNG24:" + ShellQuote(Dir() + "nine.png"));
  LoadSkin("nine { background-image: url(nine.png); ninerect: 4; }\n"
           "flat { background-image: url(nine.png); ninerect: 0 4; }");
  auto nine = FaceOf("nine");
  // Dir() already ends in a slash and the path is joined with another, hence the two.
  EXPECT_EQ(nine->imagePath, Dir() + "/nine.png");
  DrawToPng("nine", [&] { nine->Draw({10, 10, 100, 40}); });
  // Corners 4 x 4 at every edge, the middle 92 x 32 in the picture's middle colour.
  EXPECT_EQ(Pixels({{10, 10}, {13, 13}, {14, 12}, {12, 14}, {106, 46}, {109, 49}, {105, 48}, {108, 45}, {60, 30},
                    {9, 30}, {110, 30}}),
            (std::vector<std::string>{kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen, kGreen, kBlack, kBlack}));
  // A left inset of 0 stretches the whole picture: its 4-pixel corners grow with it.
  auto flat = FaceOf("flat");
  DrawToPng("flat", [&] { flat->Draw({0, 0, 128, 64}); });
  // 32 x 32 drawn at 128 x 64 is 4 times as wide and twice as high, so a corner covers 16 x 8:
  // (14,6) is red, and (6,9) lies below it.
  EXPECT_EQ(Pixels({{14, 6}, {6, 6}, {6, 9}, {20, 20}}), (std::vector<std::string>{kRed, kRed, kGreen, kGreen}));
}

TEST_F(SkinDrawTest, AGradientRunsFromFullOpacityToTheFacesOpacity) {
  LoadSkin("grad { background: linear-gradient(#ffffff, #ffffff); opacity: 0.5; }\n"
           "single { background-image: linear-gradient(#ff0000); background-color: #00ff00; }");
  auto grad = FaceOf("grad");
  DrawToPng("grad", [&] { grad->Draw({0, 0, 100, 40}); });
  // Row centres lie half a row inside the edges.
  EXPECT_NEAR(Read(50, 0).r, 255, 3);
  const Channels bottom = Read(50, 39);
  // White at opacity 0.5 over the black frame gives 255 / 2, about 128.
  EXPECT_NEAR(bottom.r, 128, 4);
  EXPECT_GT(Read(50, 20).r, bottom.r);
  // One colour is no gradient: the background colour shows.
  auto single = FaceOf("single");
  EXPECT_TRUE(single->stops.empty());
  DrawToPng("single", [&] { single->Draw({0, 0, 100, 40}); });
  EXPECT_EQ(Pixel(50, 20), kGreen);
}

TEST_F(SkinDrawTest, OffsetsPlaceTheFaceAndWithoutASizeOrPictureNothingIsDrawn) {
  LoadSkin("placed { right: 4px; width: 16px; background-color: #ff0000; }\n"
           "lost { right: 4px; background-color: #ff0000; }");
  auto placed = FaceOf("placed");
  auto lost = FaceOf("lost");
  DrawToPng("placed", [&] {
    placed->Draw({0, 0, 100, 40});
    lost->Draw({0, 40, 100, 40});
  });
  // The right edge is at 100 - 4 = 96 and the left at 96 - 16 = 80. The other face has an offset
  // but no width, so its row stays black.
  EXPECT_EQ(Pixels({{79, 20}, {80, 20}, {95, 20}, {96, 20}, {50, 60}, {98, 60}}),
            (std::vector<std::string>{kBlack, kRed, kRed, kBlack, kBlack, kBlack}));
}

TEST_F(SkinDrawTest, ARepeatedPictureTilesAtHalfSize) {
  Convert("-size 8x8 xc:'#0000ff' -fill '#ff0000' -draw 'rectangle 0,0 3,7' PNG24:" + ShellQuote(Dir() + "tile.png"));
  LoadSkin("tile { background-image: url(tile.png); background-repeat: repeat; }");
  auto tile = FaceOf("tile");
  ASSERT_TRUE(tile->repeat);
  DrawToPng("tile", [&] { tile->Draw({0, 0, 40, 20}); });
  // The 8 pixel tile is drawn 4 pixels wide, two red and two blue, so the colour changes at 2, 4,
  // 6 and so on.
  EXPECT_EQ(Pixels({{0, 5}, {2, 5}, {4, 5}, {6, 5}, {36, 18}, {38, 18}, {41, 5}, {5, 21}}),
            (std::vector<std::string>{kRed, kBlue, kRed, kBlue, kRed, kBlue, kBlack, kBlack}));
}

TEST_F(SkinDrawTest, XmlFacesDrawTheirFillsLinesAndSlices) {
  Convert("-size 32x32 xc:'#ff0000' PNG24:" + ShellQuote(Dir() + "sprite.png"));
  Skin& skin = LoadSkin("", R"(<plist><skin id="0">
      <face name="fill" solid="#336699" outline="#000000"/>
      <face name="lines" gradient="#ffffff" topline="#ff0000" bottomline="#0000ff"/>
      <sprite src="sprite.png" name="slice" x="0" y="0" w="32" h="16"><innerrect x="4" y="4"/></sprite>
      <sprite src="sprite.png"><face name="square" x="0" y="0" w="16" h="16"/></sprite>
    </skin></plist>)");
  ASSERT_EQ(skin.GetFaces().size(), 4u);
  SkinFace& fill = *skin.GetFaces()[0];
  SkinFace& lines = *skin.GetFaces()[1];
  auto& slice = dynamic_cast<SkinFaceSprite&>(*skin.GetFaces()[2]);
  SkinFace& square = *skin.GetFaces()[3];
  DrawToPng("faces", [&] {
    fill.Draw({10, 10, 100, 40});
    lines.Draw({120, 10, 30, 20});
    slice.Draw({0, 60, 10, 10});
    square.DrawAt(120, 40);
  });
  const std::string box = "srgb(51,102,153)";
  // Lines lie inside the face here: with y 10 and height 20 the bottom line is at 29. Unlike a CSS
  // gradient, an XML face with one gradient colour fills with it.
  EXPECT_EQ(Pixels({{50, 20}, {10, 10}, {109, 49}, {110, 30}, {130, 10}, {130, 29}, {130, 20}, {120, 40}, {135, 55},
                    {136, 40}, {120, 56}}),
            (std::vector<std::string>{box, kBlack, kBlack, kBlack, kRed, kBlue, kWhite, kRed, kRed, kBlack, kBlack}));
  EXPECT_EQ(slice.inner.width, 27.0f) << "32 - 1 - 4, whatever the destination";
  // Drawing works out the inner size that the XML left open, here 16 - 1 - 4 = 11.
  EXPECT_EQ(slice.inner.height, 11.0f);
}

TEST_F(SkinDrawTest, AnIconIsLoadedOnceAndDrawnAtItsScaledSize) {
  std::filesystem::create_directories(dir_.Path() / "png");
  Convert("-size 8x8 xc:'#0000ff' PNG24:" + ShellQuote(Dir() + "png/icon.png"));
  Skin& skin = LoadSkin("");
  skin.SetScale(2.0f);
  DrawToPng("icon1", [&] { skin.DrawIcon(20, 20, "png/icon.png", 0xffffff); });
  TPictureIO* icon = skin.GetIcon("png/icon.png");
  ASSERT_NE(icon, nullptr);
  // With the file gone, the second picture can only come from the icon the skin has kept.
  std::filesystem::remove(dir_.Path() / "png/icon.png");
  DrawToPng("icon2", [&] { skin.DrawIcon(20, 20, "png/icon.png", 0xffffff); });
  EXPECT_EQ(skin.GetIcon("png/icon.png"), icon);
  // 8 pixels at scale 2 are 16, so the icon covers 20 to 35.
  EXPECT_EQ(Pixels({{20, 20}, {35, 35}, {36, 20}, {19, 20}}), (std::vector<std::string>{kBlue, kBlue, kBlack, kBlack}));
  EXPECT_EQ(skin.GetIcon("png/missing.png"), nullptr);
}

}  // namespace
