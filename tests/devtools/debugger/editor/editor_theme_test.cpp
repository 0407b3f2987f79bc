// Colour themes into the skin's script colours: fixture themes against Python's plistlib
// reading the same files (theme_reference.py), the rules' corner cases, and broken files that
// keep what was set before them.
#include <gtest/gtest.h>

#include "base/log.h"
#include "devtools/debugger/editor/editor_theme.h"
#include "gui/skin.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <memory>
#include <sstream>

namespace {

// Loads theme files into a fresh skin and checks the colours it then holds, first against what a
// Python script prints for the same files, then against values written out here. The loader writes
// through the global gSkin and its complaints arrive through the global gLogListener, so the
// fixture owns the skin and collects the log lines. SetUp also serves as a reset inside a test: it
// is called again before a further theme is tried, so that no colour or log line of the last one
// carries over.
const std::string kFixtures = testsupport::SourceDir() + "/tests/devtools/debugger/editor/fixtures/";
const std::string kReference = testsupport::SourceDir() + "/tests/devtools/debugger/editor/theme_reference.py";

// Kept outside the fixture, as the listener captures nothing and so has no fixture to reach.
std::vector<std::string>& Logged() {
  static std::vector<std::string> lines;
  return lines;
}

class EditorThemeTest : public ::testing::Test {
protected:
  void SetUp() override {
    skin_ = std::make_unique<Skin>();
    gSkin = skin_.get();
    Logged().clear();
    gLogListener = [](int, const std::string& line) { Logged().push_back(line); };
  }
  // Clears gSkin before the skin is destroyed, so that no pointer to a dead skin is left for the
  // next test.
  void TearDown() override {
    gLogListener = nullptr;
    gSkin = nullptr;
    skin_.reset();
  }
  uint32_t Colour(const char* name) const { return gSkin->GetColor(name); }
  std::string Write(const std::string& name, const std::string& bytes) {
    testsupport::WriteFileBytes(dir_.File(name), bytes);
    return dir_.File(name);
  }

