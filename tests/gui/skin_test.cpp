// Loading a skin: its colour tables, GUI fonts and XML faces, and what broken files give.
#include "tests/gui/skin_fixture.h"

#include "assets/fonts/freetypefont.h"
#include "base/log.h"
#include "base/path.h"
#include "gui/skin_face.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;

// Loads skins from small CSS and XML files and compares the colours, fonts and faces that come
// out. SkinLoad writes one full set of files, and DescribeFaces turns the resulting faces into
// text for a single comparison. SkinBadInput starts with an empty directory and checks both the
// faces that remain and the messages in the captured log. Files have to be in place before
// LoadSkin, as that call reads them. Colours are compared with red in the low byte, so #336699 is
// expected as 996633.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string Hex(uint32_t color) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", color);
  return text;
}

// One line per face: its name, its kind and the fields that kind draws with.
std::string DescribeFaces(const Skin& skin, const std::string& dir) {
  std::string text;
  for (const auto& face : skin.GetFaces()) {
    text += face->name;
    if (const auto* sprite = dynamic_cast<const SkinFaceSprite*>(face.get())) {
      // Values are cut to whole numbers; a -1 shows a size that the XML did not give.
      auto rect = [](const TFloatRect& r) {
        return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + "," + std::to_string(int(r.width)) + "," +
               std::to_string(int(r.height));
      };
      std::string path = sprite->picturePath;
      // The temporary directory's name differs from run to run, so it is replaced.
      if (path.rfind(dir, 0) == 0) path = "<dir>" + path.substr(dir.size());
      text += " sprite " + rect(sprite->source) + " inner " + rect(sprite->inner) + " color " + Hex(sprite->color) +
              " " + path;
    } else if (const auto* flat = dynamic_cast<const SkinFaceGradient*>(face.get())) {
      if (flat->gradient) {
        text += " gradient";
        for (uint32_t color : flat->colors) text += " " + Hex(color);
      }
      if (flat->solid) text += " solid " + Hex(flat->solidColor);
      if (flat->outline) text += " outline " + Hex(flat->outlineColor);
      if (flat->topline) text += " topline " + Hex(flat->toplineColor);
      if (flat->bottomline) text += " bottomline " + Hex(flat->bottomlineColor);
    }
    text += "\n";
  }
  return text;
}

// The names before the colours become entries of the colour tables, background-color as
// "background". font-size is there twice to show that the last one wins.
const char* const kSheet =
    "script { comment: #00ff00; background-color: #202020; }\n"
    "actionparts { header: #ff0000; }\n"
    "global { font-family: DINPro-Light.ttf; font-size: 9px; font-size: 14px; }\n";

// With skin id 1 this gives five faces from the part "main"; "other" is named by no skin. Ids 0
// and 12 show which skins count as a match. The empty item after the last comma of bar's gradient
// becomes a third colour, 0.
const char* const kSkinXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist>
  <skin id="1" part="main"><color name="accent">#00f</color></skin>
  <skin id="0"><color name="zero">#123456</color></skin>
  <skin id="12"><color name="twelve">#abc</color></skin>
  <part name="main">
    <face name="bar" gradient="header,#ffffff," outline="#000" topline="#fff" bottomline="accent"/>
    <face name="fill" solid="#336699" outline="#000000"/>
    <sprite src="png/buttons.png" name="button" x="0" y="0" w="32" h="16">
      <innerrect x="4" y="4"/>
      <face name="small" x="0" y="16" w="16" h="16" color="#ff0000"/>
      <face name="whole" w="32" color="accent"/>
    </sprite>
  </part>
  <part name="other"><face name="never" solid="#fff"/></part>
</plist>
)";

class SkinLoad : public SkinTest {
protected:
  void SetUp() override {
    SkinTest::SetUp();
    Write("skin.css", kSheet);
    Write("skin.xml", kSkinXml);
    std::filesystem::create_directories(dir_.Path() / "png");
    Convert("-size 32x32 xc:'#00ff00' PNG32:" + ShellQuote(Dir() + "png/buttons.png"));
    // DejaVu under the name that the sheet asks for gives the loader real font data.
    std::filesystem::copy_file(kDejaVu, dir_.Path() / "DINPro-Light.ttf");
    std::filesystem::copy_file(kDejaVu, dir_.Path() / "DINPro-Medium.ttf");
  }
};

