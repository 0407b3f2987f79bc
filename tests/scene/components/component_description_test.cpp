// Component texts: which ones parse (against Debian's jq), and the value rules every kind
// reads its members by.
#include "scene/component_description.h"

#include "data/qelobjref.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

/// jq -e . exits 0 for a document it reads (and that is not false or null).
bool JqAccepts(const std::string& text) {
  const std::string command = "printf '%s' '" + [&] {
    std::string quoted;
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : c == '%' ? std::string("%%") : std::string(1, c);
    return quoted;
  }() + "' | jq -e . >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(ComponentDescription, AcceptsWhatJqAcceptsAsItStandsOrWithQuotesSwapped) {
  const std::vector<std::string> texts = {
      "{}", "{'rot':45}", R"({"pos":{"x":10,"y":-3}})", "{'pos':{'x':10,'y':-3}}", R"({"m":"Bob's.mp4"})",
      "{'m':'Bob's.mp4'}", "{", "{'a':}", "{'a':1,}", "[1,2,3]", "{'a':-0.5e-3}",
      R"({"a":"\u00e9"})", R"({"a":"\x"})", "{'a':true} x", "{'a':tru}", "{\"a\":'b\"}", "{'a':[1,{'b':null}]}",
      "{'a':1}\n", "\"text\"", "12", "{'a':\"\t\"}", "{'n':-}",
  };
  for (const std::string& text : texts) {
    std::string swapped = text;
    for (char& c : swapped)
      if (c == '\'') c = '"';
    const bool reference = JqAccepts(text) || JqAccepts(swapped);
    TComponentDescription description;
    EXPECT_EQ(description.Parse(text), reference) << text;
  }
  // jq reads these leniently (no document at all, leading zeros, NaN, a number beyond double);
  // JSON and the editor do not write them.
  for (const char* text : {"", " ", "{'a':01}", "{'k':NaN}", "{'a':1e400}"})
    EXPECT_FALSE(TComponentDescription().Parse(text)) << text;
}

TEST(ComponentDescription, ReadsEachKindOfValueByTheRules) {
  TComponentDescription d;
  ASSERT_TRUE(d.Parse(
      "{'i':7,'i':9,'big':4294967297,'f':2.5,'fi':3,'huge':1e300,'t':true,'one':1,'s':'abc','n':null,"
      "'p':{'x':2.9},'q':{'x':-1.9,'y':'4'},'fl':3.7}"));
  EXPECT_EQ(d.GetInt("i"), 7);  // the first of a name counts
  EXPECT_EQ(d.GetInt("big"), 1);  // wrapped to 32 bits
  EXPECT_EQ(d.GetInt("fl"), 0);  // integers must be JSON integers
  EXPECT_EQ(d.GetInt("missing"), 0);
  EXPECT_FLOAT_EQ(d.GetNumber("f"), 2.5f);
  EXPECT_FLOAT_EQ(d.GetNumber("fi"), 3.0f);
  EXPECT_GT(d.GetNumber("huge"), 3e38f);
  EXPECT_FLOAT_EQ(d.GetNumber("s"), 0.0f);
  EXPECT_TRUE(d.GetFlag("t"));
  EXPECT_FALSE(d.GetFlag("one"));
  EXPECT_FALSE(d.GetFlag("missing"));
  EXPECT_TRUE(d.GetFlag("missing", true));
  EXPECT_FALSE(d.GetFlag("n", true));
  EXPECT_EQ(d.GetPoint("p"), TPoint(2, 0));
  EXPECT_EQ(d.GetPoint("q"), TPoint(-1, 0));
  EXPECT_EQ(d.GetPoint("missing"), TPoint(0, 0));
  EXPECT_EQ(d.GetTextUTF8("s"), "abc");
  EXPECT_EQ(d.GetTextUTF8("i"), "");
}

TEST(ComponentDescription, AnApostropheInsideAJsonTextSurvives) {
  TComponentDescription d;
  ASSERT_TRUE(d.Parse(R"({"m":"Bob's.mp4","l":false})"));
  EXPECT_EQ(d.GetTextUTF8("m"), "Bob's.mp4");
  ASSERT_TRUE(d.Parse("{'m':'intro.mp4'}"));
  EXPECT_EQ(d.GetTextUTF8("m"), "intro.mp4");
}

TEST(ComponentDescription, LinkIndicesOutsideTheListGiveAnEmptyLink) {
  TQelObjList links;
  links.PushBack(TQelObjRef(), true);
  EXPECT_EQ(links.Count(), 1);
  for (int32_t index : {-1, 0, 1, 1 << 30}) EXPECT_EQ(GetComponentLink(links, index), nullptr) << index;
}

}  // namespace
