// The configuration of visual-script blocks: the reading rules, writing, the quote exchange,
// links and loading from the block's data object.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "script/frontend/block_model.h"
#include "tests/script/block_fixture.h"
#include "tests/support/log_capture.h"

namespace {

class BlockConfigTest : public BlockTest {
protected:
  /// The stored text of a block of the type after reading text with links a, b, c.
  std::string Reread(int32_t type, const std::string& text) {
    bpBlock block;
    block.blockType = type;
    EXPECT_TRUE(block.ReadConfig(text, Links({a, b, c}))) << text;
    return Saved(block);
  }
  std::string Saved(const bpBlock& block) {
    std::string out;
    std::vector<TObjectKey> keys = Keys({a, b, c});
    block.SaveConfig(out, keys);
    EXPECT_EQ(keys.size(), 3u) << "only linked blocks are written";
    return out;
  }

  TQelObjRef a = NewBlock(2, ""), b = NewBlock(2, ""), c = NewBlock(2, "");
};

TEST_F(BlockConfigTest, ReadingRulesAgainstReformattedDocuments) {
  const struct {
    const char* what;
    int32_t type;
    const char* text;
    const char* saved;
  } cases[] = {
      {"blanks, line breaks and another key order", 12,
       "[ {\n  'df' : [ {'v':4, 't':5, 'i':0} ],\n  'oc' : [],\n  'count' : 2,\n  'ic' : [ {'ti':1000,'t':1,'i':1} ],"
       "\n  'class' : 'int[]'\n} ]",
       "[{'class':'int[]','count':2,'ic':[{'i':1,'t':1,'ti':1000}],'oc':[],'df':[{'i':0,'t':5,'v':4}]}]"},
      {"ordinary double quotes", 0, "[{\"count\":1,\"ic\":[],\"oc\":[],\"df\":[]}]",
       "[{'count':1,'ic':[],'oc':[],'df':[]}]"},
      {"count 2.9 truncates", 0, "[{'count':2.9,'ic':[]}]", "[{'count':2,'ic':[],'oc':[],'df':[]}]"},
      {"count -0.5 truncates toward zero", 0, "[{'count':-0.5,'ic':[]}]", "[{'count':0,'ic':[],'oc':[],'df':[]}]"},
      {"count too large for 32 bits", 0, "[{'count':1e12,'ic':[]}]", "[{'count':2147483647,'ic':[],'oc':[],'df':[]}]"},
      {"the last element decides", 5,
       "[{'class':'string','func':'f','ic':[{'t':0}]},{'class':'int','ic':[{'i':3,'t':2,'ti':4}]}]",
       "[{'class':'int','ic':[{'i':3,'t':2,'ti':4}],'oc':[],'df':[]}]"},
      {"a later element without ic keeps the connections", 5, "[{'ic':[{'i':1,'t':0}],'df':[{'t':5,'v':9}]},{'func':'g'}]",
       "[{'func':'g','ic':[{'i':1,'t':0,'ti':0}],'oc':[],'df':[{'i':0,'t':5,'v':9}]}]"},
      {"t out of range or negative is dropped", 5,
       "[{'ic':[{'t':3},{'t':-1},{'t':2,'i':7}],'oc':[{'t':1e10},{'t':1}]}]",
       "[{'ic':[{'i':7,'t':2,'ti':0}],'oc':[{'i':0,'t':1,'ti':0}],'df':[]}]"},
      {"defaults of every kind; long, 3, 13 and a missing t skipped; enum reads as int", 5,
       "[{'ic':[],'df':[{'t':4,'v':1},{'t':4,'v':2},{'t':4},{'t':5,'v':-3},{'t':6,'v':65},{'t':7,'v':0.5},"
       "{'t':8,'v':1e300},{'t':9,'v':5},{'t':10,'v':2},{'t':11,'v':'a\\'b'},{'t':12,'v':1},{'t':3},{'t':13},{'v':1}]}]",
       "[{'ic':[],'oc':[],'df':[{'i':0,'t':4,'v':1},{'i':0,'t':4,'v':0},{'i':0,'t':4,'v':0},{'i':0,'t':5,'v':-3},"
       "{'i':0,'t':6,'v':65},{'i':0,'t':7,'v':0.5},{'i':0,'t':8,'v':1e300},{'i':0,'t':5,'v':2},{'i':0,'t':11,'v':'a\\'b'},"
       "{'i':0,'t':12}]}]"},
      {"a JSON true is true", 5, "[{'ic':[],'df':[{'t':4,'v':true},{'t':4,'v':false}]}]",
       "[{'ic':[],'oc':[],'df':[{'i':0,'t':4,'v':1},{'i':0,'t':4,'v':0}]}]"},
      {"values of other JSON types count as missing", 1,
       "[{'func':5,'class':['x'],'names':[1,'kept',null],'count':'3','ic':[{'i':'1','t':'0'}],'oc':7,"
       "'df':[{'t':'5'},{'t':11,'v':4},{'t':5,'v':'4'}],'extra':{}}]",
       "[{'names':['kept'],'count':0,'ic':[{'i':0,'t':0,'ti':0}],'oc':[],'df':[{'i':0,'t':11,'v':''},{'i':0,'t':5,'v':0}]}]"},
      {"elements that are no objects are passed over", 0, "[1,'x',null,[],{'count':4,'ic':[]},true]",
       "[{'count':4,'ic':[],'oc':[],'df':[]}]"},
      {"names are written for types 1 and 22 only", 22, "[{'class':'int','names':['a','b']}]",
       "[{'class':'int','names':['a','b'],'ic':[],'oc':[],'df':[]}]"},
      {"and dropped for others", 2, "[{'names':['a'],'count':5}]", "[{'ic':[],'oc':[],'df':[]}]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Reread(c.type, c.text), c.saved) << c.what;
}

TEST_F(BlockConfigTest, WithoutIcConnectionsAndDefaultsStay) {
  bpBlock block;
  block.blockType = 5;
  ASSERT_TRUE(block.ReadConfig("[{'class':'int','ic':[{'i':1,'t':0,'ti':2}],'oc':[{'t':1}],'df':[{'t':5,'v':3}]}]",
                               Links({a, b, c})));
  ASSERT_TRUE(block.ReadConfig("[{'class':'string','oc':[],'df':[]}]", Links({a, b, c})));
  EXPECT_EQ(block.className, "string");
  EXPECT_EQ(block.classType.kind, kStringKind);
  ASSERT_EQ(block.inputConnections.size(), 1u);
  EXPECT_EQ(block.inputConnections[0].block, a);
  EXPECT_EQ(block.outputConnections.size(), 1u);
  ASSERT_EQ(block.defaults.size(), 1u);
  EXPECT_EQ(block.defaults[0]->value.intValue, 3);
  // Without links every connection goes, one without "t" too.
  ASSERT_TRUE(block.ReadConfig("[{'ic':[{'i':1}],'oc':[{'i':1000,'t':0}]}]", TQelObjList()));
  EXPECT_TRUE(block.inputConnections.empty());
  EXPECT_TRUE(block.outputConnections.empty());
  EXPECT_TRUE(block.defaults.empty());
}

TEST_F(BlockConfigTest, BadDocumentsChangeNothing) {
  bpBlock block;
  block.blockType = 19;
  ASSERT_TRUE(block.ReadConfig("[{'ic':[{'i':1,'t':0}],'df':[{'i':1,'t':4,'v':1}]}]", Links({a})));
  const std::string before = Saved(block);
  const struct {
    const char* text;
    bool parses;
  } cases[] = {{"", false},           {"not json", false},          {"[{'ic':[]}", false}, {"[{'a':'it's'}]", false},
               {"[]", true},          {"{'ic':[],'count':3}", true}, {"7", true},           {"'text'", true},
               {"[[[[[[[[[[[[]]]]]]]]]]]]", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(block.ReadConfig(c.text, Links({b})), c.parses) << c.text;
    EXPECT_EQ(Saved(block), before) << c.text;
    EXPECT_EQ(block.InputCount(), 2) << c.text;
  }
  bpBlock empty;
  EXPECT_FALSE(empty.ReadConfig("", TQelObjList()));
  EXPECT_TRUE(empty.ReadConfig("[]", TQelObjList()));
  EXPECT_TRUE(empty.Inputs().empty());
  EXPECT_TRUE(empty.Outputs().empty());
  EXPECT_TRUE(empty.inputConnections.empty());
  EXPECT_TRUE(empty.defaults.empty());
}

TEST_F(BlockConfigTest, QuotesInEveryTextSurviveWritingAndReading) {
  bpBlock block;
  block.blockType = 1;
  block.funcText = "it's \"f\"";
  block.className = "'";
  block.names = {"a'b", "\"", "''", "Grüße \\ ✓"};
  auto record = bpDefaultValue::Create(0, kStringKind);
  record->stringValue = "don't \"quote\" me";
  block.defaults.push_back(std::move(record));
  const std::string stored = Saved(block);
  EXPECT_EQ(stored.find('"'), std::string::npos) << stored;
  EXPECT_NE(stored.find("it\\u0027s \\'f\\'"), std::string::npos) << stored;
  bpBlock again;
  again.blockType = 1;
  ASSERT_TRUE(again.ReadConfig(stored, TQelObjList())) << stored;
  EXPECT_EQ(again.funcText, block.funcText);
  EXPECT_EQ(again.className, block.className);
  EXPECT_EQ(again.names, block.names);
  ASSERT_EQ(again.defaults.size(), 1u);
  EXPECT_EQ(again.defaults[0]->stringValue, "don't \"quote\" me");
  EXPECT_EQ(Saved(again), stored);
}

TEST_F(BlockConfigTest, KeysAreSharedAndStableAcrossWrites) {
  bpBlock block;
  block.blockType = 19;
  block.inputConnections = {{0, c, 1000}, {0, a, 1001}};
  block.outputConnections = {{1001, c, 0}, {1002, TQelObjRef(), 0}};
  std::vector<TObjectKey> keys{b.GetKey()};
  std::string first, second;
  block.SaveConfig(first, keys);
  block.SaveConfig(second, keys);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, "[{'ic':[{'i':0,'t':1,'ti':1000},{'i':0,'t':2,'ti':1001}],'oc':[{'i':1001,'t':1,'ti':0},"
                   "{'i':1002,'t':-1,'ti':0}],'df':[]}]");
  EXPECT_EQ(keys, (std::vector<TObjectKey>{b.GetKey(), c.GetKey(), a.GetKey()}));
}

TEST_F(BlockConfigTest, LoadReadsTheDataObjectAndFormatsTheDefaults) {
  TQelObjRef block = NewBlock(19,
                              "[{'ic':[{'i':0,'t':0,'ti':1000},{'i':0,'t':1,'ti':1000},{'i':0,'t':2,'ti':1001}],"
                              "'df':[{'i':1,'t':4,'v':1},{'i':5,'t':5,'v':7}]}]");
  for (const TObjectKey& key : {a.GetKey(), TObjectKey(99999, eBlocks), c.GetKey()})  // the middle one is gone
    block.Get()->SetLink(fBlockLinks, key, false);
  bpBlock loaded;
  loaded.Load(block);
  EXPECT_EQ(loaded.blockType, 19);
  // The entry that no longer resolves drops its own connection; the others keep their blocks.
  ASSERT_EQ(loaded.inputConnections.size(), 2u);
  EXPECT_EQ(loaded.inputConnections[0].block, a);
  EXPECT_EQ(loaded.inputConnections[1].block, c);
  EXPECT_EQ(loaded.inputConnections[1].otherPin, 1001);
  ASSERT_EQ(loaded.defaults.size(), 2u);
  EXPECT_EQ(loaded.defaults[0]->displayText, "true");
  EXPECT_EQ(loaded.defaults[1]->displayText, "") << "pin 5 is no input of type 19";

  bpBlock none;
  none.Load(TQelObjRef());
  EXPECT_EQ(none.blockType, -1);
  EXPECT_TRUE(none.Inputs().empty());
}

TEST_F(BlockConfigTest, AHugeCountKeepsItsValueButRepeatsAtMost4096PinsWithAWarning) {
  for (int32_t type : {0, 8, 12, 27, 29}) {
    testsupport::TLogCapture log;
    bpBlock block;
    block.blockType = type;
    ASSERT_TRUE(block.ReadConfig("[{'class':'int[]','count':3e9,'ic':[]}]", TQelObjList()));
    EXPECT_EQ(block.count, 2147483647) << type;
    EXPECT_LE(block.InputCount() + block.OutputCount(), 2 * 4096 + 4) << type;
    EXPECT_GE(block.InputCount() + block.OutputCount(), 4096) << type;
    EXPECT_NE(log.Bytes().find("its count 2147483647 is cut to 4096 repeated pins"), std::string::npos) << type;
  }
}

TEST_F(BlockConfigTest, AConfigurationThatIsNotJsonIsLoggedOnceNamingTheBlock) {
  TQelObjRef broken = NewBlock(19, "[{'names':['it's']}]");
  broken.SetName("Door logic");
  TQelObjRef unset = NewBlock(19, "");
  testsupport::TLogCapture log;
  bpBlock block;
  block.Load(broken);
  block.Load(unset);
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u) << log.Bytes();
  EXPECT_TRUE(std::regex_search(lines[0], std::regex("Block \\d+ \"Door logic\": the configuration is not JSON")))
      << lines[0];
  EXPECT_TRUE(block.Inputs().empty());
}

}  // namespace