TEST_F(SkinLoad, TheFixturesAreWellFormedAndEachFaceNamesItsTypeSecond) {
  EXPECT_EQ(RunCommand("xmllint --noout " + ShellQuote(Dir() + "skin.xml") + " 2>&1").output, "");
  // A face's kind is read from its second attribute, so the order of attributes in kSkinXml
  // matters. The fifth entry is the face in the part "other".
  const std::vector<std::string> types = {"gradient", "solid", "x", "w", "solid"};
  for (size_t i = 0; i < types.size(); ++i)
    EXPECT_EQ(RunCommand("xmllint --xpath 'name((//face)[" + std::to_string(i + 1) + "]/@*[2])' " +
                         ShellQuote(Dir() + "skin.xml") + " | tr -d '\\n'")
                  .output,
              types[i])
        << "face " << i + 1;
}

TEST_F(SkinLoad, ColourTablesFontsAndFacesMatchTheFiles) {
  // The XML file is found in the skin directory whatever the current directory is.
  testsupport::TempDir elsewhere;
  const TString cwd = GetCwd();
  SetWorkingDirectory(FromUTF8(elsewhere.Path().string()));
  Skin& skin = LoadSkin(2.0f, 1);
  // Restored before the checks, so a failing one cannot leave the process in a directory that is
  // about to be deleted.
  SetWorkingDirectory(cwd);

  EXPECT_EQ(skin.GetColor("comment"), 0x00ff00u);
  EXPECT_EQ(skin.GetColor("background"), 0x202020u);
  EXPECT_EQ(skin.GetColor("header"), 0u) << "actionparts colours are the skin's, not the script's";
  EXPECT_EQ(skin.GetColor("nothing"), 0u);
  EXPECT_EQ(skin.GetSkinColor("header"), 0x0000ffu);
  // Short hex doubles its digits: #00f is 0000ff, which reads ff0000 with blue in the high byte.
  EXPECT_EQ(skin.GetSkinColor("accent"), 0xff0000u);
  EXPECT_EQ(skin.GetSkinColor("twelve"), 0xccbbaau) << "only the first character of the id counts";
  EXPECT_EQ(skin.GetSkinColor("zero"), 0u);
  EXPECT_EQ(DescribeFaces(skin, Dir()),
            "bar gradient ff ffffff 0 outline 0 topline ffffff bottomline ff0000\n"
            "fill solid 996633 outline 0\n"
            "button sprite 0,0,32,16 inner 4,4,-1,-1 color ffffff <dir>png/buttons.png\n"
            "small sprite 0,16,16,16 inner 0,0,0,0 color ff <dir>png/buttons.png\n"
            "whole sprite 0,0,32,-1 inner 0,0,0,0 color ff0000 <dir>png/buttons.png\n");

  EXPECT_TRUE(GuiFont().loaded);
  EXPECT_EQ(GuiFont().GetPixelSize(), 28) << "the last size, 14px, at scale 2";
  EXPECT_TRUE(GuiFont().lcd) << "snapped to whole pixels over the text background";
  EXPECT_TRUE(GuiFont().fixedMetrics) << "the glyph set is complete once the alphabet is measured";
  ASSERT_NE(GuiBoldFont(), nullptr);
  EXPECT_TRUE(GuiBoldFont()->loaded);
  EXPECT_EQ(GuiBoldFont()->GetPixelSize(), 28);
  EXPECT_EQ(skin.GetTextColor(), 0xffffffu);

  // A second load rebuilds the tables and faces from the kept document.
  std::filesystem::remove(dir_.Path() / "skin.xml");
  skin.SetColor("comment", 1);
  skin.Load("skin.xml");
  EXPECT_EQ(skin.GetColor("comment"), 0x00ff00u);
  // Five again, not ten: a load replaces the faces instead of adding to them.
  EXPECT_EQ(skin.GetFaces().size(), 5u);
}

TEST_F(SkinLoad, OnlyAFamilyNamingATtfFileIsTakenFromTheSkinDirectory) {
  struct Case {
    const char* family;
    bool loaded;
  };
  // Arial does not end in .ttf, so no such file is needed and a font still loads, while
  // missing.ttf is looked for and not found. In these cases the bold font comes with the DINPro
  // family alone.
  for (const Case& c : {Case{"DINPro-Light.ttf", true}, Case{"Arial", true}, Case{"missing.ttf", false}}) {
    Write("skin.css", std::string("global { font-family: ") + c.family + "; font-size: 10px; }");
    LoadSkin();
    EXPECT_EQ(GuiFont().loaded, c.loaded) << c.family;
    EXPECT_EQ(GuiBoldFont() != nullptr, std::string(c.family).find("DINPro") != std::string::npos) << c.family;
  }
}

