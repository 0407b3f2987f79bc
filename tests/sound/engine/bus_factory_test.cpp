// Descriptions: the text form and its quote swap, the kinds and default texts, the search
// through a description's elements, and trees built from the game's audio-bus objects.
#include "sound/engine/busfactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "sound/engine/audiofilecache.h"
#include "sound/engine/audiosourcebus.h"
#include "tests/support/support.h"

namespace {

using soundengine::AudioSourceBus;
using soundengine::CreateBusFromDescription;

// Builds from the text alone, with an empty list of linked objects.
std::unique_ptr<soundengine::AudioBus> Build(const std::string& text) {
  return CreateBusFromDescription(text, TQelObjList(), nullptr);
}

TEST(BusDescriptions, KindsDefaultTextsAndTheSearchThroughElements) {
  const char* defaults[] = {"[{'type':'mix'}]",    "", "[{'type':'random'}]", "[{'type':'sound'}]",
                            "[{'type':'sync'}]",   "[{'type':'switch'}]", "", "[{'type':'gen'}]"};
  // Runs past both ends of the table on purpose: -2, -1, 8 and 9 must give an empty text, just as
  // types 1 and 6 do, and not a null pointer or a read out of bounds.
  for (int type = -2; type < 10; ++type)
    EXPECT_STREQ(soundengine::DefaultBusDescription(type), type >= 0 && type < 8 ? defaults[type] : "") << type;

  // The first element that names a known kind is built and the rest are ignored. Elements with no
  // type, a type that isn't a string or an unknown kind are passed over, so the fifth case gives
  // volume 4 and not 5. Nested arrays are not searched.
  const struct {
    const char* text;
    bool builds;  // a sound bus
    float volume;
  } cases[] = {
      {"[{'type':'sound'}]", true, 0},
      {R"([{"type":"sound","volume":-3}])", true, -3},  // ordinary quotes read the same
      {"[{'type':'sound','volume':-3}]", true, -3},
      {"[{'type':'nosuchkind'},{'type':'sound','volume':2}]", true, 2},
      {"[{'volume':1},{'type':7},{'type':'sound','volume':4},{'type':'sound','volume':5}]", true, 4},
      {"[{'type':'sequencer'}]", false, 0},  // no such kind
      {"[{'type':'mixer'}]", false, 0},
      {"[]", false, 0},
      {"", false, 0},
      {"not json", false, 0},
      {"{'type':'sound'}", false, 0},  // the root must be an array
      {"[{'type':'sound'}", false, 0},
      {"[1,null,'sound',[{'type':'sound'}]]", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto bus = Build(c.text);
    ASSERT_EQ(bus != nullptr, c.builds);
    if (!bus) continue;
    EXPECT_NE(dynamic_cast<AudioSourceBus*>(bus.get()), nullptr);
    EXPECT_EQ(bus->volume, c.volume);
  }
}

TEST(BusDescriptions, QuotesSwapBothWays) {
  // The stored form writes a single quote for each double one and a backquote for each single one;
  // the backslash before an escaped quote stays where it is.
  EXPECT_EQ(soundengine::StoredToJson("{'a':'it`s'}"), R"({"a":"it's"})");
  EXPECT_EQ(soundengine::JsonToStored(R"({"a":"it's \"x\""})"), R"({'a':'it`s \'x\''})");
  // A backquote the author typed reads back as a single quote.
  auto bus = Build("[{'type':'sound','src':'a`b\\'c'}]");
  ASSERT_NE(bus, nullptr);
  // The backquote turns into a single quote, and the escaped single quote into an escaped double
  // one, which the JSON parser then unescapes.
  EXPECT_EQ(static_cast<AudioSourceBus&>(*bus).GetPath(), "a'b\"c");
}

TEST(BusDescriptions, SaveLoadSaveIsStableAndJqReadsIt) {
  const char* texts[] = {
      "[{'type':'sound','src':'qelpath:music/theme.ogg','volume':-6,'pitch':1.5,'hpf':0,'lpf':12.25,"
      "'loops':3,'looping':true}]",
      "[{'type':'sound','src':'qelpath:it`s \\'quoted\\' and ünïcødé.wav','volume':0.1,'pitch':-0.3,'hpf':100,"
      "'lpf':0,'loops':0,'looping':false}]",
      "[{'type':'sound','volume':-100}]",
  };
  testsupport::TempDir dir;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    auto bus = Build(text);
    ASSERT_NE(bus, nullptr);
    std::vector<TObjectKey> keys;
    // Saving may add members the text left out, as with the third one, so stability is judged
    // between the first save and the second, not against the text itself.
    const std::string saved = soundengine::SaveDescription(*bus, keys);
    EXPECT_TRUE(keys.empty());
    auto again = Build(saved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(soundengine::SaveDescription(*again, keys), saved);
    const std::string json = soundengine::StoredToJson(saved);
    testsupport::WriteFileBytes(dir.File("d.json"), json);
    const auto jq = testsupport::RunCommand("jq -c . " + dir.File("d.json"));
    ASSERT_EQ(jq.exitCode, 0) << json;
    // jq prints the document anew in compact form, so equality shows that the text is valid JSON,
    // has no stray spaces, and spells its numbers and non-ASCII letters as jq does.
    EXPECT_EQ(jq.output, json + "\n");
  }
}

class BusObjectsTest : public testing::Test {
protected:
  BusObjectsTest() { db.NewGame(); }
  // The file cache is shared by the whole process, so it is emptied after each test.
  ~BusObjectsTest() override { soundengine::AudioFileCache::Get().Clear(); }

  TQelObjRef Bus(int type, const char* settings, const char* name = "bus") {
    TQelObjRef bus = db.CreateObject(eAudioBusses, TQelObjRef(), -1, false);
    bus.SetName(name);
    bus.SetInt(fAudioBusType, type, smAlways);
    bus.SetStringRaw(fAudioBusSettings, settings, smAlways);
    return bus;
  }
  // The order of the children given here is the order of the links, which the positions in the
  // built tree are checked against.
  void Link(TQelObjRef& parent, std::initializer_list<TQelObjRef> children) {
    TQelObjList list;
    for (const TQelObjRef& child : children) list.PushBack(child.Get());
    parent.SetLinkList(fAudioBusLinks, list, false);
  }

  TQuenvalineGame db;
};

TEST_F(BusObjectsTest, EmptySettingsTakeTheDefaultOfTheType) {
  TQelObjRef sound = Bus(3, "", "footsteps");
  auto bus = soundengine::CreateBusFromObject(sound);
  ASSERT_NE(bus, nullptr);
  // Building writes the default text back into the object, so the settings are no longer empty
  // afterwards.
  EXPECT_STREQ(sound.GetStringRaw(fAudioBusSettings).CStr(), "[{'type':'sound'}]");
  EXPECT_EQ(bus->name, "footsteps");
  EXPECT_EQ(bus->objectId, sound.GetKey().objectId);
  // Types 1 and 6 have no default text and 42 and -1 lie outside the table. For these nothing is
  // built, and nothing may be written to the object either.
  for (int type : {1, 6, 42, -1}) {
    SCOPED_TRACE(type);
    TQelObjRef other = Bus(type, "");
    EXPECT_EQ(soundengine::CreateBusFromObject(other), nullptr);
    EXPECT_FALSE(other.GetStringRaw(fAudioBusSettings).IsSet());
  }
  EXPECT_EQ(soundengine::CreateBusFromObject(TQelObjRef()), nullptr);
}

TEST_F(BusObjectsTest, ChildrenKeepTheirPositionsAndACycleIsCut) {
  TQelObjRef root = Bus(3, "[{'type':'sound','volume':1}]");
  TQelObjRef first = Bus(3, "[{'type':'sound','volume':2}]");
  TQelObjRef broken = Bus(3, "[{'type':'nothing'}]");
  TQelObjRef third = Bus(3, "");
  Link(root, {first, broken, third});
  // Now root leads to third and third back to root. Without a check for objects already on the
  // path, building would never end.
  Link(third, {root});  // a loop back up the tree
  auto bus = soundengine::CreateBusFromObject(root);
  ASSERT_NE(bus, nullptr);
  ASSERT_EQ(bus->children.size(), 3u);
  ASSERT_NE(bus->children[0], nullptr);
  EXPECT_EQ(bus->children[0]->volume, 2);
  EXPECT_EQ(bus->children[0]->parent, bus.get());
  // A child that can't be built leaves a null in its place, so the third link is still found at
  // index 2. Code that walks the children has to expect nulls.
  EXPECT_EQ(bus->children[1], nullptr);
  ASSERT_NE(bus->children[2], nullptr);
  ASSERT_EQ(bus->children[2]->children.size(), 1u);
  // The link back to root keeps its position too, but as a null child.
  EXPECT_EQ(bus->children[2]->children[0], nullptr);
}

}  // namespace