  testsupport::TempDir dir_;
  std::unique_ptr<Skin> skin_;
};

TEST_F(EditorThemeTest, TheColoursSetAreThoseOfPlistlibsReadingMappedThroughTheRules) {
  for (const char* fixture : {"dusk.tmTheme", "plain.tmTheme", "later_rules.tmTheme"}) {
    const std::string path = kFixtures + fixture;
    // Shows the fixture to be well-formed first, so that a difference found below is one of
    // reading and not of a damaged file.
    ASSERT_EQ(testsupport::RunCommand("xmllint --noout " + testsupport::ShellQuote(path)).exitCode, 0) << fixture;
    SetUp();
    LoadEditorTheme(path);
    const testsupport::CommandResult reference = testsupport::RunPythonScript(kReference, {path});
    ASSERT_EQ(reference.exitCode, 0) << fixture;
    std::istringstream lines(reference.output);
    std::string name, value;
    int compared = 0;
    while (lines >> name >> value) {
      // "unset" becomes 0 because that is what a fresh skin answers for a name that was not set.
      const uint32_t expected = value == "unset" ? 0 : static_cast<uint32_t>(std::stoul(value, nullptr, 16));
      EXPECT_EQ(gSkin->GetColor(name), expected) << fixture << ": " << name;
      ++compared;
    }
    // Without the count, a script that printed nothing would pass, since the loop above would have
    // compared nothing.
    EXPECT_EQ(compared, 19) << fixture;
    EXPECT_TRUE(Logged().empty()) << fixture << ": " << Logged().front();
  }
}

TEST_F(EditorThemeTest, TheRulesCornerCases) {
  LoadEditorTheme(kFixtures + "plain.tmTheme");
  // The plain theme's foreground is white, and each of these names has to fall back to it.
  for (const char* name : {"comment", "string", "keyword", "numeric", "unknown", "field", "knownglobal", "operator",
                           "upvalue", "error", "selection"})
    EXPECT_EQ(Colour(name), 0xFFFFFFu) << name;
  // 255 * 0.15 is 38.25, cut to 38, which is 0x26 in each channel.
  EXPECT_EQ(Colour("scope"), 0x262626u) << "15 % of white over black";
  EXPECT_EQ(Colour("scopekeyword"), 0u) << "the style sheet's, not the theme's";

  SetUp();
  LoadEditorTheme(kFixtures + "dusk.tmTheme");
  // Colours are held as 0xBBGGRR: '#abc' widens to AA BB CC and is stored as 0xCCBBAA.
  EXPECT_EQ(Colour("string"), 0xCCBBAAu) << "'string, constant.other' with '#abc'";
  EXPECT_EQ(Colour("selection"), Colour("foreground")) << "the theme's selection is not read";
  EXPECT_EQ(Colour("upvalue"), 0u) << "'#rrggbbaa' is no colour";
  EXPECT_EQ(Colour("numeric"), 0xAD8EB4u) << "the last foreground counts";
  EXPECT_EQ(Colour("comment"), 0xA47262u) << "a rule with another first key is skipped";
  EXPECT_EQ(Colour("lineHighlight"), Colour("foreground"));

  SetUp();
  LoadEditorTheme(kFixtures + "later_rules.tmTheme");
  EXPECT_EQ(Colour("comment"), 0xCCCCCCu) << "a scope rule without a foreground";
  EXPECT_EQ(Colour("string"), 0x0C0B0Au) << "a rule after the general settings refines them";
}

TEST_F(EditorThemeTest, ABrokenThemeKeepsTheColoursSetBeforeItsFault) {
  const std::string head = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n<key>settings</key>\n";
  // Left open inside its inner dict, so that a case can either put its fault there or close both
  // dicts and put the fault into a later rule.
  const std::string general = "<dict><key>settings</key><dict><key>background</key><string>#102030</string>";
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<dict>";
  const std::string whole = testsupport::ReadFileBytes(kFixtures + "dusk.tmTheme");
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t background;
    bool logged;
  };
  // A background of 0x302010 is '#102030' in the skin's byte order and means that the general
  // settings took effect before the fault; 0x0A0A0A is the preset, left alone. The empty file is
  // the one case expected to log nothing.
  for (const Case& c : std::vector<Case>{
           {"empty", "", 0x0A0A0A, false},
           {"truncated", whole.substr(0, whole.size() / 2), 0x0A0A0A, true},
           {"no array", head + "<string>x</string></dict></plist>", 0x0A0A0A, true},
           {"a key without a value", head + "<array>" + general + "<key>foreground</key></dict></dict></array></dict></plist>",
            0x302010, true},
           {"a rule without a key", head + "<array>" + general + "</dict></dict><dict/></array></dict></plist>", 0x302010,
            true},
           {"a scope rule without its scope", head + "<array>" + general + "</dict></dict><dict><key>name</key>"
            "<string>x</string></dict></array></dict></plist>", 0x302010, true},
           {"nested 100,000 deep", "<plist>" + deep, 0x0A0A0A, true},
           {"not XML", "\xFF\xFE\x00 plist", 0x0A0A0A, true},
       }) {
    SetUp();
    // Three different presets show which colours the loader touched. No case gives a foreground,
    // so that preset must survive throughout.
    gSkin->SetColor("background", 0x0A0A0A);
    gSkin->SetColor("foreground", 0x0B0B0B);
    gSkin->SetColor("scope", 0x0C0C0C);
    LoadEditorTheme(Write("theme.tmTheme", c.bytes));
    EXPECT_EQ(Colour("background"), c.background) << c.name;
    EXPECT_EQ(Colour("foreground"), 0x0B0B0Bu) << c.name;
    EXPECT_EQ(Colour("scope"), 0x0C0C0Cu) << c.name << ": no blend after a fault";
    EXPECT_EQ(!Logged().empty(), c.logged) << c.name;
  }
  SetUp();
  LoadEditorTheme(dir_.File("missing.tmTheme"));
  // A folder in a file's place must, like the missing file, leave the fresh skin's scope at 0.
  LoadEditorTheme(dir_.Path().string());
  EXPECT_EQ(Colour("scope"), 0u);
  gSkin = nullptr;
  // Nothing is expected after this call: the test passes by returning from it.
  LoadEditorTheme(kFixtures + "plain.tmTheme");  // no skin: nothing to set
}

}  // namespace
