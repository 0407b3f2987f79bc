// The sheet's shared result lists, the lookups by selector text, style variants, and parsing in
// several calls.
#include <gtest/gtest.h>

#include "gui/css_selectors.h"
#include "gui/css_style_sheet.h"

namespace {

CssPath Path(std::string_view text) { return CssParseSelectorText(text); }

// The dump of a property list, one property a line, to compare whole lists.
std::string Listed(const CssPropertyList& list) {
  std::string text;
  for (const CssProperty& property : list) text += property.ToText() + "\n";
  return text;
}

class CssGlobalSheet : public ::testing::Test {
protected:
  void SetUp() override { gStyleSheet.Clear(); }
  void TearDown() override { gStyleSheet.Clear(); }
};

TEST_F(CssGlobalSheet, BeforeAnySheetIsLoadedEveryResolutionIsEmpty) {
  EXPECT_TRUE(gStyleSheet.Resolve(Path("basecontainer button")).empty());
  EXPECT_TRUE(gStyleSheet.Resolve({}).empty());
  EXPECT_TRUE(gStyleSheet.PropertiesOfSelector("button").empty());
  EXPECT_TRUE(gStyleSheet.PropertiesOfSelectors("button", "label").empty());
  EXPECT_EQ(gStyleSheet.DescribeRules(Path("basecontainer button")), "");
  CssPropertyList list;
  CssPath path = Path("basecontainer button");
  gStyleSheet.ResolveClass(list, path, "bigbutton");
  EXPECT_TRUE(list.empty());
}

TEST_F(CssGlobalSheet, ACopyOfAResultOutlivesTheNextCall) {
  gStyleSheet.Parse("button { color: #ff0000; width: 10px; } label { color: #00ff00; }");
  const CssPropertyList button = gStyleSheet.Resolve(Path("basecontainer button"));
  const CssPropertyList& shared = gStyleSheet.Resolve(Path("basecontainer label"));
  EXPECT_EQ(Listed(button), "color: #ff0000;\nwidth: 10px;\n");
  EXPECT_EQ(Listed(shared), "color: #00ff00;\n");
  // The list is emptied by the next call of the same operation only.
  gStyleSheet.PropertiesOfSelector("button");
  EXPECT_EQ(Listed(shared), "color: #00ff00;\n");
  gStyleSheet.Resolve(Path("nothing"));
  EXPECT_TRUE(shared.empty());

  // Emptied again, the global sheet resolves to nothing.
  gStyleSheet.Clear();
  EXPECT_TRUE(gStyleSheet.Resolve(Path("basecontainer button")).empty());
  EXPECT_TRUE(gStyleSheet.GetIndex().empty());
}

TEST(CssLookups, SelectorTextsFindTheRulesOfThatSelector) {
  CssStyleSheet sheet;
  sheet.Parse(
      "label { color: #010101; }\n"
      "label:disabled { color: #020202; width: 1px; }\n"
      "dialog label { color: #030303; }\n"
      "x, label:hover { height: 2px; }\n");
  struct TCase {
    const char* first;
    const char* second;
    const char* listed;
  };
  const TCase cases[] = {
      {"label", nullptr, "color: #010101;\n"},
      // A rule step without a state takes every state of the text.
      {"label:disabled", nullptr, "color: #020202;\nwidth: 1px;\n"},
      {"label:hover", nullptr, "color: #010101;\nheight: 2px;\n"},
      {"  dialog\tlabel ", nullptr, "color: #030303;\n"},
      // Characters that start no name are skipped; '*' is one of them here.
      {"dialog > label", nullptr, "color: #030303;\n"},
      {"* label", nullptr, "color: #010101;\n"},
      {"", nullptr, ""},
      {"label", "dialog label", "color: #030303;\n"},
      {"x", "label:disabled", "height: 2px;\ncolor: #020202;\nwidth: 1px;\n"},
  };
  for (const TCase& c : cases) {
    const CssPropertyList& list =
        c.second ? sheet.PropertiesOfSelectors(c.first, c.second) : sheet.PropertiesOfSelector(c.first);
    EXPECT_EQ(Listed(list), c.listed) << c.first << " / " << (c.second ? c.second : "");
  }
  // The same text twice is collected once: names outside the table would otherwise repeat.
  sheet.Parse("script { comment: #00ff00; }");
  EXPECT_EQ(sheet.PropertiesOfSelectors("script", "script").size(), 1u);
  EXPECT_EQ(sheet.PropertiesOfSelectors("script", "script ").size(), 2u);
}

TEST(CssVariants, TheVariantIsMatchedInPlaceOfTheKeyAndThePathIsKept) {
  CssStyleSheet sheet;
  sheet.Parse("button { width: 1px; } big { width: 2px; } big glyph { width: 3px; }");
  const struct {
    const char* path;
    const char* listed;
  } cases[] = {
      {"basecontainer button", "width: 2px;\n"},
      {"basecontainer button glyph", "width: 3px;\n"},
      {"basecontainer button:hover", "width: 2px;\n"},
  };
  for (const auto& c : cases) {
    CssPath path = Path(c.path);
    const CssPath before = path;
    CssPropertyList list = sheet.Resolve(path);
    sheet.ResolveClass(list, path, "big");
    EXPECT_EQ(Listed(list), c.listed) << c.path;
    ASSERT_EQ(path.size(), before.size());
    for (size_t i = 0; i < path.size(); ++i) EXPECT_EQ(path[i].name, before[i].name) << c.path;
  }
}

TEST(CssParsing, LaterTextsAppendRulesAndTheIndexGrowsWithThem) {
  CssStyleSheet sheet;
  sheet.Parse("a { padding: 1px; }");
  sheet.Parse("b, a { background: #fff; }");
  ASSERT_EQ(sheet.GetRules().size(), 2u);
  EXPECT_EQ(sheet.GetRules()[0].properties.size(), 4u);
  EXPECT_EQ(sheet.GetRules()[1].properties.size(), 1u);
  EXPECT_EQ(sheet.GetIndex().at("a"), (std::vector<int>{0, 1}));
  EXPECT_EQ(sheet.GetIndex().at("b"), (std::vector<int>{1}));
  EXPECT_EQ(Listed(sheet.Resolve(Path("a"))),
            "padding_bottom: 1px;\npadding_top: 1px;\npadding_right: 1px;\npadding_left: 1px;\n"
            "background_color: #ffffff;\n");
}

TEST(CssParsing, ANulByteEndsTheSheet) {
  CssStyleSheet sheet;
  sheet.Parse(std::string_view("a { width: 1px; }\0b { width: 2px; }", 35));
  ASSERT_EQ(sheet.GetRules().size(), 1u);
  EXPECT_EQ(sheet.GetIndex().count("b"), 0u);
}

}  // namespace
