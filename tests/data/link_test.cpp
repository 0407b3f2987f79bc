// Links: equality and the XML form of links and link lists.
#include "data/link.h"

#include <gtest/gtest.h>

#include "tests/data/fakes.h"

namespace {

// If either side is an any link, both must be, and the rest is ignored. Two empty keys match
// whatever field id and flags go with them. Otherwise key, field id and parent flag must agree, as
// the rows that change one of them show.
TEST(Link, Equality) {
  const TObjectKey obj(5, 2);
  const struct {
    TLink a, b;
    bool equal;
  } cases[] = {
      {TLink(), TLink(TObjectKey(), 7, TLink::kParentLink), true},
      {TLink(true), TLink(obj, 3, TLink::kAny), true},
      {TLink(true), TLink(), false},
      {TLink(true), TLink(obj, 3, 0), false},
      {TLink(obj, 3, 0), TLink(obj, 3, 0), true},
      {TLink(obj, 3, 0), TLink(obj, 3, TLink::kParentLink), false},
      {TLink(obj, 3, 0), TLink(obj, 4, 0), false},
      {TLink(obj, 3, 0), TLink(TObjectKey(5, 3), 3, 0), false},
      {TLink(obj, 3, 0), TLink(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
  }
}

TEST(Link, InitSetsKeyFieldAndFlags) {
  TLink link;
  link.Init(5, 2, 300, true, true);
  EXPECT_EQ(link.GetKey(), TObjectKey(5, 2));
  EXPECT_EQ(link.GetFieldId(), 300);
  EXPECT_TRUE(link.IsParentLink());
  EXPECT_TRUE(link.IsAny());
  link.Clear();
  EXPECT_EQ(link.GetKey(), TObjectKey());
  EXPECT_EQ(link.GetFieldId(), -1);
  EXPECT_FALSE(link.IsParentLink() || link.IsAny());
}

// The parent flag is written first, then object id, table id and the any flag.
TEST(Link, XmlFormOfALinkAndAList) {
  datatest::TRecordingWriter writer;
  TLink(TObjectKey(5, 2), 300, TLink::kParentLink).Write(writer, 300);
  EXPECT_EQ(writer.calls, (std::vector<std::string>{"StartElement(300)", "BoolAttribute(21,T)", "IntAttribute(13,5)",
                                                    "IntAttribute(19,2)", "BoolAttribute(36,F)", "Close()"}));

  writer.calls.clear();
  // An empty list still writes its element, so a list without entries can be told from one that
  // wasn't written.
  WriteLinkList(writer, 301, {});
  EXPECT_EQ(writer.calls, (std::vector<std::string>{"OpenElement(301)", "EndElement"}));

  writer.calls.clear();
  // Entries go under element 15, not under the field id 301. The any link comes first and is
  // written with -1 for both ids, so attribute 36 is what tells it from an empty link.
  WriteLinkList(writer, 301, {TLink(true), TLink(TObjectKey(7, 1), 301, 0)});
  EXPECT_EQ(writer.calls,
            (std::vector<std::string>{"OpenElement(301)", "StartElement(15)", "BoolAttribute(21,F)",
                                      "IntAttribute(13,-1)", "IntAttribute(19,-1)", "BoolAttribute(36,T)", "Close()",
                                      "StartElement(15)", "BoolAttribute(21,F)", "IntAttribute(13,7)", "IntAttribute(19,1)",
                                      "BoolAttribute(36,F)", "Close()", "EndElement"}));
}

}  // namespace