TEST_F(SkinLoad, ParseColorTakesShortAndLongHexAndNamesOnly) {
  Skin& skin = LoadSkin(1.0f, 1);
  struct Case {
    const char* text;
    uint32_t expected;
  };
  // Three or six digits after the # make a colour. The other lengths here, an empty text and an
  // unknown name return the fallback 7, which no valid case gives.
  const Case cases[] = {
      {"#f00", 0x0000ff}, {"#336699", 0x996633}, {"header", 0x0000ff}, {"#1234", 7},
      {"#1234567", 7},    {"#11223344", 7},      {"", 7},              {"nothing", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(skin.ParseColor(c.text, 7), c.expected) << '"' << c.text << '"';
}

class SkinBadInput : public SkinTest {
protected:
  void SetUp() override {
    SkinTest::SetUp();
    // The log level is global, so it is saved here and put back in TearDown.
    savedLevel_ = gLogLevel;
    gLogLevel = 2;
  }
  void TearDown() override {
    gLogLevel = savedLevel_;
    SkinTest::TearDown();
  }
  int savedLevel_ = 0;
};

TEST_F(SkinBadInput, MissingFilesLeaveAnEmptySkinWithTheDefaultFont) {
  testsupport::TLogCapture log;
  Skin& skin = LoadSkin();
  EXPECT_EQ(skin.GetColor("comment"), 0u);
  EXPECT_TRUE(skin.GetFaces().empty());
  EXPECT_TRUE(GuiFont().loaded);
  // No sheet gives a size, so the default of 12 stands at scale 1.
  EXPECT_EQ(GuiFont().GetPixelSize(), 12);
  EXPECT_EQ(log.Bytes(), "");
}

TEST_F(SkinBadInput, MalformedFacesAreLoggedAndLeftOut) {
  struct Case {
    const char* node;
    const char* message;  // empty: none
    size_t faces;
  };
  // The first three have no usable second attribute: it is missing, or it is the name. An unknown
  // kind drops the face, while an unknown attribute after a good kind is logged and the face
  // stays. A gradient with no colour or just one is accepted without a message.
  const Case cases[] = {
      {R"(<face solid="#fff"/>)", "skinxml: malformed face node", 0},
      {R"(<face name="a"/>)", "skinxml: malformed face node", 0},
      {R"(<face solid="#fff" name="a"/>)", "skinxml: malformed face node", 0},
      {R"(<face name="a" foo="1"/>)", "foo face type unrecognized", 0},
      {R"(<face name="a" solid="#fff" wobble="1" outline="#000"/>)", "wobble unrecognized", 1},
      {R"(<face name="a" gradient=""/>)", "", 1},
      {R"(<face name="a" gradient="#fff"/>)", "", 1},
  };
  for (const Case& c : cases) {
    Write("skin.xml", std::string("<plist><skin id=\"0\">") + c.node + "</skin></plist>");
    // A new capture per case, made before LoadSkin, so it holds that case's messages alone.
    testsupport::TLogCapture log;
    Skin& skin = LoadSkin();
    EXPECT_EQ(skin.GetFaces().size(), c.faces) << c.node;
    // An empty message demands a silent load.
    if (*c.message)
      EXPECT_NE(log.Bytes().find(c.message), std::string::npos) << c.node << ": " << log.Bytes();
    else
      EXPECT_EQ(log.Bytes(), "") << c.node;
    // Whatever the face holds, drawing it reads nothing missing.
    for (const auto& face : skin.GetFaces()) face->Draw({0, 0, 10, 10});
  }
  // The gradient flag without a single colour: Draw has to cope with the empty list, and GetColor
  // answers 0xffffffff.
  SkinFaceGradient empty;
  empty.gradient = true;
  empty.Draw({0, 0, 10, 10});
  EXPECT_EQ(empty.GetColor(), 0xffffffffu);
}

TEST_F(SkinBadInput, ADocumentThatIsNoPlistOrNestedTooDeepGivesNoFaces) {
  // The face itself is well formed; it is left out because the root element is not plist.
  Write("skin.xml", R"(<skins><skin id="0"><face name="a" solid="#fff"/></skin></skins>)");
  EXPECT_TRUE(LoadSkin().GetFaces().empty());

  // 20 MB, 100,000 elements deep: refused before the parser recurses into it.
  std::string deep = "<plist><skin id=\"0\">";
  // The padding makes the size: 210 bytes to open and 4 to close, and 214 * 100000 = 21.4 million
  // is above the 20 * 1048576 = 20971520 asserted below.
  const std::string open = "<a pad=\"" + std::string(200, 'x') + "\">";
  for (int i = 0; i < 100000; ++i) deep += open;
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  // A good face outside the deep part, so an empty list shows that the whole document was refused.
  deep += "<face name=\"a\" solid=\"#fff\"/></skin></plist>";
  ASSERT_GT(deep.size(), 20u << 20);
  Write("skin.xml", deep);
  testsupport::TLogCapture log;
  EXPECT_TRUE(LoadSkin().GetFaces().empty());
  EXPECT_NE(log.Bytes().find("elements are nested deeper than 64 levels"), std::string::npos) << log.Bytes();
}

}  // namespace
